#pragma once
// Windows-1252 <-> UTF-16 by our own table. The five bytes the code page
// leaves undefined map to the C1 controls of the same number, so every byte
// value survives a read and a write.

#include "CardSet.h"

#include <span>
#include <string>
#include <string_view>

namespace cards {

// Returns false when the character has no Windows-1252 byte.
bool unicodeToCp1252(char16_t ch, unsigned char& byte);

// Decodes size bytes into out[0..size); out must have room for size units.
void decodeCp1252Into(const char* bytes, std::size_t size, char16_t* out);
// The 256-entry byte -> UTF-16 table itself, for tight loops.
const char16_t* cp1252DecodeTable();
// The way back for tight loops: the byte of each code point the table
// reaches (up to U+2122, the highest the code page has), -1 where there is none.
std::span<const short> cp1252EncodeTable();
// On failure returns false and sets badIndex to the first unencodable unit.
bool encodeCp1252(const Text& text, std::string& out, std::size_t& badIndex);
// Encodes size units into out[0..size); out must have room for size bytes.
// On failure returns false and sets badIndex to the first unencodable unit.
bool encodeCp1252Into(const char16_t* text, std::size_t size, char* out, std::size_t& badIndex);

// UTF-16 -> UTF-8 for messages; a lone surrogate becomes U+FFFD.
std::string toUtf8(const Text& text);

} // namespace cards
