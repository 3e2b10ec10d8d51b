// Learning progress through Anki packages, run as a user runs cardtool: a
// collection made here with a card in every state Anki knows, a review log
// with all four grades, tags and GUIDs, brought into a set's plan and taken
// out again.

#include "apkg/PlanProgress.h"
#include "cardfiles/CardFiles.h"
#include "lernplan/Session.h"
#include "tools/CardtoolRun.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <map>

using namespace cardtooltest;

namespace {

constexpr qint64 Day = 86400;

// A collection as SQLite writes it, from SQL statements.
QByteArray database(const QByteArray& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    char* error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("sql: %s", error);
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    QByteArray result(reinterpret_cast<const char*>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    sqlite3_close(db);
    return result;
}

QByteArray zstd(const QByteArray& bytes)
{
    QByteArray out(qsizetype(ZSTD_compressBound(std::size_t(bytes.size()))), '\0');
    out.resize(qsizetype(ZSTD_compress(out.data(), std::size_t(out.size()), bytes.constData(), std::size_t(bytes.size()), 3)));
    return out;
}

QByteArray zipOf(const QList<QPair<QByteArray, QByteArray>>& entries)
{
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, nullptr);
    zip_source_keep(out);
    zip_t* zip = zip_open_from_source(out, ZIP_TRUNCATE, nullptr);
    for (const auto& [name, bytes] : entries)
        zip_file_add(zip, name.constData(), zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0),
                     ZIP_FL_ENC_UTF_8);
    if (zip_close(zip) != 0)
        qFatal("zip");
    zip_stat_t stat;
    zip_source_stat(out, &stat);
    QByteArray bytes(qsizetype(stat.size), '\0');
    zip_source_open(out);
    zip_source_read(out, bytes.data(), stat.size);
    zip_source_close(out);
    zip_source_free(out);
    return bytes;
}

// The collection of a package, opened for queries.
struct Opened {
    sqlite3* db = nullptr;
    QByteArray bytes;
    explicit Opened(const QByteArray& given, bool isPackage = true)
    {
        if (isPackage)
            bytes = collectionOf(given);
        else
            bytes = given;
        sqlite3_open(":memory:", &db);
        sqlite3_deserialize(db, "main", reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), bytes.size(),
                            SQLITE_DESERIALIZE_READONLY);
    }
    static QByteArray collectionOf(const QByteArray& package)
    {
        QByteArray bytes;
        zip_error_t error;
        zip_source_t* source = zip_source_buffer_create(package.constData(), zip_uint64_t(package.size()), 0, &error);
        zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        zip_stat_t stat;
        if (!zip || zip_stat(zip, "collection.anki2", 0, &stat) != 0)
            qFatal("no collection");
        bytes.resize(qsizetype(stat.size));
        zip_file_t* file = zip_fopen(zip, "collection.anki2", 0);
        zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        zip_discard(zip);
        return bytes;
    }
    ~Opened() { sqlite3_close(db); }
    // The rows of a query, their columns joined by "|".
    QStringList rows(const char* sql) const
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql, sqlite3_errmsg(db));
        QStringList out;
        while (sqlite3_step(s) == SQLITE_ROW) {
            QStringList columns;
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
            out << columns.join('|');
        }
        sqlite3_finalize(s);
        return out;
    }
};

// The date Anki means by a card's due, from its collection's creation.
QString dueDate(qint64 created, qint64 type, qint64 queue, qint64 due)
{
    if (type == 0)
        return QStringLiteral("neu");
    if (due >= 1000000000)
        return QDateTime::fromSecsSinceEpoch(due).date().toString(Qt::ISODate);
    (void)queue;
    return QDateTime::fromSecsSinceEpoch(created).date().addDays(due).toString(Qt::ISODate);
}

// Each note's GUID, tags, card type and queue and the date it is due.
QStringList schedule(const Opened& c)
{
    const qint64 created = c.rows("SELECT crt FROM col").value(0).toLongLong();
    QStringList out;
    for (const QString& row : c.rows("SELECT n.guid, n.tags, c.type, c.queue, c.due, c.ivl, c.reps, c.lapses"
                                     " FROM notes n JOIN cards c ON c.nid = n.id AND c.ord = 0 ORDER BY n.guid")) {
        const QStringList f = row.split('|');
        out << QStringList{f[0], f[1].trimmed(), f[2], f[3],
                           dueDate(created, f[2].toLongLong(), f[3].toLongLong(), f[4].toLongLong()), f[5], f[6], f[7]}
                   .join('|');
    }
    return out;
}

// Anki's legacy collection with a card in every state, created `days` days
// ago, and its review log: time (ms) and ease by card.
struct Fixture {
    qint64 now = QDateTime::currentSecsSinceEpoch();
    qint64 created = now - 100 * Day;
    QByteArray collection;
    QByteArray package;

    Fixture()
    {
        const QByteArray crt = QByteArray::number(created);
        QByteArray sql =
            "CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null, scm integer not null,"
            " ver integer not null, dty integer not null, usn integer not null, ls integer not null, conf text not null,"
            " models text not null, decks text not null, dconf text not null, tags text not null);"
            "CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null, mod integer not null,"
            " usn integer not null, tags text not null, flds text not null, sfld integer not null, csum integer not null,"
            " flags integer not null, data text not null);"
            "CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null, ord integer not null,"
            " mod integer not null, usn integer not null, type integer not null, queue integer not null,"
            " due integer not null, ivl integer not null, factor integer not null, reps integer not null,"
            " lapses integer not null, left integer not null, odue integer not null, odid integer not null,"
            " flags integer not null, data text not null);"
            "CREATE TABLE revlog (id integer primary key, cid integer not null, usn integer not null,"
            " ease integer not null, ivl integer not null, lastIvl integer not null, factor integer not null,"
            " time integer not null, type integer not null);"
            "INSERT INTO col VALUES (1, " + crt + ", 0, 0, 11, 0, 0, 0, '{}',"
            " '{\"7\": {\"id\": 7, \"name\": \"Einfach\", \"flds\": [{\"name\": \"Vorderseite\", \"ord\": 0},"
            " {\"name\": \"Rückseite\", \"ord\": 1}]}}', '{\"1\": {\"id\": 1, \"name\": \"Englisch\"}}', '{}', '{}');";
        // note id, guid, tags, German, foreign; its card: type, queue, due, ivl, reps, lapses
        struct Card {
            int id;
            const char* guid;
            const char* tags;
            const char* german;
            const char* foreign;
            int type, queue;
            qint64 due;
            int ivl, reps, lapses;
        };
        const Card cards[] = {
            {1, "neuGUID001", "", "Haus", "house", 0, 0, 1, 0, 0, 0},                       // new
            {2, "revGUID002", " verb wichtig ", "gehen", "to go", 2, 2, 100, 12, 5, 1},      // review, due today
            {3, "revGUID003", " nomen ", "Katze", "cat", 2, 2, 102, 30, 4, 0},               // review, in two days
            {4, "lrnGUID004", "", "Baum", "tree", 1, 1, now - 3600, 0, 1, 0},                // learning, due an hour ago
            {5, "rlnGUID005", " schwer ", "Wasser", "water", 3, 1, now - 60, 4, 6, 2},       // relearning
            {6, "susGUID006", " Pause ", "Brot", "bread", 2, -1, 100, 8, 3, 0},              // suspended
            {7, "dayGUID007", "", "Tisch", "table", 1, 3, 101, 0, 2, 0},                     // learning across days
            {8, "rstGUID008", " zurück ", "Stuhl", "chair", 0, 0, 2, 0, 0, 0},               // reset to new
        };
        for (const Card& c : cards) {
            const QByteArray id = QByteArray::number(c.id);
            sql += "INSERT INTO notes VALUES (" + id + ", '" + c.guid + "', 7, 0, 0, '" + c.tags + "', '" + c.german
                   + "\x1f" + c.foreign + "', '', 0, 0, '');";
            sql += "INSERT INTO cards VALUES (" + QByteArray::number(100 + c.id) + ", " + id + ", 1, 0, 0, 0, "
                   + QByteArray::number(c.type) + ", " + QByteArray::number(c.queue) + ", " + QByteArray::number(c.due)
                   + ", " + QByteArray::number(c.ivl) + ", 2500, " + QByteArray::number(c.reps) + ", "
                   + QByteArray::number(c.lapses) + ", 0, 0, 0, 0, '');";
        }
        // The log: every grade, on several days; a row without a grade
        // (rescheduled by hand) that is no review.
        const qint64 ms = created * 1000;
        const struct {
            int card;
            qint64 at; // ms after the creation
            int ease;
            int type;
        } log[] = {
            {102, 1 * Day * 1000, 1, 0},  {102, 1 * Day * 1000 + 60000, 3, 0}, {102, 3 * Day * 1000, 3, 1},
            {102, 20 * Day * 1000, 1, 1}, {102, 20 * Day * 1000 + 600000, 3, 2}, {102, 88 * Day * 1000, 3, 1},
            {103, 5 * Day * 1000, 4, 0},  {103, 15 * Day * 1000, 2, 1},         {103, 72 * Day * 1000, 3, 1},
            {104, 100 * Day * 1000 - 7200000, 1, 0},
            {105, 40 * Day * 1000, 3, 0}, {105, 99 * Day * 1000, 1, 1},
            {106, 10 * Day * 1000, 3, 0}, {106, 92 * Day * 1000, 4, 1},
            {107, 99 * Day * 1000 + 3600000, 3, 0}, {107, 99 * Day * 1000 + 4200000, 3, 0},
            {108, 30 * Day * 1000, 3, 0},
        };
        for (const auto& r : log)
            sql += "INSERT INTO revlog VALUES (" + QByteArray::number(ms + r.at) + ", " + QByteArray::number(r.card)
                   + ", 0, " + QByteArray::number(r.ease) + ", 1, 0, 2500, 5000, " + QByteArray::number(r.type) + ");";
        sql += "INSERT INTO revlog VALUES (" + QByteArray::number(ms + 50 * Day * 1000) + ", 103, 0, 0, 0, 0, 0, 0, 4);";
        collection = database(sql);
        package = zipOf({{"collection.anki2", collection}, {"media", "{}"}});
    }
};

const int FixtureReviews = 17;

} // namespace

class TestProgress : public QObject {
    Q_OBJECT

private slots:
    void init();
    void roundTrip_data();
    void roundTrip();
    void withoutProgress();
    void ourSetKeepsItsGuids();
    void deckOfAnotherTool();

private:
    std::unique_ptr<QTemporaryDir> m_home;
    Folder m_files;
    Run run(const QStringList& args) const
    {
        return cardtool(args, {}, {}, {{QStringLiteral("XDG_DATA_HOME"), m_home->path()}});
    }
    QString planFile() const { return m_home->filePath(QStringLiteral("merkzug/lernplan.sqlite")); }
};

void TestProgress::init()
{
    // Each test with a learner of its own.
    m_home = std::make_unique<QTemporaryDir>();
}

void TestProgress::roundTrip_data()
{
    QTest::addColumn<bool>("newer");
    QTest::newRow("collection.anki2") << false;
    QTest::newRow("collection.anki21b") << true;
}

// In: the reviews counted, the plan switched on with every card where Anki
// has it; out: the same log, dates, GUIDs and tags; twice: the same.
void TestProgress::roundTrip()
{
    QFETCH(bool, newer);
    const Fixture fixture;
    // The newer form: the collection compressed with zstd beside a legacy one that only asks to update Anki.
    const QByteArray package = newer ? zipOf({{"collection.anki2", database("CREATE TABLE col (id integer);")},
                                             {"collection.anki21b", zstd(fixture.collection)}})
                                     : fixture.package;
    const QString deck = m_files.put(QStringLiteral("deck.apkg"), package);
    const QString set = m_files.path(QStringLiteral("deck.vkd"));
    const Run in = run({"import", deck, set, "--force"});
    QVERIFY2(in.code == 0, in.err.constData());
    QVERIFY2(in.err.contains("Lernstand übernommen: " + QByteArray::number(FixtureReviews) + " Wiederholungen"),
             in.err.constData());

    // As Anki's overview counts them: the two new ones, today's three
    // (one due an hour ago, one in relearning), tomorrow's and the one in two
    // days; the suspended one nowhere.
    const QDate today = QDate::currentDate();
    const Run plan = run({"lernplan", set});
    QVERIFY2(plan.code == 0, plan.err.constData());
    QByteArray expected = "neu\t2\nheute\t3\n";
    for (int day = 1; day <= 7; ++day)
        expected += today.addDays(day).toString(Qt::ISODate).toUtf8() + "\t" + (day == 1 || day == 2 ? "1" : "0") + "\n";
    QCOMPARE(plan.out, expected);

    // A package brought in again adds no review twice.
    const Run again = run({"import", deck, set, "--force"});
    QVERIFY2(again.err.contains("Lernstand übernommen: 0 Wiederholungen"), again.err.constData());

    const QString out = m_files.path(QStringLiteral("out.apkg"));
    const Run exported = run({"export", set, out, "--force"});
    QVERIFY2(exported.code == 0, exported.err.constData());
    const Opened original(fixture.collection, false);
    const Opened back(Folder::get(out));
    QCOMPARE(back.rows("SELECT id, ease FROM revlog ORDER BY id"),
             original.rows("SELECT id, ease FROM revlog WHERE ease > 0 ORDER BY id"));
    QCOMPARE(back.rows("SELECT r.ease, n.guid FROM revlog r JOIN cards c ON c.id = r.cid JOIN notes n ON n.id = c.nid"
                       " ORDER BY r.id"),
             original.rows("SELECT r.ease, n.guid FROM revlog r JOIN cards c ON c.id = r.cid JOIN notes n"
                           " ON n.id = c.nid WHERE r.ease > 0 ORDER BY r.id"));
    QCOMPARE(schedule(back), schedule(original));

    const QString second = m_files.path(QStringLiteral("second.apkg"));
    QCOMPARE(run({"export", set, second, "--force"}).code, 0);
    QCOMPARE(Opened(Folder::get(second)).rows("SELECT guid FROM notes ORDER BY id"),
             back.rows("SELECT guid FROM notes ORDER BY id"));
}

// --ohne-lernstand: the cards come in, the plan is left alone.
void TestProgress::withoutProgress()
{
    const Fixture fixture;
    const QString deck = m_files.put(QStringLiteral("plain.apkg"), fixture.package);
    const Run in = run({"import", deck, m_files.path(QStringLiteral("plain.vkd")), "--ohne-lernstand"});
    QVERIFY2(in.code == 0, in.err.constData());
    QVERIFY2(!in.err.contains("Lernstand"), in.err.constData());
    QVERIFY(!QFile::exists(planFile()));
    const Run table = run({"import", m_files.put(QStringLiteral("t.tsv"), "Haus\thouse\n"),
                           m_files.path(QStringLiteral("t.vkd")), "--ohne-lernstand"});
    QCOMPARE(table.code, 2);
}

// A set of ours with a plan: each note a GUID from its two words, the same in
// every export; its reviews in the log.
void TestProgress::ourSetKeepsItsGuids()
{
    const QString set = m_files.path(QStringLiteral("Englisch01.vkd"));
    QVERIFY(QFile::copy(QStringLiteral(VOKABEL_SOURCE_DIR "/samples/Englisch01.vkd"), set));
    const QString before = m_files.path(QStringLiteral("ohne.apkg"));
    QCOMPARE(run({"export", set, before}).code, 0);
    const QStringList oldGuids = Opened(Folder::get(before)).rows("SELECT guid FROM notes ORDER BY id");
    {
        auto opened = lernplan::ReviewStore::open(QDir(m_home->path()).filePath(QStringLiteral("merkzug")));
        QVERIFY2(opened.store, qPrintable(opened.message));
        cards::CardSet cards;
        QVERIFY(cardfiles::readCardFile(set, false, cards).ok());
        const std::vector<lernplan::CardKey> keys = lernplan::keysOf(cards);
        auto known = lernplan::choosePlan(*opened.store, set, keys, true);
        QVERIFY(known);
        const QDateTime then = QDateTime::currentDateTime().addDays(-3);
        QVERIFY(opened.store->grade(known->id, keys[1], lernplan::Grade::Good, then).ok);
        QVERIFY(opened.store->grade(known->id, keys[2], lernplan::Grade::Again, then).ok);
    }
    const QString first = m_files.path(QStringLiteral("eins.apkg"));
    const QString second = m_files.path(QStringLiteral("zwei.apkg"));
    QCOMPARE(run({"export", set, first}).code, 0);
    QCOMPARE(run({"export", set, second}).code, 0);
    const Opened one(Folder::get(first));
    const QStringList guids = one.rows("SELECT guid FROM notes ORDER BY id");
    QCOMPARE(Opened(Folder::get(second)).rows("SELECT guid FROM notes ORDER BY id"), guids);
    QVERIFY(guids != oldGuids);
    QCOMPARE(QSet<QString>(guids.begin(), guids.end()).size(), guids.size());
    QCOMPARE(one.rows("SELECT c.id - (SELECT min(id) FROM cards) + 1, r.ease, c.type, c.queue FROM revlog r"
                      " JOIN cards c ON c.id = r.cid ORDER BY c.id"),
             QStringList({"1|3|1|1", "2|1|1|1"})); // both still in their learning steps
    QCOMPARE(one.rows("SELECT count(*) FROM cards WHERE type = 0 AND queue = 0").value(0).toInt(), guids.size() - 2);
}

// A deck another tool wrote has no progress: it comes in without one, and no plan is made.
void TestProgress::deckOfAnotherTool()
{
    const Run in = run({"import", QStringLiteral(VOKABEL_TEST_DATA "/peer-anki-apkg-export.apkg"),
                        m_files.path(QStringLiteral("peer.vkd"))});
    QVERIFY2(in.code == 0, in.err.constData());
    QVERIFY2(!in.err.contains("Lernstand"), in.err.constData());
    QVERIFY(!QFile::exists(planFile()));
}

QTEST_GUILESS_MAIN(TestProgress)
#include "tst_progress.moc"
