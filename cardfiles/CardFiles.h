#pragma once
// Loading and saving card sets, the same way for every program and cardtool:
// one result that says whether it went through, why not, and what to tell
// the user.

#include "cards/CardFile.h"
#include "cards/CardSet.h"
#include "cardfiles/SafeSave.h"

#include <QString>

#include <filesystem>
#include <functional>

namespace cardfiles {

enum class Status { Done, Declined, Failed };

// Why a load or a save did not go through; callers switch on this, never on
// the message.
enum class Reason {
    None,         // it went through
    NotACardFile, // the first line is not the format's
    Unreadable,   // cannot be opened, ends early or holds a bad count: the message says which
    Declined,     // a file was there and was not to be overwritten
    CannotWrite,  // the file cannot be created or written
    Unencodable,  // a text holds a character Windows-1252 has not: the message names card and field
};

struct Result {
    Status status = Status::Failed;
    Reason reason = Reason::CannotWrite;
    QString message;          // German, for cardtool or a box; empty when done or declined
    WriteFault fault = WriteFault::None; // CannotWrite: what the system said
    cards::CardHeader header; // a load's header, as far as it was read

    bool ok() const { return status == Status::Done; }
};

// The message a save gives when the file cannot be created or written; the
// reason (writeFaultText) follows it on a line of its own.
extern const char* const WriteFailedMessage;
// The question to ask before a file already there is overwritten.
extern const char* const OverwriteQuestion;

// Reads a card file (see cards::ReadCardFile): headerOnly previews the header
// and leaves `set` alone; a full read replaces `set` only when it succeeded.
Result readCardFile(const QString& path, bool headerOnly, cards::CardSet& set);
// The same for a path as the system gives it, byte for byte (cardtool).
Result readCardFile(const std::filesystem::path& path, bool headerOnly, cards::CardSet& set);

// Saves the whole set to path through saveFileSafely. confirmOverwrite is
// asked only when a file is there; false (or an empty function) declines. A
// folder at path fails without asking. date goes into record 0. The set
// takes the changes of a save (cards::ApplySaveChanges) only once the file is
// in place: after Declined or Failed it is exactly as it was.
Result writeCardFile(const QString& path, cards::CardSet& set, const QString& date,
                     const std::function<bool()>& confirmOverwrite);

// Today in the system's short date format, for a saved file's header: the
// short date of the locale LC_TIME names (LC_ALL before it, LANG after).
QString today();

} // namespace cardfiles
