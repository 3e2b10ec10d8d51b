#pragma once
// The names in a package's media index: the legacy index is JSON (number to
// name), the newer one a list in protobuf, compressed with zstd.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace apkg {

// The names the index holds; what a damaged index gives up to its fault,
// nothing for one that is neither. limit: what its zstd may unpack to.
std::vector<std::string> mediaNames(std::string_view index, std::uint64_t limit);

} // namespace apkg
