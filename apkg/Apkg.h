#pragma once
// Anki's deck packages (.apkg): a zip holding the collection as SQLite
// (collection.anki2, collection.anki21, or collection.anki21b compressed with
// zstd), the media index and the media files. Reading hands the notes'
// fields to the exchange library, which makes cards of them as of any
// table, so HTML, IPA and the code page are handled in one place; writing
// puts the fields the exchange library gives for each card in notes of our
// own note type.

#include "apkg/Schedule.h"
#include "cards/CardSet.h"
#include "exchange/FieldMapping.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace apkg {

// What a package may unpack to before it is taken for a zip or zstd bomb or
// for more than the memory holds, and what its collection may cost to read.
// A collection is judged by its unpacked size: up to ratioFrom it is taken
// however well it was compressed (a real deck repacked by a zip tool
// compresses far beyond the ratio), beyond that only at a ratio a real deck
// has.
struct Limits {
    std::uint64_t entryBytes = std::uint64_t(1) << 30;       // one entry unpacked, and the zstd layer
    std::uint64_t totalBytes = std::uint64_t(8) << 30;       // all entries as declared
    std::uint64_t ratio = 200;                                // unpacked : packed, for large entries
    std::uint64_t ratioFrom = std::uint64_t(256) << 20;      // "large"
    std::uint64_t mediaIndexBytes = std::uint64_t(16) << 20; // the media list
    std::uint64_t fieldBytes = std::uint64_t(16) << 20;      // one value the collection holds
    std::uint64_t tableBytes = std::uint64_t(1) << 30;       // the notes' fields together
    int readSeconds = 10;                                     // reading the collection with SQLite
};

struct ReadResult {
    bool ok = false;
    std::string message;            // German, UTF-8, when not ok
    std::vector<std::string> notes; // German: media skipped, note types, ...
    std::string table;              // the cards as a table for exchange::importTable
    Progress progress;              // GUIDs, tags, scheduling and review log, by note
    bool cancelled = false;         // the chooser called the import off
};

// fieldOfColumn: for each column in exchange::ColumnOrder the note field
// (1-based) it takes, 0 for none.
inline constexpr std::array<int, 5> FirstFields = {1, 2, 3, 4, 5};
ReadResult readPackage(std::string_view bytes, const std::array<int, 5>& fieldOfColumn = FirstFields,
                       const Limits& limits = {});
// The fields as `choose` says, shown the fields of the first note's type and
// its first notes with the proposal (exchange::proposeFields); the note on
// the mapping says why where the proposal was taken.
ReadResult readPackage(std::string_view bytes, const exchange::FieldChooser& choose, const Limits& limits = {});

struct WriteResult {
    bool ok = false;
    std::string message;
    QByteArray bytes;
};

// A legacy (schema 11) collection Anki imports with a double click: note type
// "Vokabelsuite" with five fields, one deck named like the set.
WriteResult writePackage(const cards::CardSet& set);
// With the learning progress of the set's exported cards, one for each in
// their order: their GUIDs, tags, scheduling and reviews.
WriteResult writePackage(const cards::CardSet& set, const std::vector<NoteProgress>& progress);

namespace detail {

// writePackage with the collection's first room given (0: from the set's
// texts) and the number of times it was built counted: a collection that
// outgrows its room is built again with twice as much. Given out for the
// tests.
WriteResult writePackage(const cards::CardSet& set, std::size_t firstRoom, int& builds,
                         const std::vector<NoteProgress>* progress = nullptr);

// The package of a collection that lies `size` bytes at `at` in `pages`;
// with inPlace, libzip writes it around the collection there (pages is
// then taken), where that is where the collection's data belongs; else,
// or where libzip puts it elsewhere, into a buffer of its own. Empty, with
// `failure`, where libzip fails. Given out for the tests.
QByteArray zipPackage(QByteArray& pages, std::size_t at, std::size_t size, bool inPlace, std::string& failure);

} // namespace detail

} // namespace apkg
