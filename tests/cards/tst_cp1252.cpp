// The Windows-1252 table, both ways, and UTF-8 for messages.

#include "cards/Cp1252.h"

#include <QSet>
#include <QTest>

using namespace cards;

class TestCp1252 : public QObject {
    Q_OBJECT

private slots:
    void knownBytes_data();
    void knownBytes();
    void everyByteRoundTrips();
    void charactersWithoutByte_data();
    void charactersWithoutByte();
    void utf8();
};

void TestCp1252::knownBytes_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("unicode");
    QTest::newRow("A") << 0x41 << 0x41;
    // NUL maps to itself and must also come back as byte 0.
    QTest::newRow("NUL") << 0x00 << 0x00;
    QTest::newRow("euro") << 0x80 << 0x20AC;
    QTest::newRow("low quote") << 0x84 << 0x201E;
    QTest::newRow("oe") << 0x9C << 0x0153;
    QTest::newRow("closing quote") << 0x94 << 0x201D;
    QTest::newRow("bullet") << 0x95 << 0x2022;
    QTest::newRow("em dash") << 0x97 << 0x2014;
    QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
    QTest::newRow("a umlaut") << 0xE4 << 0xE4;
    QTest::newRow("sharp s") << 0xDF << 0xDF;
    QTest::newRow("y diaeresis") << 0xFF << 0xFF;
    // The five bytes Windows-1252 leaves undefined map to the code point of the same number, in
    // both directions.
    for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        QTest::newRow(qPrintable(QString("undefined %1").arg(undefined, 0, 16))) << undefined << undefined;
}

void TestCp1252::knownBytes()
{
    QFETCH(int, byte);
    QFETCH(int, unicode);
    QCOMPARE(int(cp1252DecodeTable()[static_cast<unsigned char>(byte)]), unicode);
    unsigned char back = 0;
    // The reverse lookup must give back the same byte, so each listed pair holds both ways.
    QVERIFY(unicodeToCp1252(char16_t(unicode), back));
    QCOMPARE(int(back), byte);
}

void TestCp1252::everyByteRoundTrips()
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(char(b));
    const Text decoded = Text::fromCp1252(all);
    QCOMPARE(int(decoded.size()), 256);
    QSet<int> distinct;
    for (char16_t c : decoded)
        distinct.insert(c);
    // 256 distinct units show that no two bytes decode to the same character, which is what lets
    // the encode reproduce every byte.
    QCOMPARE(distinct.size(), 256);

    std::string encoded;
    std::size_t bad = 99;
    QVERIFY(encodeCp1252(decoded, encoded, bad));
    QCOMPARE(encoded, all);
    QCOMPARE(cp1252DecodeTable()[0xE4], u'\u00e4');
}

void TestCp1252::charactersWithoutByte_data()
{
    QTest::addColumn<int>("unicode");
    // U+0080 and U+009F have no byte because bytes 0x80 and 0x9F decode to other characters (€ and
    // Ÿ).
    QTest::newRow("C1 control 0x80") << 0x80;
    QTest::newRow("C1 control 0x9F") << 0x9F;
    QTest::newRow("L with stroke") << 0x141;
    QTest::newRow("Greek Omega") << 0x3A9;
    QTest::newRow("hiragana") << 0x3042;
    QTest::newRow("high surrogate") << 0xD83D;
    QTest::newRow("replacement character") << 0xFFFD;
}

void TestCp1252::charactersWithoutByte()
{
    QFETCH(int, unicode);
    unsigned char byte = 0;
    QVERIFY(!unicodeToCp1252(char16_t(unicode), byte));
    std::string out;
    std::size_t bad = 0;
    QVERIFY(!encodeCp1252(Text(u"ab") + char16_t(unicode) + u"c", out, bad));
    // bad is the index of the first unit without a byte: after "ab" that is 2.
    QCOMPARE(int(bad), 2);
}

void TestCp1252::utf8()
{
    const Text text = u"H\u00e4user \u20ac \U0001F600";
    QCOMPARE(toUtf8(text), std::string("H\xC3\xA4user \xE2\x82\xAC \xF0\x9F\x98\x80"));
    // A lone surrogate comes out as the three bytes of U+FFFD.
    QVERIFY(toUtf8(Text(1, char16_t(0xD800))) == "\xEF\xBF\xBD"); // lone surrogate
}

QTEST_GUILESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
