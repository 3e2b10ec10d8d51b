// UTF-8 and UTF-16 both ways, and a character as a message names it: the
// one place for each, which the card files and the exchange formats share.

#include "cards/Utf.h"

#include <QByteArray>
#include <QTest>

// Checks the shared conversions through small tables of rows, each _data slot feeding the slot of
// the same name.
class TestUtf : public QObject {
    Q_OBJECT

private slots:
    // Whatever UTF-16 holds comes out as UTF-8, a lone surrogate as U+FFFD;
    // valid UTF-8 comes back as the same units.
    void bothWays_data()
    {
        QTest::addColumn<QString>("units");
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<bool>("comesBack");
        QTest::newRow("ASCII") << QString("Haus") << QByteArray("Haus") << true;
        QTest::newRow("two and three bytes") << QString::fromUtf8("Grüße – ʃ") << QByteArray("Grüße – ʃ") << true;
        QTest::newRow("a surrogate pair") << QString::fromUtf8("a😀b") << QByteArray("a\xF0\x9F\x98\x80" "b") << true;
        // Such rows cannot come back, since U+FFFD decodes to itself and not to the surrogate.
        QTest::newRow("a lone high surrogate") << QString(QChar(0xD800)) + "x" << QByteArray("\xEF\xBF\xBDx") << false;
        QTest::newRow("a lone low surrogate at the end") << "x" + QString(QChar(0xDC00)) << QByteArray("x\xEF\xBF\xBD")
                                                         << false;
        QTest::newRow("empty") << QString() << QByteArray() << true;
    }

    void bothWays()
    {
        QFETCH(QString, units);
        QFETCH(QByteArray, utf8);
        QFETCH(bool, comesBack);
        const std::u16string u16 = units.toStdU16String();
        // mostUtf8Bytes gives an upper bound for the buffer; writeUtf8 returns the end of what it
        // wrote, and the resize keeps only that. For "a😀b", four units give six bytes.
        std::string out(cards::mostUtf8Bytes(u16.size()), '\0');
        out.resize(std::size_t(cards::writeUtf8(out.data(), u16) - out.data()));
        QCOMPARE(QByteArray::fromStdString(out), utf8);
        std::u16string back = u"before ";
        // Even rows that lose a surrogate produce valid UTF-8, so the append succeeds in every
        // row.
        QVERIFY(cards::appendUtf8(out, back));
        // The "before " prefix checks that appendUtf8 adds to the text rather than replacing it.
        QCOMPARE(back == u"before " + u16, comesBack);
    }

    // Bytes that are no UTF-8, or not in its shortest form, are refused.
    void notUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a continuation byte alone") << QByteArray("a\x80");
        QTest::newRow("cut short") << QByteArray("\xC3");
        QTest::newRow("three bytes cut short") << QByteArray("\xE2\x80");
        // The slash needs one byte, so this two-byte form is not the shortest and must be refused.
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF");
        QTest::newRow("overlong in three bytes") << QByteArray("\xE0\x80\xAF");
        QTest::newRow("a surrogate in three bytes") << QByteArray("\xED\xA0\x80");
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
        // 0xE4 is followed by an ASCII letter, not by continuation bytes, so it cannot start a
        // UTF-8 sequence.
        QTest::newRow("Windows-1252") << QByteArray("B\xE4r");
    }

    void notUtf8()
    {
        QFETCH(QByteArray, bytes);
        std::u16string text;
        // Only the false return is checked, not what text holds afterwards.
        QVERIFY(!cards::appendUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size())), text));
    }

    void namedCharacter_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QByteArray>("named");
        QTest::newRow("a letter") << QString::fromUtf8("ʊ") << true << QByteArray("„ʊ“ (U+028A)");
        QTest::newRow("beyond the first plane") << QString::fromUtf8("😀") << true << QByteArray("„😀“ (U+1F600)");
        // A control character is not shown in quotes; the message gives only its code point.
        QTest::newRow("a control character") << QString(QChar(0x85)) << false << QByteArray("(U+0085)");
    }

    void namedCharacter()
    {
        QFETCH(QString, character);
        QFETCH(bool, shown);
        QFETCH(QByteArray, named);
        const std::u16string units = character.toStdU16String();
        std::size_t size = 0;
        const char32_t cp = cards::codePointAt(units, 0, size);
        // For a pair such as the emoji, codePointAt consumes both units, so size equals the whole
        // string's length.
        QCOMPARE(size, units.size());
        // The shown flag decides whether the character itself appears in quotes before its code
        // point.
        QCOMPARE(QByteArray::fromStdString(cards::namedCharacter(cp, units, shown)), named);
    }
};

QTEST_GUILESS_MAIN(TestUtf)
#include "tst_utf.moc"
