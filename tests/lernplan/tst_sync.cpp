// The sync folder: two installations' review logs merged through one
// folder, the log format read as untrusted input, and our own file only
// ever growing.

#include "PlanFixture.h"

#include "lernplan/SyncFolder.h"
#include "lernplan/SyncLog.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using namespace lernplan;
using plantest::at;

namespace {

// One installation: its own data folder and plan, the shared sync folder.
struct Installation {
    plantest::Plan plan;
    std::unique_ptr<SyncFolder> sync;
    // Zero until the first grade takes the set up; grade() treats zero as "no plan chosen yet" and
    // afterwards reuses the id.
    qint64 setId = 0;

    Installation(const QString& folder, const QString& name)
    {
        // The SyncFolder wraps this installation's own store, so it is built after plan. Each
        // failed QVERIFY records the failure and returns from the constructor early.
        sync = std::make_unique<SyncFolder>(*plan.store);
        QVERIFY(sync->setFolder(folder));
        QVERIFY(sync->setName(name));
    }
    // Grades card `card` of `set` at the time given; the set is taken up on first use.
    void grade(const cards::CardSet& set, int card, int grade, const QDateTime& when)
    {
        // Keys are indexed by card number, and set records list the keys from index 1 on, so card
        // numbers start at 1.
        const auto keys = keysOf(set);
        // Only the first grade calls choosePlan; the id it returns is kept so that later grades
        // land in the same plan.
        if (!setId)
            setId = choosePlan(*plan.store, plan.setPath(), keys, true)->id;
        // The time given becomes the review's time, which lets a test interleave two
        // installations' reviews by date.
        QVERIFY(plan.store->grade(setId, keys[std::size_t(card)], Grade(grade), when).ok);
    }
    // Every sync runs at at(1), the same instant as Now, so synchronise and the parse checks use
    // one clock.
    SyncReport synchronise() { return sync->synchronise(at(1)); }
    // The path of this installation's own log in the shared folder, named from its id by
    // fileNameFor, as other installations find it.
    QString file() const { return QDir(sync->folder()).filePath(synclog::fileNameFor(sync->id())); }
    // The set's plan as a learner sees it here, found by its cards.
    CardStates states(const cards::CardSet& set)
    {
        const auto keys = keysOf(set);
        // The lookup uses another path, "elsewhere.vkd", together with the card keys, so the plan
        // is matched by its cards and not by the file it was taken up from.
        return plan.store->find(plan.setPath(QStringLiteral("elsewhere.vkd")), {keys.begin() + 1, keys.end()})
            ->states;
    }
    std::vector<SyncFolder::Logged> log(const cards::CardSet& set)
    {
        const auto keys = keysOf(set);
        // An empty path leaves only the cards to match on; when no plan is found, or the plan has
        // no id yet, an empty log is returned instead.
        const auto known = plan.store->find(QString(), {keys.begin() + 1, keys.end()});
        return known && known->id ? *sync->log(known->id) : std::vector<SyncFolder::Logged>{};
    }
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // Returns an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    // True only if the open succeeds and every byte is written; with Append the tests let a log
    // grow or tear it.
    return file.open(mode) && file.write(bytes) == bytes.size();
}

// A valid log of another installation: one set of cards 1..3, the reviews given.
QByteArray foreignLog(const QByteArray& id, const std::vector<std::array<qint64, 3>>& reviews)
{
    // The keys come from numberedSet(3), so this log's cards match those of a three-card set
    // graded locally.
    const auto keys = keysOf(plantest::numberedSet(3));
    // Starting at sequence 0 writes a log from its first record; the growing-file test instead
    // passes a lastSeq to continue an existing one.
    synclog::Writer writer(0);
    writer.installation(id, QStringLiteral("Laptop"));
    // Set number 7 is this log's own number for the set; every review refers to it, and a review
    // under an undeclared number is refused.
    writer.set(7, {keys.begin() + 1, keys.end()});
    for (const auto& [card, ms, grade] : reviews)
        writer.review(7, keys[std::size_t(card)], ms, int(grade));
    return writer.bytes();
}

// The tests' current time in milliseconds; parse judges review times against it.
const qint64 Now = at(1).toMSecsSinceEpoch();
const qint64 Hour = 3600 * 1000;

} // namespace

class TestSync : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void interleavedLogsMergeToOnePlan();
    void aReviewIsCountedOnce();
    void aTornRecordIsReadOnceWhole();
    void aGrowingFileIsReadOnWhereItStopped();
    void theEnginesFilesAreIgnored();
    void hostileFilesAreSkipped_data();
    void hostileFilesAreSkipped();
    void ourTornWriteIsCutBeforeGoingOn();
    void offWritesNothing();
};

// Each row gives the log bytes, the number of reviews a clean parse yields, and a fragment of the
// expected error; an empty error means the parse must succeed.
void TestSync::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("reviews");
    QTest::addColumn<QString>("error");

    const QByteArray id(32, 'a');
    // Two reviews, so losing the second shows up as a count of one or as an error.
    const QByteArray good = foreignLog(id, {{1, Now - 3 * Hour, 3}, {2, Now - 2 * Hour, 1}});
    QTest::newRow("whole") << good << 2 << QString();
    QTest::newRow("empty") << QByteArray() << 0 << QString();
    // Cutting five bytes tears the last review, which is no error: only the first review counts.
    QTest::newRow("last record torn") << good.chopped(5) << 1 << QString();
    // Twenty bytes hold less than the head line, so nothing whole remains and the parse succeeds
    // with no reviews.
    QTest::newRow("only half a head") << good.left(20) << 0 << QString();
    QByteArray flipped = good;
    flipped[good.lastIndexOf(" 3 ") + 1] = '4'; // the grade changed, the checksum not
    QTest::newRow("checksum") << flipped << 0 << QStringLiteral("Prüfsumme falsch");
    // Start of the last line: the search begins at size minus 2 to skip the final newline and find
    // the one before it.
    const qsizetype secondReview = good.lastIndexOf('\n', good.size() - 2) + 1;
    // The head line followed directly by the last record drops the record between them, so the
    // numbers no longer run on.
    QTest::newRow("a record left out") << good.left(good.indexOf('\n') + 1) + good.mid(secondReview) << 0
                                       << QStringLiteral("Nummer nicht in Folge");
    // Repeating the last record repeats a number that was already used.
    QTest::newRow("a record twice") << good + good.mid(secondReview) << 0 << QStringLiteral("Nummer nicht in Folge");
    // Without the head line, the first remaining record does not follow on from the start.
    QTest::newRow("without head") << good.mid(good.indexOf('\n') + 1) << 0 << QStringLiteral("Nummer nicht in Folge");
    // 86400000 ms is one day after the epoch, long before the accepted range.
    QTest::newRow("before 2000") << foreignLog(id, {{1, 86400000, 3}}) << 0 << QStringLiteral("Zeit");
    // 400 days after Now lies beyond the accepted range.
    QTest::newRow("next year") << foreignLog(id, {{1, Now + 400LL * 24 * Hour, 3}}) << 0 << QStringLiteral("Zeit");
    // Grades 5 and 0 both fall outside the range the parse accepts.
    QTest::newRow("grade 5") << foreignLog(id, {{1, Now, 5}}) << 0 << QStringLiteral("Note");
    QTest::newRow("grade 0") << foreignLog(id, {{1, Now, 0}}) << 0 << QStringLiteral("Note");
    synclog::Writer unknownSet(0);
    unknownSet.installation(id, QString());
    // Set 3 is reviewed without any set record before it.
    unknownSet.review(3, 1, Now, 3);
    QTest::newRow("review of a set never named") << unknownSet.bytes() << 0 << QStringLiteral("unbekannten Kartei");
    // MaxLine plus 10 bytes without a newline form an over-long line, which is an error rather
    // than a torn tail.
    QTest::newRow("a line without end") << good + QByteArray(synclog::MaxLine + 10, 'x') << 0
                                        << QStringLiteral("zu lang");
    // Bytes of a non-text file: there is a newline, but no record carries a checksum.
    QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\n\0\0\0", 11) << 0
                            << QStringLiteral("ohne Prüfsumme");
}

void TestSync::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, reviews);
    QFETCH(QString, error);
    // Parsed with Now, so the time checks use the tests' clock.
    const synclog::Parsed parsed = synclog::parse(bytes, Now);
    if (error.isEmpty()) {
        QVERIFY2(parsed.ok(), qPrintable(parsed.error));
        QCOMPARE(int(parsed.reviews.size()), reviews);
        // Only whole records count: the rest is read again when it is whole.
        QCOMPARE(parsed.wholeBytes, bytes.lastIndexOf('\n') + 1);
    } else {
        QVERIFY2(parsed.error.contains(error), qPrintable(parsed.error));
        // Every error names its line, starting with "Zeile".
        QVERIFY(parsed.error.startsWith(QStringLiteral("Zeile ")));
    }
}

void TestSync::interleavedLogsMergeToOnePlan()
{
    QTemporaryDir folder;
    Installation desktop(folder.path(), QStringLiteral("Desktop"));
    Installation laptop(folder.path(), QStringLiteral("Laptop"));
    const cards::CardSet set = plantest::numberedSet(4);
    // Card 1 on both computers in turn; each learns one card the other never saw.
    desktop.grade(set, 1, 3, at(-5, 9));
    laptop.grade(set, 1, 1, at(-4, 9));
    desktop.grade(set, 1, 3, at(-3, 9));
    laptop.grade(set, 1, 3, at(-1, 9));
    desktop.grade(set, 2, 3, at(-2, 20));
    laptop.grade(set, 3, 1, at(-2, 8));

    // Nothing arrives on the desktop's first sync, because the laptop has not synchronised its
    // reviews yet.
    QVERIFY(desktop.synchronise().arrivals.empty());
    const SyncReport onLaptop = laptop.synchronise();
    QVERIFY(onLaptop.problems.isEmpty());
    // The desktop's three reviews (card 1 twice, card 2 once) arrive as one arrival, named after
    // the sending installation.
    QCOMPARE(onLaptop.arrivals.size(), 1u);
    QCOMPARE(arrivalText(onLaptop.arrivals[0]), QStringLiteral("3 Wiederholungen vom Desktop"));
    const SyncReport onDesktop = desktop.synchronise();
    QCOMPARE(onDesktop.arrivals.size(), 1u);
    QCOMPARE(arrivalText(onDesktop.arrivals[0]), QStringLiteral("3 Wiederholungen vom Laptop"));

    // Both hold the same plan, as if one computer had seen every review in time order.
    QCOMPARE(desktop.states(set), laptop.states(set));
    CardState expected;
    // Replays card 1's four grades in time order through the same scheduler with default learning
    // steps, starting from an empty state.
    for (const auto& [day, grade] : {std::pair{-5, 3}, {-4, 1}, {-3, 3}, {-1, 3}})
        expected = gradeWithSteps(Fsrs(), LearningSteps(), expected, Grade(grade), at(day, 9), at(day, 9).date());
    const CardState merged = desktop.states(set).at(keysOf(set)[1]);
    QCOMPARE(merged.reps, 4);
    QCOMPARE(merged.lapses, 0); // failed in its learning steps: no lapse
    QCOMPARE(merged, expected);

    const auto log = laptop.log(set);
    // The laptop's log holds all six reviews, its own three and the desktop's three, sorted by
    // time.
    QCOMPARE(log.size(), 6u);
    QVERIFY(std::is_sorted(log.begin(), log.end(), [](auto& a, auto& b) { return a.timeMs < b.timeMs; }));
    // The earliest review is the desktop's on day -5; the latest, on day -1, is the laptop's grade
    // 3.
    QCOMPARE(log.front().timeMs, at(-5, 9).toMSecsSinceEpoch());
    QCOMPARE(log.back().grade, 3);
}

void TestSync::aReviewIsCountedOnce()
{
    QTemporaryDir folder;
    Installation desktop(folder.path(), QStringLiteral("Desktop"));
    Installation laptop(folder.path(), QStringLiteral("Laptop"));
    const cards::CardSet set = plantest::numberedSet(3);
    desktop.grade(set, 1, 3, at(-2));
    desktop.grade(set, 2, 1, at(-1));
    // The desktop writes its two reviews, and the laptop takes both in a single arrival.
    desktop.synchronise();
    const SyncReport first = laptop.synchronise();
    QVERIFY2(first.problems.isEmpty(), qPrintable(first.problems.join('\n')));
    QCOMPARE(first.arrivals.size(), 1u);
    QCOMPARE(first.arrivals[0].reviews, 2);
    // Again, and again after the desktop's file was touched: nothing new.
    QVERIFY(laptop.synchronise().arrivals.empty());
    {
        QFile touched(desktop.file());
        // Moving the modification time five seconds ahead changes the file's time but not its
        // bytes, and the next sync must still find nothing new.
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }
    QVERIFY(laptop.synchronise().arrivals.empty());
    // One of the same reviews in another installation's file (a copy from a backup).
    const QByteArray otherId(32, 'c');
    synclog::Writer writer(0);
    writer.installation(otherId, QStringLiteral("Kopie"));
    const auto keys = keysOf(set);
    writer.set(1, {keys.begin() + 1, keys.end()});
    // This third file repeats the desktop's card 1 review with the same time and grade; set number
    // 1 is this file's own numbering.
    writer.review(1, keys[1], at(-2).toMSecsSinceEpoch(), 3);
    QVERIFY(writeFile(QDir(folder.path()).filePath(synclog::fileNameFor(otherId)), writer.bytes()));
    // No arrival, the log stays at two reviews and card 1 keeps one repetition: the same review
    // from two files counts once.
    QVERIFY(laptop.synchronise().arrivals.empty());
    QCOMPARE(laptop.log(set).size(), 2u);
    QCOMPARE(laptop.states(set).at(keys[1]).reps, 1);

    // The laptop's own file never carries what came from the desktop, so the
    // desktop never gets its own reviews back.
    laptop.grade(set, 3, 3, at(0));
    laptop.synchronise();
    // The laptop's own file holds only the one review graded there.
    const synclog::Parsed laptopFile = synclog::parse(readAll(laptop.file()), Now);
    QVERIFY(laptopFile.ok());
    QCOMPARE(laptopFile.reviews.size(), 1u);
    // The desktop receives just that review, and its log grows from two reviews to three.
    QCOMPARE(desktop.synchronise().arrivals.at(0).reviews, 1);
    QCOMPARE(desktop.log(set).size(), 3u);
}

void TestSync::aTornRecordIsReadOnceWhole()
{
    QTemporaryDir folder;
    Installation desktop(folder.path(), QStringLiteral("Desktop"));
    const QByteArray id(32, 'b');
    const QString path = QDir(folder.path()).filePath(synclog::fileNameFor(id));
    // Twelve bytes off the end leave two whole reviews before the cut.
    const QByteArray log = foreignLog(id, {{1, Now - 5 * Hour, 3}, {2, Now - 4 * Hour, 3}, {3, Now - 3 * Hour, 1}});
    const qsizetype cut = log.size() - 12; // in the middle of the last review
    QVERIFY(writeFile(path, log.left(cut)));
    SyncReport report = desktop.synchronise();
    QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join('\n')));
    // Only the two whole reviews arrive, and the torn bytes wait.
    QCOMPARE(report.arrivals.at(0).reviews, 2);
    // Appending the rest completes the third record; the next sync brings only that record, not
    // the first two again.
    QVERIFY(writeFile(path, log.mid(cut), QIODevice::Append));
    report = desktop.synchronise();
    QCOMPARE(report.arrivals.at(0).reviews, 1);
    QCOMPARE(desktop.log(plantest::numberedSet(3)).size(), 3u);
}

void TestSync::aGrowingFileIsReadOnWhereItStopped()
{
    QTemporaryDir folder;
    Installation desktop(folder.path(), QStringLiteral("Desktop"));
    const QByteArray id(32, '7');
    const QString path = QDir(folder.path()).filePath(synclog::fileNameFor(id));
    const QByteArray start = foreignLog(id, {{1, Now - 5 * Hour, 3}});
    QVERIFY(writeFile(path, start));
    QCOMPARE(desktop.synchronise().arrivals.at(0).reviews, 1);

    // The set grew by a card on the other computer; it also took a new name.
    const cards::CardSet grown = plantest::numberedSet(4);
    const auto keys = keysOf(grown);
    // Continuing from the parsed lastSeq keeps the appended records' numbers in sequence with the
    // file already there.
    synclog::Writer more(synclog::parse(start, Now).lastSeq);
    // Card 2 is reviewed under the old three-card set record; the set is then restated with four
    // cards before card 4 is reviewed.
    more.review(7, keys[2], Now - 4 * Hour, 3);
    more.set(7, {keys.begin() + 1, keys.end()});
    more.review(7, keys[4], Now - 3 * Hour, 1);
    // The name record renames the installation, and the next arrival text uses the new name.
    more.name(QStringLiteral("Notebook"));
    QVERIFY(writeFile(path, more.bytes(), QIODevice::Append));
    SyncReport report = desktop.synchronise();
    QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join('\n')));
    QCOMPARE(arrivalText(report.arrivals.at(0)), QStringLiteral("2 Wiederholungen vom Notebook"));
    QCOMPARE(desktop.log(grown).size(), 3u);

    // What follows no longer fits on (a set never named): the whole file is read again and refused.
    synclog::Writer wrong(more.lastSeq());
    wrong.review(99, keys[1], Now - 2 * Hour, 3);
    QVERIFY(writeFile(path, wrong.bytes(), QIODevice::Append));
    report = desktop.synchronise();
    // The line number counts from the start of the file, and the log keeps its three reviews
    // because the file is refused as a whole.
    QCOMPARE(report.problems.size(), 1);
    QVERIFY2(report.problems[0].contains(QStringLiteral("Zeile 10: Wiederholung einer unbekannten Kartei")),
             qPrintable(report.problems[0]));
    QCOMPARE(desktop.log(grown).size(), 3u);
}

void TestSync::theEnginesFilesAreIgnored()
{
    QTemporaryDir folder;
    Installation desktop(folder.path(), QStringLiteral("Desktop"));
    const QByteArray id(32, 'd');
    const QByteArray log = foreignLog(id, {{1, Now - Hour, 3}});
    const QString name = synclog::fileNameFor(id);
    QDir dir(folder.path());
    // The sync engine's folders, its temporary files, a conflict copy and a plain text file all
    // sit beside the logs; none of them may be read as a log.
    QVERIFY(dir.mkdir(QStringLiteral(".stfolder")));
    QVERIFY(dir.mkdir(QStringLiteral(".stversions")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral(".syncthing.") + name + QStringLiteral(".tmp")), "halb"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("~syncthing~") + name + QStringLiteral(".tmp")), "halb"));
    QVERIFY(writeFile(dir.filePath(QString(name).replace(QStringLiteral(".protokoll"),
                                                         QStringLiteral(".sync-conflict-20261216-101010-ABCDEFG.protokoll"))),
                      log));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("Notizen.txt")), "Vokabeln üben"));
    // An id one character short of the 32 used by every log here, so this name is not a log's.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("lernplan-") + QString(31, 'e') + QStringLiteral(".protokoll")),
                      log));
    const SyncReport report = desktop.synchronise();
    // No problem and no arrival: even the conflict copy, which holds a valid log, is passed over.
    QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join('\n')));
    QVERIFY(report.arrivals.empty());
}

void TestSync::hostileFilesAreSkipped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("bad records") << "records" << "Prüfsumme falsch";
    QTest::newRow("absurd date") << "date" << "Zeit außerhalb";
    QTest::newRow("absurd grade") << "grade" << "Note außerhalb";
    QTest::newRow("gigabytes") << "huge" << "zu groß";
    QTest::newRow("a link") << "link" << "ein Verweis";
    QTest::newRow("a folder") << "folder" << "keine Datei";
    QTest::newRow("a pipe") << "pipe" << "keine Datei";
    QTest::newRow("another's head") << "stolen" << "anderen Installation";
}

void TestSync::hostileFilesAreSkipped()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir folder;
    Installation desktop(folder.path(), QStringLiteral("Desktop"));
    const cards::CardSet set = plantest::numberedSet(3);
    // The desktop's own file is written first, so the end can check that a bad neighbour leaves it
    // byte for byte the same.
    desktop.grade(set, 1, 3, at(-1));
    desktop.synchronise();
    const QByteArray ownBefore = readAll(desktop.file());
    QVERIFY(!ownBefore.isEmpty());

    // A sound file beside the hostile one still comes in.
    const QByteArray goodId(32, '1');
    // A sound log, named Laptop by foreignLog, sits beside the bad one; its one review must still
    // arrive.
    QVERIFY(writeFile(QDir(folder.path()).filePath(synclog::fileNameFor(goodId)),
                      foreignLog(goodId, {{2, Now - 2 * Hour, 3}})));
    const QByteArray badId(32, 'f');
    const QString bad = QDir(folder.path()).filePath(synclog::fileNameFor(badId));
    QByteArray bytes = foreignLog(badId, {{1, Now - Hour, 3}, {2, Now - Hour / 2, 1}});
    if (kind == QLatin1String("records"))
        bytes.replace("R 7", "R 8");
    else if (kind == QLatin1String("date"))
        bytes = foreignLog(badId, {{1, Now - Hour, 3}, {2, Now + 3000LL * 24 * Hour, 1}});
    else if (kind == QLatin1String("grade"))
        bytes = foreignLog(badId, {{1, Now - Hour, 3}, {2, Now - Hour / 2, 9}});
    else if (kind == QLatin1String("stolen"))
        bytes = foreignLog(QByteArray(32, '2'), {{1, Now - Hour, 3}});
    if (kind == QLatin1String("huge")) {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        // One byte past MaxFileSize is enough to be refused by size.
        QVERIFY(file.resize(synclog::MaxFileSize + 1)); // sparse: no disk taken
    } else if (kind == QLatin1String("link")) {
        const QString target = QDir(folder.path()).filePath(QStringLiteral("ziel.txt"));
        QVERIFY(writeFile(target, bytes));
        // A symbolic link at the log's name, pointing at a file with valid log bytes.
        QVERIFY(QFile::link(target, bad));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(bad));
    } else if (kind == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0); // opened for reading, it would wait
    } else {
        QVERIFY(writeFile(bad, bytes));
    }

    const SyncReport report = desktop.synchronise();
    // Exactly one problem, naming the bad file; the good review still arrives, the log grows to
    // two, and the desktop's own file is untouched.
    QCOMPARE(report.problems.size(), 1);
    QVERIFY2(report.problems[0].contains(message), qPrintable(report.problems[0]));
    QVERIFY(report.problems[0].contains(synclog::fileNameFor(badId)));
    QCOMPARE(report.arrivals.size(), 1u);
    QCOMPARE(arrivalText(report.arrivals[0]), QStringLiteral("1 Wiederholung vom Laptop"));
    QCOMPARE(desktop.log(set).size(), 2u);
    QCOMPARE(readAll(desktop.file()), ownBefore);
}

void TestSync::ourTornWriteIsCutBeforeGoingOn()
{
    QTemporaryDir folder;
    Installation desktop(folder.path(), QStringLiteral("Desktop"));
    Installation laptop(folder.path(), QStringLiteral("Laptop"));
    const cards::CardSet set = plantest::numberedSet(3);
    desktop.grade(set, 1, 3, at(-2));
    desktop.synchronise();
    const QByteArray whole = readAll(desktop.file());
    // The program died in the middle of a write.
    QVERIFY(writeFile(desktop.file(), "5 R 1 12", QIODevice::Append));
    // The next sync must cut the torn tail before appending: the file still starts with the old
    // whole bytes, parses clean, and holds two reviews.
    desktop.grade(set, 2, 3, at(-1));
    QVERIFY(desktop.synchronise().problems.isEmpty());
    const QByteArray after = readAll(desktop.file());
    QVERIFY(after.startsWith(whole));
    const synclog::Parsed parsed = synclog::parse(after, Now);
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));
    QCOMPARE(parsed.reviews.size(), 2u);
    // The laptop receives both reviews.
    QCOMPARE(laptop.synchronise().arrivals.at(0).reviews, 2);
}

void TestSync::offWritesNothing()
{
    QTemporaryDir folder;
    Installation desktop(folder.path(), QStringLiteral("Desktop"));
    // "-" turns syncing off, leaving the folder empty, so the grade and sync afterwards write
    // nothing into the temporary folder.
    QVERIFY(desktop.sync->setFolder(QStringLiteral("-")));
    QCOMPARE(desktop.sync->folder(), QString());
    desktop.grade(plantest::numberedSet(2), 1, 3, at(0));
    const SyncReport report = desktop.synchronise();
    QVERIFY(report.problems.isEmpty() && report.arrivals.empty());
    QVERIFY(QDir(folder.path()).isEmpty());
    QString problem;
    // A missing folder is refused, and the reason comes back through the optional problem
    // argument.
    QVERIFY(!desktop.sync->setFolder(folder.filePath(QStringLiteral("fehlt")), &problem));
    QVERIFY(problem.contains(QStringLiteral("kein Ordner")));
}

QTEST_GUILESS_MAIN(TestSync)
#include "tst_sync.moc"
