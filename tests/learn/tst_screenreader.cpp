// merkzug as a screen reader meets it, through the desktop's accessibility
// interface (AT-SPI) under Xvfb: the face in view is told on the face's
// control when a card is shown and while Space turns it, auto-repeat tells
// nothing more, and the counters and the title are read by name and value.
// The checks run in atspi/faces.py; this test sets up the card file and skips,
// naming what is missing, where the accessibility stack is not installed.

#include "AlleTestProgram.h"

#include "cardfiles/CardFiles.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

class TestScreenReader : public QObject {
    Q_OBJECT
private slots:
    void facesCountersAndTitleThroughAtSpi();
};

void TestScreenReader::facesCountersAndTitleThroughAtSpi()
{
    // What the check needs: Debian's xvfb, dbus (dbus-run-session),
    // at-spi2-core and python3-pyatspi.
    QStringList missing;
    for (const char* tool : {"Xvfb", "dbus-run-session"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing << QString::fromLatin1(tool);
    if (!QFileInfo::exists("/usr/libexec/at-spi-bus-launcher"))
        missing << "at-spi-bus-launcher (at-spi2-core)";
    const QString python = QStringLiteral("/usr/bin/python3");
    if (QProcess::execute(python, {"-c", "import pyatspi"}) != 0)
        missing << "pyatspi (python3-pyatspi)";
    if (!missing.isEmpty())
        QSKIP(qPrintable("no accessibility bus to test with; missing: " + missing.join(", ")));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    cards::CardSet set = testutil::makeCardSet(3, {"Haus", "Das Haus steht hier.", "house", "The house stands here.",
                                                   "haUs"},
                                               "Testsatz", "AA", "Englisch");
    QCOMPARE(cardfiles::writeCardFile(dir.filePath("test.vkd"), set, "01.02.2024", {}).status,
             cardfiles::Status::Done);

    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start("dbus-run-session", {"--", python, QStringLiteral(ATSPI_SCRIPT), QStringLiteral(MERKZUG_PROGRAM),
                                     dir.path()});
    QVERIFY(check.waitForStarted());
    QVERIFY2(check.waitForFinished(180000), "the AT-SPI check did not end");
    const QString out = QString::fromLocal8Bit(check.readAll());
    QStringList report;
    for (const QString& line : out.split('\n'))
        if (line.startsWith("PASS") || line.startsWith("FAIL") || line.startsWith("SKIP"))
            report << line;
    if (check.exitCode() == 77)
        QSKIP(qPrintable("no accessibility bus here: " + report.join("; ")));
    QVERIFY2(check.exitCode() == 0, qPrintable(out));
    qInfo("%s", qPrintable(report.join('\n')));
}

QTEST_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
