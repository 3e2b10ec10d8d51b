#pragma once
// Large buffers the exchange fills once (a table, a set's texts, a
// collection): where the system hands out 2 MiB pages on request, they are
// asked for: filling them then takes a page fault per 2 MiB instead of one
// per 4 KiB page, 256 a megabyte.

#include <cstddef>

namespace exchange {

// For the whole 2 MiB pages within [data, data + size); call before the
// bytes are first written. Does nothing where the system has no such pages.
void preferLargePages(void* data, std::size_t size);

} // namespace exchange
