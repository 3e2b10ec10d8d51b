#include "platform/Files.h"

#include "platform/DataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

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

} // namespace platform
