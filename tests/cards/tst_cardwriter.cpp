// Encoding card sets for a save: the steps of a save, the faults it mends,
// the characters it refuses, and what the set takes afterwards.

#include "CardTestHelpers.h"

#include "cards/Cp1252.h"

using namespace cards;

namespace {

const Text Today = u"14.12.2026";

// Joins the items with a CRLF after each one, the last included, so n items give n line ends. The
// line-end counts in the tests below rest on this.
QByteArray lines(const QList<QByteArray>& items)
{
    QByteArray bytes;
    for (const QByteArray& item : items)
        bytes += item + "\r\n";
    return bytes;
}

// Copies the encoded bytes into a QByteArray so they can be compared with lines() output and
// searched with QByteArray helpers.
QByteArray bytesOf(const EncodedCardSet& encoded)
{
    return QByteArray(encoded.bytes.data(), qsizetype(encoded.bytes.size()));
}

// What a read of the encoded bytes gives back.
CardSet readBack(const EncodedCardSet& encoded)
{
    CardSet read;
    // qFatal ends the whole test run instead of failing one check, since callers need a valid set
    // to compare against.
    if (ReadCardBytes(encoded.bytes, false, read).status != ReadStatus::Valid)
        qFatal("encoded set does not read back");
    return read;
}

// Encodes and, as a save that went through, applies the changes.
EncodedCardSet save(CardSet& set, const Text& today = Today)
{
    EncodedCardSet encoded = EncodeCardSet(set, today);
    // The changes are applied only when the encode succeeded, so a refused encode leaves the
    // caller's set as it was.
    if (encoded.ok)
        ApplySaveChanges(set, encoded.changes);
    return encoded;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies rows for the slot of
// the same name.
class TestCardWriter : public QObject {
    Q_OBJECT

private slots:
    void workedExample();
    void everyByteValueRoundTrips();
    void emptySetGivesSevenLines();
    void defaultsAndRecordZero();
    void trailingCardsWithoutGermanWordDropped();
    void countBeyondTheCards();
    void fullCountOfCards();
    void straightQuotesWrittenAsClosingQuote();
    void unencodableCharacterRefused_data();
    void unencodableCharacterRefused();
};

void TestCardWriter::workedExample()
{
    CardSet set = workedExampleSet();
    // save() changes set, so the copy taken below already holds what the save left in memory.
    const EncodedCardSet encoded = save(set);
    QVERIFY(encoded.ok);
    QVERIFY(encoded.message.empty());
    QCOMPARE(bytesOf(encoded), workedExampleBytes());
    // Seven header lines plus five per card: the worked example's two cards give 7 + 2 * 5 = 17.
    QCOMPARE(bytesOf(encoded).count("\r\n"), 17);

    CardSet expected = set;
    // A read leaves record 0 empty, and the file carries today's date while the set keeps its own,
    // so the expectation is adjusted in both places.
    expected.cards[0] = Card{};
    expected.date = Today;
    QVERIFY(readBack(encoded) == expected);
}

void TestCardWriter::everyByteValueRoundTrips()
{
    // Every byte but the quote, which only delimits, sits inside the fields;
    // CR, LF and the comma included. A read and a write give the same bytes.
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        // The result is 255 bytes, 0x00 to 0xFF without 0x22.
        if (b != '"')
            all += char(b);
    }
    // Seven header lines, then two cards of five lines each. The date line equals the date later
    // passed to EncodeCardSet, so the written bytes can match exactly.
    const QByteArray original = lines({"\"Tovaleksystem V.3\"", "2", "\"T" + all + "\"",
                                       "\"1.1.2001\"", "\"L\"", "\"S" + all + "\"",
                                       "\"" + all + "\"", "\"" + all + "\"", "\"" + all + "\"",
                                       "\"\"", "\"x\"", "\"" + all + "\"", "\"w\"", "\"\"", "\"\"",
                                       "\"\"", "\"" + all.right(128) + "\""});
    CardSet set;
    QCOMPARE(int(ReadCardBytes(std::string_view(original.constData(), std::size_t(original.size())),
                               false, set)
                     .status),
             int(ReadStatus::Valid));
    QCOMPARE(int(set.cards[1].germanWord.size()), 255);
    // The index is 0x81 - 1 because the skipped quote (0x22) shifts every later byte down by one
    // place.
    QCOMPARE(int(set.cards[1].phonetic[0x81 - 1]), 0x81); // undefined bytes keep their number

    // EncodeCardSet is called directly, not save(), so no changes are applied before the bytes are
    // compared.
    const EncodedCardSet encoded = EncodeCardSet(set, u"1.1.2001");
    QVERIFY(encoded.ok);
    QCOMPARE(bytesOf(encoded), original);
}

void TestCardWriter::emptySetGivesSevenLines()
{
    CardSet set;
    set.title = u"Leer";
    set.language = u"Englisch";
    set.fontCode = u"LA";
    const EncodedCardSet encoded = save(set);
    QVERIFY(encoded.ok);
    // Only the seven header lines are written: the magic line, count 0, title, today's date,
    // language, an empty source and the font code.
    QCOMPARE(bytesOf(encoded), lines({"\"Tovaleksystem V.3\"", "0", "\"Leer\"", "\"14.12.2026\"",
                                      "\"Englisch\"", "\"\"", "\"LA\""}));
    QCOMPARE(readBack(encoded).cardCount, std::int16_t(0));
    // After the save only record 0 is left in the card array.
    QCOMPARE(int(set.cards.size()), 1);
}

void TestCardWriter::defaultsAndRecordZero()
{
    CardSet set = workedExampleSet();
    set.title.clear();
    set.language.clear();
    // The copy taken next lets the test prove that EncodeCardSet by itself alters nothing.
    set.date = u"3.3.2003"; // from the last load; the file gets today's date
    const CardSet before = set;

    const EncodedCardSet encoded = EncodeCardSet(set, Today);
    QVERIFY(encoded.ok);
    QVERIFY(set == before); // encoding alone changes nothing
    // Splitting on '\n' leaves the '\r' at the end of each piece, hence the trailing "\r" in the
    // expected lines.
    const QList<QByteArray> written = bytesOf(encoded).split('\n');
    QCOMPARE(written[2], QByteArray("\"Quenrik Tarmelos Vokabeltrainer\"\r"));
    QCOMPARE(written[3], QByteArray("\"14.12.2026\"\r"));
    QCOMPARE(written[4], QByteArray("\"Fremdsprache\"\r"));

    // Applying the changes fills the empty title and language with the written defaults but keeps
    // the loaded date. Today's date reaches only the file and record 0.
    ApplySaveChanges(set, encoded.changes);
    QCOMPARE(qs(set.title), QString("Quenrik Tarmelos Vokabeltrainer"));
    QCOMPARE(qs(set.language), QString("Fremdsprache"));
    QCOMPARE(qs(set.date), QString("3.3.2003"));
    const Card record0{u"Quenrik Tarmelos Vokabeltrainer", Today, u"Fremdsprache", u"Buch", u"LA"};
    QVERIFY(set.cards[0] == record0);
}

void TestCardWriter::trailingCardsWithoutGermanWordDropped()
{
    CardSet set;
    // The card array then holds record 0 plus cards 1 to 5, as the indexing up to cards[5] shows.
    set.resize(5);
    set.cards[1] = {u"eins", u"", u"one", u"", u""};
    // A card with no German word is kept when a later card has one.
    set.cards[2] = {u"", u"bleibt", u"stays", u"", u""}; // before the last German word
    set.cards[3] = {u"drei", u"", u"three", u"", u""};
    set.cards[4] = {u"", u"weg", u"gone", u"weg", u"weg"}; // only GermanWord decides
    set.cards[5] = {u"", u"", u"", u"", u""};
    const EncodedCardSet encoded = save(set);
    QVERIFY(encoded.ok);

    // Card 3 is the last with a German word, so the count drops to 3 and both arrays shrink to 3 +
    // 1 entries.
    QCOMPARE(set.cardCount, std::int16_t(3));
    QCOMPARE(int(set.cards.size()), 4);
    QCOMPARE(int(set.cardOrder.size()), 4);
    QCOMPARE(qs(set.cards[2].germanText), QString("bleibt"));
    const QByteArray bytes = bytesOf(encoded);
    QCOMPARE(bytes.split('\n')[1], QByteArray("3\r"));
    // Two lines for the magic line and the count, then five header values and five lines for each
    // of the three cards: 2 + 5 * 4 = 22.
    QCOMPARE(bytes.count("\r\n"), 2 + 5 * 4);
    // Although card 4 has text in four fields, none of it reaches the bytes.
    QVERIFY(!bytes.contains("weg"));

    // All cards without a German word: nothing but record 0 remains.
    CardSet blank;
    blank.resize(2);
    blank.cards[1].foreignWord = u"x";
    // Seven lines means header only: a foreign word alone does not keep a card.
    QCOMPARE(bytesOf(save(blank)).count("\r\n"), 7);
    QCOMPARE(blank.cardCount, std::int16_t(0));
    QCOMPARE(int(blank.cards.size()), 1);
}

void TestCardWriter::countBeyondTheCards()
{
    // A count the arrays do not back is written as far as there are cards,
    // and the set comes out whole.
    CardSet set = workedExampleSet();
    // Only cards 1 and 2 exist (three entries with record 0), yet the count claims 5.
    set.cardCount = 5;
    const EncodedCardSet encoded = save(set);
    QVERIFY(encoded.ok);
    // Everything before the title line "Lektion…": the count written is 2, not the 5 set above.
    QCOMPARE(bytesOf(encoded).mid(0, bytesOf(encoded).indexOf("\"Lektion")),
             QByteArray("\"Tovaleksystem V.3\"\r\n2\r\n"));
    QCOMPARE(set.cardCount, std::int16_t(2));
    QCOMPARE(int(set.cards.size()), 3);
}

void TestCardWriter::fullCountOfCards()
{
    CardSet set;
    // With every card given a German word nothing is trimmed, so the largest count must survive
    // both the save and a read.
    set.resize(MaxCardCount);
    for (std::size_t i = 1; i < set.cards.size(); ++i)
        set.cards[i].germanWord = u"w";
    const EncodedCardSet encoded = save(set);
    QVERIFY(encoded.ok);
    QCOMPARE(set.cardCount, MaxCardCount);
    QCOMPARE(readBack(encoded).cardCount, MaxCardCount);
}

void TestCardWriter::straightQuotesWrittenAsClosingQuote()
{
    CardSet set = workedExampleSet();
    set.title = u"Er sagte \"Hallo\"";
    set.fontCode = u"\"";
    set.cards[2].foreignText = u"\"went\", gone";
    // The date passed in has straight quotes too, so the replacement also covers the date that is
    // written.
    const EncodedCardSet encoded = save(set, u"\"heute\"");
    QVERIFY(encoded.ok);

    const QByteArray bytes = bytesOf(encoded);
    // Each straight quote is written as byte 0x94, the Windows-1252 closing quote.
    QVERIFY(bytes.contains("\"Er sagte \x94Hallo\x94\"\r\n"));
    QVERIFY(bytes.contains("\"\x94went\x94, gone\"\r\n"));
    QVERIFY(bytes.contains("\"\x94heute\x94\"\r\n"));
    // 17 lines less the bare count line leaves 16 quoted lines at two delimiters each; no straight
    // quote from a text survives.
    QCOMPARE(bytes.count('"'), 2 * 16); // only the delimiters of the 16 quoted lines

    // The save also changes the texts in memory to U+201D. Record 0 holds the date in its German
    // text, which is why the quoted date shows up there.
    QCOMPARE(qs(set.title), QString::fromUtf8("Er sagte ”Hallo”"));
    QCOMPARE(qs(set.fontCode), QString::fromUtf8("”"));
    QCOMPARE(qs(set.cards[2].foreignText), QString::fromUtf8("”went”, gone"));
    QCOMPARE(qs(set.cards[0].germanText), QString::fromUtf8("”heute”"));

    // What is in memory is what a read gives back.
    const CardSet read = readBack(encoded);
    QCOMPARE(read.cards[1], set.cards[1]);
    QCOMPARE(read.cards[2], set.cards[2]);
    QCOMPARE(qs(read.title), qs(set.title));
    QCOMPARE(qs(read.fontCode), qs(set.fontCode));

    Text text = u"a \"b\" c";
    // The call returns true only when it replaced something, so the second call on the already
    // changed text returns false.
    QVERIFY(replaceStraightQuotes(text));
    QCOMPARE(qs(text), QString::fromUtf8("a ”b” c"));
    QVERIFY(!replaceStraightQuotes(text));
}

void TestCardWriter::unencodableCharacterRefused_data()
{
    // With card 0, "field" indexes the header array built in the test rather than a card field.
    QTest::addColumn<int>("card"); // 0: header value
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("messagePart");

    QTest::newRow("hiragana in card 2 German text")
        << 2 << int(Field::GermanText) << QString::fromUtf8("Haus あ") << "Karte 2, Feld „Text für Deutsch“, steht das Zeichen „あ“ (U+3042)";
    QTest::newRow("emoji in card 1 phonetic")
        << 1 << int(Field::Phonetic) << QString::fromUtf8("😀") << "Karte 1, Feld „Aussprache“, steht das Zeichen „😀“ (U+1F600)";
    // A lone surrogate cannot be shown, so the message names only its code point.
    QTest::newRow("lone surrogate in card 2 foreign word")
        << 2 << int(Field::ForeignWord) << QString(QChar(0xD800)) << "Feld „Vokabel“, steht das Zeichen (U+D800)";
    // Byte 0x80 decodes to the euro sign, which leaves U+0080 with no byte.
    QTest::newRow("C1 control without a byte")
        << 1 << int(Field::GermanWord) << QString(QChar(0x80)) << "Karte 1, Feld „Deutsch“, steht das Zeichen (U+0080)";
    // The quotes alone would be encodable; the message must name the Omega behind them.
    QTest::newRow("behind a straight quote")
        << 1 << int(Field::ForeignText) << QString::fromUtf8("\"Ω\"") << "Feld „Text für die Vokabel“, steht das Zeichen „Ω“";
    // Header index 0 is the title and 3 the source, in the order of the array below.
    QTest::newRow("title") << 0 << 0 << QString::fromUtf8("Ω-Lektion") << "Im Kopfwert „Titel“ steht";
    QTest::newRow("source") << 0 << 3 << QString::fromUtf8("Ł") << "Im Kopfwert „Quelle“ steht";
}

void TestCardWriter::unencodableCharacterRefused()
{
    QFETCH(int, card);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, messagePart);

    CardSet set = workedExampleSet();
    if (card == 0) {
        // The array order fixes what each header index in the _data rows stands for.
        Text* header[] = {&set.title, &set.date, &set.language, &set.source, &set.fontCode};
        *header[field] = tx(text);
    } else {
        // Qualified with the namespace because the local int named field hides the function.
        cards::field(set.cards[std::size_t(card)], Field(field)) = tx(text);
    }
    const EncodedCardSet encoded = EncodeCardSet(set, Today);
    QVERIFY(!encoded.ok);
    // A refused encode yields no bytes at all, only the message.
    QVERIFY(encoded.bytes.empty());
    const QString message = QString::fromStdString(encoded.message);
    QVERIFY2(message.contains(messagePart), encoded.message.c_str());
    QVERIFY(message.startsWith("Die Datei wurde nicht gespeichert."));
}

QTEST_GUILESS_MAIN(TestCardWriter)
#include "tst_cardwriter.moc"
