// How card texts are held: read texts stay the file's bytes, a changed text
// gets storage of its own, a character without a byte stays until a save,
// and a set never depends on its file once it is read.

#include "CardTestHelpers.h"

#include "cards/Cp1252.h"

#include <QTemporaryDir>

#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace cards;

namespace {

CardSet readBytes(const QByteArray& bytes)
{
    CardSet set;
    if (ReadCardBytes(std::string_view(bytes.constData(), std::size_t(bytes.size())), false, set).status
        != ReadStatus::Valid)
        qFatal("fixture does not read");
    return set;
}

std::string encoded(const CardSet& set)
{
    return EncodeCardSet(set, u"14.12.2026").bytes;
}

} // namespace

class TestText : public QObject {
    Q_OBJECT

private slots:
    void readTextsStayBytes();
    void changedTextHeldOnItsOwn();
    void textFromUtf16_data();
    void textFromUtf16();
    void sameResultsInBothForms();
    void fileChangedAfterRead_data();
    void fileChangedAfterRead();
    void dataArrivingInPieces();
    void headerBeyondTheFirstRead();
};

void TestText::readTextsStayBytes()
{
    const CardSet set = readBytes(workedExampleBytes());
    for (const Card& card : set.cards) {
        for (int f = 0; f < 5; ++f)
            QVERIFY(field(card, Field(f)).heldAsBytes());
    }
    QCOMPARE(set.cards[1].germanText.cp1252(), std::string_view("das Haus@die H\xE4user"));
    QCOMPARE(qs(set.cards[1].germanText), QString::fromUtf8("das Haus@die Häuser"));
}

void TestText::changedTextHeldOnItsOwn()
{
    CardSet set = readBytes(workedExampleBytes());
    const CardSet before = set;
    Text kept = set.cards[2].foreignText.substr(6); // "gone"

    set.cards[1].germanWord = u"Hütte";
    QVERIFY(set.cards[1].germanText.replaceAll(u'@', u'\r'));
    QVERIFY(!set.cards[2].foreignText.replaceAll(u'@', u'\r'));
    set.title = tx(QString::fromUtf8("Lektion あ"));

    QCOMPARE(qs(set.cards[1].germanWord), QString::fromUtf8("Hütte"));
    QCOMPARE(qs(set.cards[1].germanText), QString::fromUtf8("das Haus\rdie Häuser"));
    QCOMPARE(qs(before.cards[1].germanWord), QString("Haus"));
    QCOMPARE(qs(before.cards[1].germanText), QString::fromUtf8("das Haus@die Häuser"));
    QCOMPARE(qs(before.title), QString("Lektion 1"));
    QVERIFY(set.cards[2] == before.cards[2]);

    // A text outlives the set it was read into.
    set = CardSet{};
    QCOMPARE(qs(kept), QString("gone"));
    QCOMPARE(encoded(before), std::string(workedExampleBytes().constData(), std::size_t(workedExampleBytes().size())));
}

void TestText::textFromUtf16_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("asBytes"); // every character has a Windows-1252 byte

    QTest::newRow("empty") << QString() << true;
    QTest::newRow("umlauts, euro, oe, quotes") << QString::fromUtf8("Grüße „œ“ 5 € — •") << true;
    QTest::newRow("the five undefined bytes")
        << QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D") << true;
    QTest::newRow("C1 control with no byte") << QString(QChar(0x80)) << false;
    QTest::newRow("hiragana after bytes") << QString::fromUtf8("Haus あ") << false;
    QTest::newRow("emoji") << QString::fromUtf8("😀 x") << false;
    QTest::newRow("lone surrogate") << QString(QChar(0xDC00)) << false;
}

void TestText::textFromUtf16()
{
    QFETCH(QString, text);
    QFETCH(bool, asBytes);
    const Text t = tx(text);
    QCOMPARE(t.heldAsBytes(), asBytes);
    QCOMPARE(qs(t), text);
    QCOMPARE(int(t.size()), int(text.size()));
    QVERIFY(t == Text(text.toStdU16String()));
    std::string bytes;
    std::size_t bad = 0;
    QCOMPARE(encodeCp1252(t, bytes, bad), asBytes);
}

void TestText::sameResultsInBothForms()
{
    // The same characters, once as a read's bytes and once as UTF-16 units
    // (which a text holds when one character has no byte: the "あ" is cut off).
    const CardSet set = readBytes(workedExampleBytes());
    const Text bytes = set.cards[1].germanText;
    const Text units = tx(QString::fromUtf8("das Haus@die Häuserあ")).substr(0, bytes.size());
    QVERIFY(bytes.heldAsBytes());
    QVERIFY(!units.heldAsBytes());

    QVERIFY(bytes == units);
    QVERIFY(!(bytes < units) && !(units < bytes));
    QVERIFY(bytes.substr(4, 4) == units.substr(4, 4));
    QCOMPARE(bytes.find(u'\u00e4'), units.find(u'\u00e4'));
    QCOMPARE(bytes.find(u'\u3042'), Text::npos);
    QCOMPARE(bytes.find(Text(u"die")), units.find(Text(u"die")));
    QVERIFY(bytes + u'!' == units + u'!');
    QVERIFY(bytes < Text(u"das Hz"));
    QVERIFY(Text(u"das Hz") > units);
}

void TestText::fileChangedAfterRead_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("cut short") << "cut";
    QTest::newRow("overwritten in place") << "overwrite";
    QTest::newRow("removed") << "remove";
}

void TestText::fileChangedAfterRead()
{
    // Another program changes the file while the set is open: the set holds
    // its own copy of the bytes, never the file itself.
    QFETCH(QString, change);
    QTemporaryDir dir;
    const QString path = dir.filePath("offen.vkd");
    QVERIFY(writeBytes(path, workedExampleBytes()));
    CardSet set;
    QCOMPARE(int(ReadCardFile(fsPath(path), false, set).status), int(ReadStatus::Valid));

    QFile file(path);
    if (change == "cut") {
        QVERIFY(file.resize(10));
    } else if (change == "overwrite") {
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write(QByteArray(workedExampleBytes().size(), 'x')), qint64(workedExampleBytes().size()));
        file.close();
    } else {
        QVERIFY(file.remove());
    }
    QCOMPARE(qs(set.cards[2].foreignText), QString("went, gone"));
    QCOMPARE(encoded(set), std::string(workedExampleBytes().constData(), std::size_t(workedExampleBytes().size())));
}

void TestText::dataArrivingInPieces()
{
    // From a pipe the size is not known beforehand and the bytes come in
    // pieces: the buffer grows as they come, and the texts read before a
    // growth stay right.
    QTemporaryDir dir;
    const QString path = dir.filePath("rohr.vkd");
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    QByteArray bytes = "\"Tovaleksystem V.3\"\r\n2\r\n\"T\"\r\n\"D\"\r\n\"L\"\r\n\"S\"\r\n\"F\"\r\n";
    bytes += "\"" + QByteArray(300000, '\xE4') + "\"\r\n\"b\"\r\nbare \r\n\"d\"\r\n\"e\"\r\n";
    bytes += "\"w\"\r\n\"" + QByteArray(70000, 'x') + "\"\r\n\"\"\r\n\"\"\r\n\"ende\"\r\n";
    std::thread writer([&] {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
        for (qsizetype at = 0; fd >= 0 && at < bytes.size(); at += 5000) {
            const auto n = std::min<qsizetype>(5000, bytes.size() - at);
            if (::write(fd, bytes.constData() + at, std::size_t(n)) != n)
                break;
        }
        ::close(fd);
    });
    CardSet fromPipe;
    const ReadResult result = ReadCardFile(fsPath(path), false, fromPipe);
    writer.join();
    QCOMPARE(int(result.status), int(ReadStatus::Valid));
    QVERIFY(fromPipe == readBytes(bytes));
    QCOMPARE(int(fromPipe.cards[1].germanWord.size()), 300000);
    QCOMPARE(fromPipe.cards[1].germanWord[299999], u'\u00e4');
    QCOMPARE(qs(fromPipe.cards[1].foreignWord), QString("bare"));
    QCOMPARE(qs(fromPipe.cards[2].phonetic), QString("ende"));
}

void TestText::headerBeyondTheFirstRead()
{
    // A preview reads only the start of a file, as far as the header goes.
    QTemporaryDir dir;
    const QString path = dir.filePath("lang.vkd");
    const QByteArray title(100000, 'T');
    QVERIFY(writeBytes(path, "\"Tovaleksystem V.3\"\r\n1\r\n\"" + title + "\"\r\n\"D\"\r\n\"L\"\r\n\"S\"\r\n\"F\"\r\n"));
    CardSet set = sentinelSet();
    const CardSet before = set;
    const ReadResult result = ReadCardFile(fsPath(path), true, set);
    QCOMPARE(int(result.status), int(ReadStatus::Valid));
    QCOMPARE(qs(result.header.title), QString::fromLatin1(title));
    QCOMPARE(qs(result.header.fontCode), QString("F"));
    QVERIFY(set == before);
}

QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
