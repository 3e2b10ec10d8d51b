#pragma once
// zstd frames unpacked with a limit: a collection.anki21b and the newer
// media index are compressed with it.

#include "cards/Buffer.h"

#include <cstdint>
#include <string_view>

namespace apkg {

constexpr std::string_view ZstdMagic("\x28\xB5\x2F\xFD", 4);

enum class Unzstd { Ok, Damaged, TooLarge };

// A frame's declared size is checked before anything is unpacked; a frame
// that names none is unpacked in steps up to the limit.
Unzstd unzstd(std::string_view in, std::uint64_t limit, cards::Buffer& out);

} // namespace apkg
