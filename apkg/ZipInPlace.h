#pragma once
// The package written by libzip around the collection where SQLite left it:
// the collection's pages lie in the buffer that becomes the package, right
// after its entry's local header, and what libzip writes there is what
// stands there already, so it is compared, not copied.

#include <QByteArray>

#include <cstddef>
#include <string>

namespace apkg {

// The name of the collection's entry, and where its data starts in a
// package that begins with it: after the entry's local header (30 bytes and
// the name), as libzip writes it.
constexpr char CollectionName[] = "collection.anki2";
constexpr std::size_t CollectionAt = 30 + sizeof CollectionName - 1;

} // namespace apkg
