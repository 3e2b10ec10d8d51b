#pragma once
// How the plan recognises a card: by its foreign and its German word. An
// edit of either makes a new card for the plan; an edit of the texts or the
// phonetic field, a move within the set or a save under another name keeps
// its progress. Two cards of a set with the same two words are one card for
// the plan: they ask the same thing.

#include "cards/CardSet.h"

#include <cstdint>

namespace lernplan {

using CardKey = long long; // 64 bits, as SQLite and QVariant hold integers

CardKey cardKey(const cards::Text& foreignWord, const cards::Text& germanWord);
inline CardKey cardKey(const cards::Card& card)
{
    return cardKey(card.foreignWord, card.germanWord);
}

} // namespace lernplan
