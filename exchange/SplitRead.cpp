/*
 * Reads a table's remaining card lines, in two halves at once when the rest is long enough. The
 * second half starts after the first line feed at or past the middle of the unread bytes, and an
 * async task reads it into its own CardLines while this thread reads up to that point. If the
 * first read does not stop exactly there, the second half is dropped and the first read goes on to
 * the end. Otherwise the second half's cards, starts and pictures are appended after the first
 * half's.
 */
#include "exchange/SplitRead.h"

#include "exchange/Utf8ToCp1252.h"

#include <atomic>
#include <cstring>
#include <future>
#include <iterator>
#include <string_view>
#include <system_error>

namespace exchange {

bool readAllCardLines(Reader& reader, const CardShape& shape, CardLines& lines, SplitSeam& seam)
{
    // Reset on every call, so the seam reports only this read.
    seam.read = SplitSeam::Read::Whole;
    const std::string_view bytes = shape.bytes;
    std::size_t split = bytes.size();
    if (!reader.atEnd() && bytes.size() - reader.at() >= seam.halvedFrom) {
        // With reader at 100 and 3,000,100 bytes, middle is 1,500,100; the split goes just past
        // the next line feed.
        const std::size_t middle = reader.at() + (bytes.size() - reader.at()) / 2;
        if (const void* lf = std::memchr(bytes.data() + middle, '\n', bytes.size() - middle))
            split = std::size_t(static_cast<const char*>(lf) - bytes.data()) + 1;
    }
    // No line feed after the middle, one that is the last byte, or a short rest: a single read.
    if (split >= bytes.size())
        return readCardLines(reader, std::string_view::npos, shape, lines);

    CardLines rest(bytes.size() - split + Utf8ToCp1252Slack, lines.cards.capacity());
    rest.deckTaken = lines.firstDeck.has_value();
    std::atomic<bool> quit = false;
    std::future<void> second;
    try {
        // The task holds references to locals, so second.get() runs before every return below.
        second = std::async(std::launch::async, [&, split] {
            Reader from(bytes, split);
            readCardLines(from, std::string_view::npos, shape, rest, &quit);
        });
    } catch (const std::system_error&) { // no thread to be had: all on this one
        return readCardLines(reader, std::string_view::npos, shape, lines);
    }
    seam.read = SplitSeam::Read::Halves;
    const bool firstRead = readCardLines(reader, split, shape, lines);
    // The second half's work is then of no use, so it is told to stop.
    if (!firstRead || reader.at() != split)
        quit = true;
    second.get();
    if (!firstRead)
        return false;
    if (reader.at() != split) {
        seam.read = SplitSeam::Read::SecondThrownAway;
        return readCardLines(reader, std::string_view::npos, shape, lines);
    }

    // Faults in the order one reading would meet them: the first half's
    // (none), then too many cards, then the second half's.
    const std::size_t room = std::size_t(cards::MaxCardCount) - lines.cards.size();
    // With room 5, the message names rest.starts[5], the first card past the limit.
    if (rest.cards.size() > room) {
        lines.message = (shape.head.package ? "Notiz " + std::to_string(lines.cards.size() + room + 1) + ": "
                                            : lineText(reader.lineAt(rest.starts[room])))
                        + TooManyCards;
        return false;
    }
    if (!rest.message.empty()) {
        lines.message = rest.fault(lines.cards.size());
        lines.notUtf8 = rest.notUtf8;
        return false;
    }
    // Marks where the second half's cards begin in lines.cards.
    lines.secondFrom = lines.cards.size();
    lines.cards.insert(lines.cards.end(), std::make_move_iterator(rest.cards.begin()),
                       std::make_move_iterator(rest.cards.end()));
    lines.starts.insert(lines.starts.end(), rest.starts.begin(), rest.starts.end());
    lines.pictures.insert(lines.pictures.end(), std::make_move_iterator(rest.pictures.begin()),
                          std::make_move_iterator(rest.pictures.end()));
    lines.mayQuote = lines.mayQuote || rest.mayQuote;
    // The second half's deck counts only when the first half found none.
    if (!lines.firstDeck)
        lines.firstDeck = std::move(rest.firstDeck);
    return true;
}

} // namespace exchange
