/*
 * Classifies an import input as a deck package or a table from the file name's suffix or its first
 * bytes.
 */
#include "apkg/ImportKind.h"

#include <algorithm>
#include <cctype>

namespace apkg {

InputKind inputKind(std::string_view fileName, std::string_view bytes)
{
    constexpr std::string_view Suffix = ".apkg";
    // Only the name is lowered, so the suffix literal must stay lowercase; a name that is just
    // ".apkg" does not count.
    const bool named = fileName.size() > Suffix.size()
                       && std::equal(Suffix.begin(), Suffix.end(), fileName.end() - Suffix.size(), [](char a, char b) {
                              return a == std::tolower(static_cast<unsigned char>(b));
                          });
    return named || bytes.starts_with("PK\x03\x04") ? InputKind::Package : InputKind::Table;
}

} // namespace apkg
