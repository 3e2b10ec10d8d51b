/*
 * Handles the command line in two stages. answerHelpOrVersion scans the raw argv before any
 * application object exists; help wins over version, and version makes a short-lived
 * QCoreApplication only to find the data folder. Once the QApplication exists, startProgram names
 * the program and calls readStartArguments, which allows at most one file and rejects unknown
 * options. Only when the arguments are accepted does it warn of missing data and set up
 * translations, fonts and the style. Exit codes are 0 for success, 1 when the output cannot be
 * written, and 2 for a wrong command line.
 */
#include "shared_ui/ProgramArguments.h"

#include "platform/DataPaths.h"
#include "platform/Fonts.h"
#include "platform/Translations.h"
#include "shared_ui/KitStyle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>
#include <cstring>

#ifndef VOKABEL_VERSION
// The version printed by --version when the build defines none.
#define VOKABEL_VERSION "0"
#endif

namespace shared_ui {

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// Uses the local 8-bit encoding; false when not every byte is written or the flush fails, so a
// closed standard output makes --help and --version end with ExitFailed.
bool print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream) == std::size_t(bytes.size())
           && std::fflush(stream) == 0;
}

// %1 is the program name, %2 its purpose and %3 what it shows without a file; `more` follows after
// a blank line.
QString helpText(const ProgramInfo& info)
{
    const QString name = QString::fromUtf8(info.name);
    return QStringLiteral("Aufruf: %1 [DATEI]\n"
                          "\n"
                          "%2\n"
                          "\n"
                          "  DATEI          eine Kartendatei (*.vkd, *.fak), die gleich beim Start geladen wird;\n"
                          "                 ohne DATEI %3\n"
                          "  -h, --help     diese Hilfe zeigen\n"
                          "  -v, --version  Version und Datenordner zeigen\n")
               .arg(name, QString::fromUtf8(info.purpose), QString::fromUtf8(info.withoutFile))
           + (info.more ? QStringLiteral("\n") + QString::fromUtf8(info.more) : QString());
}

// Prints "name: problem" and a hint to --help on standard error; the caller returns the code it
// gives.
int usageError(const ProgramInfo& info, const QString& problem)
{
    print(stderr, QStringLiteral("%1: %2\n%1 --help zeigt den Aufruf.\n").arg(QString::fromUtf8(info.name), problem));
    return ExitUsage;
}

} // namespace

std::optional<int> answerHelpOrVersion(int& argc, char** argv, const ProgramInfo& info)
{
    bool help = false;
    bool version = false;
    // The scan stops at "--", so in "prog -- -h" the "-h" is a file name and no help is shown.
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--") == 0)
            break;
        help = help || std::strcmp(a, "-h") == 0 || std::strcmp(a, "--help") == 0 || std::strcmp(a, "-?") == 0;
        version = version || std::strcmp(a, "-v") == 0 || std::strcmp(a, "--version") == 0;
    }
    // Help is checked first, so "-v -h" prints only the help.
    if (help)
        return print(stdout, helpText(info)) ? ExitOk : ExitFailed;
    if (!version)
        return std::nullopt;
    // The data folder is found beside the program file, which Qt Core tells;
    // no window system is needed for that.
    QCoreApplication core(argc, argv);
    // `core` is destroyed when this function returns, and this path always returns an exit code,
    // so the program never goes on to make its own application object.
    const QString data = platform::dataFolder();
    const QString text = QStringLiteral("%1 %2 (Vokabelsuite)\nDatenordner: %3\n")
                             .arg(QString::fromUtf8(info.name), QStringLiteral(VOKABEL_VERSION),
                                  data.isEmpty() ? QStringLiteral("nicht gefunden") : data);
    return print(stdout, text) ? ExitOk : ExitFailed;
}

StartArguments readStartArguments(const QStringList& arguments, const ProgramInfo& info)
{
    StartArguments result;
    QStringList files;
    bool optionsEnd = false;
    // Index 0 is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (!optionsEnd && a == QLatin1String("--")) {
            optionsEnd = true;
        } else if (!optionsEnd && a.size() > 1 && a.startsWith(QLatin1Char('-'))) {
            result.exitCode = usageError(info, QStringLiteral("unbekannte Option %1").arg(a));
            return result;
        } else {
            files << a;
        }
    }
    // Example: "a.vkd b.vkd" gives exit code 2 with a message naming 2 files.
    if (files.size() > 1) {
        result.exitCode = usageError(info, QStringLiteral("nur eine Datei kann geöffnet werden, genannt sind %1")
                                               .arg(files.size()));
        return result;
    }
    // No file: both fields stay empty and the program starts as usual.
    if (files.isEmpty())
        return result;
    QString path = files.first();
    // A file manager may hand over an address in place of a path.
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(path);
        if (!url.isLocalFile()) {
            result.exitCode = usageError(info, QStringLiteral("%1 ist keine Datei auf diesem Rechner").arg(path));
            return result;
        }
        path = url.toLocalFile();
    }
    // A relative path is made absolute against the current folder; whether the file exists is not
    // checked here.
    result.file = QFileInfo(path).absoluteFilePath();
    return result;
}

void warnIfDataMissing(const ProgramInfo& info)
{
    const QString name = QString::fromUtf8(info.name);
    // Without a data folder one message covers both missing parts, so the two later checks run
    // only when a folder was found.
    if (platform::dataFolder().isEmpty()) {
        print(stderr, QStringLiteral("%1: Datenordner nicht gefunden; die Lautschrift und die Beispielkarteien "
                                     "fehlen.\n").arg(name));
        return;
    }
    if (platform::phoneticFontFile().isEmpty())
        print(stderr, QStringLiteral("%1: die Lautschrift fehlt im Datenordner %2.\n").arg(name, platform::dataFolder()));
    if (platform::samplesFolder().isEmpty())
        print(stderr, QStringLiteral("%1: die Beispielkarteien fehlen im Datenordner %2.\n").arg(name, platform::dataFolder()));
}

StartArguments startProgram(QApplication& app, const ProgramInfo& info)
{
    const QString name = QString::fromUtf8(info.name);
    app.setApplicationName(name);
    // The build must define VOKABEL_APP_ID; the name gets a capital first letter, so "merkzug"
    // gives VOKABEL_APP_ID followed by ".Merkzug".
    app.setDesktopFileName(QStringLiteral(VOKABEL_APP_ID ".") + name.left(1).toUpper() + name.mid(1));
    StartArguments start = readStartArguments(app.arguments(), info);
    // A wrong command line returns before any warning, translation, font or style is set up.
    if (start.exitCode)
        return start;
    warnIfDataMissing(info);
    // Translations, then fonts, then the style; useKitStyle needs the QApplication to exist
    // already.
    platform::useToolkitTranslations();
    platform::initFonts();
    useKitStyle();
    return start;
}

} // namespace shared_ui
