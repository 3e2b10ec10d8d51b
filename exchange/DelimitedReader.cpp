/*
 * Helpers for reading a table: line numbers for messages, ASCII lower case and trimming for head
 * values, and the separator, named or guessed.
 */
#include "exchange/DelimitedReader.h"

#include <cctype>

namespace exchange {

std::string lineText(std::size_t line)
{
    return "Zeile " + std::to_string(line) + ": ";
}

// i and line carry over from one offset to the next, so all offsets cost one pass up to the last;
// an offset out of order gets the line already reached.
std::vector<std::size_t> linesAt(std::string_view bytes, const std::vector<std::size_t>& offsets)
{
    std::vector<std::size_t> lines;
    lines.reserve(offsets.size());
    std::size_t line = 1;
    std::size_t i = 0;
    for (std::size_t offset : offsets) {
        for (; i < offset && i < bytes.size(); ++i) {
            const char c = bytes[i];
            // CR LF counts once, at its LF; a CR alone counts itself.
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

std::optional<char> separatorFrom(std::string_view value)
{
    static const std::pair<const char*, char> names[] = {{"tab", '\t'},  {"comma", ','}, {"semicolon", ';'},
                                                         {"pipe", '|'},  {"colon", ':'}, {"space", ' '}};
    const std::string name = lower(trimmed(value));
    for (const auto& [word, c] : names) {
        // A name is matched trimmed and in lower case, the sign itself only exactly: " Tab" and a
        // tab character both give a tab, but " ;" gives nothing.
        if (name == word || value == std::string_view(&c, 1))
            return c;
    }
    return std::nullopt;
}

char guessSeparator(std::string_view line)
{
    bool quoted = false;
    bool semicolon = false;
    bool comma = false;
    for (char c : line) {
        // A quote flips the quoted state, so "a;b" hides its semicolon; the first tab outside
        // quotes decides at once.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '\t')
            return '\t';
        semicolon = semicolon || (!quoted && c == ';');
        comma = comma || (!quoted && c == ',');
    }
    // With neither sign outside quotes, the separator is a tab.
    return semicolon ? ';' : comma ? ',' : '\t';
}

} // namespace exchange
