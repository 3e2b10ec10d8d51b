#pragma once
// A deck package as a zip: every entry checked before any is unpacked (a
// path outside the package's folder, more than the limits allow, a zip
// bomb), then the collection and the media index unpacked, each never past
// its declared size.

#include "apkg/Apkg.h"
#include "cards/Buffer.h"

#include <zip.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace apkg {

// "12 MB", or bytes below one.
std::string megabytes(std::uint64_t bytes);

struct ZipDiscarder {
    void operator()(zip_t* z) const { zip_discard(z); }
};

// The package opened from its bytes, and what its entries are.
struct Archive {
    std::unique_ptr<zip_t, ZipDiscarder> zip;
    std::optional<zip_uint64_t> collection;
    int collectionRank = 0; // 1 collection.anki2, 2 collection.anki21, 3 collection.anki21b (zstd)
    std::optional<zip_uint64_t> mediaIndex;
    std::size_t mediaFiles = 0; // entries beside the collection, the media index and "meta"
};

// Opens the package and checks its entries; false with `message` (German,
// the whole sentence) where it is no readable package or is refused.
bool openArchive(std::string_view bytes, const Limits& limits, Archive& archive, std::string& message);

// The collection's entry unpacked into `out`, within the limits; false with
// `message`.
bool unpackCollection(const Archive& archive, const Limits& limits, cards::Buffer& out, std::string& message);

// The media index unpacked, or nothing where it is missing, too large or
// cannot be unpacked.
std::optional<cards::Buffer> unpackMediaIndex(const Archive& archive, const Limits& limits);

} // namespace apkg
