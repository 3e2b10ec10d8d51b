#pragma once
// Replacing a file so that the old one survives every failure.

#include <QByteArrayView>
#include <QString>

namespace cardfiles {

// Replaces the file at path with bytes: they go to a temporary file in the
// same folder, are flushed to disk and renamed over the target. A symbolic
// link stays a link and the file it points to is replaced; that file keeps
// its mode and, where allowed, its owner and group. Returns false when the
// folder or the file cannot be written (a write-protected file, a folder or
// anything else that is no regular file, a missing folder) or the data do not
// reach the disk whole; the old file is then untouched and no temporary file
// is left.
bool saveFileSafely(const QString& path, QByteArrayView bytes);

// Why a save could not put the file in place, as far as the system tells.
enum class WriteFault {
    None,
    NotAFile,       // a folder, a device or a pipe stands at the path
    FolderMissing,  // the folder does not exist, or a file stands where it should
    FolderReadOnly, // no permission to create a file in the folder
    MediumReadOnly, // the folder lies on a medium mounted read-only
    FileReadOnly,   // the file itself is write-protected
    DiskFull,       // no space left on the medium, or the user's quota is used up
    FileTooLarge,   // the file would grow beyond what the system lets a file have
    Other,
};

// saveFileSafely that also says why it failed; fault is None after success.
bool saveFileSafely(const QString& path, QByteArrayView bytes, WriteFault& fault);

// The German reason for a fault, naming the path or its folder.
QString writeFaultText(WriteFault fault, const QString& path);

// Whether a save may put a file at path at all: nothing there yet, or a
// regular file (or a link to one). A rename would replace a folder's entry
// for a device or a pipe as readily as a file's.
bool isReplaceable(const QString& path);

} // namespace cardfiles
