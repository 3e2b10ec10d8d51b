/*
 * Maps the Field enum to a card's text member and a German label for messages, applies the quote
 * rule to one text, and rebuilds a set's card arrays with slot 0 kept for the header.
 */
#include "CardSet.h"

namespace cards {

Text& field(Card& card, Field f)
{
    switch (f) {
    case Field::GermanWord: return card.germanWord;
    case Field::GermanText: return card.germanText;
    case Field::ForeignWord: return card.foreignWord;
    case Field::ForeignText: return card.foreignText;
    case Field::Phonetic: break;
    }
    // Phonetic, and any value outside the enum, ends up here.
    return card.phonetic;
}

const Text& field(const Card& card, Field f)
{
    return field(const_cast<Card&>(card), f);
}

const char* fieldDisplayName(Field f)
{
    switch (f) {
    case Field::GermanWord: return "Deutsch";
    case Field::GermanText: return "Text für Deutsch";
    case Field::ForeignWord: return "Vokabel";
    case Field::ForeignText: return "Text für die Vokabel";
    case Field::Phonetic: break;
    }
    return "Aussprache";
}

bool replaceStraightQuotes(Text& text)
{
    return text.replaceAll(u'"', ClosingQuote);
}

void CardSet::resize(std::int16_t count)
{
    if (count < 0)
        count = 0;
    cardCount = count;
    // Uses assign rather than resize, so that cards already present are emptied too.
    cards.assign(std::size_t(count) + 1, Card{});
    cardOrder.resize(std::size_t(count) + 1);
    for (std::int16_t i = 0; i <= count && i >= 0; ++i) {
        cardOrder[std::size_t(i)] = i;
        // Stops before ++i would overflow int16 when count is 32767.
        if (i == MaxCardCount)
            break;
    }
    cardOrder[0] = 0;
}

} // namespace cards
