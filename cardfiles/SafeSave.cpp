#include "cardfiles/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace cardfiles {

namespace {

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

WriteFault faultOfErrno(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return WriteFault::DiskFull;
    case EFBIG:
        return WriteFault::FileTooLarge;
    case EROFS:
        return WriteFault::MediumReadOnly;
    case ENOENT:
    case ENOTDIR:
        return WriteFault::FolderMissing;
    default:
        return WriteFault::Other;
    }
}

// QSaveFile keeps no errno of a failed open: look at the place itself.
WriteFault faultOfPlace(const QString& path, int error)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return WriteFault::NotAFile;
    const QString folder = target.absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists() || !folderInfo.isDir())
        return WriteFault::FolderMissing;
    if (::access(encoded(folder).constData(), W_OK) != 0)
        return errno == EROFS ? WriteFault::MediumReadOnly : WriteFault::FolderReadOnly;
    if (target.exists() && ::access(encoded(path).constData(), W_OK) != 0)
        return WriteFault::FileReadOnly;
    return faultOfErrno(error);
}

// Whether the folder's medium has room for size bytes; true when it cannot tell.
bool roomFor(const QString& path, qsizetype size)
{
    struct statvfs fs {};
    if (::statvfs(encoded(QFileInfo(path).absolutePath()).constData(), &fs) != 0)
        return true;
    return qulonglong(fs.f_bavail) * qulonglong(fs.f_frsize) >= qulonglong(size);
}

} // namespace

bool isReplaceable(const QString& path)
{
    const QFileInfo target(path);
    return !path.isEmpty() && (!target.exists() || target.isFile());
}

bool saveFileSafely(const QString& path, QByteArrayView bytes)
{
    WriteFault fault = WriteFault::None;
    return saveFileSafely(path, bytes, fault);
}

bool saveFileSafely(const QString& path, QByteArrayView bytes, WriteFault& fault)
{
    fault = WriteFault::None;
    if (!isReplaceable(path)) {
        fault = path.isEmpty() ? WriteFault::FolderMissing : WriteFault::NotAFile;
        return false;
    }
    const QFileInfo old(path);
    // QSaveFile gives the temporary file beside the target, the rename, the
    // links followed, the mode kept, and refuses a write-protected file.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        fault = faultOfPlace(path, errno);
        return false;
    }
    if (old.exists() && ::fchown(file.handle(), old.ownerId(), old.groupId()) != 0)
        (void)::fchown(file.handle(), uid_t(-1), old.groupId());
    if (!roomFor(path, bytes.size())) {
        fault = WriteFault::DiskFull;
        return false;
    }
    // Written straight to the descriptor so that the system's reason for a
    // short write is ours to report. QSaveFile does not check that the data
    // reached the disk; that is checked here. Returning without commit
    // discards the temporary file.
    const char* at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(file.handle(), at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fault = n < 0 ? faultOfErrno(errno) : WriteFault::Other;
            return false;
        }
        at += n;
        left -= n;
    }
    if (::fsync(file.handle()) != 0) {
        fault = faultOfErrno(errno);
        return false;
    }
    if (!file.commit()) {
        fault = faultOfPlace(path, errno);
        return false;
    }
    // Make the rename itself durable; the file is in place either way.
    const QString folder = QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath();
    const int folderFd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        (void)::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

QString writeFaultText(WriteFault fault, const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("Es ist kein Dateiname angegeben.");
    const QString shown = QDir::toNativeSeparators(path);
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    switch (fault) {
    case WriteFault::None:
        return {};
    case WriteFault::NotAFile:
        return QStringLiteral("Unter diesem Namen steht schon etwas, das keine Datei ist (z.B. ein Ordner): ") + shown;
    case WriteFault::FolderMissing:
        return QStringLiteral("Den Ordner gibt es nicht: ") + folder;
    case WriteFault::FolderReadOnly:
        return QStringLiteral("Keine Schreibrechte im Ordner ") + folder;
    case WriteFault::MediumReadOnly:
        return QStringLiteral("Der Datenträger ist schreibgeschützt: ") + folder;
    case WriteFault::FileReadOnly:
        return QStringLiteral("Die Datei ist schreibgeschützt: ") + shown;
    case WriteFault::DiskFull:
        return QStringLiteral("Der Datenträger ist voll: ") + folder;
    case WriteFault::FileTooLarge:
        return QStringLiteral("Die Datei wird größer, als das System eine Datei werden lässt: ") + shown;
    case WriteFault::Other:
        break;
    }
    return QStringLiteral("Die Datei konnte nicht geschrieben werden: ") + shown;
}

} // namespace cardfiles
