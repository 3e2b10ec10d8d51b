#pragma once
// The fonts of the card fields, as every program of the suite names them: the
// four font modes a card set's font code stands for (Schrift_setzen) and the
// four sizes (Schrift_Größe).

#include <QList>
#include <QString>

class QWidget;

namespace shared_ui {

// Font modes, indexed like Schrift_setzen.
struct FontMode {
    QString code;
    QString wordFont;
    QString phoneticFont;
    QString toolTip;    // the learners' tooltip of the mode's button
    QString chosenText; // what the editor shows for the chosen mode (GewählteSchrift_Feld)
};
const QList<FontMode>& fontModes();
// The index of a font code in fontModes(), or -1.
int fontModeIndex(const QString& code);

// Font sizes, indexed like Schrift_Größe: phonetic, word and text size in points.
struct FontSizes {
    double phonetic;
    double word;
    double text;
};
const QList<FontSizes>& fontSizes();

// The card fields whose fonts follow the mode and the size.
struct CardFields {
    QList<QWidget*> words;
    QWidget* phonetic = nullptr;
    QList<QWidget*> texts;
};

// ApplyFonts: takes the word and phonetic font of `fontCode` (a code of none
// of the four keeps the fonts as they are) and sets them on the fields. When
// a family cannot be set, both fonts and every field fall back to Arial.
void applyFonts(const QString& fontCode, QString& wordFont, QString& phoneticFont, const CardFields& fields);

// Sets the sizes of Schrift_Größe(index) on the fields; false, and nothing
// changed, for an index out of range.
bool setFontSizes(int index, const CardFields& fields);

} // namespace shared_ui
