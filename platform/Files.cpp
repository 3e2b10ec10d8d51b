/*
 * Thin wrappers over Qt file calls for the editor's dialogs, plus a test seam for the save-file
 * choice. The seam is one function-local static struct shared by chooseSaveFile and the
 * SaveFileChoiceTest functions. Once enable() is called, each chooseSaveFile records its start
 * path and filter and takes the next queued answer instead of opening a dialog. This lasts until
 * reset() restores the disabled, empty state.
 */
#include "platform/Files.h"

#include "platform/DataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSaveFile>

namespace platform {

QString currentFolder()
{
    return QDir::currentPath();
}

bool setCurrentFolder(const QString& folder)
{
    return QDir::setCurrent(folder);
}

QString programFolder()
{
    // The card sets that come with the programs stand where the program's
    // own folder would hold them; the folder of the program file when they
    // are missing.
    const QString samples = samplesFolder();
    return samples.isEmpty() ? QCoreApplication::applicationDirPath() : samples;
}

bool moveToTrash(const QString& path)
{
    return QFile::moveToTrash(path);
}

bool removeFile(const QString& path)
{
    return QFile::remove(path);
}

std::optional<QByteArray> readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll can stop short on a read error; checking error() keeps a partial read from passing
    // as the whole file.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

QString writeWholeFile(const QString& path, std::string_view bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A short write counts as failure and skips commit, so QSaveFile discards its temporary file
    // and any old file stays untouched.
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.commit())
        return file.errorString();
    return QString();
}

namespace {
struct SaveChoiceSeam {
    bool enabled = false;
    QList<QString> answers;
    QList<QString> asked;
    QList<QString> filters;
};
SaveChoiceSeam& saveChoiceSeam()
{
    static SaveChoiceSeam seam;
    return seam;
}
} // namespace

QString chooseSaveFile(QWidget* parent, const QString& title, const QString& startPath, const QString& filter)
{
    SaveChoiceSeam& seam = saveChoiceSeam();
    if (seam.enabled) {
        seam.asked.append(startPath);
        seam.filters.append(filter);
        // With nothing queued, the call answers as a cancelled dialog would.
        return seam.answers.isEmpty() ? QString() : seam.answers.takeFirst();
    }
    return QFileDialog::getSaveFileName(parent, title, startPath, filter);
}

namespace SaveFileChoiceTest {
void enable()
{
    saveChoiceSeam().enabled = true;
}
void queueAnswer(const QString& path)
{
    saveChoiceSeam().answers.append(path);
}
QList<QString> asked()
{
    return saveChoiceSeam().asked;
}
QList<QString> filters()
{
    return saveChoiceSeam().filters;
}
void reset()
{
    // Assigning a fresh struct also clears enabled, so later calls show the real dialog again.
    saveChoiceSeam() = SaveChoiceSeam();
}
} // namespace SaveFileChoiceTest

} // namespace platform
