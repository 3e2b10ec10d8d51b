#pragma once
// A card set as all three programs hold it in memory.

#include "Text.h"

#include <cstdint>
#include <vector>

namespace cards {

struct Card {
    Text germanWord;
    Text germanText;
    Text foreignWord;
    Text foreignText;
    Text phonetic;

    bool operator==(const Card&) const = default;
};

// Field numbers in file order (1..5 in the file, 0..4 here).
enum class Field { GermanWord, GermanText, ForeignWord, ForeignText, Phonetic };
Text& field(Card& card, Field f);
const Text& field(const Card& card, Field f);
// German name of a field for messages shown to the user ("Deutsches Wort", ...).
const char* fieldDisplayName(Field f);

// The quote rule. A straight double quote would end a field in the file, so a
// stored text holds the closing quote in its place.
inline constexpr char16_t ClosingQuote = u'\u201D';
// Replaces every straight double quote by ClosingQuote; true if there was one.
bool replaceStraightQuotes(Text& text);

// Largest card count a file can express.
constexpr std::int16_t MaxCardCount = 32767;

struct CardSet {
    std::int16_t cardCount = 0;
    Text title;
    Text date;
    Text language;
    Text source;
    Text fontCode;

    // Both sized cardCount + 1; element 0 is not a card (a save fills
    // cards[0] with the header it wrote).
    std::vector<Card> cards = std::vector<Card>(1);
    std::vector<std::int16_t> cardOrder = std::vector<std::int16_t>(1, 0);

    // Re-creates the arrays empty with bounds 0..count and cardOrder(i) = i.
    void resize(std::int16_t count);

    bool operator==(const CardSet&) const = default;
};

// The header values a read hands back (also the result of a preview).
struct CardHeader {
    Text firstLine;
    std::int16_t cardCount = 0;
    Text title;
    Text date;
    Text language;
    Text source;
    Text fontCode;
};

} // namespace cards
