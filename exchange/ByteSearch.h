#pragma once
// Searching a table's bytes for the few that end a field, a line or a run of
// plain text: 16 bytes at a time where the processor has SSE2 (every x86-64
// does), else eight at a time in a 64-bit word.

#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace exchange {

namespace bytesearch {

constexpr std::uint64_t Ones = 0x0101010101010101ULL;
constexpr std::uint64_t Highs = 0x8080808080808080ULL;

inline std::uint64_t eightAt(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The high bit of each byte of w that is `byte`. Exact for every byte: the
// sum never carries from one byte into the next.
inline std::uint64_t holds(std::uint64_t w, unsigned char byte)
{
    constexpr std::uint64_t Lows = ~Highs;
    const std::uint64_t x = w ^ (Ones * byte);
    return ~(((x & Lows) + Lows) | x | Lows);
}

// How many bytes of w, in memory order, come before the first one whose
// high bit is set in mask (not 0).
inline unsigned bytesBefore(std::uint64_t mask)
{
    if constexpr (std::endian::native == std::endian::little)
        return unsigned(std::countr_zero(mask)) / 8;
    else
        return unsigned(std::countl_zero(mask)) / 8;
}

} // namespace bytesearch

// The first of a, b, c from p on, or end.
inline const char* findAny(const char* p, const char* end, char a, char b, char c)
{
#ifdef __SSE2__
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    const __m128i vc = _mm_set1_epi8(c);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)), _mm_cmpeq_epi8(v, vc));
        if (const auto found = unsigned(_mm_movemask_epi8(hit)))
            return p + std::countr_zero(found);
        p += 16;
    }
#endif
    using namespace bytesearch;
    while (end - p >= 8) {
        const std::uint64_t w = eightAt(p);
        if (const std::uint64_t found = holds(w, static_cast<unsigned char>(a))
                                        | holds(w, static_cast<unsigned char>(b))
                                        | holds(w, static_cast<unsigned char>(c)))
            return p + bytesBefore(found);
        p += 8;
    }
    while (p != end && *p != a && *p != b && *p != c)
        ++p;
    return p;
}

} // namespace exchange
