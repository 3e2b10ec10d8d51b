#pragma once
// Files and folders as the editor's dialogs use them: the process's current
// folder, the program's folder, and
// removing a file (to the desktop's trash where there is one).

#include <QString>

namespace platform {

QString currentFolder();
bool setCurrentFolder(const QString& folder);
// The program's folder: the sample card sets in the data folder, or the
// folder of the program file when they are missing.
QString programFolder();

// Moves the file to the desktop's trash; false when there is none for it
// (the file then stays where it is).
bool moveToTrash(const QString& path);
// Deletes the file for good.
bool removeFile(const QString& path);

} // namespace platform
