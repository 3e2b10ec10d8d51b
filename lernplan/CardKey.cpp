#include "CardKey.h"

namespace lernplan {

namespace {

// FNV-1a over UTF-16 units, then a final mix so that close words spread over
// all 64 bits. A clash between two cards of a learner's sets is far less
// likely than a typo, and costs only a shared schedule.
constexpr std::uint64_t FnvOffset = 0xcbf29ce484222325ULL;
constexpr std::uint64_t FnvPrime = 0x100000001b3ULL;

void feed(std::uint64_t& hash, const cards::Text& text)
{
    for (const char16_t unit : text) {
        hash ^= std::uint64_t(unit & 0xFF);
        hash *= FnvPrime;
        hash ^= std::uint64_t(unit >> 8);
        hash *= FnvPrime;
    }
}

} // namespace

CardKey cardKey(const cards::Text& foreignWord, const cards::Text& germanWord)
{
    std::uint64_t hash = FnvOffset;
    feed(hash, foreignWord);
    // A separator that no card word holds keeps "ab"+"c" apart from "a"+"bc".
    hash ^= 0xFFFFu;
    hash *= FnvPrime;
    feed(hash, germanWord);
    hash ^= hash >> 30;
    hash *= 0xBF58476D1CE4E5B9ULL;
    hash ^= hash >> 27;
    hash *= 0x94D049BB133111EBULL;
    hash ^= hash >> 31;
    return CardKey(hash);
}

} // namespace lernplan
