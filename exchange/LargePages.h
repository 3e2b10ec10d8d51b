#pragma once
// Large buffers the exchange fills once (a table, a set's texts, a
// collection): where the system hands out 2 MiB pages on request, they are
// asked for, which spares some 500 page faults a megabyte.

#include <cstddef>

namespace exchange {

// For the whole 2 MiB pages within [data, data + size); call before the
// bytes are first written. Does nothing where the system has no such pages.
void preferLargePages(void* data, std::size_t size);

} // namespace exchange
