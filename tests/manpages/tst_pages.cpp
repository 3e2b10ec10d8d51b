// Each program's manual page as man shows it, against what the program's
// --help says: the synopsis holds every way of calling it, the options
// section every option, and cardtool's page every command, each with an
// example. The page is read rendered, as a user reads it, so a name the
// markup breaks up or hides does not count.

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString manProgram()
{
    const QString path = QStandardPaths::findExecutable(QStringLiteral("man"));
    if (path.isEmpty())
        qWarning("man is missing: apt-get install man-db (bash scripts/setup.sh test installs it)");
    return path;
}

// man in a UTF-8 locale, so umlauts and hyphens come out as they are, and
// with no pager or formatting of a terminal.
Run renderPage(const QString& page, int width, bool warnings)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"LANG", "LANGUAGE", "MAN_KEEP_FORMATTING", "MANOPT", "MANROFFOPT", "GROFF_SGR"})
        env.remove(v);
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("MANWIDTH", QString::number(width));
    env.insert("MANPAGER", "cat");
    QStringList args;
    if (warnings)
        args << "--warnings";
    args << "-l" << page;
    return run(manProgram(), args, env);
}

// What --help names: the ways of calling the program (the lines that start
// with its name, "Aufruf: " taken off), every option, and the commands (the
// word after the name where it is not an option).
struct Help {
    QStringList usages;
    QStringList options;
    QStringList commands;
};

Help readHelp(const QString& program, const QString& text)
{
    Help help;
    for (const QString& line : text.split('\n')) {
        QString usage = line.simplified();
        if (usage.startsWith(QLatin1String("Aufruf: ")))
            usage = usage.mid(8);
        if (usage != program && !usage.startsWith(program + ' '))
            continue;
        help.usages << usage;
        static const QRegularExpression command(QStringLiteral("^[a-z]+$"));
        const QString second = usage.section(' ', 1, 1);
        if (command.match(second).hasMatch())
            help.commands << second;
    }
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])(--?[A-Za-z][\\w-]*)"));
    for (const auto& m : option.globalMatch(text))
        if (!help.options.contains(m.captured(1)))
            help.options << m.captured(1);
    return help;
}

// The rendered page's sections by their heading, lines simplified; the first
// and the last line (the page's head and foot) are no section.
QMap<QString, QStringList> sections(const QString& rendered)
{
    QStringList lines = rendered.split('\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    QMap<QString, QStringList> result;
    QString heading;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QString& line = lines[i];
        if (!line.isEmpty() && !line.front().isSpace())
            heading = line.trimmed();
        else if (!heading.isEmpty() && !line.trimmed().isEmpty())
            result[heading] << line.simplified();
    }
    return result;
}

bool namesWord(const QStringList& lines, const QString& word)
{
    const QRegularExpression re("(?<![\\w-])" + QRegularExpression::escape(word) + "(?![\\w-])");
    for (const QString& line : lines)
        if (re.match(line).hasMatch())
            return true;
    return false;
}

void addPrograms()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("executable");
    QTest::newRow("cardtool") << "cardtool" << CARDTOOL_PATH;
    QTest::newRow("merkzug") << "merkzug" << MERKZUG_PATH;
    QTest::newRow("zweiblick") << "zweiblick" << ZWEIBLICK_PATH;
    QTest::newRow("wortwerk") << "wortwerk" << WORTWERK_PATH;
}

} // namespace

class TestPages : public QObject {
    Q_OBJECT

private slots:
    // As lintian and a careful maintainer check it.
    void rendersWithoutWarnings_data() { addPrograms(); }
    void rendersWithoutWarnings()
    {
        QFETCH(QString, program);
        QVERIFY(!manProgram().isEmpty());
        const Run r = renderPage(MAN_DIR "/" + program + ".1", 80, true);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        const QMap<QString, QStringList> page = sections(r.out);
        // The NAME line is what whatis and apropos show.
        QVERIFY2(page.value("NAME").value(0).startsWith(program + " - "), qPrintable(page.value("NAME").join('\n')));
    }

    void pageCoversHelp_data() { addPrograms(); }
    void pageCoversHelp()
    {
        QFETCH(QString, program);
        QFETCH(QString, executable);
        QVERIFY(!manProgram().isEmpty());
        QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            bare.remove(v);
        const Run helpRun = run(executable, {"--help"}, bare);
        QCOMPARE(helpRun.code, 0);
        const Help help = readHelp(program, helpRun.out);
        QVERIFY2(!help.usages.isEmpty() && !help.options.isEmpty(), qPrintable(helpRun.out));

        // Wide enough that no synopsis line wraps.
        const Run rendered = renderPage(MAN_DIR "/" + program + ".1", 200, false);
        QCOMPARE(rendered.code, 0);
        const QMap<QString, QStringList> page = sections(rendered.out);
        for (const QString& usage : help.usages)
            QVERIFY2(page.value(QStringLiteral("ÜBERSICHT")).contains(usage), qPrintable("synopsis lacks: " + usage));
        for (const QString& option : help.options)
            QVERIFY2(namesWord(page.value("OPTIONEN"), option), qPrintable("options lack: " + option));
        for (const QString& command : help.commands) {
            const QStringList described = page.value("BEFEHLE");
            QVERIFY2(std::any_of(described.begin(), described.end(),
                                 [&](const QString& line) { return line.section(' ', 0, 0) == command; }),
                     qPrintable("commands lack: " + command));
            QVERIFY2(namesWord(page.value("BEISPIELE"), program + ' ' + command),
                     qPrintable("no example of: " + command));
        }
    }
};

QTEST_GUILESS_MAIN(TestPages)
#include "tst_pages.moc"
