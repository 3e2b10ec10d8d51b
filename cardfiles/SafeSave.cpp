#include "cardfiles/SafeSave.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace cardfiles {

bool isReplaceable(const QString& path)
{
    const QFileInfo target(path);
    return !path.isEmpty() && (!target.exists() || target.isFile());
}

bool saveFileSafely(const QString& path, QByteArrayView bytes)
{
    if (!isReplaceable(path))
        return false;
    const QFileInfo old(path);
    // QSaveFile gives the temporary file beside the target, the rename, the
    // links followed, the mode kept, and refuses a write-protected file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (old.exists() && ::fchown(file.handle(), old.ownerId(), old.groupId()) != 0)
        (void)::fchown(file.handle(), uid_t(-1), old.groupId());
    // QSaveFile commits a cut-off file when a write falls short or the last
    // flush fails, and does not check that the data reached the disk; those
    // are checked here. Returning without commit discards the temporary file.
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush()
        || ::fsync(file.handle()) != 0)
        return false;
    if (!file.commit())
        return false;
    // Make the rename itself durable; the file is in place either way.
    const QString folder = QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath();
    const int folderFd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        (void)::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

} // namespace cardfiles
