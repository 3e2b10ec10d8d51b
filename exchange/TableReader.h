#pragma once
// The table reader's parts a test reaches: the seam of the two-halves read,
// and the guess whether bytes that are no UTF-8 are Windows-1252.

#include "exchange/Exchange.h"
#include "exchange/SplitRead.h"

#include <string_view>

namespace exchange {

// importTable, its card lines read as `seam` says; seam.read tells how the
// last read went.
ImportResult importTable(std::string_view bytes, const ImportOptions& options, SplitSeam& seam);

// Whether bytes that are no UTF-8 are rather Windows-1252: more bytes that
// no UTF-8 would have where they stand than characters of UTF-8.
bool looksLikeCp1252(std::string_view bytes);

} // namespace exchange
