/*
 * Turns a table's records into cards. addCard checks one record's column count and the card limit,
 * then writes each field straight into the shared text buffer as Windows-1252 where it can, and
 * through UTF-16 where it cannot. readCardLines drives it over a span of lines and passes over
 * blank and comment lines. Any fault stops reading with lines.message set, and with faultCard set
 * for a package, so that fault() names the note.
 */
#include "exchange/CardLines.h"

#include "cards/Utf.h"
#include "exchange/Html.h"

#include <functional>

namespace exchange {

bool addCard(const Reader& reader, const Record& record, const CardShape& shape, CardLines& lines)
{
    const auto where = [&] { return lineText(reader.lineAt(record.start)); };
    // Every card line must have as many fields as the line that set columns.count; the message
    // names that line as well.
    if (record.fields.size() != shape.columns.count) {
        lines.message = where() + std::to_string(record.fields.size()) + " Spalten, erwartet sind "
                        + std::to_string(shape.columns.count) + " wie in Zeile "
                        + std::to_string(reader.lineAt(shape.columns.countStart)) + ".";
        return false;
    }
    // The limit is checked before a card is added, so with MaxCardCount cards already read the
    // next one is the fault. In a package faultCard is count + 1, the card that would have come
    // next, and the message carries no line.
    if (lines.cards.size() == std::size_t(cards::MaxCardCount)) {
        if (shape.head.package) {
            lines.message = std::string(": ") + TooManyCards;
            lines.faultCard = lines.cards.size() + 1;
            return false;
        }
        lines.message = where() + TooManyCards;
        return false;
    }
    const Head& head = shape.head;
    // A field in the table may be read past its end up to the table's; one
    // whose doubled quotes were undone lies apart, up to its own end.
    const char* const tableEnd = shape.bytes.data() + shape.bytes.size();
    // A field that lies in the table may be read up to tableEnd; an undone field lives in
    // Record::undone, so only its own bytes are readable. std::less orders even pointers into
    // different buffers.
    const auto readableFor = [&](std::string_view field) {
        const std::less<const char*> before;
        return !before(field.data(), shape.bytes.data()) && before(field.data(), tableEnd) ? tableEnd
                                                                                           : field.data() + field.size();
    };
    cards::Card& card = lines.cards.emplace_back();
    lines.starts.push_back(record.start);
    cards::FileBytes& texts = lines.texts;
    for (std::size_t c = 0; c < shape.columns.count; ++c) {
        const std::string_view field = record.fields[c];
        const std::optional<cards::Field>& to = shape.columns.fields[c];
        // Only the deck column is kept, and only while no card and no earlier part has given a
        // deck yet; other meta columns are only checked by the fast conversion.
        const bool deck = !to && head.deckColumn && c + 1 == *head.deckColumn && !lines.firstDeck && !lines.deckTaken;
        // The short way, straight into the buffer, for a card text of a
        // table without HTML and for a column that is only checked.
        if (!deck) {
            // Written at the buffer's end before it grows; setSize keeps the bytes only for a
            // column that has a field, so the next field overwrites what a checked-only column
            // wrote.
            char* const at = texts.data() + texts.size();
            const char* const readable = readableFor(field);
            // nullptr from either converter sends the field the exact way below: for a character
            // Windows-1252 lacks, bytes that are no UTF-8, or HTML other than the export's own.
            if (const char* const end = to && head.html ? htmlToCp1252(field, readable, at, lines.mayQuote)
                                                        : toCp1252(field, readable, at, lines.mayQuote)) {
                if (to) {
                    const auto size = std::size_t(end - at);
                    texts.setSize(texts.size() + size);
                    cards::field(card, *to) = texts.text(texts.size() - size, size);
                }
                continue;
            }
        }
        // The exact way, through UTF-16: it tells bytes that are no
        // UTF-8, and keeps a character Windows-1252 does not have for
        // the save to name.
        std::u16string text;
        // The fast converters set mayQuote themselves; here it is set from the raw bytes, and an &
        // counts too because &quot; may become a quote.
        lines.mayQuote = lines.mayQuote || field.find_first_of("\"&") != std::string_view::npos;
        if (!cards::appendUtf8(field, text)) {
            if (head.package && to) {
                lines.message = std::string(", Feld „") + cards::fieldDisplayName(*to) + "“: kein gültiges UTF-8.";
                // Here faultCard is the card just added, not count + 1, because the fault lies
                // inside that card.
                lines.faultCard = lines.cards.size();
            } else {
                lines.message = where() + "kein gültiges UTF-8 (die Datei muss in UTF-8 gespeichert sein).";
            }
            lines.notUtf8 = true;
            return false;
        }
        if (to && head.html) {
            std::vector<std::u16string> fieldPictures;
            cards::field(card, *to) = fromHtml(text, fieldPictures);
            for (std::u16string& name : fieldPictures)
                lines.pictures.emplace_back(record.start, std::move(name));
        } else if (to) {
            cards::field(card, *to) = text;
        } else if (deck) {
            lines.firstDeck = std::move(text);
        }
    }
    return true;
}

bool readCardLines(Reader& reader, std::size_t stop, const CardShape& shape, CardLines& lines,
                   const std::atomic<bool>* quit)
{
    Record record;
    // stop is a byte offset: a record that begins before it is read whole even when it runs past,
    // so the caller can check where the reader ended.
    while (!reader.atEnd() && reader.at() < stop) {
        if (reader.skipNoCard())
            continue;
        // Checked before each record, so a reader told to quit returns true with the cards it has
        // so far.
        if (quit && quit->load(std::memory_order_relaxed))
            return true;
        if (!reader.takeRecord(shape.separator, record, lines.message) || !addCard(reader, record, shape, lines))
            return false;
    }
    return true;
}

} // namespace exchange
