#pragma once
// cardtool's JSON: the dump of a card file and the shape a build reads back.

#include "cards/CardFile.h"
#include "cards/CardSet.h"

#include <functional>
#include <string>
#include <string_view>

namespace cardtool {

// The dump of a read's header and, unless headerOnly, of the set's cards, in
// pieces of about a megabyte handed to `write`, so a large set is never held
// twice. Returns false as soon as `write` does.
bool writeDump(const cards::CardHeader& header, const cards::CardSet& set, bool headerOnly,
               const std::function<bool(const std::string&)>& write);

// Fills set from JSON in the dump's shape (a UTF-8 byte-order mark is
// passed over). Unknown members are ignored, and so are "cardCount" and
// "firstLine": the cards array decides the count. On failure says what is
// wrong (German, with line and column where there is one).
bool setFromJson(std::string_view text, cards::CardSet& set, std::string& problem);

} // namespace cardtool
