#pragma once
// The phonetic font's key table: which typed character the font draws as
// which phonetic sign. The table (PhoneticKeys.json, compiled in) also builds
// the font and checks the sample sets, so nothing here keeps a copy of it.
// The keyboard pictures of the help window are drawn from the table with the
// font itself: a key is red when the table re-assigns it, and what stands
// below it is what the font really draws.

#include <QList>
#include <QPixmap>
#include <QString>

namespace phonetic {

struct PhoneticKey {
    QChar key;    // the typed character
    QString sign; // what the phonetic font draws for it (one glyph, maybe several characters)
};

// Every re-assigned key, in table order.
const QList<PhoneticKey>& phoneticKeys();
bool isReassigned(QChar key);

// The three views of the German keyboard: unshifted keys, shifted keys, and
// the AltGr signs with the vowels of the dead keys ^, ´ and `.
enum class KeyboardView { LowerCase, UpperCase, Special };
// One view as a picture (device-independent size keyboardPictureSize()):
// each key shows the typed character above and, below, the same character in
// the phonetic font; re-assigned keys are red, the shift keys green.
QPixmap keyboardPicture(KeyboardView view);
QSize keyboardPictureSize();

} // namespace phonetic
