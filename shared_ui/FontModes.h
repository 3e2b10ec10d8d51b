#pragma once
// The fonts of the card fields, as every program of the suite names them: the
// four font modes a card set's font code stands for (Schrift_setzen) and the
// four sizes (Schrift_Größe).

#include <QList>
#include <QString>
#include <functional>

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

// One card field as ApplyFonts sees it: which of the two fonts it takes, and
// how to give it a family (false when the family cannot be set).
struct FontTarget {
    bool phonetic;
    std::function<bool(const QString& family)> setFamily;
};
// What ApplyFonts does when a field cannot take its family. Both fonts become
// Arial in either case; the learners then give every field Arial, the editor
// stops there and its fields keep what they have until the next ApplyFonts.
enum class FontFailure { AllFieldsArial, FieldsKeepTheirs };

// ApplyFonts: takes the word and phonetic font of `fontCode` (a code of none
// of the four keeps the fonts as they are) and sets them on the fields in
// their order; a failure is handled as `onFailure` says.
void applyFonts(const QString& fontCode, QString& wordFont, QString& phoneticFont, const QList<FontTarget>& fields,
                FontFailure onFailure);
// The learners' fields: words, phonetic, texts; a failure gives every field Arial.
void applyFonts(const QString& fontCode, QString& wordFont, QString& phoneticFont, const CardFields& fields);

// Sets the sizes of Schrift_Größe(index) on the fields; false, and nothing
// changed, for an index out of range.
bool setFontSizes(int index, const CardFields& fields);

} // namespace shared_ui
