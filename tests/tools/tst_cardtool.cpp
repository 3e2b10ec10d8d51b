// cardtool as a user runs it: commands, JSON, exit codes and messages.

#include "CardtoolRun.h"
#include "cards/Cp1252.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using namespace cardtooltest;

// JSON input for build. With --date 14.12.2026 it must give exactly the bytes of WorkedExample
// (see buildFromJson). So its date, cardCount, firstLine and the extra "note" member never reach
// the file. The first card has no foreignText, and that field is written empty. buildDefaultDate
// also uses it, and there the date line is today's date, not "alt".
const char* const WorkedExampleJson = R"({
  "title": "Lektion 1", "date": "alt", "language": "Englisch", "source": "Buch", "fontCode": "LA",
  "kind": "vkd", "cardCount": 99, "firstLine": "egal",
  "cards": [
    {"germanWord": "Haus", "germanText": "das Haus@die H\u00e4user", "foreignWord": "house",
     "phonetic": "haus", "note": "ignored"},
    {"germanWord": "gehen", "germanText": "", "foreignWord": "to go", "foreignText": "went, gone",
     "phonetic": "gou"}
  ]
})";

} // namespace

// Every test here starts the real cardtool binary through cardtool(). It then checks the exit
// code, the exact stdout and pieces of the German stderr.
class TestCardtool : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // QtTest calls init before every test function and every data row. Replacing dir_ destroys
        // the previous Folder, so no run sees files left by another.
        dir_ = std::make_unique<Folder>();
        // Each path the tests use lies inside this directory, so the test stops at once if it
        // could not be made.
        QVERIFY(dir_->dir.isValid());
    }

    void check_data();
    void check();
    void dumpShape();
    void dumpHeaderOnly();
    void dumpEveryByteAndBuildBack();
    void dumpFailureWritesNothing();
    void outputFailureIsAFailure();
    void buildFromJson();
    void buildMendsQuotesAndRefusesUnencodable();
    void buildDefaultDate_data();
    void buildDefaultDate();
    void buildBadJson_data();
    void buildBadJson();
    void overwriteNeedsForce();
    void copy();
    void usage_data();
    void usage();

private:
    // path only names a file in the folder. It does not create one, which the missing-file row of
    // check relies on.
    QString path(const QString& name) const { return dir_->path(name); }
    // put writes the bytes and returns the full path, so it can be passed straight to cardtool.
    QString put(const QString& name, const QByteArray& bytes) const { return dir_->put(name, bytes); }
    static QByteArray get(const QString& file) { return Folder::get(file); }
    // Owned per test function and replaced in init.
    std::unique_ptr<Folder> dir_;
};

// Each row gives the card file's bytes, the expected exit code, the exact stdout and a piece
// stderr must contain.
void TestCardtool::check_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("errPart");

    // A valid file prints only its card count and a newline.
    QTest::newRow("worked example") << WorkedExample << 0 << QByteArray("2\n") << "";
    // A header of seven lines with count 0 and no card lines is still a valid file, and its count
    // is 0.
    QTest::newRow("no cards") << crlf({"Tovaleksystem V.3", "0", "", "", "", "", ""}) << 0
                              << QByteArray("0\n") << "";
    // Changing only the version in the first line is enough to refuse the file.
    QTest::newRow("wrong first line") << QByteArray(WorkedExample).replace("V.3", "V.2") << 1
                                      << QByteArray() << "Keine gültige Sprach- oder Datenlerndatei";
    // Dropping the last 20 bytes leaves the second card unfinished, and the message names that
    // card.
    QTest::newRow("cut short") << WorkedExample.left(WorkedExample.size() - 20) << 1 << QByteArray()
                               << "Karte 2";
    // The count is matched with the CRLFs around it, so only the count line changes. 99999 is over
    // the limit of 32767 that the message states.
    QTest::newRow("count too large") << QByteArray(WorkedExample).replace("\r\n2\r\n", "\r\n99999\r\n")
                                     << 1 << QByteArray() << "32767";
    // Empty bytes write no file, so check is given a path that does not exist.
    QTest::newRow("missing file") << QByteArray() << 1 << QByteArray() << "nicht geöffnet";
}

void TestCardtool::check()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    QFETCH(QByteArray, out);
    QFETCH(QString, errPart);
    // For a failing row, out is an empty QByteArray. The exact comparison below therefore also
    // proves that nothing reached stdout.
    const QString file = bytes.isEmpty() ? path("fehlt.vkd") : put("k.vkd", bytes);
    const Run run = cardtool({"check", file});
    QCOMPARE(run.code, code);
    QCOMPARE(run.out, out);
    if (code == 0) {
        QVERIFY(run.err.isEmpty());
    } else {
        // QVERIFY2 prints cardtool's actual stderr when the expected phrase is missing.
        QVERIFY2(QString::fromUtf8(run.err).contains(errPart), run.err.constData());
        QVERIFY(QString::fromUtf8(run.err).contains(file)); // says which file
    }
}

void TestCardtool::dumpShape()
{
    const Run run = cardtool({"dump", put("k.vkd", WorkedExample)});
    QCOMPARE(run.code, 0);
    QVERIFY(run.err.isEmpty());
    QJsonParseError error{};
    // dump must print a single JSON document that parses without error.
    const QJsonDocument doc = QJsonDocument::fromJson(run.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject root = doc.object();
    // QJsonObject::keys() returns the keys sorted, so this checks only which members exist. Their
    // order is checked on the raw text further down.
    QCOMPARE(root.keys(), (QStringList{"cardCount", "cards", "date", "firstLine", "fontCode",
                                       "language", "source", "title"}));
    QCOMPARE(root["firstLine"].toString(), QString("Tovaleksystem V.3"));
    // cardCount must be a JSON number, not a string.
    QVERIFY(root["cardCount"].isDouble());
    QCOMPARE(root["cardCount"].toInt(), 2);
    QCOMPARE(root["title"].toString(), QString("Lektion 1"));
    QCOMPARE(root["date"].toString(), QString("14.12.2026"));
    QCOMPARE(root["language"].toString(), QString("Englisch"));
    QCOMPARE(root["source"].toString(), QString("Buch"));
    QCOMPARE(root["fontCode"].toString(), QString("LA"));
    const QJsonArray cards = root["cards"].toArray();
    QCOMPARE(cards.size(), 2);
    const QJsonObject first = cards[0].toObject();
    // Every card shows all five fields, even one that is empty in the file.
    QCOMPARE(first.keys(), (QStringList{"foreignText", "foreignWord", "germanText", "germanWord", "phonetic"}));
    QCOMPARE(first["germanText"].toString(), QString::fromUtf8("das Haus@die Häuser"));
    QCOMPARE(cards[1].toObject()["foreignText"].toString(), QString("went, gone"));
    // The members come in the documented order.
    QVERIFY(run.out.indexOf("\"firstLine\"") < run.out.indexOf("\"cardCount\""));
    QVERIFY(run.out.indexOf("\"fontCode\"") < run.out.indexOf("\"cards\""));
    QVERIFY(run.out.indexOf("\"germanWord\"") < run.out.indexOf("\"phonetic\""));
}

void TestCardtool::dumpHeaderOnly()
{
    // Only the header is needed, so a file without its cards is fine.
    const QString file = put("k.vkd", WorkedExample.left(WorkedExample.indexOf("\"Haus\"")));
    // Both lists are run, so --header-only is accepted before or after the file name.
    for (const QStringList& args : {QStringList{"dump", "--header-only", file},
                                    QStringList{"dump", file, "--header-only"}}) {
        const Run run = cardtool(args);
        QCOMPARE(run.code, 0);
        const QJsonObject root = QJsonDocument::fromJson(run.out).object();
        // With the option, the "cards" member is left out entirely, not given as an empty list.
        QVERIFY(!root.contains("cards"));
        QCOMPARE(root["cardCount"].toInt(), 2);
        QCOMPARE(root["fontCode"].toString(), QString("LA"));
    }
    // The same cut file fails without the option, so the success above comes from --header-only
    // and not from lenient parsing.
    QCOMPARE(cardtool({"dump", file}).code, 1);
}

void TestCardtool::dumpEveryByteAndBuildBack()
{
    // The first German word of everyByteFile holds 255 characters, one per byte value except the
    // double quote, in byte order (the loop below proves this).
    const QByteArray original = everyByteFile();
    const Run dump = cardtool({"dump", put("alle.vkd", original)});
    QCOMPARE(dump.code, 0);
    QJsonParseError error{};
    const QJsonObject root = QJsonDocument::fromJson(dump.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError); // control characters escaped
    const QString word = root["cards"].toArray()[0].toObject()["germanWord"].toString();
    QCOMPARE(word.size(), 255);
    // b runs over the byte values and i over the characters. i is not advanced for the quote byte,
    // so after 34 it lags by one. For example, b = 35 is compared with word[34]. Each character
    // must be the Windows-1252 decoding of its byte.
    for (int b = 0, i = 0; b < 256; ++b) {
        if (b != '"')
            QCOMPARE(int(word[i++].unicode()), int(cards::cp1252DecodeTable()[static_cast<unsigned char>(b)]));
    }
    // Byte 0 and the CR LF inside the word appear as JSON escapes. That is why the document
    // parses.
    QVERIFY(dump.out.contains("\\u0000"));
    QVERIFY(dump.out.contains("\\r\\n"));

    put("alle.json", dump.out);
    // build never takes the date from the JSON. It comes from --date, which must match the
    // original's header date for the bytes to compare equal.
    const Run build = cardtool({"build", path("alle.json"), path("zurück.vkd"), "--date", "1.2.2003"});
    QCOMPARE(build.code, 0);
    QVERIFY(build.err.isEmpty());
    QCOMPARE(get(path("zurück.vkd")), original);
}

void TestCardtool::dumpFailureWritesNothing()
{
    // The first file differs only in the case of the first letter. The second has its last seven
    // bytes replaced by a quote and "gou" with no closing quote.
    for (const QByteArray& bytes : {QByteArray(WorkedExample).replace("Tova", "tova"),
                                    WorkedExample.left(WorkedExample.size() - 7) + "\"gou"}) {
        const Run run = cardtool({"dump", put("k.vkd", bytes)});
        QCOMPARE(run.code, 1);
        // A failing dump prints no partial JSON on stdout.
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.isEmpty());
    }
}

void TestCardtool::outputFailureIsAFailure()
{
    // The test needs /dev/full, where every write fails. Systems without it skip the test.
    if (!QFile::exists("/dev/full"))
        QSKIP("needs /dev/full");
    const QString file = put("k.vkd", WorkedExample);
    for (const QStringList& args : {QStringList{"check", file}, QStringList{"dump", file},
                                    QStringList{"--help"}}) {
        // Output goes to /dev/full. Check, dump and even --help must then exit 1 and say so,
        // instead of reporting success.
        const Run run = cardtool(args, {}, "/dev/full");
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains("Ausgabe fehlgeschlagen"), run.err.constData());
    }
}

void TestCardtool::buildFromJson()
{
    put("k.json", WorkedExampleJson);
    // The --date=TEXT form is accepted as well as --date followed by a separate TEXT.
    const Run run = cardtool({"build", path("k.json"), path("k.vkd"), "--date=14.12.2026"});
    QCOMPARE(run.code, 0);
    // A successful build prints nothing on either stream.
    QVERIFY(run.out.isEmpty() && run.err.isEmpty());
    QCOMPARE(get(path("k.vkd")), WorkedExample);

    // Escapes of every kind, a surrogate pair among them.
    put("e.json", R"({"cards": [{"germanWord": "a\tb\\c\/d\u20AC\u00e4\n\r\b\f"}], "title": "\u0153"})");
    QCOMPARE(cardtool({"build", path("e.json"), path("e.vkd"), "--date", "x"}).code, 0);
    QVERIFY(get(path("e.vkd")).contains("\"a\tb\\c/d\x80\xE4\n\r\b\f\"\r\n"));
    QVERIFY(get(path("e.vkd")).contains("\"\x9C\"\r\n"));
}

void TestCardtool::buildMendsQuotesAndRefusesUnencodable()
{
    put("q.json", R"({"title": "\"T\"", "cards": [{"germanWord": "er sagt \"ja\""}]})");
    QCOMPARE(cardtool({"build", path("q.json"), path("q.vkd"), "--date", "d"}).code, 0);
    // A straight quote inside a field becomes byte 0x94, while the quotes around each field stay
    // straight. A missing language defaults to "Fremdsprache", source and fontCode are written
    // empty, and the card's four missing fields are written as empty lines.
    QCOMPARE(get(path("q.vkd")), crlf({"\"Tovaleksystem V.3\"", "1", "\"\x94T\x94\"", "\"d\"",
                                       "\"Fremdsprache\"", "\"\"", "\"\"", "\"er sagt \x94ja\x94\"",
                                       "\"\"", "\"\"", "\"\"", "\"\""}));

    // The first card is fine. The second holds U+1F600, which Windows-1252 cannot encode. The
    // message names card 2 (counted from 1), the field by its German label, and the code point.
    put("u.json", R"({"cards": [{"germanWord": "a"}, {"germanWord": "b", "foreignText": "smile \uD83D\uDE00"}]})");
    const Run run = cardtool({"build", path("u.json"), path("u.vkd"), "--date", "d"});
    QCOMPARE(run.code, 1);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.contains("Karte 2") && err.contains("Text für die Vokabel") && err.contains("U+1F600"),
             run.err.constData());
    // A refused build leaves no output file, not even a partial one.
    QVERIFY(!QFile::exists(path("u.vkd")));
}

// The short date of the locale LC_TIME names, as the editor writes it.
void TestCardtool::buildDefaultDate_data()
{
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcTime");
    QTest::addColumn<QString>("format");
    // Under LC_ALL=C the expected short date has the form "d MMM yyyy".
    QTest::newRow("C") << "C" << "" << "d MMM yyyy";
    // LC_ALL is empty here, so LC_TIME alone chooses German dates while LANG=C keeps everything
    // else in C.
    QTest::newRow("German dates, other texts") << "" << "de_DE.UTF-8" << "dd.MM.yy";
}
void TestCardtool::buildDefaultDate()
{
    QFETCH(QString, lcAll);
    QFETCH(QString, lcTime);
    QFETCH(QString, format);
    put("k.json", WorkedExampleJson);
    // Today's date is taken before and after the run, and both are accepted, so a run across
    // midnight still passes.
    const QDate before = QDate::currentDate();
    QCOMPARE(cardtool({"build", path("k.json"), path("k.vkd")}, {}, {},
                      {{"LC_ALL", lcAll}, {"LC_TIME", lcTime}, {"LANG", "C"}})
                 .code,
             0);
    const QByteArray dateLine = get(path("k.vkd")).split('\n').value(3);
    const QSet<QByteArray> today{'"' + before.toString(format).toLatin1() + "\"\r",
                                 '"' + QDate::currentDate().toString(format).toLatin1() + "\"\r"};
    QVERIFY2(today.contains(dateLine), dateLine.constData());
}

void TestCardtool::buildBadJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("errPart");
    QTest::newRow("cut off") << QByteArray("{\"cards\": [") << "Zeile 1";
    QTest::newRow("not an object") << QByteArray("[]") << "Objekt";
    QTest::newRow("cards not a list") << QByteArray("{\"cards\": {}}") << "cards";
    // A number where text is expected is reported with the card it belongs to.
    QTest::newRow("number as text") << QByteArray("{\"cards\": [{\"germanWord\": 5}]}") << "Karte 1";
    QTest::newRow("card not an object") << QByteArray("{\"cards\": [\"x\"]}") << "Karte 1";
    // The comma is missing before the member on the second line, so the message must say Zeile 2.
    QTest::newRow("missing comma") << QByteArray("{\"title\": \"a\"\n \"date\": \"b\"}") << "Zeile 2";
    QTest::newRow("raw line break in text") << QByteArray("{\"title\": \"a\nb\"}") << "Steuerzeichen";
    QTest::newRow("bad escape") << QByteArray("{\"title\": \"\\x\"}") << "Escape";
    QTest::newRow("bad unicode escape") << QByteArray("{\"title\": \"\\u12G4\"}") << "\\u";
    QTest::newRow("invalid UTF-8") << QByteArray("{\"title\": \"\xC3\x28\"}") << "UTF-8";
    QTest::newRow("trailing text") << QByteArray("{} {}") << "Ende";
    // 32767 copies of "{}," plus a final "{}" make 32768 cards, one more than the limit.
    QTest::newRow("too many cards") << QByteArray("{\"cards\": [" + QByteArray("{},").repeated(32767) + "{}]}")
                                    << "32767";
}

void TestCardtool::buildBadJson()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, errPart);
    // No --date is given for the wrong reason here: every row must fail on the JSON itself, with
    // exit 1 and no file left behind.
    const Run run = cardtool({"build", put("b.json", json), path("b.vkd"), "--date", "d"});
    QCOMPARE(run.code, 1);
    QVERIFY2(QString::fromUtf8(run.err).contains(errPart), run.err.constData());
    QVERIFY(!QFile::exists(path("b.vkd")));
}

void TestCardtool::overwriteNeedsForce()
{
    put("k.json", WorkedExampleJson);
    const QByteArray old = "alt";
    const QString out = put("k.vkd", old);
    // Without --force an existing output is refused and its bytes stay exactly as they were.
    const Run declined = cardtool({"build", path("k.json"), out, "--date", "14.12.2026"});
    QCOMPARE(declined.code, 1);
    QVERIFY(!declined.err.isEmpty());
    QCOMPARE(get(out), old);
    // --force may come before the file names.
    const Run forced = cardtool({"build", "--force", path("k.json"), out, "--date", "14.12.2026"});
    QCOMPARE(forced.code, 0);
    QCOMPARE(get(out), WorkedExample);

    // A folder as output fails with the short message every subcommand gives.
    QVERIFY(QDir().mkpath(path("ordner")));
    // --force does not help when the output is a folder. No --date is given, and the run fails
    // before any date is needed.
    const Run failed = cardtool({"build", path("k.json"), path("ordner"), "--force"});
    QCOMPARE(failed.code, 1);
    QVERIFY(QString::fromUtf8(failed.err).contains("Die Datei kann nicht geschrieben werden: das ist ein Ordner."));
}

void TestCardtool::copy()
{
    const QString in = put("in.vkd", everyByteFile());
    // copy also takes the header date from --date, so it must be everyByteFile's own date for a
    // byte-exact result.
    QCOMPARE(cardtool({"copy", in, path("out.vkd"), "--date", "1.2.2003"}).code, 0);
    QCOMPARE(get(path("out.vkd")), everyByteFile());

    // Other line ends and blanks are written back in the one standard form.
    QByteArray loose = WorkedExample;
    // LF line ends, plus one field unquoted and padded with blanks. The copy must come out quoted,
    // trimmed and with CRLF, identical to WorkedExample.
    loose.replace("\r\n", "\n").replace("\"Haus\"", "  Haus  ");
    QCOMPARE(cardtool({"copy", put("lose.vkd", loose), path("fest.vkd"), "--date", "14.12.2026"}).code, 0);
    QCOMPARE(get(path("fest.vkd")), WorkedExample);

    // Copying a file onto itself works: it is read whole before the write.
    QCOMPARE(cardtool({"copy", in, in, "--force", "--date", "1.2.2003"}).code, 0);
    QCOMPARE(get(in), everyByteFile());

    // Only the first 40 bytes are kept, so the file breaks off inside it. The copy fails and
    // leaves no output.
    const Run broken = cardtool({"copy", put("kaputt.vkd", WorkedExample.left(40)), path("neu.vkd")});
    QCOMPARE(broken.code, 1);
    QVERIFY(!QFile::exists(path("neu.vkd")));
    QCOMPARE(cardtool({"copy", in, path("out.vkd")}).code, 1); // exists, no --force
}

// Argument lists that must all be refused as usage errors, before any file is touched.
void TestCardtool::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"frobnicate", "x"};
    QTest::newRow("check without file") << QStringList{"check"};
    QTest::newRow("check with two files") << QStringList{"check", "a", "b"};
    QTest::newRow("check with --force") << QStringList{"check", "--force", "a"};
    QTest::newRow("dump unknown option") << QStringList{"dump", "--header", "a"};
    QTest::newRow("build with one file") << QStringList{"build", "a.json"};
    QTest::newRow("build --date without text") << QStringList{"build", "a", "b", "--date"};
    QTest::newRow("copy --header-only") << QStringList{"copy", "a", "b", "--header-only"};
    QTest::newRow("copy with three files") << QStringList{"copy", "a", "b", "c"};
}

void TestCardtool::usage()
{
    QFETCH(QStringList, args);
    // The temporary folder is the working directory, so relative names such as "a" or "b" would
    // land in it.
    const Run run = cardtool(args, dir_->dir.path());
    // Usage errors exit with 2, apart from file errors, which exit with 1. The usage text goes to
    // stderr only.
    QCOMPARE(run.code, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.contains("Aufruf:"));
    QVERIFY(run.err.contains("cardtool build JSON AUSGABE [--date TEXT] [--force]"));
    QVERIFY(QDir(dir_->dir.path()).isEmpty()); // nothing written
}

// A main without a GUI, since the tests only start processes and compare bytes.
QTEST_GUILESS_MAIN(TestCardtool)
#include "tst_cardtool.moc"
