// The learner's database as a real file: rebuilt from its log, killed in the
// middle of grading, shared by two programs, and damaged.

#include "PlanFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace lernplan;
using namespace plantest;

// Exercises the review database as a real SQLite file on disk, through ReviewStore::open, find,
// grade, rebuild and reviewCount, while rawValue reaches past the store to change or inspect the
// file directly. Grader processes started from GRADER_PATH write into the same temporary folder,
// so several tests kill one mid-grade or run two at once, then check that every reported grade was
// stored and that rebuilding from the reviews reproduces the stored card states. Other tests
// damage the file or put something foreign at its place and check what is moved aside, what stays
// untouched and what the message says. Where a test reads the file raw after using the store, it
// resets the store first so its connection is closed.
class TestStore : public QObject {
    Q_OBJECT

private slots:
    void rebuiltFromTheLog();
    void killedWhileGrading();
    void twoProgramsOnOneSet();
    void twoSessionsOnOneSet();
    void damagedFile_data();
    void damagedFile();
    void damagedWithItsLog();
    void notOursLeftAlone_data();
    void notOursLeftAlone();
    void cleanEndLeavesNoLog();
    void olderPlanRecomputedOnce();
};

namespace {

// Runs a statement on the file with a connection of its own; the first value.
QString rawValue(const QString& file, const QString& statement)
{
    // An empty result stands both for a statement that returns no row, such as UPDATE or CREATE,
    // and for a statement or open that did not succeed.
    QString value;
    {
        // The fixed connection name allows one raw connection at a time; the inner block destroys
        // db and query before removeDatabase, as Qt requires of a connection that is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(statement) && query.next())
                value = query.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return value;
}

// Looks the set up by path alone, with no cards; an id of 0, as for a set never taken into the
// plan, counts as no states.
std::optional<CardStates> statesOf(ReviewStore& store, const QString& path)
{
    std::optional<KnownSet> set = store.find(path, {});
    if (!set || !set->id)
        return std::nullopt;
    return set->states;
}

// Standard error goes straight to the test's own output, while standard output is kept for
// lastGrade; the process is parented to the test object and is deleted with it.
QProcess* startGrader(const QString& folder, int count, QObject* parent)
{
    auto* process = new QProcess(parent);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(GRADER_PATH), {folder, QString::number(count)});
    return process;
}

// The last number a grader printed on a whole line.
long lastGrade(const QByteArray& output)
{
    // Cutting at the last newline drops a line the grader is still writing, so only a complete
    // number counts; for "1\n2\n3" whole is "1\n2" and the result is 2.
    const QByteArray whole = output.left(output.lastIndexOf('\n'));
    return whole.mid(whole.lastIndexOf('\n') + 1).toLong();
}

} // namespace

void TestStore::rebuiltFromTheLog()
{
    Plan plan;
    const cards::CardSet set = numberedSet(4);
    const KnownSet known = plan.prepare(set,
                                        {{1, -40, 3}, {2, -40, 1}, {2, -40, 3}, {1, -35, 3}, {2, -30, 1},
                                         {3, -12, 3}, {1, -9, 1}, {3, -1, 3}, {2, -1, 3}},
                                        plan.setPath());
    QVERIFY(known.id);
    const QString file = plan.store->filePath();
    // Overwrites derived columns of every card, so any state that rebuild took from the cards
    // table instead of recomputing from the reviews would differ from known.states.
    QCOMPARE(rawValue(file, QStringLiteral("UPDATE cards SET stability = 99, reps = 7")), QString());
    QVERIFY(plan.store->rebuild(known.id));
    const auto rebuilt = statesOf(*plan.store, plan.setPath());
    QVERIFY(rebuilt);
    QVERIFY(*rebuilt == known.states);
    // Card 4 has no review in the history, so its rebuilt state is the default one.
    QCOMPARE(rebuilt->at(cardKey(set.cards[4])), CardState{});
    // Card 1 was known twice before being not known on day -9; only that last grade, given in
    // review, is a lapse.
    QCOMPARE(rebuilt->at(cardKey(set.cards[1])).lapses, 1);
}

void TestStore::killedWhileGrading()
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(ReviewStore::fileName());
    qint64 logged = 0;
    // Killed after a few, after more, and right at its start.
    for (const int wanted : {25, 110, 1}) {
        QProcess* grader = startGrader(dir.path(), -1, this);
        QByteArray output;
        // Reads until the grader has printed at least the wanted number or has exited on its own.
        while (lastGrade(output) < wanted && grader->state() != QProcess::NotRunning) {
            grader->waitForReadyRead(5000);
            output += grader->readAllStandardOutput();
        }
        grader->kill(); // SIGKILL: no chance to close the database
        QVERIFY(grader->waitForFinished(10000));
        output += grader->readAllStandardOutput();
        // The grader prints this word when it meets an error; the output is shown if it does.
        QVERIFY2(!output.contains("FEHLER"), output.constData());
        const long reported = lastGrade(output);
        QVERIFY(reported >= wanted);

        auto opened = ReviewStore::open(dir.path());
        QVERIFY2(opened.store, qPrintable(opened.message));
        // Counts the reviews of all runs so far, since each run appends to the same file.
        const qint64 count = *opened.store->reviewCount();
        // Every grade reported as done is there; at most the one under way besides.
        QVERIFY2(count >= logged + reported && count <= logged + reported + 1,
                 qPrintable(QStringLiteral("%1 reviews, %2 reported").arg(count).arg(logged + reported)));
        logged = count;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("lektion.vkd"));
        const auto stored = statesOf(*opened.store, path);
        QVERIFY(stored);
        // A rebuild from the reviews must give the states the store already held, so states and
        // log stayed in step despite the kill.
        QVERIFY(opened.store->rebuild(opened.store->find(path, {})->id));
        QVERIFY(*statesOf(*opened.store, path) == *stored);
        // Closes the store before the integrity check opens its own connection.
        opened.store.reset();
        QCOMPARE(rawValue(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }
}

void TestStore::twoProgramsOnOneSet()
{
    QTemporaryDir dir;
    const int each = 120;
    QProcess* first = startGrader(dir.path(), each, this);
    QProcess* second = startGrader(dir.path(), each, this);
    QVERIFY(first->waitForFinished(60000));
    QVERIFY(second->waitForFinished(60000));
    const QByteArray out1 = first->readAllStandardOutput();
    const QByteArray out2 = second->readAllStandardOutput();
    QVERIFY2(first->exitCode() == 0 && lastGrade(out1) == each, out1.right(200).constData());
    QVERIFY2(second->exitCode() == 0 && lastGrade(out2) == each, out2.right(200).constData());

    auto opened = ReviewStore::open(dir.path());
    QVERIFY(opened.store);
    // Two graders of 120 grades each leave 240 reviews; none is lost to the other program's
    // writes.
    QCOMPARE(*opened.store->reviewCount(), qint64(2 * each));
    const QString file = opened.store->filePath();
    // Both took up the same set, and each grade built on the one before it.
    QCOMPARE(rawValue(file, QStringLiteral("SELECT count(*) FROM sets")), QStringLiteral("1"));
    const QString path = QDir(dir.path()).filePath(QStringLiteral("lektion.vkd"));
    const auto stored = statesOf(*opened.store, path);
    QVERIFY(stored);
    QVERIFY(opened.store->rebuild(opened.store->find(path, {})->id));
    QVERIFY(*statesOf(*opened.store, path) == *stored);
    opened.store.reset();
    QCOMPARE(rawValue(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

void TestStore::twoSessionsOnOneSet()
{
    // Two programs learn the same day of the same set at once.
    QTemporaryDir dir;
    QProcess* first = new QProcess(this);
    QProcess* second = new QProcess(this);
    for (QProcess* process : {first, second}) {
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The argument "session" instead of a count; both graders use the same folder.
        process->start(QStringLiteral(GRADER_PATH), {dir.path(), QStringLiteral("session")});
    }
    QVERIFY(first->waitForFinished(60000));
    QVERIFY(second->waitForFinished(60000));
    const QByteArray out1 = first->readAllStandardOutput();
    const QByteArray out2 = second->readAllStandardOutput();
    QVERIFY2(first->exitCode() == 0 && !out1.contains("FEHLER"), out1.right(200).constData());
    QVERIFY2(second->exitCode() == 0 && !out2.contains("FEHLER"), out2.right(200).constData());
    const QString file = QDir(dir.path()).filePath(ReviewStore::fileName());
    // Every grade built on the card's newest state: its reps are its reviews.
    QCOMPARE(rawValue(file, QStringLiteral("SELECT count(*) FROM cards c WHERE reps != (SELECT count(*) FROM"
                                           " reviews r WHERE r.set_id = c.set_id AND r.card = c.card)")),
             QStringLiteral("0"));
    // The day's twenty new cards were learnt once between them, and both count all of them.
    QCOMPARE(rawValue(file, QStringLiteral("SELECT count(*) FROM cards WHERE reps > 0")), QStringLiteral("20"));
    // Each grader's last line reports twenty reviewed, so each also counted the cards the other
    // learnt.
    QVERIFY2(out1.endsWith("wiederholt 20\n"), out1.right(40).constData());
    QVERIFY2(out2.endsWith("wiederholt 20\n"), out2.right(40).constData());
    auto opened = ReviewStore::open(dir.path());
    QVERIFY(opened.store);
    const QString path = QDir(dir.path()).filePath(QStringLiteral("lektion.vkd"));
    const auto stored = statesOf(*opened.store, path);
    QVERIFY(opened.store->rebuild(opened.store->find(path, {})->id));
    QVERIFY(*statesOf(*opened.store, path) == *stored);
}

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // Empty when the file cannot be opened, so a missing file compares like an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

enum class Damage { Garbage, Truncated, PagesOverwritten };
Q_DECLARE_METATYPE(Damage)

void TestStore::damagedFile_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::newRow("not a database") << Damage::Garbage;
    QTest::newRow("cut short") << Damage::Truncated;
    QTest::newRow("pages overwritten") << Damage::PagesOverwritten;
}

void TestStore::damagedFile()
{
    QFETCH(Damage, damage);
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(ReviewStore::fileName());
    const QString lesson = QDir(dir.path()).filePath(QStringLiteral("lektion.vkd"));
    // Three thousand cards make the file larger than 64 KiB, so the damage past byte 8192 leaves
    // the file's first pages intact.
    const cards::CardSet set = numberedSet(3000);
    const auto keys = keysOf(set);
    {
        auto opened = ReviewStore::open(dir.path());
        QVERIFY(opened.store);
        QVERIFY(choosePlan(*opened.store, lesson, keys, true));
    }
    QFile bytes(file);
    QVERIFY(bytes.size() > 65536);
    switch (damage) {
    case Damage::Garbage:
        // Replaces the whole file with 5000 bytes of 'x'.
        QVERIFY(bytes.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bytes.write(QByteArray(5000, 'x'));
        break;
    case Damage::Truncated:
        // Keeps only the first 3000 bytes.
        QVERIFY(bytes.resize(3000));
        break;
    case Damage::PagesOverwritten:
        QVERIFY(bytes.open(QIODevice::ReadWrite));
        // Keeps the first 8192 bytes, so the header still reads and the damage may show only when
        // later pages are read.
        bytes.seek(8192);
        bytes.write(QByteArray(int(bytes.size()) - 8192, char(0xAB)));
        break;
    }
    bytes.close();

    const QDateTime now(Today, QTime(9, 30));
    // The time passed here names the file the damaged database is moved to.
    auto opened = ReviewStore::open(dir.path(), {}, now);
    QString message = opened.message;
    // A store may open if the first look misses the damage; then finding the set or grading a card
    // must fail and leave the store broken.
    if (opened.store) {
        // Damage the first look does not see shows on the first use.
        const auto found = opened.store->find(lesson, {keys.begin() + 1, keys.end()});
        QVERIFY(!found || (found->id && !opened.store->grade(found->id, keys[1], Grade::Good, now).ok));
        QVERIFY(opened.store->broken());
        message = opened.store->lastMessage();
    }
    QVERIFY2(message.contains(QStringLiteral("beschädigt oder nicht lesbar")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("lernplan-beschaedigt-2026-12-17-")), qPrintable(message));
    QVERIFY(message.endsWith(QStringLiteral("Es geht ohne Lernplan weiter.")));
    const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("lernplan-beschaedigt-2026-12-17-*.sqlite")});
    // Exactly one copy is put aside, under the name with the time given to open.
    QCOMPARE(aside.size(), 1);
    opened.store.reset();
    // After the store is closed, nothing is left at the original place.
    QVERIFY(!QFileInfo::exists(file));

    // The next start begins a new plan.
    auto fresh = ReviewStore::open(dir.path());
    QVERIFY2(fresh.store, qPrintable(fresh.message));
    const auto found = fresh.store->find(lesson, {keys.begin() + 1, keys.end()});
    // The next open starts an empty plan, in which the lesson has no set yet.
    QVERIFY(found && found->id == 0);
}

void TestStore::damagedWithItsLog()
{
    // A program killed while grading leaves the newest reviews in the log
    // (past a checkpoint, so the file holds the older ones); then the file
    // itself is damaged. All three files go aside as they are.
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(ReviewStore::fileName());
    QProcess* grader = startGrader(dir.path(), -1, this);
    QByteArray output;
    // Six hundred grades take the log past a checkpoint, so the main file holds the older reviews
    // and the log the newest.
    while (lastGrade(output) < 600 && grader->state() != QProcess::NotRunning) {
        grader->waitForReadyRead(5000);
        output += grader->readAllStandardOutput();
    }
    grader->kill();
    QVERIFY(grader->waitForFinished(10000));
    const QByteArray log = bytesOf(file + "-wal");
    QVERIFY2(log.size() > 0, "the killed program left no log");
    {
        QFile bytes(file);
        QVERIFY(bytes.open(QIODevice::ReadWrite));
        QVERIFY(bytes.size() > 8192);
        // Keeps only the first 4096 bytes and overwrites the rest with 'x'.
        bytes.seek(4096);
        bytes.write(QByteArray(int(bytes.size()) - 4096, 'x'));
    }
    const QByteArray damaged = bytesOf(file);

    auto opened = ReviewStore::open(dir.path(), {}, QDateTime(Today, QTime(9, 30)));
    QString message = opened.message;
    QString movedTo = opened.movedTo;
    if (opened.store) {
        // The newest pages come from the log; the damage shows on a read of older ones.
        QVERIFY(!opened.store->reviewCount());
        QVERIFY(opened.store->broken());
        message = opened.store->lastMessage();
        movedTo = opened.store->movedTo();
    }
    QVERIFY2(message.contains("beschädigt oder nicht lesbar"), qPrintable(message));
    // The aside name is built from the 9:30 passed to open.
    QCOMPARE(QFileInfo(movedTo).fileName(), QStringLiteral("lernplan-beschaedigt-2026-12-17-093000.sqlite"));
    // The damaged file and its log are moved byte for byte, without being merged or repaired, and
    // the shared-memory file goes with them.
    QCOMPARE(bytesOf(movedTo), damaged);
    QCOMPARE(bytesOf(movedTo + "-wal"), log);
    QVERIFY(QFileInfo::exists(movedTo + "-shm"));
    opened.store.reset();
    for (const char* suffix : {"", "-wal", "-shm"})
        QVERIFY2(!QFileInfo::exists(file + suffix), suffix);
}

enum class NotOurs { Folder, DanglingLink, OtherProgram, OtherMark, OtherLayout };
Q_DECLARE_METATYPE(NotOurs)

void TestStore::notOursLeftAlone_data()
{
    QTest::addColumn<NotOurs>("what");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder at its place") << NotOurs::Folder << "ein Ordner, keine Datei";
    QTest::newRow("a link to nothing") << NotOurs::DanglingLink << "ein Verweis auf eine Datei, die es nicht gibt";
    QTest::newRow("another program's SQLite file") << NotOurs::OtherProgram << "die Datenbank eines anderen Programms";
    QTest::newRow("a file marked by another program") << NotOurs::OtherMark << "die Datenbank eines anderen Programms";
    QTest::newRow("tables named as ours, of another layout") << NotOurs::OtherLayout
                                                             << "die Datenbank eines anderen Programms";
}

void TestStore::notOursLeftAlone()
{
    // Unreadable or not a plan is not damage: the file stays as it is,
    // nothing is written into it, and the message says what is wrong.
    QFETCH(NotOurs, what);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(ReviewStore::fileName());
    switch (what) {
    case NotOurs::Folder:
        // A folder created at the database's own path.
        QVERIFY(QDir().mkpath(file));
        break;
    case NotOurs::DanglingLink:
        // A symbolic link whose target does not exist.
        QVERIFY(QFile::link(QDir(dir.path()).filePath("weg/plan.sqlite"), file));
        break;
    case NotOurs::OtherProgram:
        // Opening a missing file through rawValue creates a new SQLite file holding another
        // program's table.
        QCOMPARE(rawValue(file, QStringLiteral("CREATE TABLE notes(id INTEGER PRIMARY KEY, text)")), QString());
        QCOMPARE(rawValue(file, QStringLiteral("INSERT INTO notes(text) VALUES('Einkaufsliste')")), QString());
        break;
    case NotOurs::OtherMark:
        // A file with an application_id set and a table named cards.
        QCOMPARE(rawValue(file, QStringLiteral("PRAGMA application_id = 42")), QString());
        QCOMPARE(rawValue(file, QStringLiteral("CREATE TABLE cards(x)")), QString());
        break;
    case NotOurs::OtherLayout:
        // A table named cards but with a single other column.
        QCOMPARE(rawValue(file, QStringLiteral("CREATE TABLE cards(x)")), QString());
        break;
    }
    const QByteArray before = bytesOf(file);
    // QDir::System is included so the dangling link shows in the listing too.
    const QStringList listing = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    // Both looking and learning must refuse the file without writing, moving or adding anything.
    for (const auto access : {ReviewStore::Access::Look, ReviewStore::Access::Learn}) {
        auto opened = ReviewStore::open(dir.path(), {}, QDateTime(Today, QTime(9, 30)), access);
        QVERIFY(!opened.store);
        QVERIFY2(opened.message.contains(reason), qPrintable(opened.message));
        QVERIFY2(!opened.message.contains("beschädigt"), qPrintable(opened.message));
        QVERIFY(opened.movedTo.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), listing);
        QCOMPARE(bytesOf(file), before);
    }
    if (what == NotOurs::OtherProgram)
        QCOMPARE(rawValue(file, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
}

void TestStore::cleanEndLeavesNoLog()
{
    Plan plan;
    const QString file = plan.store->filePath();
    QVERIFY(plan.prepare(numberedSet(3), {{1, 0, 3}, {2, 0, 1}}, plan.setPath()).id);
    // While the store is open, the database runs with a log file beside it.
    QVERIFY(QFileInfo::exists(file + "-wal"));
    plan.store.reset();
    // Closing the store merges the log into the file and removes it; the count is then read from
    // the file alone.
    QVERIFY(!QFileInfo::exists(file + "-wal"));
    QCOMPARE(rawValue(file, QStringLiteral("SELECT count(*) FROM reviews")), QStringLiteral("5"));
}

void TestStore::olderPlanRecomputedOnce()
{
    // A plan of the first layout: whole days, no steps, its own states.
    Plan plan;
    const cards::CardSet set = numberedSet(4);
    const KnownSet known = plan.prepare(set, {{1, -9, 3}, {2, -9, 1}, {1, -3, 1}, {3, -1, 3}}, plan.setPath());
    QVERIFY(known.id);
    const QString file = plan.store->filePath();
    // Closes the store so the raw connection can change the layout.
    plan.store.reset();
    // Drops the columns of learning steps and times, spoils the stored states and marks the schema
    // as 1.
    for (const char* statement : {"ALTER TABLE cards DROP COLUMN phase", "ALTER TABLE cards DROP COLUMN step",
                                  "ALTER TABLE cards DROP COLUMN due_time", "ALTER TABLE cards DROP COLUMN last_time",
                                  "UPDATE cards SET stability = 99, interval = 40",
                                  "UPDATE meta SET value = 1 WHERE key = 'schema'"})
        QCOMPARE(rawValue(file, QString::fromLatin1(statement)), QString());

    auto opened = ReviewStore::open(plan.dir.path());
    QVERIFY2(opened.store, qPrintable(opened.message));
    // Opening a schema-1 file recomputes the states from the reviews, so the spoiled values are
    // gone.
    QVERIFY(*statesOf(*opened.store, plan.setPath()) == known.states);
    QCOMPARE(rawValue(file, QStringLiteral("SELECT value FROM meta WHERE key = 'schema'")), QStringLiteral("2"));
    opened.store.reset();
    // Once: the next start leaves the states as they are.
    QCOMPARE(rawValue(file, QStringLiteral("UPDATE cards SET stability = 77")), QString());
    auto again = ReviewStore::open(plan.dir.path());
    QVERIFY(again.store);
    // Checks the first card in the states map; the raw update gave every card stability 77.
    QCOMPARE(statesOf(*again.store, plan.setPath())->begin()->second.memory.stability, 77.0);
}

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
