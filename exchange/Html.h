#pragma once
// The HTML of a table's fields, both ways. Out: a card text's Windows-1252
// bytes two at a time through a table of every byte pair, &, < and > as
// references, line breaks (and the "@" of a card's text) as <br> tags that
// say which break they were. Back: our own HTML straight into Windows-1252,
// and any other HTML (Anki's own) through UTF-16 into plain text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// What a pair's flags say: a byte that needs the field quoted; one that
// HTML writes otherwise; an "@".
constexpr std::uint8_t QuoteFlag = 1;
constexpr std::uint8_t HtmlFlag = 2;
constexpr std::uint8_t AtFlag = 4;

// How many bytes writeHtml may write past what it returns.
constexpr std::size_t WriteSlack = 8;

// The most bytes a text takes as a field of the table: for each byte or
// UTF-16 unit at most a line break's tag, two quotes around.
constexpr std::size_t MostBytesPerUnit = 16;
inline std::size_t mostFieldBytes(std::size_t units)
{
    return MostBytesPerUnit * units + 2;
}

// A text held as Windows-1252 bytes, as HTML at p; sets QuoteFlag in
// needsQuotes when a byte makes the field need quotes. atBreaks: "@" is a
// line break (a card's two texts). Returns the end.
char* writeHtml(char* p, std::string_view bytes, unsigned& needsQuotes, bool atBreaks);

// The same for a text held as UTF-16.
std::u16string toHtml(std::u16string_view text, bool atBreaks);

// UTF-8 straight to Windows-1252 at out, as utf8ToCp1252 does (room for
// utf8.size() + Utf8ToCp1252Slack bytes, bytes up to `readable` may be read).
char* toCp1252(std::string_view utf8, const char* readable, char* out, bool& quoteOrAmpersand);

// The HTML our export writes, straight to Windows-1252 at out like
// toCp1252; nullptr for any other HTML or a character the code page lacks.
char* htmlToCp1252(std::string_view html, const char* readable, char* out, bool& quoteOrAmpersand);

// Any field with HTML made plain text; the pictures' names go to `pictures`.
std::u16string fromHtml(std::u16string_view html, std::vector<std::u16string>& pictures);

} // namespace exchange
