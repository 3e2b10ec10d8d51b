// libFuzzer entry for the card file reader: every input must end in a clean
// Valid, InvalidFirstLine or Failed, and a valid read must be consistent.

#include "cards/CardFile.h"
#include "cards/Cp1252.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace cards;

static void check(bool condition)
{
    if (!condition)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    CardSet preview;
    const ReadResult header = ReadCardBytes(bytes, true, preview);
    check(preview == CardSet{});
    check((header.status == ReadStatus::Valid) == header.message.empty());

    CardSet set;
    set.title = u"vorher";
    const CardSet before = set;
    const ReadResult full = ReadCardBytes(bytes, false, set);
    if (full.status != ReadStatus::Valid) {
        check(!full.message.empty());
        check(set == before);
        return 0;
    }
    // A full read that works implies the header read worked and agrees.
    check(header.status == ReadStatus::Valid);
    check(full.header.cardCount == header.header.cardCount);
    check(set.cardCount >= 0 && set.cardCount <= MaxCardCount);
    check(set.cards.size() == std::size_t(set.cardCount) + 1);
    check(set.cardOrder.size() == std::size_t(set.cardCount) + 1);
    for (std::size_t i = 1; i < set.cardOrder.size(); ++i)
        check(set.cardOrder[i] == std::int16_t(i));
    check(set.title == full.header.title && set.fontCode == full.header.fontCode);

    // Everything read can be written back: each text encodes again.
    std::string out;
    std::size_t bad = 0;
    for (const Card& card : set.cards) {
        for (const Text* text : {&card.germanWord, &card.germanText, &card.foreignWord,
                                 &card.foreignText, &card.phonetic})
            check(encodeCp1252(*text, out, bad));
    }
    return 0;
}
