#include "Cp1252.h"
#include "Utf.h"

#include <array>

namespace cards {

namespace {

// Bytes 0x80..0x9F; everything else is the Latin-1 code point of the same
// number. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) keep their C1 control code points so they round-trip.
constexpr char16_t HighBlock[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

constexpr std::array<char16_t, 256> makeDecodeTable()
{
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[std::size_t(b)] = (b >= 0x80 && b < 0xA0) ? HighBlock[b - 0x80] : char16_t(b);
    return table;
}

constexpr std::array<char16_t, 256> DecodeTable = makeDecodeTable();

// The way back, taken from the decoding table so that there is only one
// table: the byte of every code point up to the highest the code page has
// (U+2122), -1 where no byte decodes to it (such as the C1 controls the high
// block puts other characters on).
constexpr std::size_t EncodeTableSize = [] {
    char16_t highest = 0;
    for (char16_t ch : DecodeTable)
        highest = ch > highest ? ch : highest;
    return std::size_t(highest) + 1;
}();

constexpr std::array<short, EncodeTableSize> makeEncodeTable()
{
    std::array<short, EncodeTableSize> table{};
    for (short& byte : table)
        byte = -1;
    for (int b = 0; b < 256; ++b)
        table[DecodeTable[std::size_t(b)]] = short(b);
    return table;
}

constexpr std::array<short, EncodeTableSize> EncodeTable = makeEncodeTable();

inline int byteFor(char16_t ch)
{
    return ch < EncodeTableSize ? EncodeTable[ch] : -1;
}

} // namespace

const char16_t* cp1252DecodeTable()
{
    return DecodeTable.data();
}

std::span<const short> cp1252EncodeTable()
{
    return EncodeTable;
}

bool unicodeToCp1252(char16_t ch, unsigned char& byte)
{
    const int b = byteFor(ch);
    if (b < 0)
        return false;
    byte = static_cast<unsigned char>(b);
    return true;
}

void decodeCp1252Into(const char* bytes, std::size_t size, char16_t* out)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = DecodeTable[in[i]];
}

bool encodeCp1252(const Text& text, std::string& out, std::size_t& badIndex)
{
    if (text.heldAsBytes()) {
        out.assign(text.cp1252());
        return true;
    }
    const std::u16string_view units = text.utf16();
    out.assign(units.size(), '\0');
    if (encodeCp1252Into(units.data(), units.size(), out.data(), badIndex))
        return true;
    out.clear();
    return false;
}

bool encodeCp1252Into(const char16_t* text, std::size_t size, char* out, std::size_t& badIndex)
{
    for (std::size_t i = 0; i < size; ++i) {
        const int b = byteFor(text[i]);
        if (b < 0) {
            badIndex = i;
            return false;
        }
        out[i] = static_cast<char>(b);
    }
    return true;
}

std::string toUtf8(const Text& characters)
{
    const std::u16string text = characters;
    std::string out(mostUtf8Bytes(text.size()), '\0');
    out.resize(std::size_t(writeUtf8(out.data(), text) - out.data()));
    return out;
}

} // namespace cards
