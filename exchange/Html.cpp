#include "exchange/Html.h"

#include "cards/Cp1252.h"
#include "cards/Utf.h"
#include "exchange/ByteSearch.h"
#include "exchange/Utf8ToCp1252.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>

namespace exchange {

namespace {

// What two Windows-1252 bytes of a card text become in the table: their
// characters in UTF-8, one to three bytes each, a straight quote doubled.
// A field with a quote goes in quotes, so a field that is not quoted has
// none, and one table serves both. Card texts mix ASCII with letters like
// ä, é or ß too closely for runs of plain ASCII to pay; taking every two
// bytes through this table, without a branch on what they are, does.
struct PairBytes {
    char bytes[6];
    std::uint8_t size = 0;        // how many of the bytes
    std::uint8_t needsQuotes = 0; // a quote, a tab or a line break among the two
};
static_assert(sizeof(PairBytes) == 8, "an entry is stored in one go");
static_assert(sizeof(PairBytes) == WriteSlack);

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
            entry.size = std::uint8_t(cards::writeUtf8(entry.bytes, std::u16string_view(&decode[b], 1)) - entry.bytes);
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

} // namespace

// Two bytes at a time: every entry is stored whole, eight bytes, and the
// next one goes where its bytes end, so the buffer needs WriteSlack bytes to
// spare behind the last field. A pair that holds a byte HTML writes
// otherwise goes a byte at a time.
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

// A character the code page does not have, or bytes that are no UTF-8 (or
// not in the shortest form), give nullptr: appendUtf8 and a Text made from
// UTF-16 then decide, the way that keeps such a character for the message
// that names its card.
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

namespace {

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

} // namespace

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

} // namespace exchange
