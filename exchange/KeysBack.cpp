#include "exchange/KeysBack.h"

#include "exchange/Pronunciation.h"

#include <algorithm>
#include <array>
#include <functional>
#include <future>
#include <string_view>
#include <system_error>

namespace exchange {

namespace {

// The pronunciations of cards [begin, end) back from IPA to keys: the ones
// the head names as they were typed while the IPA is unchanged; else one
// typed as keys already, or of plain letters, stays. Signs no key draws are given by card.
KeysBack keysBack(std::vector<cards::Card>& cards, std::size_t begin, std::size_t end, const Head& head)
{
    const std::vector<Head::KeyLine>& keys = head.keys;
    KeysBack back;
    std::array<bool, 256> plainByte{};
    for (std::size_t c = 0; c < 0x80; ++c)
        plainByte[c] = !isReassignedKey(char16_t(c));
    std::u16string text;
    // The key lines come in the cards' order: followed along, not looked up.
    auto nextKeys = std::lower_bound(keys.begin(), keys.end(), begin + 1,
                                     [](const Head::KeyLine& line, std::size_t card) { return line.card < card; });
    for (std::size_t i = begin; i < end; ++i) {
        cards::Text& pronunciation = cards[i].phonetic;
        if (pronunciation.empty())
            continue;
        // The keys the head names for the card come first: IPA of plain
        // letters ("gry") may have been typed otherwise ("grü").
        while (nextKeys != keys.end() && nextKeys->card < i + 1)
            ++nextKeys;
        const bool named = nextKeys != keys.end() && nextKeys->card == i + 1;
        if (!named && pronunciation.heldAsBytes()) {
            const std::string_view b = pronunciation.cp1252();
            if (std::all_of(b.begin(), b.end(), [&plainByte](char c) { return plainByte[static_cast<unsigned char>(c)]; }))
                continue; // plain letters: the same either way
        }
        text.resize(pronunciation.size()); // one buffer for all, used again
        pronunciation.copyTo(text.data());
        if (named) {
            const std::u16string_view typed = head.keysOf(*nextKeys);
            if (keysGiveIpa(typed, text)) {
                pronunciation = cards::Text(typed);
                back.mayQuote = back.mayQuote || typed.find(u'"') != std::u16string_view::npos;
                continue;
            }
        }
        if (typedAsKeys(text))
            continue;
        if (named && pronunciation.heldAsBytes()) {
            const std::string_view b = pronunciation.cp1252();
            if (std::all_of(b.begin(), b.end(), [&plainByte](char c) { return plainByte[static_cast<unsigned char>(c)]; }))
                continue;
        }
        std::u16string unknown;
        std::u16string keysOf = ipaToKeys(text, &unknown);
        back.mayQuote = back.mayQuote || keysOf.find(u'"') != std::u16string::npos;
        pronunciation = cards::Text(keysOf);
        if (!unknown.empty())
            back.unknown.emplace_back(i, std::move(unknown));
    }
    return back;
}

} // namespace

KeysBack pronunciationsToKeys(std::vector<cards::Card>& cards, const Head& head, std::size_t secondFrom)
{
    constexpr std::size_t HalvedFromCards = 2048;
    const std::size_t middle = secondFrom                       ? secondFrom
                               : cards.size() >= HalvedFromCards ? cards.size() / 2
                                                                 : cards.size();
    std::future<KeysBack> second;
    if (middle < cards.size()) {
        try {
            second = std::async(std::launch::async, keysBack, std::ref(cards), middle, cards.size(), std::cref(head));
        } catch (const std::system_error&) { // no thread to be had: all on this one
        }
    }
    KeysBack back = keysBack(cards, 0, second.valid() ? middle : cards.size(), head);
    if (second.valid()) {
        KeysBack later = second.get();
        back.mayQuote = back.mayQuote || later.mayQuote;
        back.unknown.insert(back.unknown.end(), std::make_move_iterator(later.unknown.begin()),
                            std::make_move_iterator(later.unknown.end()));
    }
    return back;
}

} // namespace exchange
