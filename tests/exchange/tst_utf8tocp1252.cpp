// UTF-8 straight to Windows-1252, as a table's import takes its fields: every
// way the conversion can go on this processor, each character set at every
// place in and across the blocks the fast ways read, the text's end read
// through a block and one at a time; and whether the text holds a quote or
// an ampersand, which tells the import whether to look for quotes at all.

#include "exchange/Utf8ToCp1252.h"

#include <QTest>

#include <optional>
#include <string>
#include <vector>

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::optional<std::string>)

using exchange::detail::Cp1252Way;

namespace {

const Cp1252Way AllWays[] = {Cp1252Way::Portable, Cp1252Way::Blocks16, Cp1252Way::Blocks32};

const char* wayName(Cp1252Way way)
{
    switch (way) {
    case Cp1252Way::Portable: return "portable";
    case Cp1252Way::Blocks16: return "16 bytes";
    case Cp1252Way::Blocks32: return "32 bytes";
    }
    return "?";
}

} // namespace

class TestUtf8ToCp1252 : public QObject {
    Q_OBJECT

private slots:
    void convertsOrRefuses_data()
    {
        QTest::addColumn<std::string>("utf8");
        QTest::addColumn<std::optional<std::string>>("cp1252"); // nothing: refused

        using Out = std::optional<std::string>;
        QTest::newRow("empty") << std::string() << Out("");
        QTest::newRow("quote") << std::string("a \"b\" c") << Out("a \"b\" c");
        QTest::newRow("ampersand after a letter") << std::string("\xC3\xA4&amp;") << Out("\xE4&amp;");
        QTest::newRow("ASCII over two blocks of 32")
            << std::string("The quick brown fox jumps over the lazy dog, 0123456789 times; and again!")
            << Out("The quick brown fox jumps over the lazy dog, 0123456789 times; and again!");
        QTest::newRow("Latin-1 letters") << std::string("Gr\xC3\xB6\xC3\x9F" "e \xC3\xA4 \xC3\xA9 \xC2\xA7 \xC2\xA0 \xC3\xBF")
                                          << Out("Gr\xF6\xDF" "e \xE4 \xE9 \xA7 \xA0 \xFF");
        QTest::newRow("letters side by side") << std::string("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x84")
                                              << Out("\xE4\xF6\xFC\xC4\xD6\xDC\xDF\xE4\xF6\xFC\xC4\xD6\xDC\xDF\xE4\xF6\xFC\xC4");
        // The 27 letters and signs of 0x80..0x9F, of two bytes and of three.
        QTest::newRow("0x80-0x9F of three bytes")
            << std::string("\xE2\x82\xAC\xE2\x80\x9A\xE2\x80\x9E\xE2\x80\xA6\xE2\x80\xA0\xE2\x80\xA1\xE2\x80\xB0\xE2\x80\xB9"
                           "\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\xA2\xE2\x80\x93\xE2\x80\x94\xE2\x84\xA2\xE2\x80\xBA")
            << Out("\x80\x82\x84\x85\x86\x87\x89\x8B\x91\x92\x93\x94\x95\x96\x97\x99\x9B");
        QTest::newRow("0x80-0x9F of two bytes")
            << std::string("\xC6\x92\xCB\x86\xC5\xA0\xC5\x92\xC5\xBD\xCB\x9C\xC5\xA1\xC5\x93\xC5\xBE\xC5\xB8")
            << Out("\x83\x88\x8A\x8C\x8E\x98\x9A\x9C\x9E\x9F");
        QTest::newRow("the five bytes the code page leaves open") << std::string("\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D")
                                                                  << Out("\x81\x8D\x8F\x90\x9D");
        // What the code page does not have: refused, for the exact way to name it.
        QTest::newRow("a C1 control the code page gives a letter") << std::string("a\xC2\x80z") << Out();
        QTest::newRow("IPA sign") << std::string("n\xCB\x90") << Out();
        QTest::newRow("beside the dashes") << std::string("\xE2\x80\x92") << Out();
        QTest::newRow("beside the euro") << std::string("\xE2\x82\xAB") << Out();
        QTest::newRow("beside the oe ligature") << std::string("\xC5\x94") << Out();
        QTest::newRow("Cyrillic") << std::string("\xD0\x96") << Out();
        QTest::newRow("four bytes") << std::string("\xF0\x9F\x98\x80") << Out();
        QTest::newRow("zero width joiner") << std::string("\xE2\x80\x8D") << Out();
        // Bytes that are no UTF-8.
        QTest::newRow("continuation byte alone") << std::string("a\x80z") << Out();
        QTest::newRow("start byte before ASCII") << std::string("a\xC3z") << Out();
        QTest::newRow("start byte at the end") << std::string("ab\xC3") << Out();
        QTest::newRow("three bytes cut short") << std::string("ab\xE2\x80") << Out();
        QTest::newRow("three bytes cut by a letter") << std::string("\xE2\x80\xC3\xA4") << Out();
        QTest::newRow("too many continuation bytes") << std::string("\xC3\xA4\xA4") << Out();
        QTest::newRow("longer form of ASCII") << std::string("\xC1\x81") << Out();
        QTest::newRow("longer form of a letter") << std::string("\xE0\x83\xA4") << Out();
        QTest::newRow("surrogate") << std::string("\xED\xA0\x80") << Out();
        QTest::newRow("byte FF") << std::string("\xFF") << Out();
    }

    // Each case after 0 to 70 ASCII bytes, so that what it holds starts and
    // ends at every place of a block of 16 and of 32 and runs across their
    // edges; then followed by more ASCII (the end read through a block) and
    // not (the last bytes there are). The bytes after the text are never
    // taken into it.
    void convertsOrRefuses()
    {
        QFETCH(std::string, utf8);
        QFETCH(std::optional<std::string>, cp1252);
        for (Cp1252Way way : AllWays) {
            if (!exchange::detail::hasCp1252Way(way))
                continue;
            for (std::size_t lead = 0; lead <= 70; ++lead) {
                for (bool more : {false, true}) {
                    const std::string before(lead, 'x');
                    const std::string text = before + utf8;
                    std::string after;
                    for (int k = 0; more && k < 14; ++k)
                        after += "\xC3\"&";
                    const std::string buffer = text + after;
                    std::vector<char> out(text.size() + exchange::Utf8ToCp1252Slack, '\x55');
                    bool marked = false;
                    const char* const end = exchange::detail::utf8ToCp1252Way(
                        way, buffer.data(), buffer.data() + text.size(), buffer.data() + buffer.size(), out.data(), &marked);
                    const QByteArray where = QByteArray(wayName(way)) + ", after " + QByteArray::number(qulonglong(lead))
                                             + (more ? " with bytes after it" : "");
                    if (!cp1252) {
                        QVERIFY2(!end, where.constData());
                        continue;
                    }
                    QVERIFY2(end, where.constData());
                    QCOMPARE(std::string(out.data(), std::size_t(end - out.data())), before + *cp1252);
                    // Told whether the text holds a quote or an ampersand, never for the bytes after it.
                    QCOMPARE(marked, utf8.find_first_of("\"&") != std::string::npos);
                }
            }
        }
    }

    // A character split at the block's edge: its start byte is the last of
    // the 16 or 32, or the first two of three are.
    void characterAcrossTheEdge_data()
    {
        QTest::addColumn<int>("ascii");
        QTest::addColumn<std::string>("letter");
        QTest::addColumn<char>("byte");
        for (int edge : {16, 32, 64}) {
            QTest::addRow("two bytes, start at %d", edge - 1) << edge - 1 << std::string("\xC3\xA4") << '\xE4';
            QTest::addRow("three bytes, start at %d", edge - 1) << edge - 1 << std::string("\xE2\x80\x93") << '\x96';
            QTest::addRow("three bytes, start at %d", edge - 2) << edge - 2 << std::string("\xE2\x80\x94") << '\x97';
            QTest::addRow("oe, start at %d", edge - 1) << edge - 1 << std::string("\xC5\x93") << '\x9C';
            QTest::addRow("florin, start at %d", edge - 1) << edge - 1 << std::string("\xC6\x92") << '\x83';
        }
    }

    void characterAcrossTheEdge()
    {
        QFETCH(int, ascii);
        QFETCH(std::string, letter);
        QFETCH(char, byte);
        for (Cp1252Way way : AllWays) {
            if (!exchange::detail::hasCp1252Way(way))
                continue;
            for (int after : {0, 1, 40}) {
                const std::string text = std::string(std::size_t(ascii), 'a') + letter + std::string(std::size_t(after), 'z');
                std::vector<char> out(text.size() + exchange::Utf8ToCp1252Slack);
                // Read to the text's end only: the character left open at the
                // edge is taken up again one character at a time.
                for (const char* readable : {text.data() + text.size(), static_cast<const char*>(nullptr)}) {
                    const std::string buffer = text + std::string(64, 'q');
                    const char* const from = readable ? text.data() : buffer.data();
                    const char* const to = from + text.size();
                    const char* const end = exchange::detail::utf8ToCp1252Way(way, from, to, readable ? readable : buffer.data() + buffer.size(),
                                                                              out.data());
                    QVERIFY2(end, wayName(way));
                    QCOMPARE(std::string(out.data(), std::size_t(end - out.data())),
                             std::string(std::size_t(ascii), 'a') + byte + std::string(std::size_t(after), 'z'));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestUtf8ToCp1252)
#include "tst_utf8tocp1252.moc"
