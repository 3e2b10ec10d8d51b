#pragma once
// A table's head: Anki's header lines (#separator, #html, #columns, #deck,
// the column numbers of note type, deck, tags and note id) and ours (the
// set's header values, the keys a card's IPA would not give back, the mark
// of a table made from a package's notes), read up to the first card line.

#include "cards/CardSet.h"
#include "exchange/DelimitedReader.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace exchange {

// Our own header lines. Anki reads "#key:value" lines up to the first card
// and passes over keys it does not know, so they travel with the cards.
struct HeaderKey {
    const char* key;
    cards::Text cards::CardSet::*value;
};
constexpr HeaderKey OwnHeader[] = {
    {"titel", &cards::CardSet::title},   {"datum", &cards::CardSet::date},
    {"sprache", &cards::CardSet::language}, {"quelle", &cards::CardSet::source},
    {"schriftcode", &cards::CardSet::fontCode},
};

// The keys of a card's pronunciation that IPA would not give back:
// "#tasten:CARD:KEYS".
constexpr char KeysHeader[] = "#tasten";

struct Head {
    std::optional<char> separator;
    bool html = false;
    std::optional<std::pair<std::size_t, std::string>> columns; // where its line starts, and the raw value
    std::vector<std::size_t> metaColumns; // 1-based: notetype, deck, tags, guid
    std::optional<std::size_t> deckColumn;
    std::optional<cards::Text> deck;
    std::map<std::string, cards::Text> own;
    // A card's pronunciation as typed, by card number: one line each, in
    // order, the keys in one text.
    struct KeyLine {
        std::size_t card;
        std::size_t at, size; // in keyText
    };
    std::vector<KeyLine> keys;
    std::u16string keyText;
    std::u16string_view keysOf(const KeyLine& line) const { return std::u16string_view(keyText).substr(line.at, line.size); }
    bool package = false; // PackageHeader
};

// Reads the head from reader on; false with `problem` (German, naming the
// line) on a fault. The key lines come out sorted by card, the last of a
// card's lines kept.
bool readHead(Reader& reader, Head& head, std::string& problem);

} // namespace exchange
