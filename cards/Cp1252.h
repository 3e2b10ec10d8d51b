#pragma once
// Windows-1252 <-> UTF-16 by our own table. The five bytes the code page
// leaves undefined map to the C1 controls of the same number, so every byte
// value survives a read and a write.

#include "CardSet.h"

#include <string>
#include <string_view>

namespace cards {

char16_t cp1252ToUnicode(unsigned char byte);
// Returns false when the character has no Windows-1252 byte.
bool unicodeToCp1252(char16_t ch, unsigned char& byte);

Text decodeCp1252(std::string_view bytes);
// Decodes size bytes into out[0..size); out must have room for size units.
void decodeCp1252Into(const char* bytes, std::size_t size, char16_t* out);
// The 256-entry byte -> UTF-16 table itself, for tight loops.
const char16_t* cp1252DecodeTable();
// On failure returns false and sets badIndex to the first unencodable unit.
bool encodeCp1252(const Text& text, std::string& out, std::size_t& badIndex);

// UTF-8 <-> UTF-16 helpers for the command-line tool and tests.
std::string toUtf8(const Text& text);
// Invalid UTF-8 becomes U+FFFD.
Text fromUtf8(std::string_view utf8);
// Decodes one code point at pos and advances pos past it. Returns false for a
// malformed sequence (pos still advances, so a caller can go on or stop).
bool decodeUtf8Char(std::string_view utf8, std::size_t& pos, char32_t& cp);
// Appends one code point as UTF-16 (a surrogate pair above the BMP).
void appendUtf16(Text& out, char32_t cp);

} // namespace cards
