#include "platform/Files.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>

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
    return QCoreApplication::applicationDirPath();
}

QString todayShortDate()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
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
