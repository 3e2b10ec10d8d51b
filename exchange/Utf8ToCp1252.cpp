#include "exchange/Utf8ToCp1252.h"

#include "cards/Cp1252.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VOKABEL_SSSE3_BLOCKS 1
#endif

namespace exchange {

namespace {

constexpr std::uint64_t Highs = 0x8080808080808080ULL;

std::uint64_t eightAt(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

unsigned bytesBefore(std::uint64_t mask)
{
    if constexpr (std::endian::native == std::endian::little)
        return unsigned(std::countr_zero(mask)) / 8;
    else
        return unsigned(std::countl_zero(mask)) / 8;
}

// A character at a time, ASCII eight bytes at a time up to the first byte
// above it; writes no more bytes than it reads.
char* scalarToCp1252(const char* p, const char* end, char* out)
{
    const std::span<const short> encode = cards::cp1252EncodeTable();
    while (p != end) {
        // The eight are stored whole, as out is never ahead of p.
        if (end - p >= 8) {
            const std::uint64_t w = eightAt(p);
            std::memcpy(out, &w, 8);
            if (!(w & Highs)) {
                p += 8;
                out += 8;
                continue;
            }
            const unsigned ascii = bytesBefore(w & Highs);
            p += ascii;
            out += ascii;
        }
        const auto b = static_cast<unsigned char>(p[0]);
        if (b < 0x80) {
            *out++ = char(b);
            ++p;
            continue;
        }
        char32_t cp = 0;
        const auto at = [p](int i) { return static_cast<unsigned char>(p[i]); };
        if (b >= 0xC2 && b < 0xE0 && end - p >= 2 && (at(1) & 0xC0) == 0x80) {
            cp = ((b & 0x1Fu) << 6) | (at(1) & 0x3Fu);
            p += 2;
        } else if ((b & 0xF0) == 0xE0 && end - p >= 3 && (at(1) & 0xC0) == 0x80 && (at(2) & 0xC0) == 0x80) {
            cp = ((b & 0x0Fu) << 12) | ((at(1) & 0x3Fu) << 6) | (at(2) & 0x3Fu);
            if (cp < 0x800) // the longer form of a two-byte character
                return nullptr;
            p += 3;
        } else {
            return nullptr;
        }
        if (cp >= encode.size() || encode[cp] < 0)
            return nullptr;
        *out++ = char(encode[cp]);
    }
    return out;
}

// ---------------------------------------------------------------- portable blocks

std::size_t pairAt(const char* p)
{
    return static_cast<unsigned char>(p[0]) + 256 * std::size_t(static_cast<unsigned char>(p[1]));
}

// The Windows-1252 byte of each two bytes that make a UTF-8 character (C2..DF
// and a continuation byte), indexed like pairAt; -1 for any other two bytes
// and where the code page has no byte.
const std::vector<short>& twoByteTable()
{
    static const std::vector<short> table = [] {
        const std::span<const short> encode = cards::cp1252EncodeTable();
        std::vector<short> made(256 * 256, -1);
        for (unsigned lead = 0xC2; lead < 0xE0; ++lead) {
            for (unsigned next = 0x80; next < 0xC0; ++next) {
                const unsigned cp = ((lead & 0x1F) << 6) | (next & 0x3F);
                made[lead + 256 * next] = cp < encode.size() ? encode[cp] : short(-1);
            }
        }
        return made;
    }();
    return table;
}

// One bit for each of the eight bytes of w (in memory order, on a
// little-endian machine) whose high bit `marks` has.
unsigned byteFlags(std::uint64_t marks)
{
    return unsigned(((marks >> 7) * 0x0102040810204080ULL) >> 56);
}

// Without the vector blocks: the most of a long text 64 bytes at a time.
// Where the characters above ASCII begin is read off the bytes at once, and
// each one is taken without a branch on what it is. The ASCII between them
// is copied 16 bytes at a time; the rest of those 16 is written over by what
// follows. Returns where it stopped in utf8 and out, or false to give up.
bool chunksToCp1252(const char*& from, const char* end, char*& to)
{
    const short* const two = twoByteTable().data();
    const std::span<const short> encode = cards::cp1252EncodeTable();
    const char* p = from;
    char* out = to;
    // Room for a character that starts in the last byte of the 64 and for the
    // 16-byte copies past them, all within the text and within out.
    while (end - p >= 96) {
        std::uint64_t leads = 0; // 11xxxxxx: a character of two or more bytes starts
        std::uint64_t conts = 0; // 10xxxxxx: a character goes on
        for (int i = 0; i < 8; ++i) {
            const std::uint64_t w = eightAt(p + 8 * i);
            const std::uint64_t high = w & Highs;
            leads |= std::uint64_t(byteFlags(high & (w << 1))) << (8 * i);
            conts |= std::uint64_t(byteFlags(high & ~(w << 1))) << (8 * i);
        }
        if (!(leads | conts)) {
            std::memcpy(out, p, 64);
            p += 64;
            out += 64;
            continue;
        }
        const char* run = p;         // the ASCII not yet copied starts here
        std::uint64_t expected = 0;  // the continuation bytes of the characters taken
        bool bad = false;
        for (std::uint64_t left = leads; left; left &= left - 1) {
            const unsigned at = unsigned(std::countr_zero(left));
            const char* const lead = p + at;
            if (lead < run) // a start byte where the character before wanted a continuation byte
                return false;
            const std::ptrdiff_t ascii = lead - run;
            std::memcpy(out, run, 16);
            std::memcpy(out + 16, run + 16, 16);
            for (std::ptrdiff_t i = 32; i < ascii; i += 16)
                std::memcpy(out + i, run + i, 16);
            out += ascii;
            // Two bytes through the table, three (E0..EF) through the code points.
            const auto b0 = static_cast<unsigned char>(lead[0]);
            const auto b1 = static_cast<unsigned char>(lead[1]);
            const auto b2 = static_cast<unsigned char>(lead[2]);
            const bool three = b0 >= 0xE0;
            const unsigned cp = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
            const bool threeOk = b0 < 0xF0 && (b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80 && cp >= 0x800
                                 && cp < encode.size();
            const short byte = three ? encode[threeOk ? cp : 0] : two[pairAt(lead)];
            bad |= (three && !threeOk) || byte < 0;
            *out++ = char(byte);
            run = lead + 2 + three;
            expected |= (std::uint64_t(three ? 3 : 1) << at) << 1; // bits past the 64 fall off
        }
        if (bad || (conts & ~expected)) // a character refused, or a continuation byte without its start
            return false;
        const char* const chunkEnd = p + 64;
        if (run < chunkEnd) {
            const auto ascii = std::size_t(chunkEnd - run);
            for (std::size_t i = 0; i < ascii; i += 16)
                std::memcpy(out + i, run + i, 16);
            out += ascii;
            run = chunkEnd;
        }
        p = run; // past the 64 when their last character runs on
    }
    from = p;
    to = out;
    return true;
}

char* portableToCp1252(const char* p, const char* end, char* out)
{
    if constexpr (std::endian::native == std::endian::little) {
        if (!chunksToCp1252(p, end, out))
            return nullptr;
    }
    return scalarToCp1252(p, end, out);
}

// ---------------------------------------------------------------- vector blocks

#ifdef VOKABEL_SSSE3_BLOCKS

// For each set of the eight bytes of a half block (a bit each), the
// positions of those bytes in order, then 0x80 (a zero byte out of pshufb).
struct Packing {
    alignas(16) std::array<std::array<std::uint8_t, 16>, 256> order{};
    std::array<std::uint8_t, 256> count{};
};
constexpr Packing makePacking()
{
    Packing packing;
    for (unsigned set = 0; set < 256; ++set) {
        unsigned n = 0;
        for (unsigned i = 0; i < 8; ++i) {
            if (set >> i & 1)
                packing.order[set][n++] = std::uint8_t(i);
        }
        packing.count[set] = std::uint8_t(n);
        for (unsigned i = n; i < 16; ++i)
            packing.order[set][i] = 0x80;
    }
    return packing;
}
constexpr Packing Packed = makePacking();

// 16 bytes of 0xFF, then 16 of 0: from FirstBytes + 16 - n, a mask of the first n bytes.
alignas(16) constexpr std::uint8_t FirstBytes[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

unsigned countBelow(unsigned set, unsigned i)
{
    const unsigned below = set & ((1u << i) - 1);
    return unsigned(Packed.count[below & 0xFF]) + Packed.count[below >> 8];
}

// The Windows-1252 bytes of U+2010..U+203F (E2 80 90..BF: dashes, quotes,
// daggers, the bullet, ...) and of U+0150..U+017F (C5 90..BF: Œ œ Š š Ÿ Ž
// ž), 16 a row, indexed by the low bits of the last byte; 0 where the code
// page has none.
struct HighRows {
    alignas(16) std::array<std::array<std::uint8_t, 16>, 3> punctuation{};
    alignas(16) std::array<std::array<std::uint8_t, 16>, 3> latinExtended{};
};
const HighRows& highRows()
{
    static const HighRows rows = [] {
        const std::span<const short> encode = cards::cp1252EncodeTable();
        HighRows made;
        for (unsigned row = 0; row < 3; ++row) {
            for (unsigned k = 0; k < 16; ++k) {
                const unsigned low = 16 * (row + 1) + k;
                made.punctuation[row][k] = std::uint8_t(std::max<short>(encode[0x2000 + low], 0));
                made.latinExtended[row][k] = std::uint8_t(std::max<short>(encode[0x0140 + low], 0));
            }
        }
        return made;
    }();
    return rows;
}

// The entry for each byte of v (a continuation byte 90..BF) in rows: by its
// bits 4 and 5 the row, by its low four the place; 0 for 80..8F.
__attribute__((target("ssse3"))) __m128i rowLookup(const std::array<std::array<std::uint8_t, 16>, 3>& rows,
                                                    __m128i v)
{
    const __m128i place = _mm_and_si128(v, _mm_set1_epi8(0x0F));
    const __m128i row = _mm_and_si128(v, _mm_set1_epi8(0x30));
    __m128i found = _mm_setzero_si128();
    for (int r = 0; r < 3; ++r) {
        const __m128i entries = _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(rows[r].data())), place);
        found = _mm_or_si128(found, _mm_and_si128(entries, _mm_cmpeq_epi8(row, _mm_set1_epi8(char(0x10 * (r + 1))))));
    }
    return found;
}

// 16 bytes at a time, every character of them at once, with no branch on
// what they hold: each byte is told by its top bits (ASCII, a start byte of
// two or three, a continuation byte), the continuation bytes are checked
// against the start bytes before them (those of the block before too), and
// the byte a character ends with is given the Windows-1252 byte of its
// character; the rest are dropped in one shuffle for each half. Letters of
// Latin-1 (C2/C3 and a byte) come out of the bytes themselves, the dashes and
// quotes of E2 80 and the letters of C5 (œ, š, ...) out of a row of 16; the
// few others (ƒ, ˆ, ˜, €, ™, and whatever the code page lacks) go through
// the code-page table afterwards. A text's end, where `readable` allows, is
// read as a block whose bytes past the end count as zero.
__attribute__((target("ssse3"))) char* blocksToCp1252(const char* p, const char* end, const char* readable, bool& marked,
                                                       char* out)
{
    const std::span<const short> encode = cards::cp1252EncodeTable();
    const HighRows& rows = highRows();
    const __m128i zero = _mm_setzero_si128();
    const auto bytesOf = [](unsigned char c) { return _mm_set1_epi8(char(c)); };
    __m128i before = zero; // the block before
    __m128i marks = zero;  // a quote or an ampersand somewhere
    unsigned wantedNext = 0; // continuation bytes that characters of the block before want at the start of this
    unsigned middleNext = 0; // the middle byte of a three-byte character at the start of this
    unsigned openLead = 0;   // the start bytes of the block before
    while (p < end) {
        const std::ptrdiff_t left = end - p;
        if (left < 16 && readable - p < 16)
            break;
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        unsigned inText = 0xFFFF;
        if (left < 16) {
            v = _mm_and_si128(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(FirstBytes + 16 - left)));
            inText = (1u << left) - 1;
        }
        marks = _mm_or_si128(marks, _mm_or_si128(_mm_cmpeq_epi8(v, bytesOf('"')), _mm_cmpeq_epi8(v, bytesOf('&'))));
        const std::ptrdiff_t taken = left < 16 ? left : 16;
        const auto high = unsigned(_mm_movemask_epi8(v));
        if (!high) {
            if (wantedNext)
                return nullptr;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
            before = v;
            p += taken;
            out += taken;
            continue;
        }
        // As signed bytes: 80..BF are below -64, C0..FF from -64 to -1.
        const __m128i isCont = _mm_cmplt_epi8(v, bytesOf(0xC0));
        const auto cont = unsigned(_mm_movemask_epi8(isCont));
        const unsigned lead = high & ~cont;
        const auto three = unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(v, bytesOf(0xDF)))) & high; // E0..FF
        const unsigned bad = (unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(v, bytesOf(0xEF)))) & high) // F0..FF
                             | unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, bytesOf(0xFE)), bytesOf(0xC0))));
        // Every continuation byte where a start byte wants one, and nowhere
        // else; past the text's end the zeros want none.
        const unsigned wanted = (lead << 1) | (three << 2);
        if (bad | (cont ^ ((wanted & 0xFFFF) | wantedNext)))
            return nullptr;
        const unsigned keep = ~(lead | (three << 1) | middleNext) & inText;
        wantedNext = wanted >> 16;
        middleNext = three >> 15;
        openLead = lead;

        // Each byte with the one and the two before it.
        const __m128i prev = _mm_alignr_epi8(v, before, 15);
        const __m128i prev2 = _mm_alignr_epi8(v, before, 14);
        before = v;
        const __m128i afterLead = _mm_andnot_si128(_mm_cmplt_epi8(prev, bytesOf(0xC0)), _mm_cmplt_epi8(prev, zero));
        const __m128i letter = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(prev, bytesOf(3)), 6),
                                            _mm_and_si128(v, bytesOf(0x3F)));
        const __m128i punctuation = _mm_and_si128(_mm_cmpeq_epi8(prev, bytesOf(0x80)), _mm_cmpeq_epi8(prev2, bytesOf(0xE2)));
        const __m128i latinExtended = _mm_cmpeq_epi8(prev, bytesOf(0xC5));
        const __m128i fromRows = _mm_or_si128(_mm_and_si128(punctuation, rowLookup(rows.punctuation, v)),
                                              _mm_and_si128(latinExtended, rowLookup(rows.latinExtended, v)));
        const __m128i inRows = _mm_or_si128(punctuation, latinExtended);
        __m128i bytes = _mm_or_si128(_mm_and_si128(afterLead, letter), _mm_andnot_si128(afterLead, v));
        bytes = _mm_or_si128(_mm_and_si128(inRows, fromRows), _mm_andnot_si128(inRows, bytes));
        // Left to the table: after any other start byte of two (C2 only
        // before A0..BF), the last of any other three, and a row's gap.
        const __m128i latin = _mm_cmpeq_epi8(_mm_or_si128(prev, bytesOf(1)), bytesOf(0xC3)); // C2, C3
        const __m128i c1 = _mm_and_si128(_mm_cmpeq_epi8(prev, bytesOf(0xC2)), _mm_cmplt_epi8(v, bytesOf(0xA0)));
        const __m128i afterThree = _mm_andnot_si128(_mm_cmplt_epi8(prev2, bytesOf(0xE0)), _mm_cmplt_epi8(prev2, zero));
        const __m128i gap = _mm_and_si128(inRows, _mm_cmpeq_epi8(fromRows, zero));
        const __m128i otherVec = _mm_or_si128(
            _mm_or_si128(_mm_andnot_si128(_mm_or_si128(latin, latinExtended), afterLead), c1),
            _mm_or_si128(_mm_andnot_si128(punctuation, afterThree), gap));
        const unsigned other = unsigned(_mm_movemask_epi8(otherVec)) & keep;

        const unsigned lo = keep & 0xFF;
        const unsigned hi = keep >> 8;
        const __m128i orderLo = _mm_load_si128(reinterpret_cast<const __m128i*>(Packed.order[lo].data()));
        const __m128i orderHi = _mm_add_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(Packed.order[hi].data())),
                                             bytesOf(8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(bytes, orderLo));
        char* const outHi = out + Packed.count[lo];
        _mm_storel_epi64(reinterpret_cast<__m128i*>(outHi), _mm_shuffle_epi8(bytes, orderHi));
        for (unsigned rest = other; rest; rest &= rest - 1) {
            // A character that ends here started in this text: its start
            // byte was checked above.
            const auto i = std::ptrdiff_t(std::countr_zero(rest));
            const auto at = [p, i](std::ptrdiff_t back) { return static_cast<unsigned char>(p[i - back]); };
            const bool isThree = (at(1) & 0xC0) == 0x80;
            const unsigned cp = isThree ? ((at(2) & 0x0Fu) << 12) | ((at(1) & 0x3Fu) << 6) | (at(0) & 0x3Fu)
                                        : ((at(1) & 0x1Fu) << 6) | (at(0) & 0x3Fu);
            if (isThree && cp < 0x800) // the longer form of a two-byte character
                return nullptr;
            const short byte = cp < encode.size() ? encode[cp] : short(-1);
            if (byte < 0)
                return nullptr;
            out[countBelow(keep, unsigned(i))] = char(byte);
        }
        out = outHi + Packed.count[hi];
        p += taken;
    }
    marked = marked || _mm_movemask_epi8(marks) != 0;
    if (p >= end)
        return wantedNext ? nullptr : out;
    // The rest one character at a time, from the start of one left open.
    if (wantedNext)
        p -= openLead >> 15 ? 1 : 2;
    marked = marked || std::string_view(p, std::size_t(end - p)).find_first_of("\"&") != std::string_view::npos;
    return scalarToCp1252(p, end, out);
}

// The same 32 bytes at a time. A 256-bit shuffle stays within its two
// halves of 16, so each half is dropped into two stores of eight as above;
// the byte before each is taken across the halves.
__attribute__((target("avx2,popcnt"), always_inline)) inline __m256i wideRowLookup(
    const std::array<std::array<std::uint8_t, 16>, 3>& rows, __m256i v)
{
    const __m256i place = _mm256_and_si256(v, _mm256_set1_epi8(0x0F));
    const __m256i row = _mm256_and_si256(v, _mm256_set1_epi8(0x30));
    __m256i found = _mm256_setzero_si256();
    for (int r = 0; r < 3; ++r) {
        const __m256i table = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(rows[r].data())));
        const __m256i entries = _mm256_shuffle_epi8(table, place);
        found = _mm256_or_si256(found, _mm256_and_si256(entries, _mm256_cmpeq_epi8(row, _mm256_set1_epi8(char(0x10 * (r + 1))))));
    }
    return found;
}

__attribute__((target("avx2,popcnt"), always_inline)) inline __m256i wideBytesOf(unsigned char c)
{
    return _mm256_set1_epi8(char(c));
}

alignas(32) constexpr std::uint8_t FirstBytes32[64] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

std::uint64_t orderOf(unsigned set)
{
    std::uint64_t order;
    std::memcpy(&order, Packed.order[set].data(), 8);
    return order;
}

__attribute__((target("avx2,popcnt"))) char* wideBlocksToCp1252(const char* p, const char* end, const char* readable, bool& marked,
                                                               char* out)
{
    const std::span<const short> encode = cards::cp1252EncodeTable();
    const HighRows& rows = highRows();
    const __m256i zero = _mm256_setzero_si256();
    constexpr std::uint64_t SecondEight = 0x0808080808080808ULL;
    __m256i before = zero;
    __m256i marks = zero; // a quote or an ampersand somewhere
    std::uint32_t wantedNext = 0;
    std::uint32_t middleNext = 0;
    std::uint32_t openLead = 0;
    while (p < end) {
        const std::ptrdiff_t left = end - p;
        if (left < 32 && readable - p < 32)
            break;
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        std::uint32_t inText = 0xFFFFFFFFu;
        if (left < 32) {
            v = _mm256_and_si256(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(FirstBytes32 + 32 - left)));
            inText = (1u << left) - 1;
        }
        marks = _mm256_or_si256(marks, _mm256_or_si256(_mm256_cmpeq_epi8(v, wideBytesOf('"')), _mm256_cmpeq_epi8(v, wideBytesOf('&'))));
        const std::ptrdiff_t taken = left < 32 ? left : 32;
        const auto high = std::uint32_t(_mm256_movemask_epi8(v));
        if (!high) {
            if (wantedNext)
                return nullptr;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
            before = v;
            p += taken;
            out += taken;
            continue;
        }
        const auto cont = std::uint32_t(_mm256_movemask_epi8(_mm256_cmpgt_epi8(wideBytesOf(0xC0), v)));
        const std::uint32_t lead = high & ~cont;
        const auto three = std::uint32_t(_mm256_movemask_epi8(_mm256_cmpgt_epi8(v, wideBytesOf(0xDF)))) & high;
        const std::uint32_t bad = (std::uint32_t(_mm256_movemask_epi8(_mm256_cmpgt_epi8(v, wideBytesOf(0xEF)))) & high)
                                  | std::uint32_t(_mm256_movemask_epi8(
                                      _mm256_cmpeq_epi8(_mm256_and_si256(v, wideBytesOf(0xFE)), wideBytesOf(0xC0))));
        const std::uint64_t wanted = (std::uint64_t(lead) << 1) | (std::uint64_t(three) << 2);
        if (bad | (cont ^ (std::uint32_t(wanted) | wantedNext)))
            return nullptr;
        const std::uint32_t keep = ~(lead | (three << 1) | middleNext) & inText;
        wantedNext = std::uint32_t(wanted >> 32);
        middleNext = three >> 31;
        openLead = lead;

        const __m256i across = _mm256_permute2x128_si256(before, v, 0x21);
        const __m256i prev = _mm256_alignr_epi8(v, across, 15);
        const __m256i prev2 = _mm256_alignr_epi8(v, across, 14);
        before = v;
        const __m256i prevHigh = _mm256_cmpgt_epi8(zero, prev);
        const __m256i afterLead = _mm256_andnot_si256(_mm256_cmpgt_epi8(wideBytesOf(0xC0), prev), prevHigh);
        const __m256i letter = _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(prev, wideBytesOf(3)), 6),
                                               _mm256_and_si256(v, wideBytesOf(0x3F)));
        const __m256i punctuation = _mm256_and_si256(_mm256_cmpeq_epi8(prev, wideBytesOf(0x80)),
                                                     _mm256_cmpeq_epi8(prev2, wideBytesOf(0xE2)));
        const __m256i latinExtended = _mm256_cmpeq_epi8(prev, wideBytesOf(0xC5));
        const __m256i fromRows = _mm256_or_si256(_mm256_and_si256(punctuation, wideRowLookup(rows.punctuation, v)),
                                                 _mm256_and_si256(latinExtended, wideRowLookup(rows.latinExtended, v)));
        const __m256i inRows = _mm256_or_si256(punctuation, latinExtended);
        __m256i bytes = _mm256_blendv_epi8(v, letter, afterLead);
        bytes = _mm256_blendv_epi8(bytes, fromRows, inRows);
        const __m256i latin = _mm256_cmpeq_epi8(_mm256_or_si256(prev, wideBytesOf(1)), wideBytesOf(0xC3));
        const __m256i c1 = _mm256_and_si256(_mm256_cmpeq_epi8(prev, wideBytesOf(0xC2)), _mm256_cmpgt_epi8(wideBytesOf(0xA0), v));
        const __m256i afterThree = _mm256_andnot_si256(_mm256_cmpgt_epi8(wideBytesOf(0xE0), prev2),
                                                       _mm256_cmpgt_epi8(zero, prev2));
        const __m256i gap = _mm256_and_si256(inRows, _mm256_cmpeq_epi8(fromRows, zero));
        const __m256i otherVec = _mm256_or_si256(
            _mm256_or_si256(_mm256_andnot_si256(_mm256_or_si256(latin, latinExtended), afterLead), c1),
            _mm256_or_si256(_mm256_andnot_si256(punctuation, afterThree), gap));
        const std::uint32_t other = std::uint32_t(_mm256_movemask_epi8(otherVec)) & keep;

        const unsigned q0 = keep & 0xFF;
        const unsigned q1 = (keep >> 8) & 0xFF;
        const unsigned q2 = (keep >> 16) & 0xFF;
        const unsigned q3 = keep >> 24;
        const __m256i order = _mm256_setr_epi64x(std::int64_t(orderOf(q0)), std::int64_t(orderOf(q1) + SecondEight),
                                                 std::int64_t(orderOf(q2)), std::int64_t(orderOf(q3) + SecondEight));
        const __m256i packed = _mm256_shuffle_epi8(bytes, order);
        const __m128i low = _mm256_castsi256_si128(packed);
        const __m128i upper = _mm256_extracti128_si256(packed, 1);
        const auto put = [](char* to, std::int64_t eight) { std::memcpy(to, &eight, 8); };
        char* at = out;
        put(at, _mm_cvtsi128_si64(low));
        at += Packed.count[q0];
        put(at, _mm_extract_epi64(low, 1));
        at += Packed.count[q1];
        put(at, _mm_cvtsi128_si64(upper));
        at += Packed.count[q2];
        put(at, _mm_extract_epi64(upper, 1));
        for (std::uint32_t rest = other; rest; rest &= rest - 1) {
            const auto i = std::ptrdiff_t(std::countr_zero(rest));
            const auto byteAt = [p, i](std::ptrdiff_t back) { return static_cast<unsigned char>(p[i - back]); };
            const bool isThree = (byteAt(1) & 0xC0) == 0x80;
            const unsigned cp = isThree ? ((byteAt(2) & 0x0Fu) << 12) | ((byteAt(1) & 0x3Fu) << 6) | (byteAt(0) & 0x3Fu)
                                        : ((byteAt(1) & 0x1Fu) << 6) | (byteAt(0) & 0x3Fu);
            if (isThree && cp < 0x800)
                return nullptr;
            const short byte = cp < encode.size() ? encode[cp] : short(-1);
            if (byte < 0)
                return nullptr;
            out[__builtin_popcount(keep & ((1u << i) - 1))] = char(byte);
        }
        out += __builtin_popcount(keep);
        p += taken;
    }
    marked = marked || _mm256_movemask_epi8(marks) != 0;
    if (p >= end)
        return wantedNext ? nullptr : out;
    if (wantedNext)
        p -= openLead >> 31 ? 1 : 2;
    marked = marked || std::string_view(p, std::size_t(end - p)).find_first_of("\"&") != std::string_view::npos;
    return scalarToCp1252(p, end, out);
}

#endif

using detail::Cp1252Way;

Cp1252Way bestWay()
{
#ifdef VOKABEL_SSSE3_BLOCKS
    static const Cp1252Way best = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") ? Cp1252Way::Blocks32
                                  : __builtin_cpu_supports("ssse3") ? Cp1252Way::Blocks16
                                                                    : Cp1252Way::Portable;
    return best;
#else
    return Cp1252Way::Portable;
#endif
}

} // namespace

namespace detail {

bool hasCp1252Way(Cp1252Way way)
{
    return int(way) <= int(bestWay());
}

char* utf8ToCp1252Way(Cp1252Way way, const char* begin, const char* end, const char* readable, char* out,
                      bool* quoteOrAmpersand)
{
    bool marked = false;
    char* written = nullptr;
    switch (way) {
#ifdef VOKABEL_SSSE3_BLOCKS
    case Cp1252Way::Blocks32:
        written = wideBlocksToCp1252(begin, end, readable, marked, out);
        break;
    case Cp1252Way::Blocks16:
        written = blocksToCp1252(begin, end, readable, marked, out);
        break;
#else
    case Cp1252Way::Blocks32:
    case Cp1252Way::Blocks16:
#endif
    case Cp1252Way::Portable:
        written = portableToCp1252(begin, end, out);
        marked = std::string_view(begin, std::size_t(end - begin)).find_first_of("\"&") != std::string_view::npos;
        break;
    }
    if (written && marked && quoteOrAmpersand)
        *quoteOrAmpersand = true;
    return written;
}

} // namespace detail

char* utf8ToCp1252(const char* begin, const char* end, const char* readable, char* out, bool* quoteOrAmpersand)
{
    return detail::utf8ToCp1252Way(bestWay(), begin, end, readable, out, quoteOrAmpersand);
}

} // namespace exchange
