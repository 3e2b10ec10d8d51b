#pragma once
// The nine language buttons and the characters each language offers.

#include <QList>
#include <QString>

namespace editor {

struct LanguageRow {
    QString toolTip;
    QString language;     // the header value; empty for the German row, which keeps it
    QString specialChars; // in button order
    QString normalPicture;
    QString pressedPicture;
};

// Indexed like Taste_Sprachen; the last row is "Deutsch auf fremder Tastatur".
const QList<LanguageRow>& languages();
inline constexpr int GermanLanguageButton = 8;

inline constexpr int SpecialCharButtons = 19; // Sonderzeichen(0..18)
const QStringList& germanChars();             // SonderzeichenD(0..8)
const QStringList& currencyChars();           // Währungszeichen(0..1)

} // namespace editor
