#pragma once
// What an import says beyond its cards, each with the line (or, in a table
// made from a package's notes, the card) it is about: signs no key of the
// phonetic font draws, characters a card file cannot hold (a fault listed
// all at once, or each put into a stand-in), pictures left out, cards at the
// end without a German word, straight quotes the save makes typographic.

#include "cards/CardSet.h"
#include "exchange/Exchange.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace exchange {

// starts: where each card's line starts in `bytes`. package: the table was
// made from a package's notes, one card for each, and a note names the
// note ("Notiz N"), never a line of that table, which the user never saw.

// Where each of the cards (their indexes) is: "Zeile N: " of its line, or "Notiz N: ".
std::vector<std::string> placesOf(std::string_view bytes, const std::vector<std::size_t>& starts,
                                  const std::vector<std::size_t>& cardIndexes, bool package);

void noteUnknownSigns(std::string_view bytes, const std::vector<std::size_t>& starts,
                      const std::vector<std::pair<std::size_t, std::u16string>>& unknown, bool package,
                      ImportResult& result);

// Every character a card file cannot hold, in one list (false, with
// result.message); or each put into the stand-in the options give, and said.
// Sets mayQuote where a stand-in is a straight quote.
bool takeUnencodable(std::string_view bytes, std::vector<cards::Card>& cards, const std::vector<std::size_t>& starts,
                     bool package, const ImportOptions& options, bool& mayQuote, ImportResult& result);

void notePictures(std::string_view bytes, const std::vector<std::size_t>& starts,
                  const std::vector<std::pair<std::size_t, std::u16string>>& pictures, bool package, ImportResult& result);

// A card file ends with its last card that has a German word: the cards a
// save leaves out.
void noteCardsWithoutGermanWord(std::string_view bytes, const std::vector<cards::Card>& cards,
                                const std::vector<std::size_t>& starts, bool package, ImportResult& result);

// The card file holds no straight double quote: the save makes each a
// typographic one. Said once, at the first. Only a quote in the table makes
// one, or an ampersand (&quot;) in it: without either (mayQuote false), no
// card is searched.
void noteStraightQuotes(std::string_view bytes, const std::vector<cards::Card>& cards,
                        const std::vector<std::size_t>& starts, bool mayQuote, bool package, ImportResult& result);

// Word fields show one line in every program: a word with a line break keeps
// its first line, and the rest goes to the start of that side's text, each
// said card by card.
void moveWordBreaks(std::string_view bytes, std::vector<cards::Card>& cards, const std::vector<std::size_t>& starts,
                    bool package, ImportResult& result);

} // namespace exchange
