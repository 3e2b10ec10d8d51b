/*
 * Converts a cards::CardSet to and from a separated-text table that starts with '#key:value'
 * header lines. exportTable writes a fixed header: tab separator, plain text, note type, deck,
 * column names, then the set's own values through OwnHeader. It then writes one tab-separated line
 * per card, quoting fields where needed. importTable drops a UTF-8 byte-order mark, lets readHead
 * collect the header into a Head, reads records with Reader, and maps each column to a card field
 * by the #columns names or by ColumnOrder position. It then fills the set, taking header values
 * back through the same OwnHeader table; every read fault stops the import with a German message
 * naming the line.
 */
#include "Exchange.h"

#include "cards/Cp1252.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace exchange {

namespace {

// Our own header lines. Anki reads "#key:value" lines up to the first card
// and passes over keys it does not know, so they travel with the cards.
struct HeaderKey {
    // Lower-case key; readHead lower-cases the key it reads before comparing, so a header line
    // matches in any case.
    const char* key;
    // Member pointer into cards::CardSet: exportTable writes set.*value under the key and
    // importTable assigns it back the same way.
    cards::Text cards::CardSet::*value;
};
// Lines are written in this order; on import a key that is absent leaves its member as importTable
// set it.
constexpr HeaderKey OwnHeader[] = {
    {"titel", &cards::CardSet::title},   {"datum", &cards::CardSet::date},
    {"sprache", &cards::CardSet::language}, {"quelle", &cards::CardSet::source},
    {"schriftcode", &cards::CardSet::fontCode},
};

// ---------------------------------------------------------------- writing

// A header value on one line: backslash, carriage return and line feed escaped.
std::string headerValue(const cards::Text& text)
{
    // The backslash is doubled so unescapeHeader can undo the escaping: a line feed becomes
    // backslash-n, and a literal backslash-n becomes two backslashes and n, which reads back as
    // backslash-n rather than a line break.
    cards::Text escaped;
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
    return cards::toUtf8(escaped);
}

// Anki takes the deck name as it stands up to the line end: no control characters.
std::string deckName(const cards::Text& title)
{
    // Characters below 0x20 (tab, CR, LF and the other controls) become spaces, so a title with a
    // line break still gives a one-line #deck header; an empty result makes exportTable leave the
    // line out.
    cards::Text name = title;
    std::replace_if(name.begin(), name.end(), [](char16_t c) { return c < 0x20; }, u' ');
    return cards::toUtf8(name);
}

// A field in double quotes when it holds what would end it or the line, or
// a quote; a card's first field also when it starts like a comment line.
void appendField(std::string& out, const cards::Text& text, bool first)
{
    // Tab is the separator exportTable writes, so a tab, quote or line end in the text forces
    // quoting; a leading '#' in the first field is quoted because importTable skips lines starting
    // with '#' as comments.
    const bool quoted = std::any_of(text.begin(), text.end(),
                                    [](char16_t c) { return c == u'\t' || c == u'"' || c == u'\r' || c == u'\n'; })
                        || (first && !text.empty() && text.front() == u'#');
    const std::string utf8 = cards::toUtf8(text);
    if (!quoted) {
        out += utf8;
        return;
    }
    out += '"';
    // Quotes inside a quoted field are doubled: a"b is written as "a""b", which takeRecord reads
    // back as a"b.
    for (char c : utf8) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// ---------------------------------------------------------------- reading

std::string lineText(std::size_t line)
{
    // German message prefix with the 1-based line number, e.g. "Zeile 7: ".
    return "Zeile " + std::to_string(line) + ": ";
}

std::string lower(std::string_view s)
{
    // Byte-wise ASCII case folding; each byte goes through unsigned char so std::tolower never
    // gets a negative argument.
    std::string out(s);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trimmed(std::string_view s)
{
    // Strips only spaces and tabs at both ends; line ends were already removed by Reader.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// UTF-8 to UTF-16, appended to out; false at the first byte that is no UTF-8.
bool appendUtf8(std::string_view bytes, cards::Text& out)
{
    // One extra unit per byte is enough, since each sequence of n bytes yields at most n UTF-16
    // units.
    out.reserve(out.size() + bytes.size());
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out.push_back(char16_t(b));
            ++i;
            continue;
        }
        // The lead byte fixes the number of continuation bytes, the payload bits and the smallest
        // code point that length may encode; 0x80 to 0xBF and 0xF8 and above as lead bytes fail.
        int extra = 0;
        char32_t cp = 0;
        char32_t least = 0;
        if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // All continuation bytes must lie before the end: with extra = 2 and i = n - 2 only one
        // byte follows, so the sequence fails.
        if (i + std::size_t(extra) >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + std::size_t(k)]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, values past U+10FFFF and encoded surrogates fail. C3 A4 gives (0x03 <<
        // 6) | 0x24 = 0xE4, which is at least 0x80, while C0 80 gives 0, which is below least and
        // fails.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        // Code points beyond U+FFFF become a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
        // giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += std::size_t(extra) + 1;
    }
    return true;
}

// What Anki's own export with HTML leaves in a field, made plain text: a
// line break for <br> and for a <div> that starts a new line, other tags
// dropped, character references resolved.
cards::Text fromHtml(const cards::Text& html)
{
    // Only these named references are resolved; any other &name; stays as literal text.
    static const std::map<std::u16string, char16_t> named = {
        {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", u' '}};
    cards::Text out;
    out.reserve(html.size());
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char16_t c = html[i];
        if (c == u'<') {
            const std::size_t end = html.find(u'>', i);
            // A '<' with no later '>' is not treated as a tag; the rest of the text is copied as
            // it stands.
            if (end == cards::Text::npos) {
                out.append(html, i);
                break;
            }
            cards::Text tag;
            // The tag name runs up to a space, a '/' or the '>', lower-cased for ASCII, so <BR/>,
            // <br /> and <br> all give br; a closing tag such as </div> gives an empty name and is
            // dropped.
            for (std::size_t k = i + 1; k < end && html[k] != u' ' && html[k] != u'/'; ++k)
                tag += char16_t(html[k] < 0x80 ? std::tolower(html[k]) : html[k]);
            // A <div> adds CR LF only when text precedes it, so a leading <div> does not open the
            // field with a blank line.
            if (tag == u"br" || (tag == u"div" && !out.empty()))
                out += u"\r\n";
            i = end;
        } else if (c == u'&') {
            const std::size_t end = html.find(u';', i);
            // Without a later ';' the name is empty and the '&' is kept as a plain character.
            const cards::Text name = end == cards::Text::npos ? cards::Text() : html.substr(i + 1, end - i - 1);
            char32_t cp = 0;
            bool known = false;
            // Numeric references take at most six digits and must name a non-zero code point
            // outside the surrogate range: &#228; and &#xE4; both give U+00E4, while &#0; and
            // &#xD800; stay literal.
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
            } else if (const auto it = named.find(name); it != named.end()) {
                cp = it->second;
                known = true;
            }
            // An unresolved reference outputs only its '&'; scanning goes on from the next
            // character, so the rest of the reference is copied as text.
            if (!known) {
                out += c;
                continue;
            }
            if (cp >= 0x10000) {
                out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
                out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                out += char16_t(cp);
            }
            // Jump to the ';' so that the loop's ++i continues after the reference.
            i = end;
        } else {
            out += c;
        }
    }
    return out;
}

// One record of the table: its fields as bytes, and the line it starts on.
struct Record {
    // Line on which the record starts; a quoted field may run on over later lines.
    std::size_t line = 0;
    // Field bytes with enclosing quotes removed and doubled quotes undone; UTF-8 checking is left
    // to the caller.
    std::vector<std::string> fields;
};

// Cursor over the table bytes that keeps a 1-based line count. It holds only a string_view and two
// indices, so a copy is a cheap look-ahead that leaves the original where it was; the bytes must
// outlive the reader.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_at >= m_bytes.size(); }
    std::size_t line() const { return m_line; }
    // Precondition: !atEnd().
    char peek() const { return m_bytes[m_at]; }

    // The rest of the current line, without its end, which is consumed.
    std::string_view takeLine()
    {
        const std::size_t start = m_at;
        // Stops at either CR or LF, so CRLF, a lone CR and LF all end a line.
        while (!atEnd() && peek() != '\n' && peek() != '\r')
            ++m_at;
        const std::string_view text = m_bytes.substr(start, m_at - start);
        skipLineEnd();
        return text;
    }

    bool atLineEnd() const { return atEnd() || peek() == '\n' || peek() == '\r'; }

    void skipLineEnd()
    {
        if (atEnd())
            return;
        // CR followed by LF is consumed as one line end, so the line count rises once per CRLF.
        if (peek() == '\r' && m_at + 1 < m_bytes.size() && m_bytes[m_at + 1] == '\n')
            ++m_at;
        ++m_at;
        ++m_line;
    }

    // One record with `separator` between its fields; false with a message on a fault.
    bool takeRecord(char separator, Record& record, std::string& problem)
    {
        // The start line is kept for error messages, since quoted fields may move m_line on.
        record.line = m_line;
        record.fields.clear();
        for (;;) {
            std::string field;
            // Only a quote as the field's first byte opens a quoted field; a quote later in an
            // unquoted field is kept as an ordinary byte.
            if (!atEnd() && peek() == '"') {
                const std::size_t startLine = m_line;
                ++m_at;
                for (;;) {
                    if (atEnd()) {
                        problem = lineText(startLine)
                                  + "das Anführungszeichen am Anfang eines Feldes wird nicht geschlossen.";
                        return false;
                    }
                    const char c = peek();
                    if (c == '"') {
                        // Two quotes in a row stand for one quote; a single quote closes the
                        // field.
                        if (m_at + 1 < m_bytes.size() && m_bytes[m_at + 1] == '"') {
                            field += '"';
                            m_at += 2;
                            continue;
                        }
                        ++m_at;
                        break;
                    }
                    // Line ends inside quotes stay in the field and still advance m_line; for CRLF
                    // only the LF counts, so later messages keep the right line.
                    if (c == '\n' || (c == '\r' && !(m_at + 1 < m_bytes.size() && m_bytes[m_at + 1] == '\n')))
                        ++m_line;
                    field += c;
                    ++m_at;
                }
                // After the closing quote only the separator or a line end may follow; "a"b fails
                // here.
                if (!atLineEnd() && peek() != separator) {
                    std::string after(1, peek());
                    problem = lineText(m_line) + "nach dem schließenden Anführungszeichen eines Feldes steht „"
                              + after + "“; dort gehört ein Trennzeichen oder das Zeilenende hin.";
                    return false;
                }
            } else {
                const std::size_t start = m_at;
                // An unquoted field runs up to the separator or the line end, with surrounding
                // spaces kept.
                while (!atLineEnd() && peek() != separator)
                    ++m_at;
                field.assign(m_bytes.substr(start, m_at - start));
            }
            record.fields.push_back(std::move(field));
            // The line end after the last field is consumed. A separator right before the line end
            // yields a trailing empty field, and an empty line yields one empty field.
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
    // Line numbers are 1-based.
    std::size_t m_line = 1;
};

// Accepts a name in any case with spaces around it ignored, or the separator character itself as
// the untrimmed value: "Tab" gives '\t', "|" gives '|', and a single space gives ' ', since
// trimming empties that value but the raw comparison still matches.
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
    // Quotes toggle an inside-quotes state, so in "a;b",c the ';' is ignored and ',' is chosen; a
    // line with none of the three falls back to tab.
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
    // Display names of ColumnOrder joined by ", ", for error messages.
    std::string list;
    for (cards::Field f : ColumnOrder)
        list += (list.empty() ? "" : ", ") + std::string(cards::fieldDisplayName(f));
    return list;
}

// What readHead gathers from the header lines before the first card; importTable decides from it
// how columns map to fields.
struct Head {
    // Unset when no #separator line was read; importTable then guesses it from the first card
    // line.
    std::optional<char> separator;
    bool html = false;
    // Only stored here; importTable splits the names once the separator is known.
    std::optional<std::pair<std::size_t, std::string>> columns; // line and raw value
    std::vector<std::size_t> metaColumns; // 1-based: notetype, deck, tags, guid
    // A later #deck column line replaces an earlier one; importTable takes the first card's cell
    // in this column as a title fallback.
    std::optional<std::size_t> deckColumn;
    std::optional<cards::Text> deck;
    // Values of OwnHeader keys by lower-case key, already unescaped.
    std::map<std::string, cards::Text> own;
};

bool unescapeHeader(std::string_view value, cards::Text& out)
{
    // Reverses headerValue: double backslash, backslash-r and backslash-n are decoded, while any
    // other backslash pair and a trailing backslash stay as they are. The function fails only on
    // invalid UTF-8.
    cards::Text raw;
    if (!appendUtf8(value, raw))
        return false;
    out.clear();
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
    for (bool first = true; !reader.atEnd(); first = false) {
        // A copy looks at the next line first, so the card line that ends the header is not
        // consumed.
        Reader ahead = reader;
        const std::string_view next = ahead.takeLine();
        // "tags:" on the first line is an old way of Anki's to tag all notes.
        if (next.empty() || (next[0] != '#' && !(first && next.substr(0, 5) == "tags:")))
            break;
        // Reached only for a '#' line or a leading "tags:" line; an empty line or any other text
        // has already ended the head.
        const std::size_t line = reader.line();
        const std::string_view text = reader.takeLine();
        // The "tags:" line is consumed without effect.
        if (text[0] != '#')
            continue;
        // A '#' line without ':' is a comment and is skipped.
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos)
            continue; // a comment
        // Keys are trimmed and lower-cased, so "# Separator :" matches "separator"; the value is
        // kept untrimmed.
        const std::string key = lower(trimmed(text.substr(1, colon - 1)));
        const std::string_view value = text.substr(colon + 1);
        // Parses a positive decimal column number; a non-digit, an empty value, zero, or a further
        // digit once the value exceeds 1000 makes it fail.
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
                problem = lineText(line) + "unbekanntes Trennzeichen „" + std::string(value)
                          + "“ (bekannt: tab, semicolon, comma, pipe, colon, space).";
                return false;
            }
        } else if (key == "html") {
            const std::string flag = lower(trimmed(value));
            if (flag != "true" && flag != "false") {
                problem = lineText(line) + "#html braucht true oder false.";
                return false;
            }
            head.html = flag == "true";
        } else if (key == "columns") {
            head.columns = std::make_pair(line, std::string(value));
        } else if (key == "deck") {
            // The #deck value is taken untrimmed and without unescaping.
            cards::Text deck;
            if (!appendUtf8(value, deck)) {
                problem = lineText(line) + "kein gültiges UTF-8.";
                return false;
            }
            head.deck = deck;
        } else if (key == "notetype column" || key == "deck column" || key == "tags column"
                   || key == "guid column") {
            std::size_t column = 0;
            if (!number(column)) {
                problem = lineText(line) + "#" + key + " braucht eine Spaltennummer ab 1.";
                return false;
            }
            // Column numbers stay 1-based and may repeat.
            head.metaColumns.push_back(column);
            if (key == "deck column")
                head.deckColumn = column;
        } else {
            // Only OwnHeader keys are stored; any other key is passed over without error, and a
            // repeated key keeps its last value.
            for (const HeaderKey& own : OwnHeader) {
                if (key != own.key)
                    continue;
                cards::Text text16;
                if (!unescapeHeader(value, text16)) {
                    problem = lineText(line) + "kein gültiges UTF-8.";
                    return false;
                }
                head.own[key] = text16;
            }
        }
    }
    return true;
}

} // namespace

std::string exportTable(const cards::CardSet& set)
{
    std::string out;
    // The header always declares tab and plain text, so importTable reads this output through the
    // #columns mapping without HTML conversion.
    out += "#separator:tab\n#html:false\n#notetype:";
    out += NoteTypeName;
    out += '\n';
    if (const std::string deck = deckName(set.title); !deck.empty())
        out += "#deck:" + deck + '\n';
    out += "#columns:";
    for (std::size_t k = 0; k < ColumnOrder.size(); ++k)
        out += (k ? "\t" : "") + std::string(cards::fieldDisplayName(ColumnOrder[k]));
    out += '\n';
    for (const HeaderKey& own : OwnHeader)
        out += std::string("#") + own.key + ':' + headerValue(set.*own.value) + '\n';
    // Cards are 1-based: slot 0 is skipped and at most cardCount cards are written, bounded by the
    // vector's size; a negative cardCount writes none. E.g. cardCount 3 with 10 slots writes cards
    // 1 to 3.
    for (std::size_t i = 1; i < set.cards.size() && i <= std::size_t(std::max<int>(set.cardCount, 0)); ++i) {
        for (std::size_t k = 0; k < ColumnOrder.size(); ++k) {
            if (k)
                out += '\t';
            appendField(out, cards::field(set.cards[i], ColumnOrder[k]), k == 0);
        }
        out += '\n';
    }
    return out;
}

ImportResult importTable(std::string_view bytes)
{
    ImportResult result;
    // A UTF-8 byte-order mark is dropped so it does not become part of the first header line or
    // field.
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
    std::size_t countLine = 0;   // the line that set it
    // Tests a 1-based column number against the header's meta columns.
    auto isMeta = [&head](std::size_t column) {
        return std::find(head.metaColumns.begin(), head.metaColumns.end(), column) != head.metaColumns.end();
    };
    if (head.columns) {
        // The #columns value is read as one record with its own Reader, using the declared
        // separator or tab, so quoted names work; a failure is reported with the header's line in
        // place of the reader's own message.
        Reader labels(head.columns->second);
        Record record;
        const char separator = head.separator.value_or('\t');
        if (!labels.takeRecord(separator, record, result.message)) {
            result.message = lineText(head.columns->first) + "die Spaltennamen nach #columns sind nicht lesbar.";
            return result;
        }
        for (std::size_t c = 0; c < record.fields.size(); ++c) {
            // Meta columns get an empty slot without a name check, keeping positions aligned with
            // the card lines.
            if (isMeta(c + 1)) {
                fields.emplace_back();
                continue;
            }
            // Names match display names ignoring case and surrounding spaces.
            const std::string name = lower(trimmed(record.fields[c]));
            const auto known = std::find_if(ColumnOrder.begin(), ColumnOrder.end(), [&](cards::Field f) {
                return lower(cards::fieldDisplayName(f)) == name;
            });
            if (known == ColumnOrder.end()) {
                result.message = lineText(head.columns->first) + "unbekannte Spalte „" + record.fields[c]
                                 + "“; bekannt sind " + columnList() + ".";
                return result;
            }
            // A field named twice is rejected, so each card field is filled from at most one
            // column.
            if (std::find(fields.begin(), fields.end(), std::optional<cards::Field>(*known)) != fields.end()) {
                result.message = lineText(head.columns->first) + "die Spalte „" + record.fields[c]
                                 + "“ steht zweimal da.";
                return result;
            }
            fields.emplace_back(*known);
        }
        // Every card line must then have exactly as many fields as #columns gave.
        columnCount = fields.size();
        countLine = head.columns->first;
    }

    std::vector<cards::Card> cardsRead;
    std::optional<cards::Text> firstDeck;
    Record record;
    while (!reader.atEnd()) {
        // Blank lines and comment lines between the cards are passed over, as Anki does.
        if (reader.atLineEnd()) {
            reader.skipLineEnd();
            continue;
        }
        // A line starting with '#' is skipped as a comment even among cards, which is why
        // appendField quotes a first field that starts with '#'.
        if (reader.peek() == '#') {
            reader.takeLine();
            continue;
        }
        if (!head.separator) {
            // Looked at once, on the first card line.
            Reader probe = reader;
            // The separator is guessed from the first card line only.
            head.separator = guessSeparator(probe.takeLine());
        }
        if (!reader.takeRecord(*head.separator, record, result.message))
            return result;
        const std::string where = lineText(record.line);
        // Without #columns the first card line fixes the layout: its non-meta columns, two to five
        // of them, receive ColumnOrder's fields in order. E.g. four fields with #guid column:4
        // give three data columns mapped to ColumnOrder[0] to [2].
        if (columnCount == 0) {
            std::size_t dataColumns = 0;
            for (std::size_t c = 1; c <= record.fields.size(); ++c)
                dataColumns += isMeta(c) ? 0 : 1;
            if (dataColumns < 2 || dataColumns > 5) {
                result.message = where + std::to_string(dataColumns) + (dataColumns == 1 ? " Spalte" : " Spalten")
                                 + "; eine Karte braucht zwei bis fünf: " + columnList() + ".";
                return result;
            }
            columnCount = record.fields.size();
            countLine = record.line;
            for (std::size_t c = 1, k = 0; c <= columnCount; ++c)
                fields.push_back(isMeta(c) ? std::nullopt : std::optional<cards::Field>(ColumnOrder[k++]));
        }
        if (record.fields.size() != columnCount) {
            result.message = where + std::to_string(record.fields.size()) + " Spalten, erwartet sind "
                             + std::to_string(columnCount) + " wie in Zeile " + std::to_string(countLine) + ".";
            return result;
        }
        // The limit is tested before a card is added, so exactly MaxCardCount cards are still
        // accepted.
        if (cardsRead.size() == std::size_t(cards::MaxCardCount)) {
            result.message = where + "mehr als 32767 Karten; eine Kartendatei fasst höchstens 32767.";
            return result;
        }
        cards::Card& card = cardsRead.emplace_back();
        for (std::size_t c = 0; c < columnCount; ++c) {
            cards::Text text;
            // Every column, meta columns included, must be valid UTF-8.
            if (!appendUtf8(record.fields[c], text)) {
                result.message = where + "kein gültiges UTF-8 (die Datei muss in UTF-8 gespeichert sein).";
                return result;
            }
            // Data columns fill their card field, converted from HTML when #html:true; of the meta
            // columns only the deck column of the first card is kept, as a title fallback.
            if (fields[c])
                cards::field(card, *fields[c]) = head.html ? fromHtml(text) : std::move(text);
            else if (head.deckColumn && c + 1 == *head.deckColumn && !firstDeck)
                firstDeck = std::move(text);
        }
    }

    cards::CardSet& set = result.set;
    // The MaxCardCount check above bounds the 16-bit count; cards are moved in from slot 1,
    // matching the 1-based layout exportTable reads.
    set.resize(std::int16_t(cardsRead.size()));
    std::move(cardsRead.begin(), cardsRead.end(), set.cards.begin() + 1);
    // A table of ours names the header values; others give a deck at most.
    set.title = head.deck.value_or(firstDeck.value_or(cards::Text()));
    // Default font code, replaced when a schriftcode line was read.
    set.fontCode = u"LA";
    for (const HeaderKey& own : OwnHeader) {
        if (const auto it = head.own.find(own.key); it != head.own.end())
            set.*own.value = it->second;
    }
    // The date is also handed back on its own in the result.
    if (const auto it = head.own.find("datum"); it != head.own.end())
        result.date = it->second;
    // ok is set only after every card has been read.
    result.ok = true;
    return result;
}

} // namespace exchange
