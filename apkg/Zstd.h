#pragma once
// zstd frames unpacked with a limit: a collection.anki21b and the newer
// media index are compressed with it.

#include "cards/Buffer.h"

#include <cstdint>
#include <string_view>

namespace apkg {

constexpr std::string_view ZstdMagic("\x28\xB5\x2F\xFD", 4);

enum class Unzstd { Ok, Damaged, TooLarge, Bomb };

struct ZstdLimits {
    std::uint64_t bytes;          // unpacked at most
    std::uint64_t ratio = 0;      // unpacked : packed at most, from ratioFrom bytes on (0: any)
    std::uint64_t ratioFrom = 0;
};

// A frame's declared size is checked before anything is unpacked; a frame
// that names none is unpacked in steps up to the limit, and the ratio is
// checked before each step grows the buffer past ratioFrom, so a bomb never
// takes more memory than that.
Unzstd unzstd(std::string_view in, const ZstdLimits& limits, cards::Buffer& out);

} // namespace apkg
