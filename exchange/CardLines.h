#pragma once
// The cards of a table's lines: each record's fields turned into a card's
// texts, which point into one buffer as the texts of a card file read do.

#include "cards/CardSet.h"
#include "cards/Text.h"
#include "exchange/Columns.h"
#include "exchange/DelimitedReader.h"
#include "exchange/Head.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace exchange {

inline constexpr char TooManyCards[] = "mehr als 32767 Karten; eine Kartendatei fasst höchstens 32767.";

// What every card line of a table is read by, once the head and the first
// card line have set it.
struct CardShape {
    std::string_view bytes; // the whole table
    const Head& head;
    Columns columns;
    char separator;
};

// The cards of some of a table's lines. Their texts go into one buffer,
// turned into Windows-1252 on the way, and point into it as the texts of a
// card file read do: no UTF-16 copy and no allocation for each. They take no
// more bytes than their lines (and the few the conversion may write past
// its end).
struct CardLines {
    CardLines(std::size_t textRoom, std::size_t cardRoom) : texts(textRoom)
    {
        cards.reserve(cardRoom);
        starts.reserve(cardRoom);
    }
    cards::FileBytes texts;
    std::vector<cards::Card> cards;
    std::vector<std::size_t> starts; // where each card's line starts, for the notes
    std::vector<std::pair<std::size_t, std::u16string>> pictures; // where, and the picture's name
    std::optional<cards::Text> firstDeck;
    bool deckTaken = false; // an earlier part has the first deck
    std::size_t secondFrom = 0; // the cards from here on were read on a second thread, with texts of their own
    bool mayQuote = false;  // some card text may hold a straight quote
    // The first fault; reading stopped at it. In a package, whose table the
    // user never sees, it is named by note: the message then follows
    // "Notiz N" of the card numbered faultCard here.
    std::string message;
    bool notUtf8 = false;
    std::size_t faultCard = 0;

    std::string fault(std::size_t cardsBefore) const
    {
        return faultCard ? "Notiz " + std::to_string(cardsBefore + faultCard) + message : message;
    }
};

// The card of one record; false with lines.message on a fault.
bool addCard(const Reader& reader, const Record& record, const CardShape& shape, CardLines& lines);

// The card lines from reader on, up to the line that starts at `stop` or
// the end, or until `quit` is set; false with lines.message on a fault.
bool readCardLines(Reader& reader, std::size_t stop, const CardShape& shape, CardLines& lines,
                   const std::atomic<bool>* quit = nullptr);

} // namespace exchange
