// Reading card files: item rules, first line, count, header-only reads and
// every way a file can be broken.

#include "CardTestHelpers.h"

#include "cards/Cp1252.h"

#include <QTemporaryDir>

#include <memory>

#include <unistd.h>

using namespace cards;

// Each test writes its fixture bytes into its own temporary folder and checks ReadCardFile, and
// where useful ReadCardBytes, for status, message and the contents of the set.
class TestCardReader : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Replacing the pointer deletes the previous folder with its files, so no fixture carries
        // over between tests.
        dir_ = std::make_unique<QTemporaryDir>(); // a fresh folder for every test
        QVERIFY(dir_->isValid());
    }

    void itemRules_data();
    void itemRules();
    void firstLine_data();
    void firstLine();
    void count_data();
    void count();
    void workedExample();
    void itemsAcrossChunkBoundaries();
    void extraRecordsIgnoredAndLastLineEndOptional();
    void fullCountOfCards();
    void headerOnlyLeavesSetAlone();
    void failures_data();
    void failures();
    void cannotOpen_data();
    void cannotOpen();

private:
    QString file(const QByteArray& bytes)
    {
        // The counter keeps names distinct when one test writes several fixtures into the same
        // folder.
        const QString path = dir_->filePath(QString("f%1.vkd").arg(counter_++));
        if (!writeBytes(path, bytes))
            qFatal("cannot write fixture");
        return path;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    int counter_ = 0;
};

// The accepted first line in its plainest form, quoted and ended by CR LF; most fixtures begin
// with it.
static const QByteArray FirstLineBytes = "\"Tovaleksystem V.3\"\r\n";

void TestCardReader::itemRules_data()
{
    // body follows the first line and the count 1; ten empty items are
    // appended, so a row lists only the values it is about: the header
    // values first, then the fields of card 1.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("quoted, CR LF") << QByteArray("\"a\"\r\n\"b\"\r\n") << QStringList{"a", "b"};
    QTest::newRow("LF alone ends a line") << QByteArray("\"a\"\n\"b\"\n") << QStringList{"a", "b"};
    QTest::newRow("CR alone ends a line") << QByteArray("\"a\"\r\"b\"\r") << QStringList{"a", "b"};
    // Only CR followed by LF is one line end; here LF ends the line, then the lone CR ends an
    // empty line, which gives an empty item between a and b.
    QTest::newRow("LF CR is two line ends")
        << QByteArray("\"a\"\n\r\"b\"\r\n") << QStringList{"a", "", "b"};
    QTest::newRow("CR CR is two line ends")
        << QByteArray("\"a\"\r\r\"b\"\r\n") << QStringList{"a", "", "b"};
    // The first CR ends the line; the CR LF after it is one more line end, closing an empty line.
    QTest::newRow("CR CR LF is two line ends")
        << QByteArray("\"a\"\r\r\n\"b\"\r\n") << QStringList{"a", "", "b"};
    QTest::newRow("blanks before the quote")
        << QByteArray(" \t \"a\"\r\n\t\"b\"\r\n") << QStringList{"a", "b"};
    QTest::newRow("blanks inside quotes stay")
        << QByteArray("\" a \t\"\r\n") << QStringList{" a \t"};
    QTest::newRow("comma inside quotes") << QByteArray("\"went, gone\"\r\n") << QStringList{"went, gone"};
    // Inside quotes every line-end byte is kept as text; the item closes only at the next quote.
    QTest::newRow("line ends inside quotes")
        << QByteArray("\"a\r\nb\rc\nd\"\r\n\"e\"\r\n") << QStringList{"a\r\nb\rc\nd", "e"};
    QTest::newRow("rest after closing quote skipped to line end")
        << QByteArray("\"a\" xyz \r\n\"b\"\r\n") << QStringList{"a", "b"};
    QTest::newRow("rest after closing quote skipped to comma")
        << QByteArray("\"a\"xyz,\"b\"\r\n") << QStringList{"a", "b"};
    // The item closes at its second quote; cd"ef is then skipped up to the line end, so the next
    // item is g.
    QTest::newRow("straight quote inside ends the item")
        << QByteArray("\"ab\"cd\"ef\r\n\"g\"\r\n") << QStringList{"ab", "g"};
    // The skip after the closing quote stops at the comma; the next item starts after its blank
    // with d, not a quote, so it is bare and keeps its quotes: d"e".
    QTest::newRow("straight quote and comma shift the items")
        << QByteArray("\"ab\"c, d\"e\"\r\n\"f\"\r\n") << QStringList{"ab", "d\"e\"", "f"};
    QTest::newRow("bare item, trailing blanks removed")
        << QByteArray("  abc \t \r\n\"b\"\r\n") << QStringList{"abc", "b"};
    QTest::newRow("bare items split at commas")
        << QByteArray("a, b ,c\r\n") << QStringList{"a", "b", "c"};
    QTest::newRow("bare item keeps inner blanks and quotes")
        << QByteArray("a  b\"c\r\n") << QStringList{"a  b\"c"};
    // Quotes inside a bare item are plain bytes, so the comma splits it into x"a and b".
    QTest::newRow("bare item runs up to a quoted comma")
        << QByteArray("x\"a,b\"\r\n") << QStringList{"x\"a", "b\""};
    QTest::newRow("empty line is an empty item")
        << QByteArray("\r\n\"b\"\r\n") << QStringList{"", "b"};
    QTest::newRow("blank line is an empty item")
        << QByteArray(" \t \r\n\"b\"\r\n") << QStringList{"", "b"};
    // The comma starts a new item, and the line end closes it as empty.
    QTest::newRow("comma after quoted item, then line end")
        << QByteArray("\"a\",\r\n\"b\"\r\n") << QStringList{"a", "", "b"};
    QTest::newRow("comma right after blanks") << QByteArray("  ,\"b\"\r\n") << QStringList{"", "b"};
    QTest::newRow("empty quotes") << QByteArray("\"\"\r\n\"b\"\r\n") << QStringList{"", "b"};
    QTest::newRow("several quoted items on one line")
        << QByteArray("\"a\",\"b\" , \"c\"\r\n") << QStringList{"a", "b", "c"};
    // Each byte maps to one character: NUL stays U+0000, 0xE4 becomes ä and 0x80 the euro sign.
    // The explicit lengths keep the NUL in both strings.
    QTest::newRow("NUL, umlaut and euro bytes")
        << QByteArray("\"x\0\xE4\x80y\"\r\n", 9) << QStringList{QString::fromUtf16(u"x\0\u00e4\u20acy", 5)};
    // Ten values use up all five header items and all five fields of card 1, so none of the
    // appended padding is reached.
    QTest::newRow("record 0 and card 1 in full")
        << QByteArray("\"T\"\r\n\"D\"\r\n\"L\"\r\n\"S\"\r\n\"F\"\r\n\"w\"\r\n\"t\"\r\n\"f\"\r\n"
                      "\"x\"\r\n\"p\"\r\n")
        << QStringList{"T", "D", "L", "S", "F", "w", "t", "f", "x", "p"};
}

void TestCardReader::itemRules()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, values);
    // Count 1 means the reader needs exactly ten items; the ten empty items added below fill in
    // whatever a short body leaves out, and any surplus is ignored.
    QByteArray bytes = FirstLineBytes + "1\r\n" + body;
    for (int i = 0; i < 10; ++i)
        bytes += "\"\"\r\n";

    CardSet set;
    const ReadResult result = ReadCardFile(fsPath(file(bytes)), false, set);
    QCOMPARE(int(result.status), int(ReadStatus::Valid));
    QCOMPARE(set.cardCount, std::int16_t(1));
    const Card& c = set.cards[1];
    const QStringList read{qs(set.title),       qs(set.date),          qs(set.language),
                           qs(set.source),      qs(set.fontCode),      qs(c.germanWord),
                           qs(c.germanText),    qs(c.foreignWord),     qs(c.foreignText),
                           qs(c.phonetic)};
    // Only as many read items as the row lists are compared; the rest are padding.
    QCOMPARE(read.mid(0, values.size()), values);

    // The in-memory reader follows the same rules.
    CardSet fromBytes;
    QCOMPARE(int(ReadCardBytes(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                               false, fromBytes)
                     .status),
             int(ReadStatus::Valid));
    // Whole-set equality checks that the file and memory readers agree on every field, not just
    // the compared prefix.
    QVERIFY(fromBytes == set);
}

void TestCardReader::firstLine_data()
{
    // The first line is parsed like any item and then compared exactly: quotes, leading blanks,
    // trailing blanks of a bare item and text after the closing quote drop away, but a change of
    // case, a blank inside the quotes or any extra byte makes it invalid.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");

    QTest::newRow("quoted") << QByteArray("\"Tovaleksystem V.3\"\r\n") << true;
    QTest::newRow("without quotes") << QByteArray("Tovaleksystem V.3\r\n") << true;
    QTest::newRow("blanks before the quote") << QByteArray("  \t\"Tovaleksystem V.3\"\r\n") << true;
    QTest::newRow("bare with trailing blanks") << QByteArray("Tovaleksystem V.3 \t\r\n") << true;
    QTest::newRow("LF alone") << QByteArray("\"Tovaleksystem V.3\"\n") << true;
    QTest::newRow("junk after the quote") << QByteArray("\"Tovaleksystem V.3\" V.4\r\n") << true;
    QTest::newRow("other version") << QByteArray("\"Tovaleksystem V.4\"\r\n") << false;
    QTest::newRow("older version") << QByteArray("\"Tovaleksystem V.2\"\r\n") << false;
    QTest::newRow("lower case t") << QByteArray("\"tovaleksystem V.3\"\r\n") << false;
    QTest::newRow("lower case v") << QByteArray("\"Tovaleksystem v.3\"\r\n") << false;
    QTest::newRow("blank inside the quotes") << QByteArray("\"Tovaleksystem V.3 \"\r\n") << false;
    QTest::newRow("leading blank inside quotes") << QByteArray("\" Tovaleksystem V.3\"\r\n") << false;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF\"Tovaleksystem V.3\"\r\n") << false;
    QTest::newRow("empty first line") << QByteArray("\r\n") << false;
    QTest::newRow("semicolon") << QByteArray("Tovaleksystem V.3;\r\n") << false;
    // Without a closing quote the item runs on past the line end, so it never equals the expected
    // text.
    QTest::newRow("quote never closed") << QByteArray("\"Tovaleksystem V.3\r\n") << false;
    // A first line longer than the first read (64 KiB) is none, whatever it holds.
    QTest::newRow("zeros past the first read") << QByteArray(70000, '\0') + "\r\n" << false;
    QTest::newRow("blanks past the first read") << QByteArray(70000, ' ') + "\"Tovaleksystem V.3\"\r\n" << false;
    QTest::newRow("junk after the quote past the first read")
        << "\"Tovaleksystem V.3\"" + QByteArray(70000, 'x') + "\r\n" << false;
    QTest::newRow("quote not closed in the first read") << "\"Tovaleksystem V.3" + QByteArray(70000, 'x') << false;
}

void TestCardReader::firstLine()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    // Count 0 and a full header follow, so only the first line can decide the status; G is one
    // item more than needed and is not read into any field.
    const QByteArray bytes = line + "0\r\n\"T\"\r\n\"D\"\r\n\"L\"\r\n\"S\"\r\n\"F\"\r\n\"G\"\r\n";
    const QString path = file(bytes);
    // Both read modes run on the same file and must agree on whether the first line is accepted.
    for (bool headerOnly : {true, false}) {
        CardSet set = sentinelSet();
        const CardSet before = set;
        const ReadResult result = ReadCardFile(fsPath(path), headerOnly, set);
        QCOMPARE(int(result.status), int(valid ? ReadStatus::Valid : ReadStatus::InvalidFirstLine));
        if (valid) {
            // The header reports the first line without its quotes, whether the file had them or
            // not.
            QCOMPARE(qs(result.header.firstLine), QString("Tovaleksystem V.3"));
            QVERIFY(result.message.empty());
        }
        // A rejected file, and a header-only read of an accepted one, must leave the set exactly
        // as it was.
        if (!valid || headerOnly)
            QVERIFY(set == before);
    }
}

void TestCardReader::count_data()
{
    // The count as it stands on line 2; -1 means the read fails. A number is
    // the whole item after its blanks: an optional sign, digits, an optional
    // fraction and exponent. Anything else in the item ("12abc", "12 34",
    // "0x10") makes it no number, so the count is 0; digits at its start are
    // not taken on their own. A number that is no whole count from 0 to 32767
    // fails the read.
    QTest::addColumn<QByteArray>("countLine");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("messagePart");

    QTest::newRow("2") << QByteArray("2") << 2 << "";
    QTest::newRow("blanks around") << QByteArray("  2 \t") << 2 << "";
    QTest::newRow("quoted") << QByteArray("\"2\"") << 2 << "";
    QTest::newRow("plus sign") << QByteArray("+2") << 2 << "";
    QTest::newRow("leading zeros") << QByteArray("0007") << 7 << "";
    // Minus zero, written as -0 or -0.0, is zero and not negative.
    QTest::newRow("minus zero") << QByteArray("-0") << 0 << "";
    QTest::newRow("largest") << QByteArray("32767") << 32767 << "";
    QTest::newRow("word gives 0") << QByteArray("abc") << 0 << "";
    QTest::newRow("empty gives 0") << QByteArray("") << 0 << "";
    QTest::newRow("digits then letters give 0") << QByteArray("12abc") << 0 << "";
    QTest::newRow("two numbers give 0") << QByteArray("12 34") << 0 << "";
    QTest::newRow("hexadecimal gives 0") << QByteArray("0x10") << 0 << "";
    QTest::newRow("exponent without digits gives 0") << QByteArray("1e") << 0 << "";
    QTest::newRow("point alone gives 0") << QByteArray(".") << 0 << "";
    QTest::newRow("quoted with blanks") << QByteArray("\" 7 \"") << 7 << "";
    QTest::newRow("whole with fraction") << QByteArray("3.0") << 3 << "";
    QTest::newRow("point without fraction") << QByteArray("5.") << 5 << "";
    QTest::newRow("minus zero with fraction") << QByteArray("-0.0") << 0 << "";
    QTest::newRow("exponent") << QByteArray("1e3") << 1000 << "";
    // The value, not the way it is written, must be whole: 2.5E+1 is 25 and is accepted, while
    // 25e-1 below is 2.5 and fails.
    QTest::newRow("fraction and exponent") << QByteArray("2.5E+1") << 25 << "";
    QTest::newRow("sign alone gives 0") << QByteArray("-") << 0 << "";
    QTest::newRow("quoted with comma gives 0") << QByteArray("\"2,5\"") << 0 << "";
    // Unquoted, the comma ends the count item, so the count is 2 and 5 becomes the title; quoted,
    // "2,5" is one item and no number.
    QTest::newRow("comma splits the count") << QByteArray("2,5") << 2 << "";
    QTest::newRow("negative") << QByteArray("-1") << -1 << "negativ";
    QTest::newRow("most negative") << QByteArray("-32768") << -1 << "negativ";
    QTest::newRow("one too many") << QByteArray("32768") << -1 << "32767";
    QTest::newRow("does not fit 16 bits") << QByteArray("99999") << -1 << "32767";
    QTest::newRow("huge") << QByteArray("123456789012345678901234567890") << -1 << "32767";
    QTest::newRow("fraction") << QByteArray("3.5") << -1 << "ganze Zahl";
    QTest::newRow("fraction below one") << QByteArray(".5") << -1 << "ganze Zahl";
    QTest::newRow("exponent not whole") << QByteArray("25e-1") << -1 << "ganze Zahl";
    QTest::newRow("exponent too large") << QByteArray("4e4") << -1 << "32767";
    // An exponent far too large to evaluate still gets the range message, not the no-number
    // result.
    QTest::newRow("exponent huge") << QByteArray("1e99999999999999999999") << -1 << "32767";
    // -1e2 is -100, so it gets the negative message.
    QTest::newRow("negative exponent") << QByteArray("-1e2") << -1 << "negativ";
}

void TestCardReader::count()
{
    QFETCH(QByteArray, countLine);
    QFETCH(int, count);
    QFETCH(QString, messagePart);
    const QByteArray bytes = FirstLineBytes + countLine
                             + "\r\n\"T\"\r\n\"D\"\r\n\"L\"\r\n\"S\"\r\n\"F\"\r\n\"G\"\r\n";
    // Header-only read, so the count alone decides the outcome, and the set must stay untouched
    // either way.
    CardSet set = sentinelSet();
    const CardSet before = set;
    const ReadResult result = ReadCardFile(fsPath(file(bytes)), true, set);
    QVERIFY(set == before);
    if (count < 0) {
        QCOMPARE(int(result.status), int(ReadStatus::Failed));
        QVERIFY2(QString::fromStdString(result.message).contains(messagePart),
                 result.message.c_str());
        // Every count failure, whatever its cause, also names the card count in its message.
        QVERIFY(QString::fromStdString(result.message).contains("Kartenzahl"));
        return;
    }
    QCOMPARE(int(result.status), int(ReadStatus::Valid));
    QCOMPARE(int(result.header.cardCount), count);
}

void TestCardReader::workedExample()
{
    CardSet set = sentinelSet();
    const ReadResult result = ReadCardFile(fsPath(file(workedExampleBytes())), false, set);
    QCOMPARE(int(result.status), int(ReadStatus::Valid));
    QVERIFY(result.message.empty());
    QCOMPARE(result.header.cardCount, std::int16_t(2));
    QCOMPARE(qs(result.header.date), QString("14.12.2026"));

    // The fixture set has no date; the file's date is added here so the whole set can be compared.
    CardSet expected = workedExampleSet();
    expected.date = u"14.12.2026";
    QVERIFY(set == expected);
    // Checks that the 0xE4 byte was read as ä, compared with a UTF-8 literal.
    QCOMPARE(qs(set.cards[1].germanText), QString::fromUtf8("das Haus@die Häuser"));
    // The order starts as 0, 1, 2: one entry for each slot, slot 0 included.
    QCOMPARE(set.cardOrder, (std::vector<std::int16_t>{0, 1, 2}));
    QVERIFY(set.cards[0] == Card{}); // record 0 is not kept in the arrays
}

void TestCardReader::itemsAcrossChunkBoundaries()
{
    // The file reader works in chunks; a delimiter, a CR LF pair or an item
    // may straddle a chunk edge. The in-memory reader sees one piece, so
    // both must agree for every position of the edge.
    const int chunk = 1 << 18;
    for (int shift = -16; shift <= 4; ++shift) {
        QByteArray bytes = FirstLineBytes + "2\r\n\"T\"\r\n\"D\"\r\n\"L\"\r\n\"S\"\r\n";
        // pad makes the font code's line end at byte chunk + 1 + shift. At shift 0 its CR is the
        // last byte of the first chunk and its LF the first byte of the next. Shifts from -16 to 4
        // slide the edge across the padding, the closing quote, both line-end bytes and the bare
        // item.
        const int pad = chunk - bytes.size() - 3 + shift;
        bytes += "\"" + QByteArray(pad, 'x') + "\"\r\n"; // font code ends near the edge
        // The CR here and the LF opening the next addition form one CR LF line end, which may also
        // be split by a chunk edge.
        bytes += "  bare item \r";
        bytes += "\n\"" + QByteArray(chunk + 7, '\xE4') + "\"\r\n"; // spans a whole chunk
        // These fill the rest of card 1 and all of card 2: a\r\nb keeps its inner line end, c and
        // d share a line as foreign text and phonetic, then e to i make card 2.
        bytes += "\"a\r\nb\"\r\n\"c\" ,\"d\"\r\n\"e\"\r\n\"f\"\r\n\"g\"\r\n\"h\"\r\n\"i\"\r\n";

        CardSet fromFile;
        CardSet fromBytes;
        const ReadResult r1 = ReadCardFile(fsPath(file(bytes)), false, fromFile);
        const ReadResult r2 = ReadCardBytes(
            std::string_view(bytes.constData(), std::size_t(bytes.size())), false, fromBytes);
        QCOMPARE(int(r1.status), int(ReadStatus::Valid));
        QCOMPARE(int(r2.status), int(ReadStatus::Valid));
        QVERIFY(fromFile == fromBytes);
        QCOMPARE(int(fromFile.fontCode.size()), pad);
        QCOMPARE(qs(fromFile.cards[1].germanWord), QString("bare item"));
        QCOMPARE(int(fromFile.cards[1].germanText.size()), chunk + 7);
        QCOMPARE(qs(fromFile.cards[1].foreignWord), QString("a\r\nb"));
        QCOMPARE(qs(fromFile.cards[1].phonetic), QString("d"));
        QCOMPARE(qs(fromFile.cards[2].phonetic), QString("i"));
    }
}

void TestCardReader::extraRecordsIgnoredAndLastLineEndOptional()
{
    QByteArray bytes = workedExampleBytes();
    // The CR LFs on both sides make the match hit only the count line.
    bytes.replace("\r\n2\r\n", "\r\n1\r\n");
    CardSet set;
    QCOMPARE(int(ReadCardFile(fsPath(file(bytes)), false, set).status), int(ReadStatus::Valid));
    QCOMPARE(set.cardCount, std::int16_t(1));
    // Cards beyond the count are ignored, leaving slot 0 and card 1.
    QCOMPARE(int(set.cards.size()), 2);
    QCOMPARE(qs(set.cards[1].phonetic), QString("haus"));

    bytes = workedExampleBytes();
    // Dropping the final CR LF leaves the data ending right after the closing quote.
    bytes.chop(2);
    QCOMPARE(int(ReadCardFile(fsPath(file(bytes)), false, set).status), int(ReadStatus::Valid));
    QCOMPARE(qs(set.cards[2].phonetic), QString("gou"));

    // A bare last item ends at the end of the data, trailing blanks removed.
    bytes.chop(5);
    bytes += "gou 	";
    QCOMPARE(int(ReadCardFile(fsPath(file(bytes)), false, set).status), int(ReadStatus::Valid));
    QCOMPARE(qs(set.cards[2].phonetic), QString("gou"));
}

void TestCardReader::fullCountOfCards()
{
    // The largest allowed count, with one card per slot; each card's first field holds its own
    // number.
    QByteArray bytes = FirstLineBytes + "32767\r\n\"T\"\r\n\"D\"\r\n\"L\"\r\n\"S\"\r\n\"F\"\r\n";
    for (int i = 1; i <= 32767; ++i)
        bytes += "\"" + QByteArray::number(i) + "\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n";
    CardSet set;
    QCOMPARE(int(ReadCardFile(fsPath(file(bytes)), false, set).status), int(ReadStatus::Valid));
    QCOMPARE(set.cardCount, std::int16_t(32767));
    // Slot 0 plus 32767 cards.
    QCOMPARE(int(set.cards.size()), 32768);
    QCOMPARE(qs(set.cards[32767].germanWord), QString("32767"));
    // The last slot was filled, not cut off, and the order covers every slot.
    QCOMPARE(set.cardOrder[32767], std::int16_t(32767));
}

void TestCardReader::headerOnlyLeavesSetAlone()
{
    CardSet set = sentinelSet();
    const CardSet before = set;
    // A header-only read fills result.header but never the set passed in.
    const ReadResult result = ReadCardFile(fsPath(file(workedExampleBytes())), true, set);
    QCOMPARE(int(result.status), int(ReadStatus::Valid));
    QVERIFY(set == before);
    QCOMPARE(qs(result.header.firstLine), QString("Tovaleksystem V.3"));
    QCOMPARE(result.header.cardCount, std::int16_t(2));
    QCOMPARE(qs(result.header.title), QString("Lektion 1"));
    QCOMPARE(qs(result.header.date), QString("14.12.2026"));
    QCOMPARE(qs(result.header.language), QString("Englisch"));
    QCOMPARE(qs(result.header.source), QString("Buch"));
    QCOMPARE(qs(result.header.fontCode), QString("LA"));

    // The preview needs only the header: missing records do not matter.
    QByteArray headerOnlyFile = workedExampleBytes().left(workedExampleBytes().indexOf("\"Haus\""));
    QCOMPARE(int(ReadCardFile(fsPath(file(headerOnlyFile)), true, set).status),
             int(ReadStatus::Valid));
    QVERIFY(set == before);
}

void TestCardReader::failures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("headerFails"); // does a header-only read fail too?
    QTest::addColumn<QString>("messagePart");

    const QByteArray header = "\"T\"\r\n\"D\"\r\n\"L\"\r\n\"S\"\r\n\"F\"\r\n";
    const QByteArray card = "\"w\"\r\n\"t\"\r\n\"f\"\r\n\"x\"\r\n\"p\"\r\n";
    QTest::newRow("empty file") << QByteArray() << true << "leer";
    QTest::newRow("only blanks") << QByteArray(" \t ") << true << "leer";
    QTest::newRow("first line only") << FirstLineBytes << true << "Kartenzahl";
    QTest::newRow("count missing after blanks") << FirstLineBytes + "  " << true << "Kartenzahl";
    // With the quote never closed, the count item runs to the end of the data, which gets its own
    // message.
    QTest::newRow("count quote never closed")
        << FirstLineBytes + "\"12\r\n" << true << "Kartenzahl mitten";
    QTest::newRow("header missing") << FirstLineBytes + "1\r\n" << true << "Kopfdaten";
    QTest::newRow("header cut short")
        << FirstLineBytes + "1\r\n\"T\"\r\n\"D\"\r\n\"L\"\r\n" << true << "Kopfdaten";
    QTest::newRow("header quote never closed")
        << FirstLineBytes + "0\r\n\"T\"\r\n\"D\"\r\n\"L\"\r\n\"S\"\r\n\"F\r\n" << true
        << "Anführungszeichen";
    // From here on only card records are broken, so a header-only read of the same file succeeds.
    QTest::newRow("no records") << FirstLineBytes + "1\r\n" + header << false << "Karte 1,";
    QTest::newRow("second card missing")
        << FirstLineBytes + "2\r\n" + header + card << false << "Karte 2,";
    QTest::newRow("card cut short")
        << FirstLineBytes + "2\r\n" + header + card + "\"w\"\r\n\"t\"\r\n" << false << "Karte 2,";
    // The quote before t closes at the quote before f and the rest of that line is skipped; the
    // final item p is left open until the end of the data.
    QTest::newRow("card quote never closed")
        << FirstLineBytes + "1\r\n" + header + "\"w\"\r\n\"t\r\n\"f\"\r\n\"x\"\r\n\"p\r\n" << false
        << "Karte 1 mitten";
    // Count errors fail header-only reads too, because the count is part of the header.
    QTest::newRow("count negative") << FirstLineBytes + "-3\r\n" + header << true << "negativ";
    QTest::newRow("count above 32767") << FirstLineBytes + "40000\r\n" + header << true << "32767";
    QTest::newRow("count not whole") << FirstLineBytes + "1.5\r\n" + header + card << true
                                      << "ganze Zahl";
}

void TestCardReader::failures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, headerFails);
    QFETCH(QString, messagePart);
    const QString path = file(bytes);

    CardSet set = sentinelSet();
    const CardSet before = set;
    // A full read must fail with a message containing the row's part.
    const ReadResult full = ReadCardFile(fsPath(path), false, set);
    QCOMPARE(int(full.status), int(ReadStatus::Failed));
    QVERIFY2(QString::fromStdString(full.message).contains(messagePart), full.message.c_str());
    QVERIFY(set == before); // never half replaced

    const ReadResult preview = ReadCardFile(fsPath(path), true, set);
    // Header-only reads fail just where the row says, and never change the set either.
    QCOMPARE(int(preview.status), int(headerFails ? ReadStatus::Failed : ReadStatus::Valid));
    QVERIFY(set == before);
}

void TestCardReader::cannotOpen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("folder") << "folder";
    QTest::newRow("unreadable") << "unreadable";
}

void TestCardReader::cannotOpen()
{
    QFETCH(QString, kind);
    // This name is never created in the folder, so the missing case needs no setup.
    QString path = dir_->filePath("gibtsnicht.vkd");
    if (kind == "folder") {
        path = dir_->filePath("ordner.vkd");
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "unreadable") {
        // Permission bits do not stop root from reading, so the failure could not occur.
        if (::geteuid() == 0)
            QSKIP("root can read any file");
        path = file(workedExampleBytes());
        // Empty permissions clear every read, write and execute bit of the file.
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    }
    // Both read modes must fail at opening, before any header is read.
    for (bool headerOnly : {true, false}) {
        CardSet set = sentinelSet();
        const CardSet before = set;
        const ReadResult result = ReadCardFile(fsPath(path), headerOnly, set);
        QCOMPARE(int(result.status), int(ReadStatus::Failed));
        QVERIFY2(QString::fromStdString(result.message).contains("nicht geöffnet"),
                 result.message.c_str());
        QVERIFY(set == before);
    }
}

// Runs the tests with a non-GUI application object.
QTEST_GUILESS_MAIN(TestCardReader)
#include "tst_cardreader.moc"
