/*
 * Advises the kernel to back the part of a buffer that covers whole 2 MiB pages with huge pages,
 * aligning the start up and the end down.
 */
#include "exchange/LargePages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace exchange {

void preferLargePages(void* data, std::size_t size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t Large = std::uintptr_t(2) << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Start 0x1F0000, size 5 MiB: first 0x200000 and last 0x600000, so 4 MiB get the advice.
    const std::uintptr_t first = (start + Large - 1) & ~(Large - 1);
    const std::uintptr_t last = (start + size) & ~(Large - 1);
    if (last > first)
        (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE); // only advice
#else
    (void)data;
    (void)size;
#endif
}

} // namespace exchange
