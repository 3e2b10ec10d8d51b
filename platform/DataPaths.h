#pragma once
// Where the suite's own files lie: the phonetic font and the sample card
// sets. Installed, they are in share/vokabelsuite beside the folder of the
// programs; the build folder has the same layout, so a program finds them
// the same way in both.

#include <QString>

namespace platform {

// The data folder, or an empty text when there is none. Needs the
// application object (it looks beside the program file).
QString dataFolder();
// The phonetic font file in the data folder; empty when it is missing.
QString phoneticFontFile();
// The folder of the sample card sets; empty when it is missing.
QString samplesFolder();

} // namespace platform
