// Writing card files: the steps of a save, the faults it mends and every way
// a save can fail without harming the old file or the set.

#include "CardTestHelpers.h"

#include "cards/CardFileTestHooks.h"
#include "cards/Cp1252.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace cards;

namespace {

const Text Today = u"14.12.2026";

auto yes = [] { return true; };

QByteArray lines(const QList<QByteArray>& items)
{
    QByteArray bytes;
    for (const QByteArray& item : items)
        bytes += item + "\r\n";
    return bytes;
}

} // namespace

class TestCardWriter : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>(); // a fresh folder for every test
        QVERIFY(dir_->isValid());
    }
    void cleanup() { testhooks::setWriteFailureAfter(-1); }

    void workedExample();
    void everyByteValueRoundTrips();
    void emptySetGivesSevenLines();
    void defaultsAndRecordZero();
    void trailingCardsWithoutGermanWordDropped();
    void fullCountOfCards();
    void overwriteQuestion();
    void straightQuotesWrittenAsClosingQuote();
    void unencodableCharacterRefused_data();
    void unencodableCharacterRefused();
    void unwritableTargets_data();
    void unwritableTargets();
    void failureHalfwayKeepsOldFile_data();
    void failureHalfwayKeepsOldFile();
    void permissionsKept();
    void writesThroughSymlink();

private:
    QString path(const QString& name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestCardWriter::workedExample()
{
    CardSet set = workedExampleSet();
    const QString target = path("Lektion01.vkd");
    const WriteResult result = WriteCardFile(fsPath(target), set, Today, yes);
    QCOMPARE(int(result.status), int(WriteStatus::Written));
    QVERIFY(result.message.empty());
    QCOMPARE(readBytes(target), workedExampleBytes());
    QCOMPARE(readBytes(target).count("\r\n"), 17);
    QCOMPARE(folderEntries(dir_->path()), QStringList{"Lektion01.vkd"}); // no temporary left

    CardSet read;
    QCOMPARE(int(ReadCardFile(fsPath(target), false, read).status), int(ReadStatus::Valid));
    CardSet expected = set;
    expected.cards[0] = Card{};
    expected.date = Today;
    QVERIFY(read == expected);
}

void TestCardWriter::everyByteValueRoundTrips()
{
    // Every byte but the quote, which only delimits, sits inside the fields;
    // CR, LF and the comma included. A read and a write give the same bytes.
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        if (b != '"')
            all += char(b);
    }
    const QByteArray original = lines({"\"Tovaleksystem V.3\"", "2", "\"T" + all + "\"",
                                       "\"1.1.2001\"", "\"L\"", "\"S" + all + "\"",
                                       "\"" + all + "\"", "\"" + all + "\"", "\"" + all + "\"",
                                       "\"\"", "\"x\"", "\"" + all + "\"", "\"w\"", "\"\"", "\"\"",
                                       "\"\"", "\"" + all.right(128) + "\""});
    const QString source = path("alle.vkd");
    QVERIFY(writeBytes(source, original));

    CardSet set;
    QCOMPARE(int(ReadCardFile(fsPath(source), false, set).status), int(ReadStatus::Valid));
    QCOMPARE(set.cardCount, std::int16_t(2));
    const Text& field = set.cards[1].germanWord;
    QCOMPARE(int(field.size()), 255);
    for (int b = 0, i = 0; b < 256; ++b) {
        if (b != '"')
            QCOMPARE(int(field[std::size_t(i++)]), int(cp1252ToUnicode(static_cast<unsigned char>(b))));
    }
    QCOMPARE(int(set.cards[1].phonetic[0x81 - 1]), 0x81); // undefined bytes keep their number

    const QString copy = path("kopie.vkd");
    QCOMPARE(int(WriteCardFile(fsPath(copy), set, u"1.1.2001", yes).status),
             int(WriteStatus::Written));
    QCOMPARE(readBytes(copy), original);
}

void TestCardWriter::emptySetGivesSevenLines()
{
    CardSet set;
    set.title = u"Leer";
    set.language = u"Englisch";
    set.fontCode = u"LA";
    const QString target = path("leer.vkd");
    QCOMPARE(int(WriteCardFile(fsPath(target), set, Today, yes).status), int(WriteStatus::Written));
    QCOMPARE(readBytes(target), lines({"\"Tovaleksystem V.3\"", "0", "\"Leer\"", "\"14.12.2026\"",
                                       "\"Englisch\"", "\"\"", "\"LA\""}));
    CardSet read = sentinelSet();
    QCOMPARE(int(ReadCardFile(fsPath(target), false, read).status), int(ReadStatus::Valid));
    QCOMPARE(read.cardCount, std::int16_t(0));
    QCOMPARE(int(read.cards.size()), 1);
}

void TestCardWriter::defaultsAndRecordZero()
{
    CardSet set = workedExampleSet();
    set.title.clear();
    set.language.clear();
    set.date = u"3.3.2003"; // from the last load; the file gets today's date
    const QString target = path("d.vkd");
    QCOMPARE(int(WriteCardFile(fsPath(target), set, Today, yes).status), int(WriteStatus::Written));

    const QList<QByteArray> written = readBytes(target).split('\n');
    QCOMPARE(written[2], QByteArray("\"Quenrik Tarmelos Vokabeltrainer\"\r"));
    QCOMPARE(written[3], QByteArray("\"14.12.2026\"\r"));
    QCOMPARE(written[4], QByteArray("\"Fremdsprache\"\r"));
    QCOMPARE(qs(set.title), QString("Quenrik Tarmelos Vokabeltrainer"));
    QCOMPARE(qs(set.language), QString("Fremdsprache"));
    QCOMPARE(qs(set.date), QString("3.3.2003"));
    const Card record0{u"Quenrik Tarmelos Vokabeltrainer", Today, u"Fremdsprache", u"Buch", u"LA"};
    QVERIFY(set.cards[0] == record0);
}

void TestCardWriter::trailingCardsWithoutGermanWordDropped()
{
    CardSet set;
    set.resize(5);
    set.cards[1] = {u"eins", u"", u"one", u"", u""};
    set.cards[2] = {u"", u"bleibt", u"stays", u"", u""}; // before the last German word
    set.cards[3] = {u"drei", u"", u"three", u"", u""};
    set.cards[4] = {u"", u"weg", u"gone", u"weg", u"weg"}; // only GermanWord decides
    set.cards[5] = {u"", u"", u"", u"", u""};
    const QString target = path("t.vkd");
    QCOMPARE(int(WriteCardFile(fsPath(target), set, Today, yes).status), int(WriteStatus::Written));

    QCOMPARE(set.cardCount, std::int16_t(3));
    QCOMPARE(int(set.cards.size()), 4);
    QCOMPARE(int(set.cardOrder.size()), 4);
    QCOMPARE(qs(set.cards[2].germanText), QString("bleibt"));
    const QByteArray bytes = readBytes(target);
    QCOMPARE(bytes.split('\n')[1], QByteArray("3\r"));
    QCOMPARE(bytes.count("\r\n"), 2 + 5 * 4);
    QVERIFY(!bytes.contains("weg"));

    // All cards without a German word: nothing but record 0 remains.
    CardSet blank;
    blank.resize(2);
    blank.cards[1].foreignWord = u"x";
    QCOMPARE(int(WriteCardFile(fsPath(path("b.vkd")), blank, Today, yes).status),
             int(WriteStatus::Written));
    QCOMPARE(blank.cardCount, std::int16_t(0));
    QCOMPARE(readBytes(path("b.vkd")).count("\r\n"), 7);
}

void TestCardWriter::fullCountOfCards()
{
    CardSet set;
    set.resize(MaxCardCount);
    for (std::size_t i = 1; i < set.cards.size(); ++i)
        set.cards[i].germanWord = u"w";
    const QString target = path("voll.vkd");
    QCOMPARE(int(WriteCardFile(fsPath(target), set, Today, yes).status), int(WriteStatus::Written));
    QCOMPARE(set.cardCount, MaxCardCount);
    CardSet read;
    QCOMPARE(int(ReadCardFile(fsPath(target), false, read).status), int(ReadStatus::Valid));
    QCOMPARE(read.cardCount, MaxCardCount);
}

void TestCardWriter::overwriteQuestion()
{
    const QString target = path("da.vkd");
    int asked = 0;
    CardSet set = workedExampleSet();
    QCOMPARE(int(WriteCardFile(fsPath(target), set, Today, [&] { ++asked; return false; }).status),
             int(WriteStatus::Written));
    QCOMPARE(asked, 0); // no file, no question

    const QByteArray old = "alter Inhalt\r\n\xE4";
    QVERIFY(writeBytes(target, old));
    set = workedExampleSet();
    set.title.clear();
    const CardSet before = set;
    const WriteResult no = WriteCardFile(fsPath(target), set, Today, [&] { ++asked; return false; });
    QCOMPARE(int(no.status), int(WriteStatus::Declined));
    QCOMPARE(asked, 1);
    QCOMPARE(readBytes(target), old);
    QVERIFY(set == before);
    QCOMPARE(folderEntries(dir_->path()), QStringList{"da.vkd"});

    QCOMPARE(int(WriteCardFile(fsPath(target), set, Today, {}).status), int(WriteStatus::Declined));
    QCOMPARE(readBytes(target), old);

    QCOMPARE(int(WriteCardFile(fsPath(target), set, Today, [&] { ++asked; return true; }).status),
             int(WriteStatus::Written));
    QCOMPARE(asked, 2);
    QVERIFY(readBytes(target).startsWith("\"Tovaleksystem V.3\"\r\n2\r\n\"Quenrik"));

    QCOMPARE(QString::fromUtf8(OverwriteQuestion), QString("Datei schon da. Soll ich sie überschreiben?"));
}

void TestCardWriter::straightQuotesWrittenAsClosingQuote()
{
    CardSet set = workedExampleSet();
    set.title = u"Er sagte \"Hallo\"";
    set.fontCode = u"\"";
    set.cards[2].foreignText = u"\"went\", gone";
    const QString target = path("q.vkd");
    QCOMPARE(int(WriteCardFile(fsPath(target), set, u"\"heute\"", yes).status),
             int(WriteStatus::Written));

    const QByteArray bytes = readBytes(target);
    QVERIFY(bytes.contains("\"Er sagte \x94Hallo\x94\"\r\n"));
    QVERIFY(bytes.contains("\"\x94went\x94, gone\"\r\n"));
    QVERIFY(bytes.contains("\"\x94heute\x94\"\r\n"));
    QCOMPARE(bytes.count('"'), 2 * 16); // only the delimiters of the 16 quoted lines

    QCOMPARE(qs(set.title), QString::fromUtf8("Er sagte ”Hallo”"));
    QCOMPARE(qs(set.fontCode), QString::fromUtf8("”"));
    QCOMPARE(qs(set.cards[2].foreignText), QString::fromUtf8("”went”, gone"));
    QCOMPARE(qs(set.cards[0].germanText), QString::fromUtf8("”heute”"));

    // What is in memory is what a read gives back.
    CardSet read;
    QCOMPARE(int(ReadCardFile(fsPath(target), false, read).status), int(ReadStatus::Valid));
    QCOMPARE(read.cards[1], set.cards[1]);
    QCOMPARE(read.cards[2], set.cards[2]);
    QCOMPARE(qs(read.title), qs(set.title));
    QCOMPARE(qs(read.fontCode), qs(set.fontCode));
}

void TestCardWriter::unencodableCharacterRefused_data()
{
    QTest::addColumn<int>("card"); // 0: header value
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("messagePart");
    QTest::addColumn<bool>("fileExists");

    QTest::newRow("hiragana in card 2 German text")
        << 2 << int(Field::GermanText) << QString::fromUtf8("Haus あ") << "Karte 2, Feld „Text für Deutsch“" << false;
    QTest::newRow("emoji in card 1 phonetic")
        << 1 << int(Field::Phonetic) << QString::fromUtf8("😀") << "Karte 1, Feld „Aussprache“" << true;
    QTest::newRow("lone surrogate in card 2 foreign word")
        << 2 << int(Field::ForeignWord) << QString(QChar(0xD800)) << "U+D800" << true;
    QTest::newRow("C1 control without a byte")
        << 1 << int(Field::GermanWord) << QString(QChar(0x80)) << "Karte 1, Feld „Deutsch“" << false;
    QTest::newRow("title") << 0 << 0 << QString::fromUtf8("Ω-Lektion") << "Kopfwert „Titel“" << true;
    QTest::newRow("source") << 0 << 3 << QString::fromUtf8("Ł") << "Kopfwert „Quelle“" << false;
}

void TestCardWriter::unencodableCharacterRefused()
{
    QFETCH(int, card);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, messagePart);
    QFETCH(bool, fileExists);

    CardSet set = workedExampleSet();
    set.title.clear(); // the default must not be applied by a failed save
    set.cards[1].foreignWord = u"say \"hi\"";
    if (card == 0) {
        Text* header[] = {&set.title, &set.date, &set.language, &set.source, &set.fontCode};
        *header[field] = tx(text);
    } else {
        cards::field(set.cards[std::size_t(card)], Field(field)) = tx(text);
    }
    const CardSet before = set;
    const QString target = path("u.vkd");
    const QByteArray old = "alt";
    if (fileExists)
        QVERIFY(writeBytes(target, old));

    const WriteResult result = WriteCardFile(fsPath(target), set, Today, yes);
    QCOMPARE(int(result.status), int(WriteStatus::Failed));
    const QString message = QString::fromStdString(result.message);
    QVERIFY2(message.contains(messagePart), result.message.c_str());
    QVERIFY(message.contains("nicht gespeichert"));
    QVERIFY(set == before);
    if (fileExists)
        QCOMPARE(readBytes(target), old);
    QCOMPARE(folderEntries(dir_->path()), fileExists ? QStringList{"u.vkd"} : QStringList{});
}

void TestCardWriter::unwritableTargets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("inside a regular file") << "file-as-folder";
    QTest::newRow("folder as target") << "folder";
    QTest::newRow("missing folder") << "missing-folder";
    QTest::newRow("folder without write permission") << "read-only-folder";
    QTest::newRow("write-protected file") << "read-only-file";
}

void TestCardWriter::unwritableTargets()
{
    QFETCH(QString, kind);
    QString target;
    QByteArray old;
    if (kind == "file-as-folder") {
        QVERIFY(writeBytes(path("datei"), "x"));
        target = path("datei/k.vkd");
    } else if (kind == "folder") {
        target = path("ordner.vkd");
        QVERIFY(QDir().mkpath(target));
    } else if (kind == "missing-folder") {
        target = path("fehlt/k.vkd");
    } else if (kind == "read-only-folder") {
        if (::geteuid() == 0)
            QSKIP("folder permissions do not stop root");
        QVERIFY(QDir().mkpath(path("ro")));
        target = path("ro/k.vkd");
        old = "alt";
        QVERIFY(writeBytes(target, old));
        QVERIFY(QFile::setPermissions(path("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else {
        if (::geteuid() == 0)
            QSKIP("file permissions do not stop root");
        target = path("ro.vkd");
        old = "alt";
        QVERIFY(writeBytes(target, old));
        QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner));
    }

    CardSet set = workedExampleSet();
    set.title.clear();
    const CardSet before = set;
    const WriteResult result = WriteCardFile(fsPath(target), set, Today, yes);
    QFile::setPermissions(path("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(int(result.status), int(WriteStatus::Failed));
    QCOMPARE(QString::fromStdString(result.message), QString::fromUtf8(WriteFailedMessage));
    QVERIFY(set == before);
    if (!old.isEmpty())
        QCOMPARE(readBytes(target), old);
    if (kind == "folder")
        QVERIFY(QFileInfo(target).isDir());
    QCOMPARE(QString::fromUtf8(WriteFailedMessage),
             QString::fromUtf8("Fehler beim Schließen der Datei. Bitte erneut versuchen. Es darf z.B. "
                               "nicht 'a:\\test.vke' etc. eingegeben werden. Laufwerk und Verzeichnis "
                               "in den anderen Fenstern anwählen. Bei Vokabeln von der CD ist zu "
                               "beachten, daß sie schreibgeschützt sind. Am besten man speichert sie "
                               "neu unter anderem Namen. Oder ändert mit entsprechendem Programm ihr "
                               "Attribut."));
}

void TestCardWriter::failureHalfwayKeepsOldFile_data()
{
    QTest::addColumn<int>("failAfter"); // bytes; -1: one byte short of the whole file
    QTest::newRow("first write") << 0;
    QTest::newRow("inside the first line") << 10;
    QTest::newRow("inside the cards") << 1000;
    QTest::newRow("past the first buffer") << 300000;
    QTest::newRow("last byte") << -1;
}

void TestCardWriter::failureHalfwayKeepsOldFile()
{
    QFETCH(int, failAfter);
    CardSet set = workedExampleSet();
    set.title.clear();
    set.cards[1].germanText = Text(400000, u'x'); // more than one output buffer
    set.cards.push_back(Card{}); // an empty trailing card, dropped only by a save that works
    set.cardOrder.push_back(3);
    set.cardCount = 3;
    const CardSet before = set;

    const QString target = path("alt.vkd");
    const QByteArray old = workedExampleBytes();
    QVERIFY(writeBytes(target, old));
    if (failAfter < 0) {
        // Measure the real size on a scratch copy first.
        CardSet probe = before;
        QCOMPARE(int(WriteCardFile(fsPath(path("probe.vkd")), probe, Today, yes).status),
                 int(WriteStatus::Written));
        failAfter = int(QFileInfo(path("probe.vkd")).size()) - 1;
        QVERIFY(QFile::remove(path("probe.vkd")));
    }

    testhooks::setWriteFailureAfter(failAfter);
    const WriteResult result = WriteCardFile(fsPath(target), set, Today, yes);
    testhooks::setWriteFailureAfter(-1);
    QCOMPARE(int(result.status), int(WriteStatus::Failed));
    QCOMPARE(QString::fromStdString(result.message), QString::fromUtf8(WriteFailedMessage));
    QCOMPARE(readBytes(target), old);
    QCOMPARE(folderEntries(dir_->path()), QStringList{"alt.vkd"});
    QVERIFY(set == before);

    // The same save goes through once the disk has room again.
    QCOMPARE(int(WriteCardFile(fsPath(target), set, Today, yes).status), int(WriteStatus::Written));
    QCOMPARE(set.cardCount, std::int16_t(2));
}

void TestCardWriter::permissionsKept()
{
    const QString target = path("p.vkd");
    QVERIFY(writeBytes(target, "alt"));
    QVERIFY(::chmod(target.toLocal8Bit().constData(), 0640) == 0);
    CardSet set = workedExampleSet();
    QCOMPARE(int(WriteCardFile(fsPath(target), set, Today, yes).status), int(WriteStatus::Written));
    struct stat st {};
    QVERIFY(::stat(target.toLocal8Bit().constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 07777), 0640);

    // A new file gets the usual mode for new files.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    QCOMPARE(int(WriteCardFile(fsPath(path("neu.vkd")), set, Today, yes).status),
             int(WriteStatus::Written));
    QVERIFY(::stat(path("neu.vkd").toLocal8Bit().constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 07777), int(0666 & ~mask));
}

void TestCardWriter::writesThroughSymlink()
{
    QVERIFY(QDir().mkpath(path("echt")));
    const QString real = path("echt/k.vkd");
    QVERIFY(writeBytes(real, "alt"));
    const QString link = path("link.vkd");
    QVERIFY(QFile::link(real, link));
    CardSet set = workedExampleSet();
    QCOMPARE(int(WriteCardFile(fsPath(link), set, Today, yes).status), int(WriteStatus::Written));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBytes(real), workedExampleBytes());
    QCOMPARE(folderEntries(path("echt")), QStringList{"k.vkd"});
}

QTEST_GUILESS_MAIN(TestCardWriter)
#include "tst_cardwriter.moc"
