#pragma once

#include <cstddef>

namespace exchange {

// How many bytes utf8ToCp1252 may write past what it returns.
constexpr std::size_t Utf8ToCp1252Slack = 32;

// UTF-8 in [begin, end) straight to Windows-1252 at out, which has room for
// (end - begin) + Utf8ToCp1252Slack bytes. Bytes up to `readable` (not
// before end) may be read, never used: a short text is then taken in one
// block. Returns the end of what was written, or nullptr at bytes that are
// no UTF-8 (or not in the shortest form) and at a character the code page
// does not have; the caller then takes the exact way, which names the fault.
// Where it returns a text that holds a quote or an ampersand (the bytes that
// can make one in HTML) it sets *quoteOrAmpersand, if given.
char* utf8ToCp1252(const char* begin, const char* end, const char* readable, char* out,
                   bool* quoteOrAmpersand = nullptr);

namespace detail {

// The ways the conversion can go, each to the same bytes: a character at a
// time (any processor), 16 bytes at a time (SSSE3), 32 (AVX2). The best
// one this processor has is taken; the tests try each it has.
enum class Cp1252Way { Portable, Blocks16, Blocks32 };
bool hasCp1252Way(Cp1252Way way);
char* utf8ToCp1252Way(Cp1252Way way, const char* begin, const char* end, const char* readable, char* out,
                      bool* quoteOrAmpersand = nullptr);

} // namespace detail

} // namespace exchange
