#include "platform/DataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef VOKABEL_INSTALL_DATA_DIR
#define VOKABEL_INSTALL_DATA_DIR ""
#endif

namespace platform {

namespace {

const QString SubFolder = QStringLiteral("share/vokabelsuite");

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString dataFolder()
{
    // Beside the program's folder first, so an installed copy finds its own
    // files wherever it was installed to. The test programs of the build
    // folder lie one level deeper than the programs. The configured place
    // last, for a program file copied elsewhere.
    const QString programs = QCoreApplication::applicationDirPath();
    if (!programs.isEmpty()) {
        for (const char* up : {"..", "../.."}) {
            const QString candidate =
                QDir::cleanPath(programs + QLatin1Char('/') + QLatin1String(up) + QLatin1Char('/') + SubFolder);
            if (isFolder(candidate))
                return candidate;
        }
    }
    const QString installed = QString::fromUtf8(VOKABEL_INSTALL_DATA_DIR);
    return isFolder(installed) ? QDir::cleanPath(installed) : QString();
}

QString phoneticFontFile()
{
    const QString folder = dataFolder();
    if (folder.isEmpty())
        return {};
    const QString file = folder + QStringLiteral("/fonts/LautschriftTarmelos2.ttf");
    return QFileInfo(file).isFile() ? file : QString();
}

QString samplesFolder()
{
    const QString folder = dataFolder();
    if (folder.isEmpty())
        return {};
    const QString samples = folder + QStringLiteral("/samples");
    return isFolder(samples) ? samples : QString();
}

} // namespace platform
