#include "exchange/ImportNotes.h"

#include "cards/Cp1252.h"
#include "cards/Utf.h"
#include "exchange/DelimitedReader.h"

#include <algorithm>

namespace exchange {

void noteUnknownSigns(std::string_view bytes, const std::vector<std::size_t>& starts,
                      const std::vector<std::pair<std::size_t, std::u16string>>& unknown, ImportResult& result)
{
    if (unknown.empty())
        return;
    std::vector<std::size_t> unknownAt;
    for (const auto& [card, signs] : unknown)
        unknownAt.push_back(starts[card]);
    const std::vector<std::size_t> lines = linesAt(bytes, unknownAt);
    for (std::size_t k = 0; k < unknown.size(); ++k)
        result.notes.push_back(lineText(lines[k]) + "in Karte " + std::to_string(unknown[k].first + 1)
                               + ", Feld „Aussprache“ hat keine Taste der Lautschrift: „"
                               + cards::toUtf8(cards::Text(unknown[k].second)) + "“; so übernommen.");
}

bool takeUnencodable(std::string_view bytes, std::vector<cards::Card>& cardsRead, const std::vector<std::size_t>& starts,
                     bool package, const ImportOptions& options, bool& mayQuote, ImportResult& result)
{
    std::size_t replaced = 0;
    std::vector<std::size_t> unencodableAt;
    struct Place { std::size_t card; cards::Field field; char32_t cp; };
    std::vector<Place> places;
    for (std::size_t i = 0; i < cardsRead.size(); ++i) {
        for (cards::Field f : ColumnOrder) {
            cards::Text& text = cards::field(cardsRead[i], f);
            if (text.heldAsBytes())
                continue;
            std::u16string units = text.toU16String();
            bool changed = false;
            for (std::size_t k = 0; k < units.size(); ++k) {
                unsigned char byte = 0;
                if (cards::unicodeToCp1252(units[k], byte))
                    continue;
                std::size_t size = 1;
                const char32_t cp = cards::codePointAt(units, k, size);
                if (options.standInFor || options.standIn) {
                    std::u16string put = options.standInFor ? options.standInFor(cp)
                                                            : std::u16string(1, *options.standIn);
                    if (put.empty())
                        put = u"?";
                    units.replace(k, size, put);
                    k += put.size() - 1;
                    changed = true;
                    ++replaced;
                    continue;
                }
                places.push_back({i, f, cp});
                unencodableAt.push_back(starts[i]);
                k += size - 1;
            }
            if (changed) {
                text = cards::Text(units);
                mayQuote = mayQuote || units.find(u'"') != std::u16string::npos;
            }
        }
    }
    if (!places.empty()) {
        const std::vector<std::size_t> lines = linesAt(bytes, unencodableAt);
        std::string list;
        for (std::size_t k = 0; k < places.size(); ++k) {
            const char32_t cp = places[k].cp;
            const char16_t units[2] = {char16_t(cp < 0x10000 ? cp : 0xD800 + ((cp - 0x10000) >> 10)),
                                       char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF))};
            list += "\n  " + (package ? std::string() : "Zeile " + std::to_string(lines[k]) + ", ") + "Karte "
                    + std::to_string(places[k].card + 1) + ", Feld „" + cards::fieldDisplayName(places[k].field)
                    + "“: " + cards::namedCharacter(cp, std::u16string_view(units, cp < 0x10000 ? 1 : 2));
        }
        result.message = std::to_string(places.size()) + (places.size() == 1 ? " Zeichen kann" : " Zeichen können")
                         + " eine Kartendatei nicht fassen (sie kennt nur Windows-1252):" + list;
        result.unencodable = true;
        return false;
    }
    if (replaced)
        result.notes.push_back(std::to_string(replaced) + (replaced == 1 ? " Zeichen, das" : " Zeichen, die")
                               + " eine Kartendatei nicht fassen kann, "
                               + (options.standInFor ? std::string("durch Ersatzzeichen")
                                                     : "durch „" + cards::toUtf8(cards::Text(std::u16string(1, *options.standIn))) + "“")
                               + " ersetzt.");
    return true;
}

void notePictures(std::string_view bytes, const std::vector<std::pair<std::size_t, std::u16string>>& pictures,
                  ImportResult& result)
{
    if (pictures.empty())
        return;
    std::vector<std::size_t> at;
    for (const auto& picture : pictures)
        at.push_back(picture.first);
    const std::vector<std::size_t> lines = linesAt(bytes, at);
    for (std::size_t k = 0; k < pictures.size(); ++k)
        result.notes.push_back(lineText(lines[k]) + "Bild „" + cards::toUtf8(cards::Text(pictures[k].second))
                               + "“ übergangen; Bilder nimmt eine Kartendatei nicht auf.");
}

void noteCardsWithoutGermanWord(std::string_view bytes, const std::vector<cards::Card>& cardsRead,
                                const std::vector<std::size_t>& starts, ImportResult& result)
{
    std::size_t kept = cardsRead.size();
    while (kept > 0 && cardsRead[kept - 1].germanWord.empty())
        --kept;
    if (kept == cardsRead.size())
        return;
    const std::vector<std::size_t> lines = linesAt(bytes, {starts[kept], starts.back()});
    const std::size_t dropped = cardsRead.size() - kept;
    result.notes.push_back((dropped == 1 ? lineText(lines[0]) + "die letzte Karte hat kein deutsches Wort und fällt"
                                         : "Zeile " + std::to_string(lines[0]) + " bis " + std::to_string(lines[1])
                                               + ": die letzten " + std::to_string(dropped)
                                               + " Karten haben kein deutsches Wort und fallen")
                           + " beim Speichern weg; eine Kartendatei endet mit der letzten Karte, die eines hat.");
}

void noteStraightQuotes(std::string_view bytes, const std::vector<cards::Card>& cardsRead,
                        const std::vector<std::size_t>& starts, bool mayQuote, ImportResult& result)
{
    for (std::size_t i = 0; mayQuote && i < cardsRead.size(); ++i) {
        const bool quote = std::any_of(ColumnOrder.begin(), ColumnOrder.end(), [&](cards::Field f) {
            const cards::Text& text = cards::field(cardsRead[i], f);
            return text.heldAsBytes() ? text.cp1252().find('"') != std::string_view::npos
                                      : text.utf16().find(u'"') != std::u16string_view::npos;
        });
        if (quote) {
            result.notes.push_back(lineText(linesAt(bytes, {starts[i]})[0])
                                   + "gerade Anführungszeichen (\") werden beim Speichern zu typografischen (”), "
                                     "wie eine Kartendatei sie braucht; hier zuerst.");
            return;
        }
    }
}

} // namespace exchange
