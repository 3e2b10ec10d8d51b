// libFuzzer entry for the card file reader: every input must end in a clean
// Valid, InvalidFirstLine or Failed, a valid read must be consistent, and
// what it read must survive a save and a second read.

#include "cards/CardFile.h"

#include <cstdint>
#include <cstdlib>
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

    // Everything read can be saved again, and the saved file reads back as
    // the set the save leaves in memory.
    const EncodedCardSet encoded = EncodeCardSet(set, u"1.1.2001");
    check(encoded.ok);
    ApplySaveChanges(set, encoded.changes);
    CardSet again;
    check(ReadCardBytes(encoded.bytes, false, again).status == ReadStatus::Valid);
    again.cards[0] = set.cards[0]; // record 0 is not kept by a read
    again.date = set.date;         // the file holds today's date
    check(again == set);
    return 0;
}
