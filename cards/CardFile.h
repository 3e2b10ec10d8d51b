#pragma once
// Reading card files and encoding them for a save ("Tovaleksystem V.3",
// Windows-1252, CR LF). Writing the bytes to disk is cardfiles::saveFileSafely.

#include "CardSet.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace cards {

inline constexpr char16_t FirstLine[] = u"Tovaleksystem V.3";

enum class ReadStatus {
    Valid,            // header (and, for a full read, all records) read
    InvalidFirstLine, // first item is not exactly FirstLine
    Failed            // could not open, ended early, or bad count: see message
};

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    CardHeader header;   // filled as far as it was read
    std::string message; // German, UTF-8; empty when Valid
};

// headerOnly: reads the first line, the count and the header into the result
// and leaves `set` alone; only as much of the file is read as the header
// takes. Otherwise the whole file is read into a new set that replaces `set`
// only when the read succeeded. The file is read into one buffer that the
// texts point into (see Text); the set never refers to the file itself, so
// another program may change or remove it while the set is in use.
ReadResult ReadCardFile(const std::filesystem::path& path, bool headerOnly, CardSet& set);
// The same reader on file contents already in memory (tests, fuzzing).
ReadResult ReadCardBytes(std::string_view bytes, bool headerOnly, CardSet& set);

// What a save changes in the set once its file is in place.
struct SaveChanges {
    Text title;    // the set's title, or the default when it was empty
    Text language; // likewise
    Card record0;  // the header as written, today's date among it
    std::int16_t cardCount = 0;  // trailing cards without a German word dropped
    bool straightQuotes = false; // some text held a straight double quote
};

struct EncodedCardSet {
    bool ok = false;
    std::string bytes;   // the whole file, when ok
    std::string message; // German, UTF-8, when not ok
    SaveChanges changes;
};

// Encodes the set as a save writes it: the defaults for an empty title and
// language, record 0 with todayDate, trailing cards without a German word
// dropped, straight quotes written as the closing quote. A character
// Windows-1252 cannot hold makes it fail with a message that names the card
// and the field, or the header value. The set itself is left alone: the
// caller applies `changes` once the bytes are safely in place.
EncodedCardSet EncodeCardSet(const CardSet& set, const Text& todayDate);

// Gives the set the changes of a save that went through, so that it holds
// what a read of the new file gives back. `changes` must come from encoding
// this same set, unchanged since.
void ApplySaveChanges(CardSet& set, const SaveChanges& changes);

} // namespace cards
