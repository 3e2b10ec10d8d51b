/*
 * Converts pronunciations between the phonetic font's keys and IPA, using tables built once from
 * the generated key rows. tables() decodes each row's UTF-8 and fills lookups both ways: for each
 * key the sign it draws, for each one-unit sign its first key, and a list of two-unit signs that
 * end in a combining mark. keysToIpa and keysGiveIpa go from keys to signs; ipaToKeys goes back
 * and reports signs no key gives; typedAsKeys tells whether a text can only be keys.
 */
#include "exchange/Pronunciation.h"

#include "cards/Cp1252.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace exchange {

namespace {

struct KeyRow {
    const char* key;  // UTF-8
    const char* sign; // UTF-8
};

// Made from phonetic/PhoneticKeys.json by the build.
constexpr KeyRow KeyRows[] = {
#include "PhoneticKeyRows.inc"
};

std::u16string fromUtf8(std::string_view s)
{
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The length comes from the lead byte alone and continuation bytes are not checked; bytes
        // past the end of s are never read.
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < length && i + std::size_t(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + std::size_t(k)]) & 0x3F);
        i += std::size_t(length);
        if (cp >= 0x10000) {
            out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

bool isCombining(char16_t c)
{
    // The Combining Diacritical Marks block, U+0300 to U+036F.
    return c >= 0x0300 && c <= 0x036F;
}

struct Tables {
    std::vector<std::u16string> signs;                  // by row
    std::array<std::uint8_t, 65536> signOfKey{};       // row + 1, or 0: the key draws itself
    std::array<char16_t, 65536> keyOfSign{};           // single-character signs: the first key, or 0
    std::vector<std::pair<std::u16string, char16_t>> combined; // signs with a combining mark, longest first
};

const Tables& tables()
{
    // Built on the first call and kept; a function-local static is initialized once, even with
    // callers on several threads.
    static const std::unique_ptr<Tables> made = [] {
        auto t = std::make_unique<Tables>();
        for (const KeyRow& row : KeyRows) {
            const std::u16string key = fromUtf8(row.key);
            const std::u16string sign = fromUtf8(row.sign);
            // Only single-unit keys with a sign are taken, and the first row for a key wins over
            // any later row for it.
            if (key.size() != 1 || sign.empty() || t->signOfKey[key[0]])
                continue;
            t->signs.push_back(sign);
            // Stored as row + 1, so 0 keeps meaning that the key draws itself.
            t->signOfKey[key[0]] = std::uint8_t(t->signs.size());
            if (sign.size() == 1) {
                // Where several keys draw the same sign, the first one in the rows is the one
                // ipaToKeys writes.
                if (!t->keyOfSign[sign[0]])
                    t->keyOfSign[sign[0]] = key[0];
            } else if (sign.size() == 2 && isCombining(sign.back())) {
                const bool known = std::any_of(t->combined.begin(), t->combined.end(),
                                               [&](const auto& c) { return c.first == sign; });
                if (!known)
                    t->combined.emplace_back(sign, key[0]);
            }
        }
        std::stable_sort(t->combined.begin(), t->combined.end(),
                         [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        return t;
    }();
    return *made;
}

bool inCodePage(char16_t c)
{
    unsigned char byte = 0;
    return cards::unicodeToCp1252(c, byte);
}

} // namespace

bool isReassignedKey(char16_t c)
{
    return tables().signOfKey[c] != 0;
}

std::u16string keysToIpa(std::u16string_view keys)
{
    const Tables& t = tables();
    std::u16string ipa;
    ipa.reserve(keys.size() + keys.size() / 2);
    for (char16_t c : keys) {
        if (const std::uint8_t row = t.signOfKey[c])
            ipa += t.signs[row - 1u];
        else
            ipa += c;
    }
    return ipa;
}

bool keysGiveIpa(std::u16string_view keys, std::u16string_view ipa)
{
    const Tables& t = tables();
    std::size_t at = 0;
    for (char16_t c : keys) {
        // Each reassigned key must match its whole sign at the current place in ipa, any other key
        // its own character; the result is true only if ipa is used up exactly.
        if (const std::uint8_t row = t.signOfKey[c]) {
            const std::u16string& sign = t.signs[row - 1u];
            if (ipa.substr(at, sign.size()) != sign)
                return false;
            at += sign.size();
        } else {
            if (at >= ipa.size() || ipa[at] != c)
                return false;
            ++at;
        }
    }
    return at == ipa.size();
}

std::u16string ipaToKeys(std::u16string_view ipa, std::u16string* unknown)
{
    const Tables& t = tables();
    std::u16string keys;
    keys.reserve(ipa.size());
    for (std::size_t i = 0; i < ipa.size(); ++i) {
        const char16_t c = ipa[i];
        // ASCII that no key is reassigned from stays as it is, so plain letters never turn into
        // keys.
        if (c < 0x80 && !t.signOfKey[c]) { // a plain letter or sign, even where a key draws it too (j, w)
            keys += c;
            continue;
        }
        // The signs of two characters all end in a combining mark.
        const bool marked = i + 1 < ipa.size() && isCombining(ipa[i + 1]);
        // A two-unit sign is only looked for where the next unit is a combining mark, and the
        // first entry matching there is taken.
        const auto combined = !marked ? t.combined.end() : std::find_if(t.combined.begin(), t.combined.end(), [&](const auto& entry) {
            return ipa.substr(i, entry.first.size()) == entry.first;
        });
        if (combined != t.combined.end()) {
            keys += combined->second;
            i += combined->first.size() - 1;
        } else if (const char16_t key = t.keyOfSign[c]) {
            keys += key;
        } else {
            keys += c;
            // A sign kept as it is counts as unknown when it is itself a reassigned key, which
            // would draw something else, or when Windows-1252 lacks it.
            if (unknown && (t.signOfKey[c] || !inCodePage(c)))
                *unknown += c;
        }
    }
    return keys;
}

bool typedAsKeys(std::u16string_view text)
{
    const Tables& t = tables();
    bool key = false;
    for (char16_t c : text) {
        if (!inCodePage(c))
            return false;
        // True only if every character is in the code page and at least one is a reassigned key
        // that is no one-unit sign of any key, so the text cannot be IPA.
        key = key || (t.signOfKey[c] && !t.keyOfSign[c]);
    }
    return key;
}

} // namespace exchange
