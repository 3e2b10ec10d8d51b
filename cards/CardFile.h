#pragma once
// Reading and writing card files ("Tovaleksystem V.3", Windows-1252, CR LF).

#include "CardSet.h"

#include <filesystem>
#include <functional>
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
// and leaves `set` alone. Otherwise the whole file is read into a new set that
// replaces `set` only when the read succeeded.
ReadResult ReadCardFile(const std::filesystem::path& path, bool headerOnly, CardSet& set);
// The same reader on file contents already in memory (tests, fuzzing).
ReadResult ReadCardBytes(std::string_view bytes, bool headerOnly, CardSet& set);

enum class WriteStatus { Written, Declined, Failed };

struct WriteResult {
    WriteStatus status = WriteStatus::Failed;
    std::string message; // German, UTF-8; empty unless Failed
};

// The message the save shows when a file cannot be created or written.
extern const char* const WriteFailedMessage;
// The overwrite question asked through confirmOverwrite.
extern const char* const OverwriteQuestion;

// Writes the whole set. confirmOverwrite is asked only when the file exists;
// false (or an empty function) declines. todayDate is the date text for
// record 0. Changes the set as a save does (default title and language,
// record 0, trailing empty cards dropped, straight quotes replaced by U+201D),
// but only once the file is in place: after Declined or Failed the set is
// exactly as it was. Writes a temporary file beside the target, flushes it to
// disk and renames it over the target, keeping the old file's permissions; on
// any failure the old file stays untouched. A character Windows-1252 cannot
// hold fails the save with a message naming the card and the field.
WriteResult WriteCardFile(const std::filesystem::path& path, CardSet& set, const Text& todayDate,
                          const std::function<bool()>& confirmOverwrite);

} // namespace cards
