#include "cards/Utf.h"

#include <cstdio>

namespace cards {

bool appendUtf8(std::string_view bytes, std::u16string& text)
{
    // Never more units than bytes: written in place, then cut to length.
    const std::size_t start = text.size();
    text.resize(start + bytes.size());
    char16_t* out = text.data() + start;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p != end) {
        // ASCII and the two-byte letters (ä, ß, é, and the IPA signs of a
        // pronunciation) make up nearly all of a card set's text: the short
        // way for them.
        while (end - p >= 2) {
            const unsigned b = p[0];
            const unsigned c = p[1];
            const bool two = b - 0xC2u < 0xE0u - 0xC2u && (c & 0xC0) == 0x80;
            if (b >= 0x80 && !two)
                break;
            *out++ = char16_t(two ? ((b & 0x1F) << 6) | (c & 0x3F) : b);
            p += 1 + unsigned(two);
        }
        if (p == end)
            break;
        const unsigned b = *p;
        if (b < 0x80) {
            *out++ = char16_t(b);
            ++p;
            continue;
        }
        // Two and three bytes are the letters and signs a card set holds;
        // each is checked for its continuation bytes and its shortest form.
        if ((b & 0xE0) == 0xC0 && end - p >= 2 && (p[1] & 0xC0) == 0x80 && b >= 0xC2) {
            *out++ = char16_t(((b & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
            continue;
        }
        if ((b & 0xF0) == 0xE0 && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            const char32_t cp = ((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))
                return false;
            *out++ = char16_t(cp);
            p += 3;
            continue;
        }
        if ((b & 0xF8) == 0xF0 && end - p >= 4 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80
            && (p[3] & 0xC0) == 0x80) {
            char32_t cp = ((b & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            if (cp < 0x10000 || cp > 0x10FFFF)
                return false;
            cp -= 0x10000;
            *out++ = char16_t(0xD800 + (cp >> 10));
            *out++ = char16_t(0xDC00 + (cp & 0x3FF));
            p += 4;
            continue;
        }
        return false;
    }
    text.resize(std::size_t(out - text.data()));
    return true;
}

char32_t codePointAt(std::u16string_view units, std::size_t i, std::size_t& size)
{
    const char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
        size = 2;
        return 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
    }
    size = 1;
    return c;
}

char* writeUtf8(char* p, std::u16string_view s)
{
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        std::size_t size = 1;
        char32_t cp = codePointAt(s, i, size);
        i += size;
        if (cp < 0x80) {
            *p++ = char(cp);
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = 0xFFFD; // a lone surrogate has no UTF-8 form
        if (cp < 0x800) {
            *p++ = char(0xC0 | (cp >> 6));
        } else {
            if (cp < 0x10000) {
                *p++ = char(0xE0 | (cp >> 12));
            } else {
                *p++ = char(0xF0 | (cp >> 18));
                *p++ = char(0x80 | ((cp >> 12) & 0x3F));
            }
            *p++ = char(0x80 | ((cp >> 6) & 0x3F));
        }
        *p++ = char(0x80 | (cp & 0x3F));
    }
    return p;
}

std::string namedCharacter(char32_t cp, std::u16string_view units, bool shown)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(cp));
    if (!shown)
        return std::string("(") + code + ")";
    std::string utf8(mostUtf8Bytes(units.size()), '\0');
    utf8.resize(std::size_t(writeUtf8(utf8.data(), units) - utf8.data()));
    return "„" + utf8 + "“ (" + code + ")";
}

} // namespace cards
