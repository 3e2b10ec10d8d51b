#pragma once
// The pronunciations of a table's cards back from IPA to the phonetic font's
// keys: the keys a #tasten line names where the IPA is unchanged, a text
// already typed as keys as it is, else each sign's first key.

#include "cards/CardSet.h"
#include "exchange/Head.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace exchange {

struct KeysBack {
    std::vector<std::pair<std::size_t, std::u16string>> unknown; // card index, signs no key draws
    bool mayQuote = false; // some pronunciation now holds a straight quote
};

// All cards' pronunciations; a long set in two halves side by side, split
// at secondFrom where the cards were read in two (so that no two threads
// count the references of one buffer of texts), else in the middle.
KeysBack pronunciationsToKeys(std::vector<cards::Card>& cards, const Head& head, std::size_t secondFrom);

} // namespace exchange
