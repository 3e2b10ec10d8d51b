#pragma once
// Reading a delimited table: records of fields with a separator between
// them, in double quotes where needed (doubled quotes inside), lines ended by
// CR LF, LF or a CR alone. Line numbers are counted only for a message.

#include "exchange/ByteSearch.h"

#include <cstddef>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// "Zeile N: ", the start of a message about line N.
std::string lineText(std::size_t line);

// The lines of several offsets (ascending) in one pass, counted as Reader::lineAt does.
std::vector<std::size_t> linesAt(std::string_view bytes, const std::vector<std::size_t>& offsets);

// ASCII lower case; spaces and tabs trimmed off both ends.
std::string lower(std::string_view s);
std::string_view trimmed(std::string_view s);

// The separator a head's "#separator:" names (a name or the sign itself).
std::optional<char> separatorFrom(std::string_view value);

// The separator of a table that does not name one: what its first card line
// holds outside quotes, a tab before a semicolon before a comma.
char guessSeparator(std::string_view line);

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

} // namespace exchange
