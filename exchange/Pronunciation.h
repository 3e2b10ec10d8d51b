#pragma once
// A card's pronunciation is typed as the phonetic font's keys ('meZö); other
// programs read IPA (ˈmeʒə). Both ways go through the one phonetic key table.

#include <string>
#include <string_view>

namespace exchange {

// What the phonetic font draws for the keys, as IPA.
std::u16string keysToIpa(std::u16string_view keys);
// Whether keysToIpa(keys) is ipa, without making it.
bool keysGiveIpa(std::u16string_view keys, std::u16string_view ipa);

// The keys for IPA: the key the table names first for each sign, a plain
// ASCII letter as itself. A sign no key draws stays as it is and is added to
// `unknown` (when given), so that it can be reported.
std::u16string ipaToKeys(std::u16string_view ipa, std::u16string* unknown = nullptr);

// Whether a pronunciation from elsewhere is already typed as keys: it holds a
// key the font draws otherwise and that is no sign of its own (', :, @, ö, ...)
// and nothing beyond Windows-1252.
bool typedAsKeys(std::u16string_view text);

// Whether the font draws c as something else.
bool isReassignedKey(char16_t c);

} // namespace exchange
