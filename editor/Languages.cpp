/*
 * Tables of the language buttons and the character rows, each built once as a function-local
 * static on first use. The functions return references that stay valid for the rest of the
 * program. Row order is the button index: chooseLanguage indexes languages() by the button number,
 * and the German row has to sit at GermanLanguageButton.
 */
#include "editor/Languages.h"

#include <QStringList>

namespace editor {

const QList<LanguageRow>& languages()
{
    // Code points written out: each set is exactly what its buttons show.
    static const QList<LanguageRow> rows = {
        {" Englisch ", "Englisch", QString::fromUtf16(u"\u2014\u201E\u201C\u00AB\u00BB\u2022\u00A3"), "E_normal",
         "E_gedrückt"},
        {" Französisch ", "Französisch",
         QString::fromUtf16(u"\u00E7\u00C7\u00EB\u00CB\u00AB\u00BB\u00EF\u00CF\u2022\u0153\u0152\u00E6\u00C6\u2014\u201E\u201C"),
         "F_normal", "F_gedrückt"},
        {" Spanisch ", "Spanisch",
         QString::fromUtf16(u"\u00D1\u00F1\u2014\u00A1\u00BF\u201E\u201C\u00AB\u00BB\u2022\u00AA\u00BA"), "Sp_normal",
         "Sp_gedrückt"},
        {" Italienisch ", "Italienisch", QString::fromUtf16(u"\u2014\u201E\u201C\u00AB\u00BB\u2022"), "I_normal",
         "I_gedrückt"},
        {" Portugisisch ", "Portugisisch",
         QString::fromUtf16(u"\u00C3\u00E3\u00AB\u00BB\u00D5\u00F5\u2014\u00E7\u00C7\u201E\u201C\u2022"), "P_normal",
         "P_gedrückt"},
        {" Schwedisch ", "Schwedisch",
         QString::fromUtf16(u"\u00D8\u00F8\u00AB\u00BB\u00C5\u00E5\u2014\u201E\u201C\u2022"), "Sw_normal",
         "Sw_gedrückt"},
        {" Niederländisch ", "Niederländisch",
         QString::fromUtf16(u"\u00EB\u00CB\u00AB\u00BB\u2022\u2014\u00EF\u00CF\u201E\u201C"), "NL_normal",
         "NL_gedrückt"},
        {" Dänisch ", "Dänisch",
         QString::fromUtf16(u"\u00D8\u00F8\u00AB\u00BB\u00C5\u00E5\u2014\u00E6\u00C6\u201E\u201C\u2022"), "Dä_normal",
         "Dä_gedrückt"},
        {" Deutsch auf fremder Tastatur ", {}, {}, "D_normal", "D_gedrückt"},
    };
    return rows;
}

const QStringList& germanChars()
{
    // Nine entries, one per German-character button.
    static const QStringList chars = {"ä", "ö", "ü", "Ä", "Ö", "Ü", "ß", "é", "É"};
    return chars;
}

const QStringList& currencyChars()
{
    // Two entries, one per currency button.
    static const QStringList chars = {"¢", "€"};
    return chars;
}

} // namespace editor
