// Anki deck packages through cardtool. The decks are made here: ours with
// cardtool's own export, Anki's legacy and newer collections with SQLite, zip
// and zstd directly; none comes from elsewhere.

#include "apkg/Apkg.h"
#include "apkg/ImportKind.h"
#include "cards/CardFile.h"
#include "exchange/Exchange.h"
#include "tools/CardtoolRun.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

using namespace cardtooltest;

namespace {

struct Entry {
    QByteArray name;
    QByteArray bytes;
};

QByteArray zipOf(const QList<Entry>& entries)
{
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, nullptr);
    zip_source_keep(out);
    zip_t* zip = zip_open_from_source(out, ZIP_TRUNCATE, nullptr);
    for (const Entry& e : entries)
        zip_file_add(zip, e.name.constData(), zip_source_buffer(zip, e.bytes.constData(), zip_uint64_t(e.bytes.size()), 0),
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

// The notes and cards tables, the same in both schemas.
const QByteArray NotesAndCards =
    "CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null, mod integer not null,"
    " usn integer not null, tags text not null, flds text not null, sfld integer not null, csum integer not null,"
    " flags integer not null, data text not null);"
    "CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null, ord integer not null,"
    " mod integer not null, usn integer not null, type integer not null, queue integer not null, due integer not null,"
    " ivl integer not null, factor integer not null, reps integer not null, lapses integer not null,"
    " left integer not null, odue integer not null, odid integer not null, flags integer not null, data text not null);";

// Anki's legacy schema, as far as a reader needs it: note types and decks as
// JSON in col, notes with their fields separated by 0x1f.
QByteArray legacyCollection(const QByteArray& firstFront)
{
    return database(
        "CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null, scm integer not null,"
        " ver integer not null, dty integer not null, usn integer not null, ls integer not null, conf text not null,"
        " models text not null, decks text not null, dconf text not null, tags text not null);"
        + NotesAndCards +
        "INSERT INTO col VALUES (1, 0, 0, 0, 11, 0, 0, 0, '{}',"
        " '{\"77\": {\"id\": 77, \"name\": \"Einfach\", \"flds\": [{\"name\": \"Rückseite\", \"ord\": 1},"
        " {\"name\": \"Vorderseite\", \"ord\": 0}, {\"name\": \"IPA\", \"ord\": 2}]}}',"
        " '{\"1\": {\"id\": 1, \"name\": \"Default\"}, \"5\": {\"id\": 5, \"name\": \"Englisch::Tiere\"}}', '{}', '{}');"
        "INSERT INTO notes VALUES (10, 'a', 77, 0, 0, '', '" + firstFront + "\x1fhouse<img src=\"h.jpg\">\x1fhaʊs', '', 0, 0, '');"
        "INSERT INTO notes VALUES (11, 'b', 77, 0, 0, '', 'Katze\x1f" "cat<br>plural: cats\x1f', '', 0, 0, '');"
        "INSERT INTO cards VALUES (1, 10, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '');"
        "INSERT INTO cards VALUES (2, 11, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '');");
}

// The newer schema: note types, their fields and decks in tables of their own;
// a nested deck's names separated by 0x1f.
QByteArray newerCollection()
{
    return database(
        "CREATE TABLE notetypes (id integer not null primary key, name text not null, mtime_secs integer not null,"
        " usn integer not null, config blob not null);"
        "CREATE TABLE fields (ntid integer not null, ord integer not null, name text not null, config blob not null,"
        " primary key (ntid, ord)) without rowid;"
        "CREATE TABLE decks (id integer primary key not null, name text not null, mtime_secs integer not null,"
        " usn integer not null, common blob not null, kind blob not null);"
        + NotesAndCards +
        "INSERT INTO notetypes VALUES (88, 'Basic', 0, 0, x'');"
        "INSERT INTO fields VALUES (88, 0, 'Front', x''), (88, 1, 'Back', x'');"
        "INSERT INTO decks VALUES (1, 'Default', 0, 0, x'', x''), (6, 'Französisch\x1fKüche', 0, 0, x'', x'');"
        "INSERT INTO notes VALUES (20, 'c', 88, 0, 0, '', '<i>Brot</i>\x1fle pain', '', 0, 0, '');"
        "INSERT INTO cards VALUES (3, 20, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '');");
}

QByteArray zstd(const QByteArray& bytes)
{
    QByteArray out(qsizetype(ZSTD_compressBound(std::size_t(bytes.size()))), '\0');
    out.resize(qsizetype(ZSTD_compress(out.data(), std::size_t(out.size()), bytes.constData(), std::size_t(bytes.size()), 3)));
    return out;
}

// The newer media index: entries (field 1) of a name (1), a size (2) and a
// SHA-1 (3), in protobuf; zstd-compressed in the package.
QByteArray mediaEntries(const QByteArrayList& names)
{
    QByteArray list;
    for (const QByteArray& name : names) {
        const QByteArray entry = "\x0A" + QByteArray(1, char(name.size())) + name + "\x10\x05\x1A\x14" + QByteArray(20, 'x');
        list += "\x0A" + QByteArray(1, char(entry.size())) + entry;
    }
    return list;
}

QByteArray legacyPackage(const QByteArray& name = "collection.anki21")
{
    return zipOf({{name, legacyCollection("<b>Haus</b>[sound:haus.mp3]")},
                  {"media", R"({"0": "haus.mp3", "1": "h.jpg"})"},
                  {"0", "ID3"},
                  {"1", "JFIF"}});
}

// As Anki writes it today: the real collection zstd-compressed, next to a
// legacy one that only asks to update Anki.
QByteArray newerPackage()
{
    return zipOf({{"collection.anki2", legacyCollection("Bitte Anki aktualisieren")},
                  {"collection.anki21b", zstd(newerCollection())},
                  {"meta", QByteArray("\x08\x03", 2)},
                  {"media", QByteArray()}});
}

// A zstd frame of `size` zero bytes after the 100 bytes of an SQLite
// header, made in steps (the zeros are never held whole); with `declared`,
// the frame names its size.
QByteArray zstdZeros(std::uint64_t size, bool declared)
{
    ZSTD_CCtx* cctx = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, 1);
    if (declared)
        ZSTD_CCtx_setPledgedSrcSize(cctx, size);
    const QByteArray head = legacyCollection("x").left(100);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray out;
    QByteArray chunk(qsizetype(ZSTD_CStreamOutSize()), '\0');
    for (std::uint64_t done = 0; done < size;) {
        const QByteArray& piece = done == 0 ? head : zeros;
        const std::size_t n = std::size_t(std::min<std::uint64_t>(std::uint64_t(piece.size()), size - done));
        done += n;
        ZSTD_inBuffer in{piece.constData(), n, 0};
        const ZSTD_EndDirective mode = done == size ? ZSTD_e_end : ZSTD_e_continue;
        for (bool finished = false; !finished;) {
            ZSTD_outBuffer o{chunk.data(), std::size_t(chunk.size()), 0};
            const std::size_t left = ZSTD_compressStream2(cctx, &o, &in, mode);
            out += chunk.left(qsizetype(o.pos));
            finished = mode == ZSTD_e_end ? left == 0 : in.pos == in.size;
        }
    }
    ZSTD_freeCCtx(cctx);
    return out;
}

// A legacy collection whose notes are no table but a view of the file's
// own SQL.
QByteArray collectionWithNotesView(const QByteArray& select)
{
    return database(
        "CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null, scm integer not null,"
        " ver integer not null, dty integer not null, usn integer not null, ls integer not null, conf text not null,"
        " models text not null, decks text not null, dconf text not null, tags text not null);"
        "CREATE TABLE cards (id integer primary key, nid integer, did integer, ord integer);"
        "INSERT INTO col VALUES (1, 0, 0, 0, 11, 0, 0, 0, '{}', '{}', '{}', '{}', '{}');"
        "CREATE VIEW notes AS " + select + ";");
}

// A legacy collection of n notes (made by SQLite itself), each with a front of
// `front` bytes.
QByteArray collectionOfNotes(int n, int front)
{
    return database(
        "CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null, scm integer not null,"
        " ver integer not null, dty integer not null, usn integer not null, ls integer not null, conf text not null,"
        " models text not null, decks text not null, dconf text not null, tags text not null);"
        + NotesAndCards +
        "INSERT INTO col VALUES (1, 0, 0, 0, 11, 0, 0, 0, '{}', '{}', '{}', '{}', '{}');"
        "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + QByteArray::number(n) + ")"
        " INSERT INTO notes SELECT i, 'g' || i, 77, 0, 0, '', 'Wort ' || i || substr(hex(zeroblob("
        + QByteArray::number(front) + ")), 1, " + QByteArray::number(front) + ") || char(31) || 'word', '', 0, 0, '' FROM k;");
}

QByteArray sample()
{
    return Folder::get(QStringLiteral(VOKABEL_SOURCE_DIR "/samples/Englisch01.vkd"));
}

// A set of n cards, none like another; every third pronunciation needs its
// keys in the head (IPA alone gives other keys back), every fifth card a
// text beyond the first field's markup.
cards::CardSet manyCards(int n)
{
    cards::CardSet set;
    set.resize(std::int16_t(n));
    set.title = u"Viele Karten";
    for (int i = 1; i <= n; ++i) {
        cards::Card& card = set.cards[std::size_t(i)];
        card.germanWord = QString("Wort %1%2").arg(i).arg(i % 5 ? "" : " <b>&</b>").toStdU16String();
        card.foreignWord = QString::fromUtf8("wörd %1").arg(i).toStdU16String();
        card.germanText = QString("Satz %1@zweite Zeile").arg(i).toStdU16String();
        card.phonetic = i % 3 ? u"'s@7f@" : u"'meZö";
    }
    return set;
}

// The card file a set is saved as.
QByteArray fileOf(const cards::CardSet& set)
{
    const cards::EncodedCardSet encoded = cards::EncodeCardSet(set, u"1.2.2003");
    return encoded.ok ? QByteArray::fromStdString(encoded.bytes) : "<" + QByteArray::fromStdString(encoded.message) + ">";
}

// A package's bytes read back into a set's card file.
QByteArray readBack(const QByteArray& package)
{
    const apkg::ReadResult read = apkg::readPackage(std::string_view(package.constData(), std::size_t(package.size())));
    if (!read.ok)
        return "<" + QByteArray::fromStdString(read.message) + ">";
    exchange::ImportResult imported = exchange::importTable(read.table);
    if (!imported.ok)
        return "<" + QByteArray::fromStdString(imported.message) + ">";
    return fileOf(imported.set);
}

} // namespace

class TestApkg : public QObject {
    Q_OBJECT

private slots:
    void roundTrip();
    void foreignDecks_data();
    void foreignDecks();
    void deckOfAnotherTool();
    void damaged_data();
    void damaged();
    void limits();
    void faultsNameTheCard_data();
    void faultsNameTheCard();
    void packageAroundTheCollection_data();
    void packageAroundTheCollection();
    void hostilePackages_data();
    void hostilePackages();
    void repackedExportIsRead();
    void collectionLimits_data();
    void collectionLimits();
    void manyNotes_data();
    void manyNotes();
    void collectionOutgrowsItsRoom_data();
    void collectionOutgrowsItsRoom();
    void packageOrTable_data();
    void packageOrTable();
};

// Out and back through a package gives the card file byte for byte; inside,
// Anki finds our note type with its five fields, IPA and <br>.
void TestApkg::roundTrip()
{
    Folder folder;
    const QString in = folder.put("in.vkd", sample());
    QCOMPARE(cardtool({"export", in, folder.path("deck.apkg")}).code, 0);
    const Run back = cardtool({"import", folder.path("deck.apkg"), folder.path("back.vkd")});
    QCOMPARE(back.code, 0);
    QCOMPARE(Folder::get(folder.path("back.vkd")), sample());

    // The collection, read as Anki reads it.
    zip_t* zip = zip_open(QFile::encodeName(folder.path("deck.apkg")).constData(), ZIP_RDONLY, nullptr);
    QVERIFY(zip);
    zip_stat_t stat;
    QCOMPARE(zip_stat(zip, "collection.anki2", 0, &stat), 0);
    QByteArray collection(qsizetype(stat.size), '\0');
    zip_file_t* file = zip_fopen(zip, "collection.anki2", 0);
    QCOMPARE(zip_fread(file, collection.data(), stat.size), zip_int64_t(stat.size));
    zip_fclose(file);
    zip_discard(zip);
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    QCOMPARE(sqlite3_deserialize(db, "main", reinterpret_cast<unsigned char*>(collection.data()), collection.size(),
                                 collection.size(), SQLITE_DESERIALIZE_READONLY),
             SQLITE_OK);
    const auto one = [db](const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        QByteArray text = sqlite3_step(s) == SQLITE_ROW ? QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)))
                                                        : QByteArray("<none>");
        sqlite3_finalize(s);
        return text;
    };
    QCOMPARE(one("PRAGMA integrity_check"), QByteArray("ok"));
    QCOMPARE(one("SELECT ver FROM col"), QByteArray("11"));
    QCOMPARE(one("SELECT count(*) FROM notes"), QByteArray("36"));
    QCOMPARE(one("SELECT count(*) FROM cards"), QByteArray("36"));
    // One new card a note, of the note's id and time, due in the set's order, in the set's deck.
    QCOMPARE(one("SELECT count(*) FROM cards c JOIN notes n ON c.id = n.id AND c.nid = n.id AND c.mod = n.mod "
                 "WHERE c.due = (SELECT count(*) FROM notes m WHERE m.id <= n.id) AND c.type = 0 AND c.queue = 0 "
                 "AND c.ord = 0 AND c.usn = -1"),
             QByteArray("36"));
    QVERIFY(one("SELECT decks FROM col").contains("\"" + one("SELECT DISTINCT did FROM cards") + "\":"));
    QCOMPARE(one("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'ix_%'"), QByteArray("7"));
    const QByteArray models = one("SELECT models FROM col");
    QVERIFY(models.contains(R"("name":"Vokabelsuite")"));
    QVERIFY(models.contains(R"("name":"Text für die Vokabel")"));
    QVERIFY(one("SELECT decks FROM col").contains(R"("name":"Englisch – Alltag")"));
    QCOMPARE(one("SELECT flds FROM notes ORDER BY id LIMIT 1"),
             QByteArray("das Haus\x1fhouse\x1fPlural: die Häuser<br class=at>zu Hause = at home\x1f"
                        "plural: houses<br class=at>We live in a small house.\x1fhaʊs"));
    sqlite3_close(db);
}

void TestApkg::foreignDecks_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArrayList>("dumped");
    QTest::addColumn<QByteArray>("said");

    const QByteArray firstCard =
        R"({"germanWord": "Haus", "germanText": "", "foreignWord": "house", "foreignText": "", "phonetic": "ha7s"})";
    QTest::newRow("collection.anki21, media skipped, IPA")
        << legacyPackage() << QStringList{"--felder", "1,2,0,0,3"}
        << QByteArrayList{firstCard, R"("title": "Englisch::Tiere")", R"("foreignWord": "cat", "foreignText": "plural: cats")"}
        << QByteArray("2 Mediendateien übergangen (Bilder und Töne fasst eine Kartei nicht): haus.mp3, h.jpg; "
                      "2 Verweise auf Medien aus den Feldern entfernt.");
    QTest::newRow("collection.anki2, fields chosen")
        << legacyPackage("collection.anki2") << QStringList{"--felder", "2,1"}
        << QByteArrayList{R"({"germanWord": "house", "germanText": "", "foreignWord": "Haus", "foreignText": "", "phonetic": ""})"}
        << QByteArray("Notiztyp „Einfach“, 2 Notizen: „Rückseite“ → Deutsch, „Vorderseite“ → Vokabel");
    QTest::newRow("collection.anki21b, zstd")
        << newerPackage() << QStringList()
        << QByteArrayList{R"({"germanWord": "Brot", "germanText": "", "foreignWord": "le pain")",
                          R"("title": "Französisch::Küche")", R"("cardCount": 1)"}
        << QByteArray("Notiztyp „Basic“, 1 Notizen: „Front“ → Deutsch, „Back“ → Vokabel („Front“ sieht deutsch aus)");
    QTest::newRow("collection.anki21b, media list in protobuf")
        << zipOf({{"collection.anki21b", zstd(newerCollection())},
                  {"media", zstd(mediaEntries({"brot.jpg", "pain.mp3"}))},
                  {"0", "JFIF"},
                  {"1", "ID3"}})
        << QStringList() << QByteArrayList{R"("germanWord": "Brot")"}
        << QByteArray("2 Mediendateien übergangen (Bilder und Töne fasst eine Kartei nicht): brot.jpg, pain.mp3.");
}

void TestApkg::foreignDecks()
{
    QFETCH(QByteArray, package);
    QFETCH(QStringList, options);
    QFETCH(QByteArrayList, dumped);
    QFETCH(QByteArray, said);
    Folder folder;
    const Run run = cardtool(QStringList{"import", folder.put("deck.apkg", package), folder.path("out.vkd")} + options);
    QVERIFY2(run.code == 0, run.err.constData());
    QVERIFY2(run.err.contains(said), run.err.constData());
    const Run dump = cardtool({"dump", folder.path("out.vkd")});
    for (const QByteArray& part : dumped)
        QVERIFY2(dump.out.contains(part), dump.out.constData());
}

// A deck another tool wrote (see data/README.md): its two fields, its HTML.
// Its German words are in the back field, which the proposal sees; a
// word's second line starts the text of its side, said note by note.
void TestApkg::deckOfAnotherTool()
{
    Folder folder;
    const Run run = cardtool({"import", QStringLiteral(VOKABEL_TEST_DATA "/peer-anki-apkg-export.apkg"),
                              folder.path("out.vkd")});
    QVERIFY2(run.code == 0, run.err.constData());
    QVERIFY2(run.err.contains("Notiztyp „Peer deck“, 3 Notizen: „Back“ → Deutsch, „Front“ → Vokabel („Back“ sieht deutsch aus)"),
             run.err.constData());
    QVERIFY2(run.err.contains("Notiz 2: Feld „Deutsch“ hat mehrere Zeilen; „gehen“ bleibt das Wort, „kommen“ steht nun am "
                              "Anfang von „Text für Deutsch“."),
             run.err.constData());
    QVERIFY2(!QString::fromUtf8(run.err).contains(QRegularExpression("Zeile \\d")), run.err.constData());
    const Run dump = cardtool({"dump", folder.path("out.vkd")});
    for (const char* part : {"{\"germanWord\": \"das Haus\", \"germanText\": \"Plural: die Häuser\", \"foreignWord\": \"house\"",
                             "{\"germanWord\": \"gehen\", \"germanText\": \"kommen\", \"foreignWord\": \"to go & come\"",
                             "\"germanWord\": \"Café – Kaffeehaus\""})
        QVERIFY2(dump.out.contains(part), dump.out.constData());

    // Asked for the fields as they stand, the deck is read so.
    const Run asked = cardtool({"import", QStringLiteral(VOKABEL_TEST_DATA "/peer-anki-apkg-export.apkg"),
                                folder.path("as-is.vkd"), "--felder", "1,2"});
    QVERIFY2(asked.code == 0, asked.err.constData());
    QVERIFY2(asked.err.contains("„Front“ → Deutsch, „Back“ → Vokabel\n"), asked.err.constData());
    QVERIFY(cardtool({"dump", folder.path("as-is.vkd")}).out.contains("\"germanWord\": \"house\""));
}

// Every one of them is refused with a German message, and nothing is written.
void TestApkg::damaged_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QByteArray>("message");

    const QByteArray good = legacyPackage();
    QByteArray flipped = good;
    flipped[flipped.size() / 4] ^= 0x55; // inside the collection, the first entry
    // A zstd frame that declares 64 GiB: the header alone, with one empty block.
    QByteArray hugeFrame("\x28\xB5\x2F\xFD\xE0", 5);
    for (int i = 0; i < 8; ++i)
        hugeFrame += char(i == 4 ? 0x10 : 0);
    hugeFrame += QByteArray("\x01\x00\x00", 3);

    QTest::newRow("no zip") << QByteArray("#separator:tab\nHaus\thouse\n") << QByteArray("kein lesbares ZIP-Archiv");
    QTest::newRow("cut short") << good.left(good.size() / 2) << QByteArray("kein lesbares ZIP-Archiv");
    QTest::newRow("bytes changed") << flipped << QByteArray("collection.anki21 lässt sich nicht auspacken");
    QTest::newRow("no collection") << zipOf({{"media", "{}"}}) << QByteArray("es enthält keine Sammlung");
    QTest::newRow("path upwards") << zipOf({{"collection.anki2", legacyCollection("x")}, {"../../.bashrc", "rm"}})
                                  << QByteArray("einen Pfad außerhalb seines Ordners");
    QTest::newRow("absolute path") << zipOf({{"/etc/passwd", "x"}, {"collection.anki2", legacyCollection("x")}})
                                   << QByteArray("einen Pfad außerhalb seines Ordners");
    QTest::newRow("no SQLite") << zipOf({{"collection.anki2", QByteArray(4096, 'x')}})
                               << QByteArray("die Sammlung ist keine SQLite-Datenbank");
    QTest::newRow("SQLite cut short") << zipOf({{"collection.anki2", legacyCollection("x").left(5000)}})
                                      << QByteArray("die Sammlung ist unlesbar");
    QTest::newRow("zstd damaged") << zipOf({{"collection.anki21b", zstd(newerCollection()).left(300)}})
                                  << QByteArray("collection.anki21b lässt sich nicht entpacken (zstd)");
    QTest::newRow("zstd declares 64 GiB") << zipOf({{"collection.anki21b", hugeFrame}})
                                          << QByteArray("zu groß: die Sammlung hat entpackt mehr als 1024 MB");
}

void TestApkg::damaged()
{
    QFETCH(QByteArray, package);
    QFETCH(QByteArray, message);
    Folder folder;
    const Run run = cardtool({"import", folder.put("deck.apkg", package), folder.path("out.vkd")});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains("cardtool: " + QFile::encodeName(folder.path("deck.apkg")) + ": Das Anki-Paket")
                 || run.err.contains(": Das ist kein Anki-Paket"),
             run.err.constData());
    QVERIFY2(run.err.contains(message), run.err.constData());
    QVERIFY(!QFile::exists(folder.path("out.vkd")));
    QCOMPARE(QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"deck.apkg"});
}

// A collection beyond what may be unpacked is refused before it is.
void TestApkg::limits()
{
    const QByteArray package = legacyPackage();
    apkg::Limits small;
    small.entryBytes = 4096;
    apkg::ReadResult read = apkg::readPackage(std::string_view(package.constData(), std::size_t(package.size())),
                                              apkg::FirstFields, small);
    QVERIFY(!read.ok);
    QCOMPARE(read.message, std::string("Das Anki-Paket ist zu groß: die Sammlung hat ausgepackt mehr als 4096 Bytes."));
    small = {};
    small.totalBytes = 1000;
    read = apkg::readPackage(std::string_view(package.constData(), std::size_t(package.size())), apkg::FirstFields, small);
    QVERIFY(!read.ok);
    QVERIFY(read.message.starts_with("Das Anki-Paket ist zu groß: ausgepackt mehr als"));
}

// A character a card file cannot hold is said by note and field: the lines of
// the table a package becomes on the way are none the user has seen.
void TestApkg::faultsNameTheCard_data()
{
    QTest::addColumn<QByteArray>("front");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("characters a card file cannot hold")
        << QByteArray("Haus \xE2\x98\xBA")
        << QByteArray("1 Zeichen kann eine Kartendatei nicht fassen (sie kennt nur Windows-1252):\n"
                      "  Notiz 1, Feld „Deutsch“: „☺“ (U+263A)");
    QTest::newRow("bytes that are no UTF-8") << QByteArray("Haus \xFF") << QByteArray("Notiz 1, Feld „Deutsch“: kein gültiges UTF-8.");
}

// A package's table is never seen: its faults are named by note and field, not by a line of it.
void TestApkg::faultsNameTheCard()
{
    QFETCH(QByteArray, front);
    QFETCH(QByteArray, message);
    Folder folder;
    const Run run = cardtool({"import", folder.put("deck.apkg", zipOf({{"collection.anki2", legacyCollection(front)}})),
                              folder.path("out.vkd")});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(message), run.err.constData());
    QVERIFY2(!run.err.contains("Zeile"), run.err.constData());
    QVERIFY(!QFile::exists(folder.path("out.vkd")));
}


// The package written around the collection where it lies, or, where libzip
// puts the collection's data elsewhere or is not asked to, into a buffer of
// its own; each holds the collection whole.
void TestApkg::packageAroundTheCollection_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<bool>("taken"); // the package is the buffer the collection lay in
    const int dataAt = 30 + 16;      // a local header and "collection.anki2"
    QTest::newRow("in place") << dataAt << true << true;
    QTest::newRow("in place, but libzip writes the data before it") << dataAt + 8 << true << false;
    QTest::newRow("in place, but libzip writes the data after it") << dataAt - 6 << true << false;
    QTest::newRow("into a buffer of its own") << dataAt << false << false;
}

void TestApkg::packageAroundTheCollection()
{
    QFETCH(int, at);
    QFETCH(bool, inPlace);
    QFETCH(bool, taken);
    QByteArray collection;
    for (int i = 0; i < 50000; ++i) // longer than libzip's pieces, none like the next
        collection += QByteArray::number(i * 7919) + ' ';
    QByteArray pages = QByteArray(at, '#') + collection + QByteArray(1 << 16, '\0');
    std::string failure;
    const QByteArray package = apkg::detail::zipPackage(pages, std::size_t(at), std::size_t(collection.size()), inPlace, failure);
    QVERIFY2(failure.empty(), failure.c_str());
    QCOMPARE(pages.isEmpty(), taken);
    if (!taken)
        QCOMPARE(pages.mid(at, collection.size()), collection);

    zip_source_t* source = zip_source_buffer_create(package.constData(), zip_uint64_t(package.size()), 0, nullptr);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, nullptr);
    QVERIFY(zip);
    const auto entry = [zip](const char* name) {
        zip_stat_t stat;
        if (zip_stat(zip, name, 0, &stat) != 0)
            return QByteArray("<none>");
        QByteArray bytes(qsizetype(stat.size), '\0');
        zip_file_t* file = zip_fopen(zip, name, 0);
        const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file); // also where libzip checks the CRC
        return read == zip_int64_t(stat.size) ? bytes : QByteArray("<short>");
    };
    QCOMPARE(zip_get_num_entries(zip, 0), zip_int64_t(2));
    QVERIFY(entry("collection.anki2") == collection);
    QCOMPARE(entry("media"), QByteArray("{}"));
    zip_discard(zip);
}

// A package from a stranger runs none of its own SQL and cannot make the
// import unpack, read or wait without end: each is refused with a message
// that says why, and nothing is written.
void TestApkg::hostilePackages_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QByteArray>("message");
    const QByteArray view = "„notes“ ist in der Sammlung keine Tabelle, sondern ein view";
    QTest::newRow("notes a view running SQL")
        << zipOf({{"collection.anki2", collectionWithNotesView("SELECT 1 AS id, 77 AS mid, 'SQL ran: ' || sqlite_version() AS flds")}})
        << view;
    QTest::newRow("notes a recursive view without end")
        << zipOf({{"collection.anki2",
                   collectionWithNotesView("WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) "
                                           "SELECT i AS id, 77 AS mid, 'x' AS flds FROM r")}})
        << view;
    QTest::newRow("notes a view of 900 MB fields")
        << zipOf({{"collection.anki2", collectionWithNotesView("SELECT 1 AS id, 77 AS mid, 'x' || zeroblob(900000000) AS flds")}})
        << view;
    QTest::newRow("collection.anki21b: zstd of 300 MiB, size declared")
        << zipOf({{"collection.anki21b", zstdZeros(std::uint64_t(300) << 20, true)}})
        << QByteArray("die Sammlung würde beim Entpacken mehr als 200-mal größer (eine zstd-Bombe)");
    QTest::newRow("collection.anki21b: zstd of 300 MiB, size not declared")
        << zipOf({{"collection.anki21b", zstdZeros(std::uint64_t(300) << 20, false)}})
        << QByteArray("die Sammlung würde beim Entpacken mehr als 200-mal größer (eine zstd-Bombe)");
}

void TestApkg::hostilePackages()
{
    QFETCH(QByteArray, package);
    QFETCH(QByteArray, message);
    Folder folder;
    const Run run = cardtool({"import", folder.put("deck.apkg", package), folder.path("out.vkd")});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains("cardtool: " + QFile::encodeName(folder.path("deck.apkg"))
                              + ": Das Anki-Paket wird nicht gelesen: " + message),
             run.err.constData());
    QVERIFY(!QFile::exists(folder.path("out.vkd")));
}

// Our own export of a set with long fields, deflated again as any zip tool
// would: far beyond the ratio of a bomb, but small unpacked, so it is read.
void TestApkg::repackedExportIsRead()
{
    cards::CardSet set;
    set.resize(300);
    set.title = u"Lange Felder";
    for (int i = 1; i <= 300; ++i) {
        cards::Card& card = set.cards[std::size_t(i)];
        card.germanWord = QString("Wort %1").arg(i).toStdU16String();
        card.foreignWord = QString("word %1").arg(i).toStdU16String();
        card.germanText = QString("Ein langer Beispielsatz für Karte %1. ").arg(i).repeated(1500).toStdU16String();
        card.foreignText = card.germanText;
    }
    const apkg::WriteResult written = apkg::writePackage(set);
    QVERIFY2(written.ok, written.message.c_str());
    zip_source_t* source = zip_source_buffer_create(written.bytes.constData(), zip_uint64_t(written.bytes.size()), 0, nullptr);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, nullptr);
    QVERIFY(zip);
    zip_stat_t stat;
    QCOMPARE(zip_stat(zip, "collection.anki2", 0, &stat), 0);
    QByteArray collection(qsizetype(stat.size), '\0');
    zip_file_t* file = zip_fopen(zip, "collection.anki2", 0);
    QCOMPARE(zip_fread(file, collection.data(), stat.size), zip_int64_t(stat.size));
    zip_fclose(file);
    zip_discard(zip);
    const QByteArray repacked = zipOf({{"collection.anki2", collection}, {"media", "{}"}});
    QVERIFY(repacked.size() * 200 < collection.size()); // what the zip layer once took for a bomb
    QCOMPARE(readBack(repacked), fileOf(set));
}

// What reading a collection may cost, each cap met with a message that names it.
void TestApkg::collectionLimits_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QByteArray>("limit");
    QTest::addColumn<QByteArray>("message");
    const QByteArray notes = zipOf({{"collection.anki2", collectionOfNotes(3000, 200)}});
    QTest::newRow("within every cap") << notes << QByteArray() << QByteArray();
    QTest::newRow("a deadline passed") << notes << QByteArray("readSeconds")
                                       << QByteArray("Das Anki-Paket wird nicht gelesen: das Lesen der Sammlung dauert länger als 0 Sekunden.");
    QTest::newRow("a value too long") << notes << QByteArray("fieldBytes")
                                      << QByteArray("Das Anki-Paket wird nicht gelesen: ein Wert in der Sammlung ist länger als 100 Bytes.");
    QTest::newRow("the notes too long together") << notes << QByteArray("tableBytes")
                                                 << QByteArray("Das Anki-Paket wird nicht gelesen: die Notizen der Sammlung ergeben mehr als 100000 Bytes.");
    QTest::newRow("a zip bomb beyond where the ratio counts")
        << zipOf({{"collection.anki2", QByteArray(64 << 20, '\0')}}) << QByteArray("ratioFrom")
        << QByteArray("Das Anki-Paket wird nicht gelesen: es würde beim Auspacken mehr als 200-mal größer (eine ZIP-Bombe).");
    QTest::newRow("a zstd bomb beyond where the ratio counts")
        << zipOf({{"collection.anki21b", zstdZeros(std::uint64_t(64) << 20, false)}}) << QByteArray("ratioFrom")
        << QByteArray("Das Anki-Paket wird nicht gelesen: die Sammlung würde beim Entpacken mehr als 200-mal größer (eine zstd-Bombe).");
}

void TestApkg::collectionLimits()
{
    QFETCH(QByteArray, package);
    QFETCH(QByteArray, limit);
    QFETCH(QByteArray, message);
    apkg::Limits limits;
    if (limit == "readSeconds")
        limits.readSeconds = 0;
    else if (limit == "fieldBytes")
        limits.fieldBytes = 100;
    else if (limit == "tableBytes")
        limits.tableBytes = 100000;
    else if (limit == "ratioFrom")
        limits.ratioFrom = std::uint64_t(16) << 20;
    const apkg::ReadResult read = apkg::readPackage(std::string_view(package.constData(), std::size_t(package.size())),
                                                    apkg::FirstFields, limits);
    QCOMPARE(read.ok, message.isEmpty());
    QCOMPARE(QByteArray::fromStdString(read.message), message);
}

// Sets of more notes than a batch holds, and of more batches than are made
// ahead of the one SQLite takes: every note comes back in its place, with
// its keys.
void TestApkg::manyNotes_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("three batches") << 1100;
    QTest::newRow("more batches than are made ahead") << 5000;
}

void TestApkg::manyNotes()
{
    QFETCH(int, count);
    const cards::CardSet set = manyCards(count);
    const apkg::WriteResult written = apkg::writePackage(set);
    QVERIFY2(written.ok, written.message.c_str());
    QCOMPARE(readBack(written.bytes), fileOf(set));
}

// A collection that outgrows the room SQLite was given is built again with
// twice the room, up to three times more; after that the export fails with
// SQLite's own reason.
void TestApkg::collectionOutgrowsItsRoom_data()
{
    QTest::addColumn<int>("firstRoom");
    QTest::addColumn<bool>("built");
    QTest::addColumn<int>("builds");
    QTest::newRow("room enough at once") << 0 << true << 1;
    QTest::newRow("built again") << (256 << 10) << true << 3;
    QTest::newRow("never room enough") << (16 << 10) << false << 4;
}

void TestApkg::collectionOutgrowsItsRoom()
{
    QFETCH(int, firstRoom);
    QFETCH(bool, built);
    QFETCH(int, builds);
    const cards::CardSet set = manyCards(2000);
    int made = 0;
    const apkg::WriteResult written = apkg::detail::writePackage(set, std::size_t(firstRoom), made);
    QCOMPARE(made, builds);
    QCOMPARE(written.ok, built);
    if (built)
        QCOMPARE(readBack(written.bytes), fileOf(set));
    else
        QCOMPARE(written.message, std::string("Das Anki-Paket kann nicht gebaut werden: database or disk is full"));
}

// One rule tells a package from a table, for the editor and cardtool alike.
void TestApkg::packageOrTable_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("package");
    QTest::newRow("named .apkg") << QByteArray("deck.apkg") << QByteArray("#separator:tab\n") << true;
    QTest::newRow("named .APKG") << QByteArray("/home/a/Deck.APKG") << QByteArray() << true;
    QTest::newRow("a zip named otherwise") << QByteArray("deck.txt") << QByteArray("PK\x03\x04rest", 8) << true;
    QTest::newRow("a table") << QByteArray("deck.tsv") << QByteArray("Haus\thouse\n") << false;
    QTest::newRow("a table named like a package folder") << QByteArray("apkg/deck.tsv") << QByteArray("PK") << false;
    QTest::newRow("only the suffix") << QByteArray(".apkg") << QByteArray() << false;
}

void TestApkg::packageOrTable()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, package);
    QCOMPARE(apkg::inputKind(std::string_view(name.constData(), std::size_t(name.size())),
                             std::string_view(bytes.constData(), std::size_t(bytes.size())))
                 == apkg::InputKind::Package,
             package);
}

QTEST_GUILESS_MAIN(TestApkg)
#include "tst_apkg.moc"
