#include "exchange/Exchange.h"

#include "cards/Cp1252.h"
#include "exchange/LargePages.h"
#include "exchange/Pronunciation.h"
#include "exchange/Utf8ToCp1252.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <system_error>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace exchange {

namespace {

// Our own header lines. Anki reads "#key:value" lines up to the first card
// and passes over keys it does not know, so they travel with the cards.
struct HeaderKey {
    const char* key;
    cards::Text cards::CardSet::*value;
};
constexpr HeaderKey OwnHeader[] = {
    {"titel", &cards::CardSet::title},   {"datum", &cards::CardSet::date},
    {"sprache", &cards::CardSet::language}, {"quelle", &cards::CardSet::source},
    {"schriftcode", &cards::CardSet::fontCode},
};

// The keys of a card's pronunciation that IPA would not give back:
// "#tasten:CARD:KEYS".
constexpr char KeysHeader[] = "#tasten";

// Eight bytes at a time for the long runs a card's text is made of.
constexpr std::uint64_t Ones = 0x0101010101010101ULL;
constexpr std::uint64_t Highs = 0x8080808080808080ULL;

std::uint64_t eightAt(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The high bit of each byte of w that is `byte`. Exact for every byte: the
// sum never carries from one byte into the next.
std::uint64_t holds(std::uint64_t w, unsigned char byte)
{
    constexpr std::uint64_t Lows = ~Highs;
    const std::uint64_t x = w ^ (Ones * byte);
    return ~(((x & Lows) + Lows) | x | Lows);
}

// How many bytes of w, in memory order, come before the first one whose
// high bit is set in mask (not 0).
unsigned bytesBefore(std::uint64_t mask)
{
    if constexpr (std::endian::native == std::endian::little)
        return unsigned(std::countr_zero(mask)) / 8;
    else
        return unsigned(std::countl_zero(mask)) / 8;
}

// ---------------------------------------------------------------- writing

// How a field is written: in double quotes when it holds what would end it
// or the line, or a quote; a card's first field also when it starts like a
// comment line. Gives whether, and the bytes writeUtf8 takes at most (a
// surrogate pair counts 3 + 3 for its 4).
template <class String>
std::size_t utf8Length(const String& s, bool first, bool& quoted)
{
    const std::size_t n = s.size();
    std::size_t wide = 0;
    std::size_t quotes = 0;
    unsigned special = first && n && s[0] == u'#';
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = s[i];
        wide += std::size_t(c >= 0x80) + std::size_t(c >= 0x800);
        quotes += c == u'"';
        special |= unsigned(c == u'\t') | unsigned(c == u'\r') | unsigned(c == u'\n');
    }
    quoted = special || quotes;
    return n + wide + (quoted ? 2 + quotes : 0);
}

// UTF-16 to UTF-8 from p on, quotes doubled and around it when `quoted`; a
// lone surrogate becomes U+FFFD. Returns the end.
template <class String>
char* writeUtf8(char* p, const String& s, bool quoted)
{
    if (quoted)
        *p++ = '"';
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
        char32_t cp = s[i];
        if (cp < 0x80) {
            if (quoted && cp == u'"')
                *p++ = '"';
            *p++ = char(cp);
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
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
    if (quoted)
        *p++ = '"';
    return p;
}

// What two Windows-1252 bytes of a card text become in the table: their
// characters in UTF-8, one to three bytes each, a straight quote doubled.
// A field with a quote goes in quotes, so a field that is not quoted has
// none, and one table serves both. Card texts mix ASCII with letters like
// ä, é or ß too closely for runs of plain ASCII to pay; taking every two
// bytes through this table, without a branch on what they are, does.
// What a pair's flags say: a byte that needs the field quoted; one that
// HTML writes otherwise; an "@".
constexpr std::uint8_t QuoteFlag = 1;
constexpr std::uint8_t HtmlFlag = 2;
constexpr std::uint8_t AtFlag = 4;

struct PairBytes {
    char bytes[6];
    std::uint8_t size = 0;        // how many of the bytes
    std::uint8_t needsQuotes = 0; // a quote, a tab or a line break among the two
};
static_assert(sizeof(PairBytes) == 8, "an entry is stored in one go");

// Indexed by the first byte plus 256 times the second. The entries for a
// second byte of 0 serve a text's last byte, the NUL that they add taken
// off again.
const std::vector<PairBytes>& pairBytes()
{
    static const std::vector<PairBytes> table = [] {
        const char16_t* const decode = cards::cp1252DecodeTable();
        std::array<PairBytes, 256> single{};
        for (std::size_t b = 0; b < single.size(); ++b) {
            PairBytes& entry = single[b];
            entry.size = std::uint8_t(writeUtf8(entry.bytes, std::u16string_view(&decode[b], 1), false) - entry.bytes);
            if (b == '"')
                entry.bytes[entry.size++] = '"';
            entry.needsQuotes = std::uint8_t((b == '"' || b == '\t' || b == '\r' || b == '\n' ? QuoteFlag : 0)
                                             | (b == '&' || b == '<' || b == '>' || b == '\r' || b == '\n' ? HtmlFlag : 0)
                                             | (b == '@' ? AtFlag : 0));
        }
        std::vector<PairBytes> pairs(256 * 256);
        for (std::size_t second = 0; second < 256; ++second) {
            for (std::size_t first = 0; first < 256; ++first) {
                const PairBytes& a = single[first];
                const PairBytes& b = single[second];
                PairBytes& entry = pairs[first + 256 * second];
                std::memcpy(entry.bytes, a.bytes, a.size);
                std::memcpy(entry.bytes + a.size, b.bytes, b.size);
                entry.size = std::uint8_t(a.size + b.size);
                entry.needsQuotes = a.needsQuotes | b.needsQuotes;
            }
        }
        return pairs;
    }();
    return table;
}

std::size_t pairAt(const char* p)
{
    return static_cast<unsigned char>(p[0]) + 256 * std::size_t(static_cast<unsigned char>(p[1]));
}

// A text held as Windows-1252 bytes in the table at p, as HTML: &, < and >
// as references, line breaks (and in a card's text "@") as <br> tags. Two
// bytes at a time: every entry is stored whole, eight bytes, and the next
// one goes where its bytes end, so the buffer needs WriteSlack bytes to
// spare behind the last field. A pair that holds one of those goes a byte
// at a time. Sets needsQuotes when a byte makes the field need them.
char* writeHtml(char* p, std::string_view bytes, unsigned& needsQuotes, bool atBreaks)
{
    const PairBytes* const table = pairBytes().data();
    const std::uint8_t special = HtmlFlag | (atBreaks ? AtFlag : 0);
    const char* s = bytes.data();
    const char* const end = s + bytes.size();
    while (s != end) {
        if (end - s >= 2) {
            const PairBytes& entry = table[pairAt(s)];
            if (!(entry.needsQuotes & special)) {
                std::memcpy(p, &entry, sizeof entry);
                p += entry.size;
                needsQuotes |= entry.needsQuotes & QuoteFlag;
                s += 2;
                continue;
            }
        }
        const auto b = static_cast<unsigned char>(*s);
        const PairBytes& one = table[b];
        if (!(one.needsQuotes & special)) {
            std::memcpy(p, &one, sizeof one);
            p += one.size - 1u;
            needsQuotes |= one.needsQuotes & QuoteFlag;
            ++s;
            continue;
        }
        std::string_view html;
        switch (b) {
        case '&': html = "&amp;"; break;
        case '<': html = "&lt;"; break;
        case '>': html = "&gt;"; break;
        case '@': html = "<br class=at>"; break;
        case '\n': html = "<br class=lf>"; break;
        default:
            if (end - s >= 2 && s[1] == '\n') {
                html = "<br>";
                ++s;
            } else {
                html = "<br class=cr>";
            }
        }
        std::memcpy(p, html.data(), html.size());
        p += html.size();
        ++s;
    }
    return p;
}

constexpr std::size_t WriteSlack = sizeof(PairBytes);

// The most bytes a text takes as a field of the table: for each byte or
// UTF-16 unit at most a line break's tag, two quotes around.
constexpr std::size_t MostBytesPerUnit = 16;
std::size_t mostFieldBytes(std::size_t units)
{
    return MostBytesPerUnit * units + 2;
}

// A line break of a card's text, written so that Anki shows one and the way
// back knows which it was: CR LF is Anki's own <br>; the "@" of a text
// field, a carriage return and a line feed alone carry a class.
constexpr char16_t AtBreak[] = u"<br class=at>";
constexpr char16_t CrBreak[] = u"<br class=cr>";
constexpr char16_t LfBreak[] = u"<br class=lf>";
static_assert(std::size(AtBreak) - 1 <= MostBytesPerUnit);

std::u16string toHtml(std::u16string_view text, bool atBreaks)
{
    std::u16string html;
    html.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'&')
            html += u"&amp;";
        else if (c == u'<')
            html += u"&lt;";
        else if (c == u'>')
            html += u"&gt;";
        else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            html += u"<br>";
            ++i;
        } else if (c == u'\r')
            html += CrBreak;
        else if (c == u'\n')
            html += LfBreak;
        else if (c == u'@' && atBreaks)
            html += AtBreak;
        else
            html += c;
    }
    return html;
}

char* writeUtf16Field(char* p, std::u16string_view text, bool first)
{
    bool quoted = false;
    utf8Length(text, first, quoted);
    return writeUtf8(p, text, quoted);
}

// What each byte of a pronunciation becomes in the table: its sign in IPA
// as UTF-8, escaped for HTML; whether IPA gives the byte back; whether it is
// one the field's quoting or line breaks must see (then the exact way).
struct IpaBytes {
    char bytes[7];
    std::uint8_t size = 0;
};
struct IpaTable {
    std::array<IpaBytes, 256> entries;
    std::array<bool, 256> comesBack{};
    std::array<bool, 256> special{};
};
const IpaTable& ipaTable()
{
    static const IpaTable table = [] {
        IpaTable t;
        const char16_t* const decode = cards::cp1252DecodeTable();
        for (std::size_t b = 0; b < 256; ++b) {
            const std::u16string key(1, decode[b]);
            const std::u16string ipa = keysToIpa(key);
            const std::string utf8 = cards::toUtf8(cards::Text(toHtml(ipa, false)));
            t.special[b] = b == '"' || b == '\t' || b == '\r' || b == '\n' || utf8.size() > sizeof(IpaBytes::bytes);
            if (!t.special[b]) {
                std::memcpy(t.entries[b].bytes, utf8.data(), utf8.size());
                t.entries[b].size = std::uint8_t(utf8.size());
            }
            t.comesBack[b] = ipaToKeys(ipa) == key;
        }
        return t;
    }();
    return table;
}

// A pronunciation's field: its IPA. Sets comesBack to whether IPA alone
// gives the keys back.
char* writePronunciation(char* p, const cards::Text& keys, bool& comesBack)
{
    const IpaTable& table = ipaTable();
    if (keys.heldAsBytes()) {
        const std::string_view bytes = keys.cp1252();
        bool special = false;
        bool back = true;
        char* out = p;
        for (char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            const IpaBytes& entry = table.entries[b];
            std::memcpy(out, &entry, sizeof entry); // whole, the next goes where its bytes end
            out += entry.size;
            special |= table.special[b];
            back &= table.comesBack[b];
        }
        if (!special) {
            comesBack = back;
            return out;
        }
    }
    const std::u16string typed = keys.toU16String();
    const std::u16string ipa = keysToIpa(typed);
    comesBack = ipaToKeys(ipa) == typed;
    return writeUtf16Field(p, toHtml(ipa, false), false);
}

// A card's field in the table at p, in quotes when it holds what would end it
// or the line, or a quote, and a card's first field also when it starts like
// a comment line. Returns the end.
char* writeField(char* p, const cards::Text& text, bool first, bool atBreaks)
{
    if (!text.heldAsBytes()) // some character has no byte in the code page
        return writeUtf16Field(p, toHtml(text.utf16(), atBreaks), first);
    // Whether the field needs quotes is known once it is written: it goes one
    // byte in, where the opening quote belongs, and moves back without one.
    const std::string_view bytes = text.cp1252();
    unsigned needsQuotes = first && !bytes.empty() && bytes[0] == '#';
    char* const end = writeHtml(p + 1, bytes, needsQuotes, atBreaks);
    if (needsQuotes) {
        *p = '"';
        *end = '"';
        return end + 1;
    }
    std::memmove(p, p + 1, std::size_t(end - (p + 1)));
    return end - 1;
}

// A header value on one line: backslash, carriage return and line feed escaped.
std::string headerValue(const cards::Text& text)
{
    std::u16string escaped;
    escaped.reserve(text.size());
    for (char16_t c : text) {
        if (c == u'\\')
            escaped += u"\\\\";
        else if (c == u'\r')
            escaped += u"\\r";
        else if (c == u'\n')
            escaped += u"\\n";
        else
            escaped += c;
    }
    return cards::toUtf8(cards::Text(escaped));
}

// Anki takes the deck name as it stands up to the line end: no control characters.
std::string deckName(const cards::Text& title)
{
    std::u16string name = title.toU16String();
    std::replace_if(name.begin(), name.end(), [](char16_t c) { return c < 0x20; }, u' ');
    return cards::toUtf8(cards::Text(name));
}

// ---------------------------------------------------------------- reading

std::string lineText(std::size_t line)
{
    return "Zeile " + std::to_string(line) + ": ";
}

// The lines of several offsets (ascending) in one pass, counted as Reader::lineAt does.
std::vector<std::size_t> linesAt(std::string_view bytes, const std::vector<std::size_t>& offsets)
{
    std::vector<std::size_t> lines;
    lines.reserve(offsets.size());
    std::size_t line = 1;
    std::size_t i = 0;
    for (std::size_t offset : offsets) {
        for (; i < offset && i < bytes.size(); ++i) {
            const char c = bytes[i];
            line += c == '\n' || (c == '\r' && !(i + 1 < bytes.size() && bytes[i + 1] == '\n'));
        }
        lines.push_back(line);
    }
    return lines;
}

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The first of a, b, c from p on, or end.
inline const char* findAny(const char* p, const char* end, char a, char b, char c)
{
#ifdef __SSE2__
    // 16 bytes at a time where the processor has the instructions (every x86-64 does).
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

// UTF-8 to UTF-16, appended to text; false at the first byte that is no UTF-8.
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

// UTF-8 straight to Windows-1252 at out, which has room for as many bytes as
// utf8 has and Utf8ToCp1252Slack more; bytes up to `readable` may be read.
// Returns the end of what was written, or nullptr at a character the code
// page does not have or at bytes that are no UTF-8 (or not in the shortest
// form): appendUtf8 and a Text made from UTF-16 then decide, the way that
// keeps such a character for the message that names its card.
char* toCp1252(std::string_view utf8, const char* readable, char* out, bool& quoteOrAmpersand)
{
    return utf8ToCp1252(utf8.data(), utf8.data() + utf8.size(), readable, out, &quoteOrAmpersand);
}

// The HTML our export writes, straight to Windows-1252 at out like
// toCp1252: its line breaks and the references of &, <, >, quotes and the
// non-breaking space undone. All of them are ASCII and stand in the bytes
// toCp1252 made as in the HTML, and each is undone into fewer ASCII bytes,
// so the whole text is turned at once and undone in place after. nullptr
// for anything else (another tag, another reference, a character the code
// page lacks): fromHtml then decides. The result is never longer than the
// HTML.
char* htmlToCp1252(std::string_view html, const char* readable, char* out, bool& quoteOrAmpersand)
{
    char* const end = toCp1252(html, readable, out, quoteOrAmpersand);
    if (!end)
        return nullptr;
    char* mark = const_cast<char*>(findAny(out, end, '<', '&', '<'));
    char* to = mark;
    while (mark != end) {
        const std::string_view rest(mark, std::size_t(end - mark));
        std::string_view take;
        std::string_view put;
        if (*mark == '<') {
            // <br>, or <br class=at>, <br class=cr>, <br class=lf>: the line
            // breaks our export writes, the most of what a field holds.
            constexpr std::string_view Break = "<br>";
            constexpr std::string_view Classed = "<br class=";
            if (rest.starts_with(Break)) {
                take = Break;
                put = "\r\n";
            } else if (rest.size() >= Classed.size() + 3 && rest.starts_with(Classed) && rest[Classed.size() + 2] == '>') {
                const std::string_view kind = rest.substr(Classed.size(), 2);
                put = kind == "at" ? "@" : kind == "cr" ? "\r" : kind == "lf" ? "\n" : "";
                if (!put.empty())
                    take = rest.substr(0, Classed.size() + 3);
            }
        } else {
            static constexpr std::pair<std::string_view, std::string_view> References[] = {
                {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&nbsp;", " "}};
            for (const auto& [reference, text] : References) {
                if (rest.substr(0, reference.size()) == reference) {
                    take = reference;
                    put = text;
                }
            }
        }
        if (take.empty())
            return nullptr;
        std::memcpy(to, put.data(), put.size());
        to += put.size();
        char* const after = mark + take.size();
        mark = const_cast<char*>(findAny(after, end, '<', '&', '<'));
        std::memmove(to, after, std::size_t(mark - after));
        to += mark - after;
    }
    return to;
}

// The named character references a field may hold: the six of XML and every
// character of Windows-1252, which is what a card file can hold anyway.
const std::map<std::u16string, char16_t, std::less<>>& namedReferences()
{
    static const std::map<std::u16string, char16_t, std::less<>> named = [] {
        std::map<std::u16string, char16_t, std::less<>> m = {
            {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''},
            {u"euro", u'\u20AC'}, {u"sbquo", u'\u201A'}, {u"fnof", u'\u0192'}, {u"bdquo", u'\u201E'},
            {u"hellip", u'\u2026'}, {u"dagger", u'\u2020'}, {u"Dagger", u'\u2021'}, {u"circ", u'\u02C6'},
            {u"permil", u'\u2030'}, {u"Scaron", u'\u0160'}, {u"lsaquo", u'\u2039'}, {u"OElig", u'\u0152'},
            {u"lsquo", u'\u2018'}, {u"rsquo", u'\u2019'}, {u"ldquo", u'\u201C'}, {u"rdquo", u'\u201D'},
            {u"bull", u'\u2022'}, {u"ndash", u'\u2013'}, {u"mdash", u'\u2014'}, {u"tilde", u'\u02DC'},
            {u"trade", u'\u2122'}, {u"scaron", u'\u0161'}, {u"rsaquo", u'\u203A'}, {u"oelig", u'\u0153'},
            {u"Yuml", u'\u0178'}, {u"zwnj", u'\u200C'}, {u"zwj", u'\u200D'}};
        // U+00A0 to U+00FF in their order; a non-breaking space is read as a space.
        static const char16_t* const latin1[] = {
            u"nbsp", u"iexcl", u"cent", u"pound", u"curren", u"yen", u"brvbar", u"sect", u"uml", u"copy",
            u"ordf", u"laquo", u"not", u"shy", u"reg", u"macr", u"deg", u"plusmn", u"sup2", u"sup3",
            u"acute", u"micro", u"para", u"middot", u"cedil", u"sup1", u"ordm", u"raquo", u"frac14",
            u"frac12", u"frac34", u"iquest", u"Agrave", u"Aacute", u"Acirc", u"Atilde", u"Auml", u"Aring",
            u"AElig", u"Ccedil", u"Egrave", u"Eacute", u"Ecirc", u"Euml", u"Igrave", u"Iacute", u"Icirc",
            u"Iuml", u"ETH", u"Ntilde", u"Ograve", u"Oacute", u"Ocirc", u"Otilde", u"Ouml", u"times",
            u"Oslash", u"Ugrave", u"Uacute", u"Ucirc", u"Uuml", u"Yacute", u"THORN", u"szlig", u"agrave",
            u"aacute", u"acirc", u"atilde", u"auml", u"aring", u"aelig", u"ccedil", u"egrave", u"eacute",
            u"ecirc", u"euml", u"igrave", u"iacute", u"icirc", u"iuml", u"eth", u"ntilde", u"ograve",
            u"oacute", u"ocirc", u"otilde", u"ouml", u"divide", u"oslash", u"ugrave", u"uacute", u"ucirc",
            u"uuml", u"yacute", u"thorn", u"yuml"};
        for (std::size_t k = 0; k < std::size(latin1); ++k)
            m[latin1[k]] = char16_t(0xA0 + k);
        m[u"nbsp"] = u' ';
        return m;
    }();
    return named;
}

// The longest reference looked for after "&": a "&" without a ";" soon after
// is text, and the search for the ";" must not run to the field's end each time.
constexpr std::size_t LongestReference = 10;

// The value of a tag's attribute, as far as a line break or picture needs it.
std::u16string attribute(std::u16string_view tag, std::u16string_view name)
{
    for (std::size_t at = tag.find(name); at != std::u16string_view::npos; at = tag.find(name, at + 1)) {
        std::size_t k = at + name.size();
        if (at == 0 || (tag[at - 1] != u' ' && tag[at - 1] != u'\t' && tag[at - 1] != u'\n'))
            continue;
        while (k < tag.size() && tag[k] == u' ')
            ++k;
        if (k >= tag.size() || tag[k] != u'=')
            continue;
        ++k;
        while (k < tag.size() && tag[k] == u' ')
            ++k;
        if (k < tag.size() && (tag[k] == u'"' || tag[k] == u'\'')) {
            const std::size_t close = tag.find(tag[k], k + 1);
            return std::u16string(tag.substr(k + 1, close == std::u16string_view::npos ? close : close - k - 1));
        }
        std::size_t e = k;
        while (e < tag.size() && tag[e] != u' ' && tag[e] != u'/')
            ++e;
        return std::u16string(tag.substr(k, e - k));
    }
    return {};
}

// What a field with HTML (ours, or Anki's own export) holds, made plain text:
// a line break for <br>, and between the blocks <div> and <p> make, so that
// Anki's empty line <div><br></div> is one empty line; other tags dropped,
// character references resolved. Our own line breaks carry which one they
// were in a class: "at" for the "@" of a card's text, "cr" and "lf" for a
// carriage return or line feed alone. The pictures' names go to `pictures`.
std::u16string fromHtml(std::u16string_view html, std::vector<std::u16string>& pictures)
{
    const auto& named = namedReferences();
    std::u16string out;
    out.reserve(html.size());
    bool lineHasText = false; // since the last line break
    bool pendingBreak = false; // a block ended or began after text: a break before what follows
    const auto text = [&](std::u16string_view piece) {
        if (pendingBreak)
            out += u"\r\n";
        pendingBreak = false;
        out += piece;
        lineHasText = true;
    };
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char16_t c = html[i];
        if (c == u'<') {
            const std::size_t end = html.find(u'>', i);
            if (end == std::u16string_view::npos) {
                text(html.substr(i));
                break;
            }
            const std::u16string_view inside = html.substr(i + 1, end - i - 1);
            std::u16string tag;
            for (std::size_t k = inside[0] == u'/' ? 1 : 0; k < inside.size() && inside[k] != u' ' && inside[k] != u'/'
                                                           && inside[k] != u'\t' && inside[k] != u'\n';
                 ++k)
                tag += char16_t(inside[k] < 0x80 ? std::tolower(inside[k]) : inside[k]);
            if (tag == u"br") {
                const std::u16string kind = attribute(inside, u"class");
                const char16_t* const line = kind == u"at" ? u"@" : kind == u"cr" ? u"\r" : kind == u"lf" ? u"\n" : u"\r\n";
                if (pendingBreak)
                    out += u"\r\n";
                pendingBreak = false;
                out += line;
                lineHasText = false;
            } else if (tag == u"div" || tag == u"p") {
                pendingBreak = pendingBreak || lineHasText;
                lineHasText = false;
            } else if (tag == u"img") {
                pictures.push_back(attribute(inside, u"src"));
            }
            i = end;
        } else if (c == u'&') {
            const std::u16string_view window = html.substr(i + 1, LongestReference);
            const std::size_t semicolon = window.find(u';');
            const std::u16string_view name = semicolon == std::u16string_view::npos ? std::u16string_view()
                                                                                     : window.substr(0, semicolon);
            char32_t cp = 0;
            bool known = false;
            if (name.size() > 1 && name[0] == u'#') {
                const bool hex = name[1] == u'x' || name[1] == u'X';
                const std::size_t from = hex ? 2 : 1;
                known = from < name.size() && name.size() - from <= 6;
                for (std::size_t k = from; known && k < name.size(); ++k) {
                    const char16_t d = name[k];
                    const int v = d >= u'0' && d <= u'9'                ? d - u'0'
                                  : hex && d >= u'a' && d <= u'f'       ? d - u'a' + 10
                                  : hex && d >= u'A' && d <= u'F'       ? d - u'A' + 10
                                                                        : -1;
                    known = v >= 0;
                    cp = cp * (hex ? 16 : 10) + char32_t(std::max(v, 0));
                }
                known = known && cp > 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
            } else if (const auto it = named.find(name); !name.empty() && it != named.end()) {
                cp = it->second;
                known = true;
            }
            if (!known) {
                text(std::u16string_view(&html[i], 1));
                continue;
            }
            if (cp >= 0x10000) {
                const char16_t pair[2] = {char16_t(0xD800 + ((cp - 0x10000) >> 10)),
                                          char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF))};
                text(std::u16string_view(pair, 2));
            } else {
                const char16_t one = char16_t(cp);
                text(std::u16string_view(&one, 1));
            }
            i += name.size() + 1;
        } else {
            // A run of plain text at once.
            std::size_t e = i + 1;
            while (e < html.size() && html[e] != u'<' && html[e] != u'&')
                ++e;
            text(html.substr(i, e - i));
            i = e - 1;
        }
    }
    return out;
}

// One record of the table: its fields as bytes, and where it starts. The
// fields lie in the table itself, but for those whose doubled quotes had to
// be undone.
struct Record {
    std::size_t start = 0; // offset in the table
    std::vector<std::string_view> fields;
    std::deque<std::string> undone;
};

class Reader {
public:
    explicit Reader(std::string_view bytes, std::size_t at = 0) : m_bytes(bytes), m_at(at) {}

    bool atEnd() const { return m_at >= m_bytes.size(); }
    std::size_t at() const { return m_at; }
    char peek() const { return m_bytes[m_at]; }

    // The line of the byte at offset, counted only for a message, so that
    // reading does not stop at every line break inside a quoted field: a
    // line ends with CR LF, LF or a CR alone.
    std::size_t lineAt(std::size_t offset) const
    {
        std::size_t line = 1;
        for (std::size_t i = 0; i < offset && i < m_bytes.size(); ++i) {
            const char c = m_bytes[i];
            line += c == '\n' || (c == '\r' && !(i + 1 < m_bytes.size() && m_bytes[i + 1] == '\n'));
        }
        return line;
    }

    // The rest of the current line, without its end, which is consumed.
    std::string_view takeLine()
    {
        const std::size_t start = m_at;
        m_at = std::size_t(findAny(m_bytes.data() + m_at, m_bytes.data() + m_bytes.size(), '\n', '\r', '\n')
                           - m_bytes.data());
        const std::string_view text = m_bytes.substr(start, m_at - start);
        skipLineEnd();
        return text;
    }

    bool atLineEnd() const { return atEnd() || peek() == '\n' || peek() == '\r'; }

    // Passes over a blank line or a comment line between the cards, as Anki
    // does; false where a card line starts.
    bool skipNoCard()
    {
        if (atLineEnd())
            skipLineEnd();
        else if (peek() == '#')
            takeLine();
        else
            return false;
        return true;
    }

    void skipLineEnd()
    {
        if (atEnd())
            return;
        if (peek() == '\r' && m_at + 1 < m_bytes.size() && m_bytes[m_at + 1] == '\n')
            ++m_at;
        ++m_at;
    }

    // One record with `separator` between its fields; false with a message on a fault.
    bool takeRecord(char separator, Record& record, std::string& problem)
    {
        record.start = m_at;
        record.fields.clear();
        record.undone.clear();
        for (;;) {
            std::string_view field;
            if (!atEnd() && peek() == '"') {
                const std::size_t begin = ++m_at;
                std::size_t run = begin; // start of the text not yet copied
                std::string* undone = nullptr;
                for (;;) {
                    // Straight on to the next quote; line breaks are text here.
                    const void* const quote = atEnd() ? nullptr
                                                      : std::memchr(m_bytes.data() + m_at, '"', m_bytes.size() - m_at);
                    if (!quote) {
                        problem = lineText(lineAt(begin))
                                  + "das Anführungszeichen am Anfang eines Feldes wird nicht geschlossen.";
                        return false;
                    }
                    m_at = std::size_t(static_cast<const char*>(quote) - m_bytes.data());
                    if (m_at + 1 < m_bytes.size() && m_bytes[m_at + 1] == '"') {
                        if (!undone)
                            undone = &record.undone.emplace_back();
                        undone->append(m_bytes.substr(run, m_at + 1 - run)); // up to one quote
                        m_at += 2;
                        run = m_at;
                        continue;
                    }
                    break;
                }
                if (undone) {
                    undone->append(m_bytes.substr(run, m_at - run));
                    field = *undone;
                } else {
                    field = m_bytes.substr(begin, m_at - begin);
                }
                ++m_at; // the closing quote
                if (!atLineEnd() && peek() != separator) {
                    std::string after(1, peek());
                    problem = lineText(lineAt(m_at)) + "nach dem schließenden Anführungszeichen eines Feldes steht „"
                              + after + "“; dort gehört ein Trennzeichen oder das Zeilenende hin.";
                    return false;
                }
            } else {
                const std::size_t start = m_at;
                const char* const end = m_bytes.data() + m_bytes.size();
                m_at = std::size_t(findAny(m_bytes.data() + m_at, end, separator, '\n', '\r') - m_bytes.data());
                field = m_bytes.substr(start, m_at - start);
            }
            record.fields.push_back(field);
            if (atLineEnd()) {
                skipLineEnd();
                return true;
            }
            ++m_at; // the separator
        }
    }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

std::optional<char> separatorFrom(std::string_view value)
{
    static const std::pair<const char*, char> names[] = {{"tab", '\t'},  {"comma", ','}, {"semicolon", ';'},
                                                         {"pipe", '|'},  {"colon", ':'}, {"space", ' '}};
    const std::string name = lower(trimmed(value));
    for (const auto& [word, c] : names) {
        if (name == word || value == std::string_view(&c, 1))
            return c;
    }
    return std::nullopt;
}

// The separator of a table that does not name one: what its first card line
// holds outside quotes, a tab before a semicolon before a comma.
char guessSeparator(std::string_view line)
{
    bool quoted = false;
    bool semicolon = false;
    bool comma = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '\t')
            return '\t';
        semicolon = semicolon || (!quoted && c == ';');
        comma = comma || (!quoted && c == ',');
    }
    return semicolon ? ';' : comma ? ',' : '\t';
}

std::string columnList()
{
    std::string list;
    for (cards::Field f : ColumnOrder)
        list += (list.empty() ? "" : ", ") + std::string(cards::fieldDisplayName(f));
    return list;
}

struct Head {
    std::optional<char> separator;
    bool html = false;
    std::optional<std::pair<std::size_t, std::string>> columns; // where its line starts, and the raw value
    std::vector<std::size_t> metaColumns; // 1-based: notetype, deck, tags, guid
    std::optional<std::size_t> deckColumn;
    std::optional<cards::Text> deck;
    std::map<std::string, cards::Text> own;
    // A card's pronunciation as typed, by card number: one line each, in
    // order, the keys in one text.
    struct KeyLine {
        std::size_t card;
        std::size_t at, size; // in keyText
    };
    std::vector<KeyLine> keys;
    std::u16string keyText;
    std::u16string_view keysOf(const KeyLine& line) const { return std::u16string_view(keyText).substr(line.at, line.size); }
    bool package = false; // PackageHeader
};

bool unescapeHeader(std::string_view value, std::u16string& out)
{
    out.clear();
    if (value.find('\\') == std::string_view::npos) { // nothing escaped: as it is
        // The short way for letters of one and two bytes, as a card's keys are.
        out.resize(value.size());
        std::size_t n = 0;
        for (std::size_t i = 0; i < value.size(); ++i, ++n) {
            const auto b = static_cast<unsigned char>(value[i]);
            if (b < 0x80) {
                out[n] = char16_t(b);
                continue;
            }
            const auto next = i + 1 < value.size() ? static_cast<unsigned char>(value[i + 1]) : 0u;
            if (b < 0xC2 || b > 0xDF || (next & 0xC0) != 0x80) {
                out.clear();
                return appendUtf8(value, out);
            }
            out[n] = char16_t(((b & 0x1Fu) << 6) | (next & 0x3Fu));
            ++i;
        }
        out.resize(n);
        return true;
    }
    std::u16string raw;
    if (!appendUtf8(value, raw))
        return false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == u'\\' && i + 1 < raw.size()) {
            const char16_t next = raw[i + 1];
            if (next == u'\\' || next == u'r' || next == u'n') {
                out += next == u'\\' ? u'\\' : next == u'r' ? u'\r' : u'\n';
                ++i;
                continue;
            }
        }
        out += raw[i];
    }
    return true;
}

bool readHead(Reader& reader, Head& head, std::string& problem)
{
    std::u16string typed; // a key line's keys, the buffer used again
    for (bool first = true; !reader.atEnd(); first = false) {
        Reader ahead = reader;
        const std::string_view next = ahead.takeLine();
        // A blank line does not end the head: a later #html:true still counts.
        if (next.empty() && !ahead.atEnd()) {
            reader.takeLine();
            continue;
        }
        // "tags:" alone on the first line is an old way of Anki's to tag all
        // notes; with a separator on it, it is a card.
        const bool tagLine = first && next.substr(0, 5) == "tags:" && next.find_first_of("\t;,") == std::string_view::npos;
        if (next.empty() || (next[0] != '#' && !tagLine))
            break;
        const std::size_t start = reader.at();
        const auto line = [&reader, start] { return reader.lineAt(start); };
        const std::string_view text = reader.takeLine();
        if (text[0] != '#')
            continue;
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos)
            continue; // a comment
        const std::string key = lower(trimmed(text.substr(1, colon - 1)));
        const std::string_view value = text.substr(colon + 1);
        auto number = [&](std::size_t& into) {
            const std::string_view digits = trimmed(value);
            into = 0;
            for (char c : digits) {
                if (c < '0' || c > '9' || into > 1000)
                    return false;
                into = into * 10 + std::size_t(c - '0');
            }
            return into > 0;
        };
        if (key == "separator") {
            head.separator = separatorFrom(value);
            if (!head.separator) {
                problem = lineText(line()) + "unbekanntes Trennzeichen „" + std::string(value)
                          + "“ (bekannt: tab, semicolon, comma, pipe, colon, space).";
                return false;
            }
        } else if (key == "html") {
            const std::string flag = lower(trimmed(value));
            if (flag != "true" && flag != "false") {
                problem = lineText(line()) + "#html braucht true oder false.";
                return false;
            }
            head.html = flag == "true";
        } else if (key == "columns") {
            head.columns = std::make_pair(start, std::string(value));
        } else if (key == "deck") {
            std::u16string deck;
            if (!appendUtf8(value, deck)) {
                problem = lineText(line()) + "kein gültiges UTF-8.";
                return false;
            }
            head.deck = deck;
        } else if (key == "notetype column" || key == "deck column" || key == "tags column"
                   || key == "guid column") {
            std::size_t column = 0;
            if (!number(column)) {
                problem = lineText(line()) + "#" + key + " braucht eine Spaltennummer ab 1.";
                return false;
            }
            head.metaColumns.push_back(column);
            if (key == "deck column")
                head.deckColumn = column;
        } else if (key == "paket") {
            head.package = lower(trimmed(value)) == "anki";
        } else if (key == KeysHeader + 1) {
            const std::size_t second = value.find(':');
            std::size_t card = 0;
            const std::string_view number = value.substr(0, second);
            const bool digits = !number.empty() && number.size() < 6
                                && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
            for (char c : digits ? number : std::string_view())
                card = card * 10 + std::size_t(c - '0');
            if (second == std::string_view::npos || !digits || !unescapeHeader(value.substr(second + 1), typed)) {
                problem = lineText(line()) + "#tasten braucht eine Kartennummer, einen Doppelpunkt und die Tasten.";
                return false;
            }
            head.keys.push_back({card, head.keyText.size(), typed.size()});
            head.keyText += typed;
        } else {
            for (const HeaderKey& own : OwnHeader) {
                if (key != own.key)
                    continue;
                std::u16string text16;
                if (!unescapeHeader(value, text16)) {
                    problem = lineText(line()) + "kein gültiges UTF-8.";
                    return false;
                }
                head.own[key] = text16;
            }
        }
    }
    // Ours come in the cards' order; others may not, and a card named twice
    // keeps its last line.
    using KeyLine = Head::KeyLine;
    if (std::adjacent_find(head.keys.begin(), head.keys.end(), [](const KeyLine& a, const KeyLine& b) {
            return a.card >= b.card;
        }) != head.keys.end()) {
        std::stable_sort(head.keys.begin(), head.keys.end(), [](const KeyLine& a, const KeyLine& b) { return a.card < b.card; });
        std::vector<KeyLine> last;
        for (const KeyLine& line : head.keys) {
            if (!last.empty() && last.back().card == line.card)
                last.back() = line;
            else
                last.push_back(line);
        }
        head.keys = std::move(last);
    }
    return true;
}

// Languages a header row may name for the foreign word, in German and in
// English, and the name the card set takes.
struct LanguageName {
    const char* name;
    const char16_t* language;
};
constexpr LanguageName LanguageNames[] = {
    {"englisch", u"Englisch"},       {"english", u"Englisch"},           {"französisch", u"Französisch"},
    {"french", u"Französisch"},      {"spanisch", u"Spanisch"},          {"spanish", u"Spanisch"},
    {"italienisch", u"Italienisch"}, {"italian", u"Italienisch"},        {"latein", u"Latein"},
    {"latin", u"Latein"},            {"russisch", u"Russisch"},          {"russian", u"Russisch"},
    {"niederländisch", u"Niederländisch"}, {"dutch", u"Niederländisch"}, {"portugiesisch", u"Portugiesisch"},
    {"portuguese", u"Portugiesisch"}, {"schwedisch", u"Schwedisch"},     {"swedish", u"Schwedisch"},
    {"polnisch", u"Polnisch"},       {"polish", u"Polnisch"},            {"türkisch", u"Türkisch"},
    {"turkish", u"Türkisch"},        {"griechisch", u"Griechisch"},      {"greek", u"Griechisch"},
};

// Other names a header row gives the card's columns.
struct ColumnAlias {
    const char* name;
    cards::Field field;
};
constexpr ColumnAlias ColumnAliases[] = {
    {"german", cards::Field::GermanWord},        {"wort", cards::Field::GermanWord},
    {"fremdwort", cards::Field::ForeignWord},    {"übersetzung", cards::Field::ForeignWord},
    {"aussprache", cards::Field::Phonetic},      {"lautschrift", cards::Field::Phonetic},
    {"ipa", cards::Field::Phonetic},             {"pronunciation", cards::Field::Phonetic},
    {"beispiel", cards::Field::GermanText},      {"text", cards::Field::GermanText},
};

// Lower case for ASCII and the German letters of UTF-8 (Ä, Ö, Ü).
std::string lowerName(std::string_view s)
{
    std::string out = lower(trimmed(s));
    for (const auto& [upper, small] : {std::pair{"Ä", "ä"}, std::pair{"Ö", "ö"}, std::pair{"Ü", "ü"}}) {
        for (std::size_t at = out.find(upper); at != std::string::npos; at = out.find(upper, at))
            out.replace(at, 2, small);
    }
    return out;
}

// Whether the record names the columns: every column a card's field, by its
// name, another usual name or a language (the foreign word), none twice.
template <class IsMeta>
bool headerRow(const Record& record, const IsMeta& isMeta, std::vector<std::optional<cards::Field>>& fields,
               std::optional<cards::Text>& language, std::string& unknown)
{
    fields.clear();
    for (std::size_t c = 0; c < record.fields.size(); ++c) {
        if (isMeta(c + 1)) {
            fields.emplace_back();
            continue;
        }
        const std::string name = lowerName(record.fields[c]);
        std::optional<cards::Field> field;
        for (cards::Field f : ColumnOrder) {
            if (lowerName(cards::fieldDisplayName(f)) == name)
                field = f;
        }
        for (const ColumnAlias& alias : ColumnAliases) {
            if (!field && name == alias.name)
                field = alias.field;
        }
        for (const LanguageName& known : LanguageNames) {
            if (!field && name == known.name) {
                field = cards::Field::ForeignWord;
                language = cards::Text(known.language);
            }
        }
        if (!field || std::find(fields.begin(), fields.end(), field) != fields.end()) {
            unknown = std::string(record.fields[c]);
            return false;
        }
        fields.push_back(field);
    }
    return std::count_if(fields.begin(), fields.end(), [](const auto& f) { return f.has_value(); }) >= 2;
}

constexpr char TooManyCards[] = "mehr als 32767 Karten; eine Kartendatei fasst höchstens 32767.";

// What every card line of a table is read by; set by the head and the
// first card line.
struct CardShape {
    std::string_view bytes; // the whole table
    const Head& head;
    const std::vector<std::optional<cards::Field>>& fields; // each column's field, if any
    const std::size_t& columnCount;                         // every card line has as many
    const std::size_t& countStart;                          // where the line that set it starts
};

// The cards of some of a table's lines. Their texts go into one buffer,
// turned into Windows-1252 on the way, and point into it as the texts of a
// card file read do: no UTF-16 copy and no allocation for each. They take no
// more bytes than their lines (and the few the conversion may write past
// its end).
struct CardLines {
    CardLines(std::size_t textRoom, std::size_t cardRoom) : texts(textRoom)
    {
        cards.reserve(cardRoom);
        starts.reserve(cardRoom);
    }
    cards::FileBytes texts;
    std::vector<cards::Card> cards;
    std::vector<std::size_t> starts; // where each card's line starts, for the notes
    std::vector<std::pair<std::size_t, std::u16string>> pictures; // where, and the picture's name
    std::optional<cards::Text> firstDeck;
    bool deckTaken = false; // an earlier part has the first deck
    std::size_t secondFrom = 0; // the cards from here on were read on a second thread, with texts of their own
    bool mayQuote = false;  // some card text may hold a straight quote
    // The first fault; reading stopped at it. In a package, whose table the
    // user never sees, it is named by card: the message then follows
    // "Karte N" of the card numbered faultCard here.
    std::string message;
    bool notUtf8 = false;
    std::size_t faultCard = 0;

    std::string fault(std::size_t cardsBefore) const
    {
        return faultCard ? "Karte " + std::to_string(cardsBefore + faultCard) + message : message;
    }
};

// The card of one record; false with lines.message on a fault.
bool addCard(const Reader& reader, const Record& record, const CardShape& shape, CardLines& lines)
{
    const auto where = [&] { return lineText(reader.lineAt(record.start)); };
    if (record.fields.size() != shape.columnCount) {
        lines.message = where() + std::to_string(record.fields.size()) + " Spalten, erwartet sind "
                        + std::to_string(shape.columnCount) + " wie in Zeile "
                        + std::to_string(reader.lineAt(shape.countStart)) + ".";
        return false;
    }
    if (lines.cards.size() == std::size_t(cards::MaxCardCount)) {
        lines.message = where() + TooManyCards;
        return false;
    }
    const Head& head = shape.head;
    // A field in the table may be read past its end up to the table's; one
    // whose doubled quotes were undone lies apart, up to its own end.
    const char* const tableEnd = shape.bytes.data() + shape.bytes.size();
    const auto readableFor = [&](std::string_view field) {
        const std::less<const char*> before;
        return !before(field.data(), shape.bytes.data()) && before(field.data(), tableEnd) ? tableEnd
                                                                                           : field.data() + field.size();
    };
    cards::Card& card = lines.cards.emplace_back();
    lines.starts.push_back(record.start);
    cards::FileBytes& texts = lines.texts;
    for (std::size_t c = 0; c < shape.columnCount; ++c) {
        const std::string_view field = record.fields[c];
        const std::optional<cards::Field>& to = shape.fields[c];
        const bool deck = !to && head.deckColumn && c + 1 == *head.deckColumn && !lines.firstDeck && !lines.deckTaken;
        // The short way, straight into the buffer, for a card text of a
        // table without HTML and for a column that is only checked.
        if (!deck) {
            char* const at = texts.data() + texts.size();
            const char* const readable = readableFor(field);
            if (const char* const end = to && head.html ? htmlToCp1252(field, readable, at, lines.mayQuote)
                                                        : toCp1252(field, readable, at, lines.mayQuote)) {
                if (to) {
                    const auto size = std::size_t(end - at);
                    texts.setSize(texts.size() + size);
                    cards::field(card, *to) = texts.text(texts.size() - size, size);
                }
                continue;
            }
        }
        // The exact way, through UTF-16: it tells bytes that are no
        // UTF-8, and keeps a character Windows-1252 does not have for
        // the save to name.
        std::u16string text;
        lines.mayQuote = lines.mayQuote || field.find_first_of("\"&") != std::string_view::npos;
        if (!appendUtf8(field, text)) {
            if (head.package && to) {
                lines.message = std::string(", Feld „") + cards::fieldDisplayName(*to) + "“: kein gültiges UTF-8.";
                lines.faultCard = lines.cards.size();
            } else {
                lines.message = where() + "kein gültiges UTF-8 (die Datei muss in UTF-8 gespeichert sein).";
            }
            lines.notUtf8 = true;
            return false;
        }
        if (to && head.html) {
            std::vector<std::u16string> fieldPictures;
            cards::field(card, *to) = fromHtml(text, fieldPictures);
            for (std::u16string& name : fieldPictures)
                lines.pictures.emplace_back(record.start, std::move(name));
        } else if (to) {
            cards::field(card, *to) = text;
        } else if (deck) {
            lines.firstDeck = std::move(text);
        }
    }
    return true;
}

// The card lines from reader on, up to the line that starts at `stop` or
// the end, or until `quit` is set; false with lines.message on a fault.
bool readCardLines(Reader& reader, std::size_t stop, const CardShape& shape, CardLines& lines,
                   const std::atomic<bool>* quit = nullptr)
{
    Record record;
    while (!reader.atEnd() && reader.at() < stop) {
        if (reader.skipNoCard())
            continue;
        if (quit && quit->load(std::memory_order_relaxed))
            return true;
        if (!reader.takeRecord(*shape.head.separator, record, lines.message) || !addCard(reader, record, shape, lines))
            return false;
    }
    return true;
}

// The rest of the card lines into `lines`; a long rest is read in two
// halves, the second on a thread of its own. Its half starts after a line
// break, which is a guess: a quoted field may hold line breaks. The guess
// holds where the first half's last record ends right there; otherwise the
// second half is thrown away and the first goes on to the end.
bool readAllCardLines(Reader& reader, const CardShape& shape, CardLines& lines)
{
    constexpr std::size_t HalvedFrom = std::size_t(1) << 20;
    const std::string_view bytes = shape.bytes;
    std::size_t split = bytes.size();
    if (!reader.atEnd() && bytes.size() - reader.at() >= HalvedFrom) {
        const std::size_t middle = reader.at() + (bytes.size() - reader.at()) / 2;
        if (const void* lf = std::memchr(bytes.data() + middle, '\n', bytes.size() - middle))
            split = std::size_t(static_cast<const char*>(lf) - bytes.data()) + 1;
    }
    if (split >= bytes.size())
        return readCardLines(reader, std::string_view::npos, shape, lines);

    CardLines rest(bytes.size() - split + Utf8ToCp1252Slack, lines.cards.capacity());
    rest.deckTaken = lines.firstDeck.has_value();
    std::atomic<bool> quit = false;
    std::future<void> second;
    try {
        second = std::async(std::launch::async, [&, split] {
            Reader from(bytes, split);
            readCardLines(from, std::string_view::npos, shape, rest, &quit);
        });
    } catch (const std::system_error&) { // no thread to be had: all on this one
        return readCardLines(reader, std::string_view::npos, shape, lines);
    }
    const bool firstRead = readCardLines(reader, split, shape, lines);
    if (!firstRead || reader.at() != split)
        quit = true;
    second.get();
    if (!firstRead)
        return false;
    if (reader.at() != split)
        return readCardLines(reader, std::string_view::npos, shape, lines);

    // Faults in the order one reading would meet them: the first half's
    // (none), then too many cards, then the second half's.
    const std::size_t room = std::size_t(cards::MaxCardCount) - lines.cards.size();
    if (rest.cards.size() > room) {
        lines.message = lineText(reader.lineAt(rest.starts[room])) + TooManyCards;
        return false;
    }
    if (!rest.message.empty()) {
        lines.message = rest.fault(lines.cards.size());
        lines.notUtf8 = rest.notUtf8;
        return false;
    }
    lines.secondFrom = lines.cards.size();
    lines.cards.insert(lines.cards.end(), std::make_move_iterator(rest.cards.begin()),
                       std::make_move_iterator(rest.cards.end()));
    lines.starts.insert(lines.starts.end(), rest.starts.begin(), rest.starts.end());
    lines.pictures.insert(lines.pictures.end(), std::make_move_iterator(rest.pictures.begin()),
                          std::make_move_iterator(rest.pictures.end()));
    lines.mayQuote = lines.mayQuote || rest.mayQuote;
    if (!lines.firstDeck)
        lines.firstDeck = std::move(rest.firstDeck);
    return true;
}

// The pronunciations of cards [begin, end) back from IPA to keys, the ones
// the head names as they were typed while the IPA is unchanged; one typed
// as keys already stays. Signs no key draws are given by card.
struct KeysBack {
    std::vector<std::pair<std::size_t, std::u16string>> unknown; // card index, signs
    bool mayQuote = false; // some pronunciation now holds a straight quote
};

KeysBack pronunciationsToKeys(std::vector<cards::Card>& cards, std::size_t begin, std::size_t end, const Head& head)
{
    const std::vector<Head::KeyLine>& keys = head.keys;
    KeysBack back;
    std::array<bool, 256> plainByte{};
    for (std::size_t c = 0; c < 0x80; ++c)
        plainByte[c] = !isReassignedKey(char16_t(c));
    std::u16string text;
    // The key lines come in the cards' order: followed along, not looked up.
    auto nextKeys = std::lower_bound(keys.begin(), keys.end(), begin + 1,
                                     [](const Head::KeyLine& line, std::size_t card) { return line.card < card; });
    for (std::size_t i = begin; i < end; ++i) {
        cards::Text& pronunciation = cards[i].phonetic;
        if (pronunciation.empty())
            continue;
        if (pronunciation.heldAsBytes()) {
            const std::string_view b = pronunciation.cp1252();
            if (std::all_of(b.begin(), b.end(), [&plainByte](char c) { return plainByte[static_cast<unsigned char>(c)]; }))
                continue; // plain letters: the same either way
        }
        text.resize(pronunciation.size()); // one buffer for all, used again
        pronunciation.copyTo(text.data());
        if (typedAsKeys(text))
            continue;
        while (nextKeys != keys.end() && nextKeys->card < i + 1)
            ++nextKeys;
        if (nextKeys != keys.end() && nextKeys->card == i + 1) {
            const std::u16string_view typed = head.keysOf(*nextKeys);
            if (keysGiveIpa(typed, text)) {
                pronunciation = cards::Text(typed);
                back.mayQuote = back.mayQuote || typed.find(u'"') != std::u16string_view::npos;
                continue;
            }
        }
        std::u16string unknown;
        std::u16string keysOf = ipaToKeys(text, &unknown);
        back.mayQuote = back.mayQuote || keysOf.find(u'"') != std::u16string::npos;
        pronunciation = cards::Text(keysOf);
        if (!unknown.empty())
            back.unknown.emplace_back(i, std::move(unknown));
    }
    return back;
}

} // namespace

namespace {

// The head exportTable writes, without the key lines.
std::string tableHead(const cards::CardSet& set)
{
    std::string head;
    head += "#separator:tab\n#html:true\n#notetype:";
    head += NoteTypeName;
    head += '\n';
    if (const std::string deck = deckName(set.title); !deck.empty())
        head += "#deck:" + deck + '\n';
    head += "#columns:";
    for (std::size_t k = 0; k < ColumnOrder.size(); ++k) {
        if (k)
            head += '\t';
        head += cards::fieldDisplayName(ColumnOrder[k]);
    }
    head += '\n';
    for (const HeaderKey& own : OwnHeader)
        head += std::string("#") + own.key + ':' + headerValue(set.*own.value) + '\n';
    return head;
}

std::size_t cardCountOf(const cards::CardSet& set)
{
    return std::min(set.cards.size() - 1, std::size_t(std::max<int>(set.cardCount, 0)));
}

// The most bytes card i's line can take.
std::size_t cardRoom(const cards::CardSet& set, std::size_t i)
{
    std::size_t room = 0;
    for (cards::Field f : ColumnOrder)
        room += mostFieldBytes(cards::field(set.cards[i], f).size()) + 1; // and a tab or the line end
    return room;
}

// Card i's line at p; its key line, if it needs one, onto keys. Returns the end.
char* writeCard(char* p, const cards::CardSet& set, std::size_t i, std::string& keys)
{
    for (std::size_t k = 0; k < ColumnOrder.size(); ++k) {
        const cards::Field f = ColumnOrder[k];
        if (f == cards::Field::Phonetic) {
            bool comesBack = true;
            p = writePronunciation(p, set.cards[i].phonetic, comesBack);
            if (!comesBack)
                keys += std::string(KeysHeader) + ':' + std::to_string(i) + ':' + headerValue(set.cards[i].phonetic) + '\n';
        } else
            p = writeField(p, cards::field(set.cards[i], f), k == 0,
                           f == cards::Field::GermanText || f == cards::Field::ForeignText);
        *p++ = k + 1 < ColumnOrder.size() ? '\t' : '\n';
    }
    return p;
}

} // namespace

Table exportTable(const cards::CardSet& set)
{
    const std::string head = tableHead(set);
    const std::size_t count = cardCountOf(set);
    // The cards in one pass into one buffer with room for the most they can
    // take. Their UTF-8 is seldom much longer than their bytes; the room they
    // leave is never written, and the system gives memory to a page only
    // when it is.
    std::size_t room = head.size() + WriteSlack;
    for (std::size_t i = 1; i <= count; ++i)
        room += cardRoom(set, i);
    // The pronunciations go out as IPA; where the way back would give other
    // keys (the table draws some signs from two keys), the keys go in the
    // head. They are known once the cards are written, so the cards go
    // behind room for the head and the head is put before them at the end.
    std::string keysHead;
    std::size_t headRoom = head.size();
    for (std::size_t i = 1; i <= count; ++i) {
        if (const std::size_t n = set.cards[i].phonetic.size())
            headRoom += std::size(KeysHeader) + 8 + 2 * n; // ":CARD:", the keys escaped, the line end
    }
    room += headRoom - head.size();
    Table table;
    table.bytes = std::make_unique_for_overwrite<char[]>(room);
    table.room = room;
    preferLargePages(table.bytes.get(), room);
    char* const cardsStart = table.bytes.get() + headRoom;
    char* p = cardsStart;
    for (std::size_t i = 1; i <= count; ++i)
        p = writeCard(p, set, i, keysHead);
    // The head right before the cards.
    table.start = headRoom - head.size() - keysHead.size();
    char* const headStart = table.bytes.get() + table.start;
    std::memcpy(headStart, head.data(), head.size());
    std::memcpy(headStart + head.size(), keysHead.data(), keysHead.size());
    table.size = std::size_t(p - headStart);
    return table;
}

std::size_t exportedCardCount(const cards::CardSet& set)
{
    return cardCountOf(set);
}

void exportCards(const cards::CardSet& set, std::size_t first, std::size_t end, std::string& keyLines, Table& lines)
{
    end = std::min(end, cardCountOf(set) + 1);
    std::size_t room = WriteSlack;
    for (std::size_t i = first; i < end; ++i)
        room += cardRoom(set, i);
    if (room > lines.room) {
        lines.bytes = std::make_unique_for_overwrite<char[]>(room);
        lines.room = room;
    }
    char* p = lines.bytes.get();
    for (std::size_t i = first; i < end; ++i)
        p = writeCard(p, set, i, keyLines);
    lines.start = 0;
    lines.size = std::size_t(p - lines.bytes.get());
}

std::string exportHead(const cards::CardSet& set, std::string_view keyLines)
{
    return tableHead(set) + std::string(keyLines);
}

static ImportResult importUtf8(std::string_view bytes, const ImportOptions& options)
{
    ImportResult result;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    Reader reader(bytes);
    Head head;
    if (!readHead(reader, head, result.message))
        return result;

    // Which field each column holds; nothing for the columns Anki fills
    // with note type, deck, tags or note id.
    std::vector<std::optional<cards::Field>> fields;
    std::size_t columnCount = 0; // every card line has as many
    std::size_t countStart = 0;  // where the line that set it starts
    auto isMeta = [&head](std::size_t column) {
        return std::find(head.metaColumns.begin(), head.metaColumns.end(), column) != head.metaColumns.end();
    };
    if (head.columns) {
        Reader labels(head.columns->second);
        Record record;
        const char separator = head.separator.value_or('\t');
        if (!labels.takeRecord(separator, record, result.message)) {
            result.message = lineText(reader.lineAt(head.columns->first)) + "die Spaltennamen nach #columns sind nicht lesbar.";
            return result;
        }
        for (std::size_t c = 0; c < record.fields.size(); ++c) {
            if (isMeta(c + 1)) {
                fields.emplace_back();
                continue;
            }
            const std::string name = lower(trimmed(record.fields[c]));
            const auto known = std::find_if(ColumnOrder.begin(), ColumnOrder.end(), [&](cards::Field f) {
                return lower(cards::fieldDisplayName(f)) == name;
            });
            if (known == ColumnOrder.end()) {
                result.message = lineText(reader.lineAt(head.columns->first)) + "unbekannte Spalte „" + std::string(record.fields[c])
                                 + "“; bekannt sind " + columnList() + ".";
                return result;
            }
            if (std::find(fields.begin(), fields.end(), std::optional<cards::Field>(*known)) != fields.end()) {
                result.message = lineText(reader.lineAt(head.columns->first)) + "die Spalte „" + std::string(record.fields[c])
                                 + "“ steht zweimal da.";
                return result;
            }
            fields.emplace_back(*known);
        }
        if (std::none_of(fields.begin(), fields.end(), [](const auto& f) { return f.has_value(); })) {
            result.message = lineText(reader.lineAt(head.columns->first)) + "#columns nennt keine Spalte einer Karte; bekannt sind "
                             + columnList() + ".";
            return result;
        }
        columnCount = fields.size();
        countStart = head.columns->first;
    }

    // The first card line fixes the columns (after a header row, if any);
    // the lines after it are read by readCardLines, a long table in two
    // halves side by side.
    const CardShape shape{bytes, head, fields, columnCount, countStart};
    CardLines first(bytes.size() + Utf8ToCp1252Slack, std::min<std::size_t>(cards::MaxCardCount, bytes.size() / 2));
    std::optional<cards::Text> headerLanguage; // the language a header row names
    Record record;
    while (!reader.atEnd() && first.cards.empty()) {
        if (reader.skipNoCard())
            continue;
        if (!head.separator) {
            // Looked at once, on the first card line.
            Reader probe = reader;
            head.separator = guessSeparator(probe.takeLine());
        }
        if (!reader.takeRecord(*head.separator, record, result.message))
            return result;
        const auto where = [&] { return lineText(reader.lineAt(record.start)); };
        if (columnCount == 0 && options.headerRow != false) {
            // A spreadsheet's first row may name the columns: then it maps
            // them and is no card.
            std::vector<std::optional<cards::Field>> named;
            std::optional<cards::Text> language;
            std::string unknown;
            const bool header = headerRow(record, isMeta, named, language, unknown);
            if (header || options.headerRow == true) {
                if (!header) {
                    result.message = where() + "unbekannte Spalte „" + unknown + "“ in der Kopfzeile; bekannt sind "
                                     + columnList() + " und Namen von Sprachen.";
                    return result;
                }
                fields = std::move(named);
                columnCount = fields.size();
                countStart = record.start;
                if (language)
                    headerLanguage = std::move(language);
                continue;
            }
        }
        if (columnCount == 0) {
            std::size_t dataColumns = 0;
            for (std::size_t c = 1; c <= record.fields.size(); ++c)
                dataColumns += isMeta(c) ? 0 : 1;
            if (dataColumns < 2 || dataColumns > 5) {
                result.message = where() + std::to_string(dataColumns) + (dataColumns == 1 ? " Spalte" : " Spalten")
                                 + "; eine Karte braucht zwei bis fünf: " + columnList() + ".";
                return result;
            }
            columnCount = record.fields.size();
            countStart = record.start;
            for (std::size_t c = 1, k = 0; c <= columnCount; ++c)
                fields.push_back(isMeta(c) ? std::nullopt : std::optional<cards::Field>(ColumnOrder[k++]));
        }
        if (!addCard(reader, record, shape, first)) {
            result.message = first.fault(0);
            result.notUtf8 = first.notUtf8;
            return result;
        }
    }
    if (!readAllCardLines(reader, shape, first)) {
        result.message = first.fault(0);
        result.notUtf8 = first.notUtf8;
        return result;
    }
    std::vector<cards::Card>& cardsRead = first.cards;
    const std::vector<std::size_t>& cardStarts = first.starts;
    const std::vector<std::pair<std::size_t, std::u16string>>& pictures = first.pictures;
    const std::optional<cards::Text>& firstDeck = first.firstDeck;
    bool mayQuote = first.mayQuote; // some card text may hold a straight quote

    // A table without cards is a fault, but for one of ours from an empty set.
    if (cardsRead.empty() && head.own.empty()) {
        result.message = "Die Tabelle enthält keine Karte.";
        return result;
    }
    // The pronunciations back from IPA to keys, a long set in two halves side by side.
    std::vector<std::size_t> unknownAt;
    std::vector<std::pair<std::size_t, std::u16string>> unknownSigns;
    constexpr std::size_t HalvedFromCards = 2048;
    std::vector<KeysBack> halves;
    halves.reserve(2);
    // Where the cards were read in two, the halves are the same, so that no
    // two threads count the references of one buffer of texts.
    const std::size_t middle = first.secondFrom ? first.secondFrom
                               : cardsRead.size() >= HalvedFromCards ? cardsRead.size() / 2
                                                                     : cardsRead.size();
    {
        std::future<KeysBack> second;
        if (middle < cardsRead.size()) {
            try {
                second = std::async(std::launch::async, pronunciationsToKeys, std::ref(cardsRead), middle,
                                    cardsRead.size(), std::cref(head));
            } catch (const std::system_error&) { // no thread to be had: all on this one
            }
        }
        halves.push_back(pronunciationsToKeys(cardsRead, 0, second.valid() ? middle : cardsRead.size(), head));
        if (second.valid())
            halves.push_back(second.get());
    }
    for (KeysBack& half : halves) {
        mayQuote = mayQuote || half.mayQuote;
        for (auto& [card, unknown] : half.unknown) {
            unknownAt.push_back(cardStarts[card]);
            unknownSigns.emplace_back(card + 1, std::move(unknown));
        }
    }
    if (!unknownSigns.empty()) {
        const std::vector<std::size_t> lines = linesAt(bytes, unknownAt);
        for (std::size_t k = 0; k < unknownSigns.size(); ++k)
            result.notes.push_back(lineText(lines[k]) + "in Karte " + std::to_string(unknownSigns[k].first)
                                   + ", Feld „Aussprache“ hat keine Taste der Lautschrift: „"
                                   + cards::toUtf8(cards::Text(unknownSigns[k].second)) + "“; so übernommen.");
    }

    // Every character a card file cannot hold, in one list; or each put
    // into the stand-in the user chose.
    std::string unencodable;
    std::size_t replaced = 0;
    std::vector<std::size_t> unencodableAt;
    struct Place { std::size_t card; cards::Field field; char32_t cp; };
    std::vector<Place> places;
    for (std::size_t i = 0; i < cardsRead.size(); ++i) {
        for (cards::Field f : ColumnOrder) {
            cards::Text& text = cards::field(cardsRead[i], f);
            if (text.heldAsBytes())
                continue;
            std::u16string units = text.toU16String();
            bool changed = false;
            for (std::size_t k = 0; k < units.size(); ++k) {
                unsigned char byte = 0;
                if (cards::unicodeToCp1252(units[k], byte))
                    continue;
                const bool pair = units[k] >= 0xD800 && units[k] <= 0xDBFF && k + 1 < units.size()
                                  && units[k + 1] >= 0xDC00 && units[k + 1] <= 0xDFFF;
                const char32_t cp = pair ? 0x10000 + ((char32_t(units[k]) - 0xD800) << 10) + (units[k + 1] - 0xDC00)
                                         : char32_t(units[k]);
                if (options.standInFor || options.standIn) {
                    std::u16string put = options.standInFor ? options.standInFor(cp)
                                                            : std::u16string(1, *options.standIn);
                    if (put.empty())
                        put = u"?";
                    units.replace(k, pair ? 2 : 1, put);
                    k += put.size() - 1;
                    changed = true;
                    ++replaced;
                    continue;
                }
                places.push_back({i, f, cp});
                unencodableAt.push_back(cardStarts[i]);
                k += pair;
            }
            if (changed) {
                text = cards::Text(units);
                mayQuote = mayQuote || units.find(u'"') != std::u16string::npos;
            }
        }
    }
    if (!places.empty()) {
        const std::vector<std::size_t> lines = linesAt(bytes, unencodableAt);
        std::string list;
        for (std::size_t k = 0; k < places.size(); ++k) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", unsigned(places[k].cp));
            const char16_t units[2] = {char16_t(places[k].cp < 0x10000 ? places[k].cp : 0xD800 + ((places[k].cp - 0x10000) >> 10)),
                                       char16_t(0xDC00 + ((places[k].cp - 0x10000) & 0x3FF))};
            list += "\n  " + (head.package ? std::string() : "Zeile " + std::to_string(lines[k]) + ", ") + "Karte "
                    + std::to_string(places[k].card + 1) + ", Feld „"
                    + cards::fieldDisplayName(places[k].field) + "“: „"
                    + cards::toUtf8(cards::Text(std::u16string_view(units, places[k].cp < 0x10000 ? 1 : 2))) + "“ (" + code + ")";
        }
        result.message = std::to_string(places.size())
                         + (places.size() == 1 ? " Zeichen kann" : " Zeichen können")
                         + " eine Kartendatei nicht fassen (sie kennt nur Windows-1252):" + list;
        result.unencodable = true;
        return result;
    }
    if (replaced)
        result.notes.push_back(std::to_string(replaced) + (replaced == 1 ? " Zeichen, das" : " Zeichen, die")
                               + " eine Kartendatei nicht fassen kann, "
                               + (options.standInFor ? std::string("durch Ersatzzeichen")
                                                     : "durch „" + cards::toUtf8(cards::Text(std::u16string(1, *options.standIn))) + "“")
                               + " ersetzt.");
    if (!pictures.empty()) {
        std::vector<std::size_t> at;
        for (const auto& picture : pictures)
            at.push_back(picture.first);
        const std::vector<std::size_t> lines = linesAt(bytes, at);
        for (std::size_t k = 0; k < pictures.size(); ++k)
            result.notes.push_back(lineText(lines[k]) + "Bild „" + cards::toUtf8(cards::Text(pictures[k].second))
                                   + "“ übergangen; Bilder nimmt eine Kartendatei nicht auf.");
    }
    // A card file ends with its last card that has a German word: say which cards the save leaves out.
    std::size_t kept = cardsRead.size();
    while (kept > 0 && cardsRead[kept - 1].germanWord.empty())
        --kept;
    if (kept < cardsRead.size()) {
        const std::vector<std::size_t> lines = linesAt(bytes, {cardStarts[kept], cardStarts.back()});
        const std::size_t dropped = cardsRead.size() - kept;
        result.notes.push_back((dropped == 1 ? lineText(lines[0]) + "die letzte Karte hat kein deutsches Wort und fällt"
                                             : "Zeile " + std::to_string(lines[0]) + " bis " + std::to_string(lines[1])
                                                   + ": die letzten " + std::to_string(dropped)
                                                   + " Karten haben kein deutsches Wort und fallen")
                               + " beim Speichern weg; eine Kartendatei endet mit der letzten Karte, die eines hat.");
    }

    // The card file holds no straight double quote: the save makes each a
    // typographic one. Said once, at the first. Only a quote in the table
    // makes one, or an ampersand (&quot;) in it: without either, no card
    // is searched.
    for (std::size_t i = 0; mayQuote && i < cardsRead.size(); ++i) {
        const bool quote = std::any_of(ColumnOrder.begin(), ColumnOrder.end(), [&](cards::Field f) {
            const cards::Text& text = cards::field(cardsRead[i], f);
            return text.heldAsBytes() ? text.cp1252().find('"') != std::string_view::npos
                                      : text.utf16().find(u'"') != std::u16string_view::npos;
        });
        if (quote) {
            result.notes.push_back(lineText(linesAt(bytes, {cardStarts[i]})[0])
                                   + "gerade Anführungszeichen (\") werden beim Speichern zu typografischen (”), "
                                     "wie eine Kartendatei sie braucht; hier zuerst.");
            break;
        }
    }

    cards::CardSet& set = result.set;
    set.resize(std::int16_t(cardsRead.size()));
    std::move(cardsRead.begin(), cardsRead.end(), set.cards.begin() + 1);
    // A table of ours names the header values; others give a deck at most.
    set.title = head.deck.value_or(firstDeck.value_or(cards::Text(options.title)));
    if (headerLanguage)
        set.language = *headerLanguage;
    set.fontCode = u"LA";
    for (const HeaderKey& own : OwnHeader) {
        if (const auto it = head.own.find(own.key); it != head.own.end())
            set.*own.value = it->second;
    }
    if (const auto it = head.own.find("datum"); it != head.own.end())
        result.date = it->second;
    result.ok = true;
    return result;
}

// Whether bytes that are no UTF-8 are rather Windows-1252, as a German
// spreadsheet saves: some
// byte above ASCII that no UTF-8 would have there (a start byte before
// plain text, a continuation byte alone), more of them than characters of
// UTF-8. UTF-8 cut short or in a longer form than needed stays a fault.
static bool looksLikeCp1252(std::string_view bytes)
{
    std::size_t evidence = 0; // bytes that no UTF-8 would have there
    std::size_t valid = 0;    // characters of two to four bytes
    const auto cont = [&](std::size_t i) { return i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80; };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80)
            continue;
        if ((b & 0xC0) == 0x80) { // a continuation byte without its start
            ++evidence;
            continue;
        }
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        std::size_t k = 1;
        while (k < length && cont(i + k))
            ++k;
        if (k == length) {
            std::u16string probe;
            valid += appendUtf8(bytes.substr(i, length), probe);
        } else if (k == 1 && i + 1 < bytes.size()) {
            ++evidence;
        }
        i += k - 1;
    }
    // Two Windows-1252 letters may happen to make a UTF-8 character (ß“);
    // a UTF-8 file with a fault has far more characters than faults.
    return evidence > valid;
}

ImportResult importTable(std::string_view bytes, const ImportOptions& options)
{
    ImportResult result = importUtf8(bytes, options);
    if (result.ok || !result.notUtf8 || !looksLikeCp1252(bytes))
        return result;
    const char16_t* const decode = cards::cp1252DecodeTable();
    std::u16string wide(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        wide[i] = decode[static_cast<unsigned char>(bytes[i])];
    const std::string utf8 = cards::toUtf8(cards::Text(wide));
    result = importUtf8(utf8, options);
    result.notes.insert(result.notes.begin(), "Die Tabelle ist kein UTF-8; sie wurde als Windows-1252 gelesen.");
    return result;
}

} // namespace exchange
