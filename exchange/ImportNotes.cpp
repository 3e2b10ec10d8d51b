/*
 * Turns what an import found into German notes and messages on an ImportResult, and changes the
 * read cards where a card file needs it. Each function collects card indexes or byte offsets and
 * turns them into places through placesOf or linesAt: "Notiz N" in a table made from a package, a
 * line of the table otherwise, where starts gives each card's byte offset. takeUnencodable and
 * moveWordBreaks change the cards; the note functions only read them. The mayQuote flag that
 * takeUnencodable may raise decides whether noteStraightQuotes searches the cards at all.
 */
#include "exchange/ImportNotes.h"

#include "cards/Cp1252.h"
#include "cards/Utf.h"
#include "exchange/DelimitedReader.h"

#include <algorithm>

namespace exchange {

std::vector<std::string> placesOf(std::string_view bytes, const std::vector<std::size_t>& starts,
                                  const std::vector<std::size_t>& cardIndexes, bool package)
{
    std::vector<std::string> places;
    // In a package table the place is the note's number, 1-based: card index 4 gives "Notiz 5: ",
    // and no line is looked up.
    if (package) {
        for (std::size_t card : cardIndexes)
            places.push_back("Notiz " + std::to_string(card + 1) + ": ");
        return places;
    }
    // The line numbers come back in the order of the offsets asked for, so places[k] belongs to
    // cardIndexes[k].
    std::vector<std::size_t> at;
    for (std::size_t card : cardIndexes)
        at.push_back(starts[card]);
    for (std::size_t line : linesAt(bytes, at))
        places.push_back(lineText(line));
    return places;
}

void noteUnknownSigns(std::string_view bytes, const std::vector<std::size_t>& starts,
                      const std::vector<std::pair<std::size_t, std::u16string>>& unknown, bool package,
                      ImportResult& result)
{
    if (unknown.empty())
        return;
    std::vector<std::size_t> cardIndexes;
    for (const auto& [card, signs] : unknown)
        cardIndexes.push_back(card);
    const std::vector<std::string> places = placesOf(bytes, starts, cardIndexes, package);
    // Only a table place lacks the card, so "in Karte N, " is added there; in a package the note
    // number already names it.
    for (std::size_t k = 0; k < unknown.size(); ++k)
        result.notes.push_back(places[k] + (package ? std::string() : "in Karte " + std::to_string(unknown[k].first + 1) + ", ")
                               + "Feld „Aussprache“ hat keine Taste der Lautschrift: „"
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
            // A text held as Windows-1252 bytes can only hold characters of the code page, so only
            // UTF-16 texts are searched.
            if (text.heldAsBytes())
                continue;
            std::u16string units = text.toU16String();
            bool changed = false;
            for (std::size_t k = 0; k < units.size(); ++k) {
                unsigned char byte = 0;
                // One UTF-16 unit at a time: a unit the code page has is skipped, and only the
                // others are read as a whole code point.
                if (cards::unicodeToCp1252(units[k], byte))
                    continue;
                std::size_t size = 1;
                // size comes back as 2 for a surrogate pair, so the replacement and the skip below
                // cover both units.
                const char32_t cp = cards::codePointAt(units, k, size);
                // standInFor, when set, wins over the single standIn character; with either one,
                // nothing is listed and the import goes on.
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
            // The code point as UTF-16 again, for its display: U+1F600 gives 0xD83D and 0xDE00;
            // below 0x10000 only the first unit is used.
            const char16_t units[2] = {char16_t(cp < 0x10000 ? cp : 0xD800 + ((cp - 0x10000) >> 10)),
                                       char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF))};
            list += "\n  " + (package ? std::string("Notiz ") : "Zeile " + std::to_string(lines[k]) + ", Karte ")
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

void notePictures(std::string_view bytes, const std::vector<std::size_t>& starts,
                  const std::vector<std::pair<std::size_t, std::u16string>>& pictures, bool package, ImportResult& result)
{
    if (pictures.empty())
        return;
    std::vector<std::string> places;
    if (package) {
        std::vector<std::size_t> cardIndexes;
        for (const auto& picture : pictures)
            cardIndexes.push_back(std::size_t(std::lower_bound(starts.begin(), starts.end(), picture.first) - starts.begin()));
        places = placesOf(bytes, starts, cardIndexes, true);
    } else {
        // In a table the offsets go to linesAt directly, without a card index.
        std::vector<std::size_t> at;
        for (const auto& picture : pictures)
            at.push_back(picture.first);
        for (std::size_t line : linesAt(bytes, at))
            places.push_back(lineText(line));
    }
    for (std::size_t k = 0; k < pictures.size(); ++k)
        result.notes.push_back(places[k] + "Bild „" + cards::toUtf8(cards::Text(pictures[k].second))
                               + "“ übergangen; Bilder nimmt eine Kartendatei nicht auf.");
}

void noteCardsWithoutGermanWord(std::string_view bytes, const std::vector<cards::Card>& cardsRead,
                                const std::vector<std::size_t>& starts, bool package, ImportResult& result)
{
    std::size_t kept = cardsRead.size();
    // Only a run of cards at the end without a German word is dropped; an empty one before a card
    // with a word stays.
    while (kept > 0 && cardsRead[kept - 1].germanWord.empty())
        --kept;
    if (kept == cardsRead.size())
        return;
    const std::size_t dropped = cardsRead.size() - kept;
    // Ten cards with the last three empty give kept 7, dropped 3 and, in a package, "Notiz 8 bis
    // 10"; in a table the lines of the first and last dropped card.
    const std::vector<std::size_t> lines =
        package ? std::vector<std::size_t>{kept + 1, cardsRead.size()} : linesAt(bytes, {starts[kept], starts.back()});
    const std::string unit = package ? "Notiz " : "Zeile ";
    result.notes.push_back((dropped == 1 ? unit + std::to_string(lines[0]) + ": die letzte Karte hat kein deutsches Wort und fällt"
                                         : unit + std::to_string(lines[0]) + " bis " + std::to_string(lines[1])
                                               + ": die letzten " + std::to_string(dropped)
                                               + " Karten haben kein deutsches Wort und fallen")
                           + " beim Speichern weg; eine Kartendatei endet mit der letzten Karte, die eines hat.");
}

void noteStraightQuotes(std::string_view bytes, const std::vector<cards::Card>& cardsRead,
                        const std::vector<std::size_t>& starts, bool mayQuote, bool package, ImportResult& result)
{
    // With mayQuote false the loop never runs; it ends at the first card with a straight quote in
    // any field.
    for (std::size_t i = 0; mayQuote && i < cardsRead.size(); ++i) {
        const bool quote = std::any_of(ColumnOrder.begin(), ColumnOrder.end(), [&](cards::Field f) {
            const cards::Text& text = cards::field(cardsRead[i], f);
            return text.heldAsBytes() ? text.cp1252().find('"') != std::string_view::npos
                                      : text.utf16().find(u'"') != std::u16string_view::npos;
        });
        if (quote) {
            result.notes.push_back(placesOf(bytes, starts, {i}, package)[0]
                                   + "gerade Anführungszeichen (\") werden beim Speichern zu typografischen (”), "
                                     "wie eine Kartendatei sie braucht; hier zuerst.");
            return;
        }
    }
}

void moveWordBreaks(std::string_view bytes, std::vector<cards::Card>& cardsRead, const std::vector<std::size_t>& starts,
                    bool package, ImportResult& result)
{
    constexpr std::pair<cards::Field, cards::Field> Sides[] = {{cards::Field::GermanWord, cards::Field::GermanText},
                                                               {cards::Field::ForeignWord, cards::Field::ForeignText}};
    const auto isBreak = [](char16_t c) { return c == u'\r' || c == u'\n'; };
    struct Moved { std::size_t card; cards::Field word, text; std::u16string kept, rest; };
    std::vector<Moved> moved;
    for (std::size_t i = 0; i < cardsRead.size(); ++i) {
        for (const auto& [wordField, textField] : Sides) {
            cards::Text& word = cards::field(cardsRead[i], wordField);
            if (word.find(u'\n') == cards::Text::npos && word.find(u'\r') == cards::Text::npos)
                continue;
            std::u16string units = word.toU16String();
            // "\r\nHaus\r\nhouse\r\n" gives from 2 and end 6: the word is "Haus", and rest starts
            // at 8 as "house" once the breaks at its end are cut off.
            std::size_t from = 0;
            while (from < units.size() && isBreak(units[from]))
                ++from;
            std::size_t end = from;
            while (end < units.size() && !isBreak(units[end]))
                ++end;
            std::size_t restFrom = end;
            while (restFrom < units.size() && isBreak(units[restFrom]))
                ++restFrom;
            std::u16string rest = units.substr(restFrom);
            while (!rest.empty() && isBreak(rest.back()))
                rest.pop_back();
            word = cards::Text(std::u16string_view(units).substr(from, end - from));
            // The word loses its surrounding breaks even when nothing moves.
            if (rest.empty())
                continue; // only breaks around the word, which nobody sees
            cards::Text& text = cards::field(cardsRead[i], textField);
            // The moved lines go before the existing text, joined by one CRLF, or become the whole
            // text when it was empty.
            text = text.empty() ? cards::Text(rest) : cards::Text(rest + u"\r\n") + text;
            moved.push_back({i, wordField, textField, units.substr(from, end - from), rest});
        }
    }
    if (moved.empty())
        return;
    std::vector<std::size_t> cardIndexes;
    for (const Moved& m : moved)
        cardIndexes.push_back(m.card);
    const std::vector<std::string> places = placesOf(bytes, starts, cardIndexes, package);
    for (std::size_t k = 0; k < moved.size(); ++k) {
        std::u16string shown = moved[k].rest;
        // For the note each run of breaks in the moved lines becomes " / ": "a\r\n\r\nb" is shown
        // as "a / b".
        for (std::size_t at = shown.find_first_of(u"\r\n"); at != std::u16string::npos; at = shown.find_first_of(u"\r\n", at)) {
            const std::size_t after = shown.find_first_not_of(u"\r\n", at);
            shown.replace(at, (after == std::u16string::npos ? shown.size() : after) - at, u" / ");
            // Steps past the inserted " / ", whose own characters are no breaks.
            at += 3;
        }
        result.notes.push_back(places[k] + "Feld „" + cards::fieldDisplayName(moved[k].word) + "“ hat mehrere Zeilen; „"
                               + cards::toUtf8(cards::Text(moved[k].kept)) + "“ bleibt das Wort, „"
                               + cards::toUtf8(cards::Text(shown)) + "“ steht nun am Anfang von „"
                               + cards::fieldDisplayName(moved[k].text) + "“.");
    }
}

} // namespace exchange
