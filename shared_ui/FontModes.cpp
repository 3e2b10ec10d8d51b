/*
 * Holds the four font modes and four size rows as statics built on first call, and puts them on
 * card fields. applyFonts turns a font code into a mode, writes both family names back through the
 * caller's references, and sets each field through its callback; the CardFields form wraps each
 * widget in such a callback. setFontSizes sets point sizes from one size row.
 */
#include "shared_ui/FontModes.h"

#include "platform/Fonts.h"

namespace shared_ui {

const QList<FontMode>& fontModes()
{
    // The index is the mode number: "LA" is 0 and gives Arial for words and the phonetic font for
    // the phonetic field.
    static const QList<FontMode> rows = {
        {"LA", "Arial", platform::PhoneticFontName, "Schriften: Lautschrift und Arial", "Lautschrift / Arial"},
        {"LT", "Times New Roman", platform::PhoneticFontName, "Schriften: Lautschrift und Times",
         "Lautschrift / Times"},
        {"AA", "Arial", "Arial", "Schriften: Arial", "Nur Arial"},
        {"TT", "Times New Roman", "Times New Roman", "Schriften: Times", "Nur Times New Roman"},
    };
    return rows;
}

int fontModeIndex(const QString& code)
{
    const QList<FontMode>& modes = fontModes();
    for (int i = 0; i < modes.size(); ++i)
        if (modes[i].code == code)
            return i;
    return -1;
}

const QList<FontSizes>& fontSizes()
{
    // Index 2, for example, gives the phonetic field 19 points and words and texts 14 points.
    static const QList<FontSizes> rows = {{17, 12, 12}, {18, 13, 13}, {19, 14, 14}, {20, 15, 15}};
    return rows;
}

void applyFonts(const QString& fontCode, QString& wordFont, QString& phoneticFont, const QList<FontTarget>& fields,
                FontFailure onFailure)
{
    // An unknown code gives -1 and leaves both families as the caller passed them.
    const int mode = fontModeIndex(fontCode);
    if (mode >= 0) {
        wordFont = fontModes()[mode].wordFont;
        phoneticFont = fontModes()[mode].phoneticFont;
    }
    const bool stopAtFailure = onFailure == FontFailure::FieldsKeepTheirs;
    auto assign = [&] {
        bool ok = true;
        for (const FontTarget& field : fields) {
            // setFamily comes before `&& ok` so that, without a stop, every field is still tried
            // after a failure; ok stays false once any field fails.
            ok = field.setFamily(field.phonetic ? phoneticFont : wordFont) && ok;
            if (!ok && stopAtFailure)
                break;
        }
        return ok;
    };
    // Example with three fields where the second fails: FieldsKeepTheirs stops before the third
    // and leaves the fields as they are; AllFieldsArial tries the third, then gives all three
    // Arial. The second pass's result is not checked.
    if (!assign()) {
        wordFont = QStringLiteral("Arial");
        phoneticFont = QStringLiteral("Arial");
        if (!stopAtFailure)
            assign();
    }
}

void applyFonts(const QString& fontCode, QString& wordFont, QString& phoneticFont, const CardFields& fields)
{
    QList<FontTarget> targets;
    // Each callback captures its widget by value, so it stays valid after this loop.
    auto add = [&targets](QWidget* w, bool phonetic) {
        targets.append({phonetic, [w](const QString& family) { return platform::setFontFamily(w, family); }});
    };
    // Fields are set in the order words, phonetic, texts.
    for (QWidget* w : fields.words)
        add(w, false);
    add(fields.phonetic, true);
    for (QWidget* w : fields.texts)
        add(w, false);
    applyFonts(fontCode, wordFont, phoneticFont, targets, FontFailure::AllFieldsArial);
}

bool setFontSizes(int index, const CardFields& fields)
{
    // Checked before any field is touched, so a bad index changes nothing.
    if (index < 0 || index >= fontSizes().size())
        return false;
    const FontSizes& s = fontSizes()[index];
    platform::setFontPointSize(fields.phonetic, s.phonetic);
    for (QWidget* w : fields.words)
        platform::setFontPointSize(w, s.word);
    for (QWidget* w : fields.texts)
        platform::setFontPointSize(w, s.text);
    return true;
}

} // namespace shared_ui
