#include "SafeSave.h"

#include "cards/CardFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

const char* const WriteFailedMessage =
    "Fehler beim Schließen der Datei. Bitte erneut versuchen. Es darf z.B. nicht 'a:\\test.vke' "
    "etc. eingegeben werden. Laufwerk und Verzeichnis in den anderen Fenstern anwählen. Bei "
    "Vokabeln von der CD ist zu beachten, daß sie schreibgeschützt sind. Am besten man speichert "
    "sie neu unter anderem Namen. Oder ändert mit entsprechendem Programm ihr Attribut.";

const char* const OverwriteQuestion = "Datei schon da. Soll ich sie überschreiben?";

namespace {

// A rename would replace a folder's entry for a device or a pipe as readily
// as a file's; only a regular file (or a link to one) is ours to replace.
bool isReplaceable(const QFileInfo& target)
{
    return !target.exists() || target.isFile();
}

} // namespace

bool saveFileSafely(const QString& path, QByteArrayView bytes)
{
    const QFileInfo old(path);
    if (path.isEmpty() || !isReplaceable(old))
        return false;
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

WriteResult writeCardFile(const QString& path, cards::CardSet& set, const QString& todayDate,
                          const std::function<bool()>& confirmOverwrite)
{
    const auto failed = [](const QString& message = QString::fromUtf8(WriteFailedMessage)) {
        return WriteResult{WriteStatus::Failed, message};
    };
    const QFileInfo target(path);
    if (path.isEmpty() || !isReplaceable(target))
        return failed();
    if (target.exists() && (!confirmOverwrite || !confirmOverwrite()))
        return {WriteStatus::Declined, {}};

    const cards::EncodedCardSet encoded = cards::EncodeCardSet(set, todayDate.toStdU16String());
    if (!encoded.ok)
        return failed(QString::fromStdString(encoded.message));
    if (!saveFileSafely(path, QByteArrayView(encoded.bytes.data(), qsizetype(encoded.bytes.size()))))
        return failed();
    cards::ApplySaveChanges(set, encoded.changes);
    return {WriteStatus::Written, {}};
}

} // namespace platform
