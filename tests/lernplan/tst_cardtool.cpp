// cardtool lernplan: a set's plan for the coming week, and a review log
// replayed through the scheduler.

#include "PlanFixture.h"
#include "tools/CardtoolRun.h"

#include "cards/CardFile.h"

#include <QDir>
#include <QTimeZone>

using namespace lernplan;
using cardtooltest::cardtool;

// Qt Test case that starts the cardtool lernplan command through cardtooltest::cardtool and checks
// its exit code, standard output and standard error, which the run's code, out and err fields
// hold.
class TestCardtool : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first slot, so every later slot sees XDG_DATA_HOME under
    // m_home; planOfASet relies on this when it checks that ReviewStore::defaultFolder lies inside
    // m_home.
    void initTestCase();
    void replay_data();
    void replay();
    void badLog_data();
    void badLog();
    void planOfASet();
    void planOnTwoComputers();

private:
    // One temporary folder for the whole test object: it holds the replay log, the card set of
    // planOfASet and, through XDG_DATA_HOME, the default review database.
    QTemporaryDir m_home;
    // Writes text as protokoll.tsv in m_home and returns that path for the --replay argument;
    // every call uses the same file name.
    QString writeLog(const QByteArray& text);
};

void TestCardtool::initTestCase()
{
    // The learner's data folder is a fresh one.
    qputenv("XDG_DATA_HOME", m_home.path().toLocal8Bit());
}

QString TestCardtool::writeLog(const QByteArray& text)
{
    const QString path = QDir(m_home.path()).filePath(QStringLiteral("protokoll.tsv"));
    QFile file(path);
    // Truncate matters because each data row reuses the file: a shorter log must not keep the tail
    // of a longer one from an earlier row.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
    return path;
}

// Each log line is card, ISO date and grade, tab separated, where 1 means not known and 3 known;
// each output line repeats those three fields and adds stability and difficulty to four decimals
// and the interval in days. In the last row the blank line produces no output, and card a's second
// review starts from its own first state, not from b's.
void TestCardtool::replay_data()
{
    // In the CR LF row the expected output ends in a plain LF, so the carriage return is dropped
    // with the line end and is neither echoed nor read as part of the grade.
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QByteArray>("expected"); // the whole output, or its last line when it starts with "..."
    // A new card not known: stability w0, difficulty w4 of the default weights, one day.
    QTest::newRow("first review") << QByteArray("Haus\t2022-12-29\t1\n")
                                  << QByteArray("Haus\t2022-12-29\t1\t0.2120\t6.4133\t1\n");
    // A new card known: w2 and D0(3); the order rule makes it three days.
    QTest::newRow("first review known, CR LF") << QByteArray("gehen\t2022-12-29\t3\r\n")
                                               << QByteArray("gehen\t2022-12-29\t3\t2.3065\t2.1181\t3\n");
    // ts-fsrs FSRS-6.test.ts "memory state[long-term]": 53.335106 and 6.3574867.
    QTest::newRow("published memory state")
        << QByteArray("k\t2022-12-29\t1\nk\t2022-12-29\t3\nk\t2022-12-30\t3\nk\t2023-01-02\t3\n"
                      "k\t2023-01-10\t3\nk\t2023-01-31\t3\n")
        << QByteArray("...k\t2023-01-31\t3\t53.3351\t6.3575\t");
    // The lapse a day later, worked by hand from the formulas: r = 0.7662,
    // stability min(0.212, 0.1009), difficulty 8.8063.
    QTest::newRow("two cards keep their own state")
        << QByteArray("a\t2023-01-01\t1\nb\t2023-01-01\t3\n\na\t2023-01-02\t1\n")
        << QByteArray("a\t2023-01-01\t1\t0.2120\t6.4133\t1\nb\t2023-01-01\t3\t2.3065\t2.1181\t3\n"
                      "a\t2023-01-02\t1\t0.1009\t8.8063\t1\n");
}

// Runs lernplan --replay on the row's log and demands exit code 0 and an empty standard error
// before looking at the output, so a warning printed next to correct numbers still fails the row.
void TestCardtool::replay()
{
    QFETCH(QByteArray, log);
    QFETCH(QByteArray, expected);
    const auto run = cardtool({QStringLiteral("lernplan"), QStringLiteral("--replay"), writeLog(log)});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.err, QByteArray());
    if (expected.startsWith("...")) {
        // trimmed drops the final newline; without it split would end in an empty element and
        // lines.last() would be that empty string.
        const QList<QByteArray> lines = run.out.trimmed().split('\n');
        // One output line per review: the published row's six newline-terminated lines must give
        // six output lines, so a "..." row must not contain blank lines, which count as newlines
        // here but produce no output.
        QCOMPARE(lines.size(), log.count('\n'));
        // The expected text after "..." is matched as a prefix; the published row ends after the
        // difficulty's tab, so the interval is left unchecked there. On failure the actual last
        // line is shown.
        QVERIFY2(lines.last().startsWith(expected.mid(3)), lines.last().constData());
    } else {
        // Exact comparison, including the newline after the last line.
        QCOMPARE(run.out, expected);
    }
}

// Each message names the 1-based line of the bad entry after "Zeile"; badLog only checks that the
// message is contained in standard error.
void TestCardtool::badLog_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QByteArray>("message");
    // The replay takes only grades 1 and 3, while the --optimieren log in tst_optimizer.cpp also
    // takes 2 and 4.
    QTest::newRow("grade 2") << QByteArray("a\t2023-01-01\t3\na\t2023-01-05\t2\n")
                             << QByteArray("Zeile 2: die Note ist 1 (nicht gewusst) oder 3 (gewusst)");
    // Only ISO dates are read; a day.month.year date is refused and quoted back in the message.
    QTest::newRow("German date") << QByteArray("a\t01.01.2023\t3\n") << QByteArray("Zeile 1: „01.01.2023“ ist kein Datum");
    // The two lines belong to different cards, yet the second is refused, so time order is checked
    // across the whole log, not per card.
    QTest::newRow("out of order") << QByteArray("a\t2023-01-05\t3\nb\t2023-01-04\t3\n")
                                  << QByteArray("Zeile 2: die Wiederholungen stehen nicht in zeitlicher Reihenfolge.");
    // A line with only card and date is refused rather than read with a missing grade.
    QTest::newRow("two columns") << QByteArray("a\t2023-01-05\n") << QByteArray("Zeile 1: erwartet drei Spalten");
}

// Exit code 1 and empty standard output even in the grade 2 row, whose first line is valid: the
// whole log is checked before any result is written.
void TestCardtool::badLog()
{
    QFETCH(QByteArray, log);
    QFETCH(QByteArray, message);
    const auto run = cardtool({QStringLiteral("lernplan"), QStringLiteral("--replay"), writeLog(log)});
    QCOMPARE(run.code, 1);
    QCOMPARE(run.out, QByteArray()); // nothing half done
    QVERIFY2(run.err.contains(message), run.err.constData());
}

// Writes the fixture set to lektion.vkd and compares plain lernplan output with the plan the
// lambda builds, first with no database, then after two grades filed straight into the store.
void TestCardtool::planOfASet()
{
    const QString path = QDir(m_home.path()).filePath(QStringLiteral("lektion.vkd"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(cardtooltest::WorkedExample);
    }
    const QDate today = QDate::currentDate();
    // Builds the expected text: a "neu" line with the count of new cards, a "heute" line with
    // due[0], then one line for each of the next seven days with its ISO date and due[day]; due
    // needs at least eight entries.
    auto week = [&](int fresh, const std::vector<int>& due) {
        QByteArray out = "neu\t" + QByteArray::number(fresh) + "\nheute\t" + QByteArray::number(due[0]) + "\n";
        for (int day = 1; day <= 7; ++day)
            out += today.addDays(day).toString(Qt::ISODate).toLatin1() + "\t" + QByteArray::number(due[std::size_t(day)])
                   + "\n";
        return out;
    };
    // No plan yet: both cards are new, and the command makes no database.
    auto run = cardtool({QStringLiteral("lernplan"), path});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, week(2, {0, 0, 0, 0, 0, 0, 0, 0}));
    // The folder follows XDG_DATA_HOME from initTestCase; checking that it is under m_home keeps
    // this slot away from a real learner's data.
    const QString folder = ReviewStore::defaultFolder();
    QVERIFY(folder.startsWith(m_home.path()));
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath(ReviewStore::fileName())));

    // Card 1 known five days ago (due two days ago), card 2 yesterday (due in two days).
    cards::CardSet set;
    QCOMPARE(cards::ReadCardBytes(cardtooltest::WorkedExample.toStdString(), false, set).status,
             cards::ReadStatus::Valid);
    {
        auto opened = ReviewStore::open(folder);
        QVERIFY(opened.store);
        const auto keys = keysOf(set);
        const auto known = choosePlan(*opened.store, path, keys, true);
        QVERIFY(known);
        // Known once five days ago: with the three-day first interval of a known new card, as in
        // the replay rows, it fell due two days ago; card 2, known yesterday, falls due in two
        // days.
        QVERIFY(opened.store->grade(known->id, keys[1], Grade::Good, QDateTime(today.addDays(-5), QTime(9, 0))).ok);
        QVERIFY(opened.store->grade(known->id, keys[2], Grade::Good, QDateTime(today.addDays(-1), QTime(9, 0))).ok);
    }
    run = cardtool({QStringLiteral("lernplan"), path});
    QCOMPARE(run.code, 0);
    // The overdue card is counted under heute rather than on a past date, card 2 on the second of
    // the seven days, and with both graded neu is 0.
    QCOMPARE(run.out, week(0, {1, 0, 1, 0, 0, 0, 0, 0}));
}

// Runs the sync option --abgleich from two data folders that share one sync folder, then checks
// that the second sees the first's grades exactly once, through its own copy of the set.
void TestCardtool::planOnTwoComputers()
{
    // Two data folders, as on two computers; each has its copy of the set.
    QTemporaryDir desktopHome, laptopHome, syncFolder;
    const QList<QPair<QString, QString>> desktop = {{QStringLiteral("XDG_DATA_HOME"), desktopHome.path()}};
    const QList<QPair<QString, QString>> laptop = {{QStringLiteral("XDG_DATA_HOME"), laptopHome.path()}};
    const QString desktopSet = desktopHome.filePath(QStringLiteral("zweimal.vkd"));
    // The laptop copy has another name than the desktop one, so matching the two plans cannot rest
    // on the file name.
    const QString laptopSet = laptopHome.filePath(QStringLiteral("Lektion 1 Kopie.vkd"));
    for (const QString& path : {desktopSet, laptopSet}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(cardtooltest::WorkedExample);
    }
    cards::CardSet set;
    QCOMPARE(cards::ReadCardBytes(cardtooltest::WorkedExample.toStdString(), false, set).status,
             cards::ReadStatus::Valid);
    // Fixed UTC times make the --protokoll lines below predictable; the log shows them to the
    // minute.
    const QDateTime first(QDate(2026, 12, 10), QTime(7, 5), QTimeZone::utc());
    const QDateTime second(QDate(2026, 12, 12), QTime(22, 40), QTimeZone::utc());
    {
        // Learnt on the desktop before the sync folder was set.
        auto opened = ReviewStore::open(desktopHome.filePath(QStringLiteral("merkzug")));
        // This must be the folder the tool uses for desktopHome, since the desktop's later
        // lernplan runs list these grades.
        QVERIFY(opened.store);
        const auto keys = keysOf(set);
        const auto known = choosePlan(*opened.store, desktopSet, keys, true);
        // Again is logged as grade 1 and Good as 3, as the --protokoll lines show; this Again
        // comes first in time although it is filed for keys[2].
        QVERIFY(opened.store->grade(known->id, keys[2], Grade::Again, first).ok);
        QVERIFY(opened.store->grade(known->id, keys[1], Grade::Good, second).ok);
    }
    // The tool prints the folder with native separators, so on Windows the expected text needs
    // backslashes.
    const QString folder = QDir::toNativeSeparators(syncFolder.path());
    // Passing desktop as the environment makes this run use desktopHome as its data folder; the
    // tool confirms the folder and the given name on standard output.
    auto run = cardtool({"lernplan", "--abgleich", syncFolder.path(), "--name", "Desktop"}, {}, {}, desktop);
    QCOMPARE(run.code, 0);
    QCOMPARE(QString::fromUtf8(run.out), QStringLiteral("Abgleich: %1 (als „Desktop“)\n").arg(folder));
    run = cardtool({"lernplan", "--abgleich", syncFolder.path(), "--name", "Laptop"}, {}, {}, laptop);
    QCOMPARE(run.code, 0);
    // Joining the same folder as Laptop pulls in the desktop's two grades and reports the count
    // and the other side's name on standard error.
    QCOMPARE(run.err, QByteArray("cardtool: Abgleich: 2 Wiederholungen vom Desktop\n"));

    // The laptop shows the desktop's plan and log; asked again, nothing comes twice.
    const QByteArray desktopPlan = cardtool({"lernplan", desktopSet}, {}, {}, desktop).out;
    run = cardtool({"lernplan", laptopSet}, {}, {}, laptop);
    QCOMPARE(run.code, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, desktopPlan);
    // --protokoll lists the reviews in time order as card text, time to the minute and grade.
    run = cardtool({"lernplan", "--protokoll", laptopSet}, {}, {}, laptop);
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, QByteArray("to go\t2026-12-10 07:05\t1\nhouse\t2026-12-12 22:40\t3\n"));
    QCOMPARE(cardtool({"lernplan", "--protokoll", desktopSet}, {}, {}, desktop).out, run.out);

    // "-" in place of a folder turns syncing off.
    run = cardtool({"lernplan", "--abgleich", "-"}, {}, {}, laptop);
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, QByteArray("Abgleich: aus\n"));
    // "fehlt" is a path inside the sync folder that was never created; --abgleich refuses it with
    // exit code 1.
    run = cardtool({"lernplan", "--abgleich", syncFolder.filePath("fehlt")}, {}, {}, desktop);
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains("ist kein Ordner"), run.err.constData());
}

// Expands to a main that runs TestCardtool under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCardtool)
#include "tst_cardtool.moc"
