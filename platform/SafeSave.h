#pragma once
// Saving a file so that the old one survives every failure, and saving a
// card set through it the way every program and cardtool does.

#include "cards/CardSet.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace platform {

// Replaces the file at path with bytes: they go to a temporary file in the
// same folder, are flushed to disk and renamed over the target. A symbolic
// link stays a link and the file it points to is replaced; that file keeps
// its mode and, where allowed, its owner and group. Returns false when the
// folder or the file cannot be written (a write-protected file, a folder or
// anything else that is no regular file, a missing folder) or the data do not
// reach the disk whole; the old file is then untouched and no temporary file
// is left.
bool saveFileSafely(const QString& path, QByteArrayView bytes);

enum class WriteStatus { Written, Declined, Failed };

struct WriteResult {
    WriteStatus status = WriteStatus::Failed;
    QString message; // German; empty unless Failed
};

// The message a save shows when the file cannot be created or written.
extern const char* const WriteFailedMessage;
// The question to ask through confirmOverwrite.
extern const char* const OverwriteQuestion;

// Saves the whole set to path. confirmOverwrite is asked only when a file is
// there; false (or an empty function) declines. A folder at path fails
// without asking. todayDate goes into record 0. The set takes the changes of
// a save (cards::ApplySaveChanges) only once the file is in place: after
// Declined or Failed it is exactly as it was. A character Windows-1252
// cannot hold fails with a message naming the card and the field.
WriteResult writeCardFile(const QString& path, cards::CardSet& set, const QString& todayDate,
                          const std::function<bool()>& confirmOverwrite);

} // namespace platform
