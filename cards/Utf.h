#pragma once
// UTF-8 and UTF-16 both ways, and how a message names a character: the one
// place for each, used by the card files' messages and by the exchange
// formats.

#include <cstddef>
#include <string>
#include <string_view>

namespace cards {

// UTF-8 to UTF-16, appended to text; false at the first byte that is no
// UTF-8 (or not in the shortest form, or a surrogate), text then unchanged
// in length but not in content past its old end.
bool appendUtf8(std::string_view bytes, std::u16string& text);

// The most bytes writeUtf8 makes of `units` UTF-16 units.
constexpr std::size_t mostUtf8Bytes(std::size_t units)
{
    return 3 * units;
}

// UTF-16 to UTF-8 at out, which has room for mostUtf8Bytes(units.size());
// a lone surrogate becomes U+FFFD. Returns the end.
char* writeUtf8(char* out, std::u16string_view units);

// A character in a message: "„c“ (U+XXXX)", or "(U+XXXX)" alone without
// shown (a control character, a lone surrogate). `units` are its one or
// two UTF-16 units.
std::string namedCharacter(char32_t cp, std::u16string_view units, bool shown = true);

// The code point at units[i] (a surrogate pair taken whole); sets `size`
// to how many units it has.
char32_t codePointAt(std::u16string_view units, std::size_t i, std::size_t& size);

} // namespace cards
