#include "Cp1252.h"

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

} // namespace

const char16_t* cp1252DecodeTable()
{
    return DecodeTable.data();
}

char16_t cp1252ToUnicode(unsigned char byte)
{
    return DecodeTable[byte];
}

bool unicodeToCp1252(char16_t ch, unsigned char& byte)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
        byte = static_cast<unsigned char>(ch);
        return true;
    }
    // The 32 code points of the high block (including the five C1 controls
    // kept for the undefined bytes); a short scan is fine for these rare ones.
    for (int i = 0; i < 32; ++i) {
        if (HighBlock[i] == ch) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

Text decodeCp1252(std::string_view bytes)
{
    Text out(bytes.size(), u'\0');
    decodeCp1252Into(bytes.data(), bytes.size(), out.data());
    return out;
}

void decodeCp1252Into(const char* bytes, std::size_t size, char16_t* out)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = DecodeTable[in[i]];
}

bool encodeCp1252(const Text& text, std::string& out, std::size_t& badIndex)
{
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char b;
        if (!unicodeToCp1252(text[i], b)) {
            badIndex = i;
            return false;
        }
        out.push_back(static_cast<char>(b));
    }
    return true;
}

std::string toUtf8(const Text& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD; // a lone surrogate has no UTF-8 form
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

bool decodeUtf8Char(std::string_view utf8, std::size_t& pos, char32_t& cp)
{
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    if (lead < 0x80) {
        cp = lead;
        ++pos;
        return true;
    }
    int extra;
    char32_t value;
    char32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return false;
    }
    std::size_t p = pos + 1;
    for (int k = 0; k < extra; ++k, ++p) {
        if (p >= utf8.size())
            break;
        const auto c = static_cast<unsigned char>(utf8[p]);
        if ((c & 0xC0) != 0x80)
            break;
        value = (value << 6) | (c & 0x3F);
        if (k == extra - 1) {
            if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
                pos = p + 1;
                return false;
            }
            cp = value;
            pos = p + 1;
            return true;
        }
    }
    // Truncated sequence: skip the bytes that belonged to it.
    pos = p;
    return false;
}

Text fromUtf8(std::string_view utf8)
{
    Text out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp;
        if (!decodeUtf8Char(utf8, pos, cp))
            cp = 0xFFFD;
        appendUtf16(out, cp);
    }
    return out;
}

void appendUtf16(Text& out, char32_t cp)
{
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(char16_t(0xD800 + (cp >> 10)));
        out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(char16_t(cp));
    }
}

} // namespace cards
