// The exchange formats, driven directly: tables for Anki written from card
// sets, and tables of every kind read back into them.

#include "exchange/Exchange.h"
#include "exchange/Pronunciation.h"

#include "cards/CardFile.h"
#include "common/CardFileFixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTest>

using namespace cardfixtures;

namespace {

// A file as the writer leaves it, with texts that try the table's rules: a
// tab, line breaks of every kind, a backslash and line breaks in the header,
// a first field that looks like a comment line, an empty German word before
// the last card.
QByteArray awkwardFile()
{
    // The bytes follow the card-file layout the test expects: seven quoted header lines (the third
    // is the title), then five quoted fields per card, here four cards as the second line says.
    // Each card's fields run German word, German text, foreign word, foreign text, pronunciation;
    // exportQuotesWhatWouldShiftAField relies on this order.
    return crlf({"\"Tovaleksystem V.3\"", "4", "\"Titel\r\nmit \\ Umbruch\tund Tab\"", "\"1.2.2003\"",
                 "\"Fakten lernen\"", "\"\"", "\"Daten oder Fakten lernen ausgew\xE4hlt.\"",
                 "\"#1 Frage\"", "\"a\tb\"", "\"Antwort\"", "\"eins\r\nzwei\rdrei\nvier\"", "\"\"",
                 "\"\"", "\"nur Text\"", "\"\"", "\"\"", "\"\"",
                 "\" Leerzeichen \"", "\"\xAB\x80\xBB\"", "\"#\"", "\"\\\"", "\"t\\e\"",
                 "\"tags:x\"", "\"\"", "\"\"", "\"\"", "\"\""});
}

// One card whose texts end in a lone byte or a pair, with letters of two and
// three bytes in UTF-8 after a run of eight ASCII bytes.
QByteArray lettersFile()
{
    // A header of seven lines and one card. By the card-file order, the German word is a lone
    // byte, the German text is eight ASCII bytes and then a pair, the foreign word holds five
    // bytes, the foreign text is empty, and the pronunciation holds a CR LF.
    return crlf({"\"Tovaleksystem V.3\"", "1", "\"T\"", "\"1.2.2003\"", "\"L\"", "\"S\"", "\"LA\"",
                 "\"\x80\"", "\"12345678\x93\x94\"", "\"\xE4\xF6\xFC\xDF\x9C\"", "\"\"", "\"x\r\ny\""});
}

// Turns a card text into a QString so it can be compared with QCOMPARE and shown when a check
// fails.
QString qs(const cards::Text& text)
{
    return QString::fromStdU16String(text);
}

// The table exported from a card file's bytes.
QByteArray exported(const QByteArray& file)
{
    cards::CardSet set;
    // Any status other than Valid gives a marker instead of a table, so a broken fixture fails the
    // comparison visibly rather than exporting an empty set.
    if (cards::ReadCardBytes(std::string_view(file.constData(), std::size_t(file.size())), false, set).status
        != cards::ReadStatus::Valid)
        return "<no card file>";
    const exchange::Table table = exchange::exportTable(set);
    // The table owns its bytes; they are copied out here so the returned QByteArray outlives the
    // table.
    return QByteArray(table.view().data(), qsizetype(table.size));
}

exchange::ImportResult imported(const QByteArray& table)
{
    // Uses default ImportOptions. The tests that need a header row, a replacement character or a
    // title call importTable themselves.
    return exchange::importTable(std::string_view(table.constData(), std::size_t(table.size())));
}

// The card file an imported table is saved as: with `date`, else the
// table's own; or the message that says why it cannot be saved.
QByteArray saved(exchange::ImportResult& result, const QString& date = QString())
{
    // An empty `date` falls back to the table's own date. If the table has none, the empty text is
    // passed on. For example, saved(back) after exporting WorkedExample reuses the date from the
    // #datum line, so the round trip can match byte for byte.
    const cards::Text day = date.isEmpty() && result.date ? *result.date : cards::Text(date.toStdU16String());
    const cards::EncodedCardSet encoded = cards::EncodeCardSet(result.set, day);
    // The failure text is wrapped in angle brackets. A compare against card-file bytes then fails
    // with the reason shown, and malformedTables can search the message inside it.
    return encoded.ok ? QByteArray::fromStdString(encoded.bytes) : "<" + QByteArray::fromStdString(encoded.message) + ">";
}

// The five fields of card i (from 1), in the table's order.
QStringList cardFields(const cards::CardSet& set, int i)
{
    // Cards are numbered from 1: set.resize(n) followed by set.cards[n] is how the tests here
    // address the last card. Passing 0 would read whatever sits in slot 0.
    QStringList fields;
    // ColumnOrder is the table's column order (Deutsch, Vokabel, Text für Deutsch, Text für die
    // Vokabel, Aussprache), so the expected lists below are written in that order too.
    for (cards::Field f : exchange::ColumnOrder)
        fields << qs(cards::field(set.cards[std::size_t(i)], f));
    return fields;
}

} // namespace

// Each private slot is one test. A slot ending in _data fills the rows that the slot of the same
// name fetches with QFETCH, once per row.
class TestExchange : public QObject {
    Q_OBJECT

private slots:
    // What Anki reads: its headers, our columns, one line per card, "@" as a line break.
    void exportWritesAnkiHeaders()
    {
        // The header lines each begin with '#', and every card is one line of five tab-separated
        // columns. An empty field still leaves its tab, so the second card's missing German text
        // shows as two tabs in a row. The deck line repeats the title.
        QCOMPARE(QString::fromUtf8(exported(WorkedExample)),
                 QString::fromUtf8("#separator:tab\n"
                                   "#html:true\n"
                                   "#notetype:Vokabelsuite\n"
                                   "#deck:Lektion 1\n"
                                   "#columns:Deutsch\tVokabel\tText für Deutsch\tText für die Vokabel\tAussprache\n"
                                   "#titel:Lektion 1\n"
                                   "#datum:14.12.2026\n"
                                   "#sprache:Englisch\n"
                                   "#quelle:Buch\n"
                                   "#schriftcode:LA\n"
                                   "Haus\thouse\tdas Haus<br class=at>die Häuser\t\thaus\n"
                                   "gehen\tto go\t\twent, gone\tgou\n"));
    }

    void exportQuotesWhatWouldShiftAField()
    {
        // The awkward title holds a CR LF, a backslash and a tab. The #titel line escapes them so
        // the header keeps to one line and can be read back. The #deck line instead turns each of
        // them into a space and leaves the backslash alone.
        const QByteArray table = exported(awkwardFile());
        // Worked: the CR LF is written as backslash-r backslash-n, and the backslash is doubled.
        QVERIFY(table.contains("#titel:Titel\\r\\nmit \\\\ Umbruch\tund Tab\n"));
        QVERIFY(table.contains("#deck:Titel  mit \\ Umbruch und Tab\n"));
        // The first card's German word starts with '#', so it is quoted, or a reader would skip it
        // as a comment. A field holding a tab is quoted too. CR LF becomes <br>, a lone CR <br
        // class=cr> and a lone LF <br class=lf>, so each kind of break can come back as it was.
        QVERIFY(table.contains("\n\"#1 Frage\"\tAntwort\t\"a\tb\"\teins<br>zwei<br class=cr>drei<br class=lf>vier\t\n"));
        // The last card has only its German word, and it still writes five columns, four of them
        // empty.
        QVERIFY(table.contains("\ntags:x\t\t\t\t\n"));
    }

    // Each Windows-1252 byte as its character in UTF-8, whatever stands beside it.
    void exportWritesLettersAsUtf8()
    {
        const QByteArray table = exported(lettersFile());
        // On failure QVERIFY2 prints the whole table. The expected end lists the card's fields in
        // table order, not card-file order, and the pronunciation's CR LF shows as <br>.
        QVERIFY2(table.endsWith("\n€\täöüßœ\t12345678“”\t\tx<br>y\n"), table.constData());
    }

    // A text made in memory may hold a character the code page has not; the
    // table takes it as it is.
    void exportWritesTextsBeyondTheCodePage()
    {
        cards::CardSet set;
        // resize(1) makes one card, addressed as cards[1].
        set.resize(1);
        set.cards[1].germanWord = u"\u263A \"x\"";
        set.cards[1].foreignWord = u"\U0001F600";
        const exchange::Table table = exchange::exportTable(set);
        // Both characters lie outside the card file's code page, yet they are written as UTF-8.
        // The German word contains quotes, so it is quoted and each inner quote is doubled: "x"
        // becomes ""x"".
        QVERIFY(QByteArray(table.view().data(), qsizetype(table.size))
                    .endsWith(QString::fromUtf16(u"\"\u263A \"\"x\"\"\"\t\U0001F600\t\t\t\n").toUtf8()));
    }

    // Rows for the round trip. Each row is a card file whose bytes must come back unchanged after
    // export and import.
    void roundTripIsByteForByte_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("worked example") << WorkedExample;
        QTest::newRow("every byte") << everyByteFile();
        QTest::newRow("awkward texts") << awkwardFile();
        QTest::newRow("letters") << lettersFile();
        // Seven header lines with a count of 0: a set without cards must survive the round trip
        // too.
        QTest::newRow("no cards") << crlf({"\"Tovaleksystem V.3\"", "0", "\"Leer\"", "\"\"", "\"Fremdsprache\"",
                                           "\"\"", "\"LA\""});
    }
    void roundTripIsByteForByte()
    {
        QFETCH(QByteArray, file);
        // Export, then import, then encode with the table's own date. Any field, header or date
        // lost on the way would change a byte.
        exchange::ImportResult back = imported(exported(file));
        QVERIFY2(back.ok, back.message.c_str());
        QCOMPARE(saved(back), file);
    }

    // Anki's own export of notes, with HTML, note type, deck and tags columns.
    void importsWhatAnkiExports()
    {
        const QByteArray table = "#separator:tab\n#html:true\n#guid column:1\n"
                                 "#notetype column:2\n#deck column:3\n#tags column:6\n"
                                 "a1\tBasic\tEnglisch::Lektion 1\tdas Haus<br>die H&auml;user<div>x</div>"
                                 "\thouse &amp; <b>home</b>&#33;&#x263A;\tmarked\n"
                                 "a2\tBasic\tEnglisch::Lektion 1\t\"zwei\tW\xC3\xB6rter\"\ttwo&nbsp;words\t\n";
        const exchange::ImportResult withSmile = imported(table);
        QVERIFY(!withSmile.ok); // the ☺ is read, and named with its line
        QVERIFY2(QString::fromStdString(withSmile.message).contains(QString::fromUtf8("Zeile 7, Karte 1, Feld „Vokabel“: „☺“ (U+263A)")),
                 withSmile.message.c_str());
        // Swapping the reference for one the code page holds makes the same table import cleanly.
        // That isolates the failure above to that one character.
        const exchange::ImportResult result = imported(QByteArray(table).replace("&#x263A;", "&#xE4;"));
        QVERIFY2(result.ok, result.message.c_str());
        // The title comes from the deck column. With no font line in the table the set still gets
        // "LA", as this checks.
        QCOMPARE(qs(result.set.title), QString("Englisch::Lektion 1"));
        QCOMPARE(qs(result.set.fontCode), QString("LA"));
        // The table has no #datum line, so there is no date to carry over.
        QVERIFY(!result.date);
        // A word shows one line: the rest starts the text of its side.
        QCOMPARE(cardFields(result.set, 1), (QStringList{QString::fromUtf8("das Haus"), QString::fromUtf8("house & home!ä"),
                                                         QString::fromUtf8("die Häuser\r\nx"), "", ""}));
        // Only the first note has a multi-line word, so there is exactly one note.
        QCOMPARE(result.notes.size(), std::size_t(1));
        QVERIFY2(result.notes[0].starts_with("Zeile 7: Feld „Deutsch“ hat mehrere Zeilen"), result.notes[0].c_str());
        // A quoted field keeps its tab, and &nbsp; becomes an ordinary space.
        QCOMPARE(cardFields(result.set, 2), (QStringList{QString::fromUtf8("zwei\tWörter"), "two words", "", "", ""}));
        // saved takes a non-const reference while result is const, so a copy is encoded instead.
        exchange::ImportResult copy = result;
        QVERIFY(saved(copy, "1.2.2003").contains("\"Englisch\"")); // the language the deck's name names
    }

    void importsPlainTables_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<int>("count");
        // Without header lines, the first two columns fill the German and foreign word. The
        // missing three fields stay empty.
        QTest::newRow("two columns, tabs") << QByteArray("Haus\thouse\ngehen\tto go\n")
                                           << QStringList{"Haus", "house", "", "", ""} << 2;
        // The BOM is skipped, and the semicolon is found as the separator even though a quoted
        // field contains one. The quoted CR LF stays inside the third field, and the trailing
        // empty column of row 2 still counts.
        QTest::newRow("BOM, semicolons, quotes, CR LF")
            << QByteArray("\xEF\xBB\xBF\"Haus; das\";house;\"Plural:\r\nH\xC3\xA4user\"\r\ngehen;to go;\r\n")
            << QStringList{"Haus; das", "house", QString::fromUtf8("Plural:\r\nHäuser"), "", ""} << 2;
        // Commas separate here, and a doubled quote inside quotes reads as one quote. All five
        // columns are filled.
        QTest::newRow("commas, doubled quotes, five columns")
            << QByteArray("Haus,house,\"ein \"\"Haus\"\"\",\"a, b\",haus\n")
            << QStringList{"Haus", "house", QString::fromUtf8("ein \"Haus\""), "a, b", "haus"} << 1;
        // The blank line, the '#' line and the CR LF blank line add no cards. The last line has no
        // final break and is still the second card.
        QTest::newRow("blank and comment lines between cards")
            << QByteArray("Haus\thouse\n\n# eine Notiz\n\r\ngehen\tto go") << QStringList{"Haus", "house", "", "", ""}
            << 2;
        // #separator names the separator as a word, and #columns names the columns in any order
        // and any case. Fields no column names stay empty.
        QTest::newRow("named columns in another order")
            << QByteArray("#separator:Semicolon\n#columns:Aussprache;vokabel;Deutsch\nhaus;house;Haus\n")
            << QStringList{"Haus", "house", "", "", "haus"} << 1;
        // The expected fields put "Baum" in the German column although it is the second column. So
        // for this table the German side is picked from the words themselves, and a line starting
        // with 't' is taken as a card.
        QTest::newRow("a card starting with t") << QByteArray("tree\tBaum\n") << QStringList{"Baum", "tree", "", "", ""}
                                                << 1;
        // A letter after seven or six ASCII bytes: its UTF-8 runs past the
        // eight bytes that are looked at together.
        QTest::newRow("letters across eight bytes")
            << QByteArray("abcdefg\xC3\xA4\tabcdef\xE2\x82\xAC\n")
            << QStringList{QString::fromUtf8("abcdefgä"), QString::fromUtf8("abcdef€"), "", "", ""} << 1;
        // Worked: 63 'a' put the three-byte letter at bytes 64 to 66. The 60 'b' reach byte 126,
        // and the two-byte letter takes bytes 127 and 128, so both letters cross the 64-byte mark.
        QTest::newRow("a long text with letters far in")
            << QByteArray(63, 'a') + "\xE2\x82\xAC" + QByteArray(60, 'b') + "\xC3\xA4\tx\n"
            << QStringList{QString(63, 'a') + QString::fromUtf8("€") + QString(60, 'b') + QString::fromUtf8("ä"), "x", "",
                           "", ""}
            << 1;
        // The letters stand with no ASCII run in front of them, so the check does not depend on an
        // ASCII stretch starting the text.
        QTest::newRow("letters only, two and three bytes")
            << QByteArray("\xC3\xA4\xC5\x93\tx\xE2\x80\x9Ey\xE2\x80\x9C\n")
            << QStringList{QString::fromUtf8("äœ"), QString::fromUtf8("x„y“"), "", "", ""} << 1;
        // These two C1 controls are kept as the characters U+0081 and U+009D. Compare the U+0080
        // row in malformedTables, which fails.
        QTest::newRow("the C1 controls Windows-1252 keeps")
            << QByteArray("\xC2\x81\xC2\x9D\tb\n") << QStringList{QString::fromUtf16(u"\u0081\u009D"), "b", "", "", ""} << 1;
        // Column 3 is the tags column. Its sign lies outside the code page but is never stored, so
        // the import succeeds and the card has only the first two fields.
        QTest::newRow("a sign Windows-1252 has not, in a column only checked")
            << QByteArray("#tags column:3\na\tb\t\xE2\x98\xBA\n") << QStringList{"a", "b", "", "", ""} << 1;
    }
    void importsPlainTables()
    {
        QFETCH(QByteArray, table);
        QFETCH(QStringList, first);
        QFETCH(int, count);
        // Default options, so each row's separator, quoting and columns are found from the bytes
        // alone.
        const exchange::ImportResult result = imported(table);
        QVERIFY2(result.ok, result.message.c_str());
        QCOMPARE(int(result.set.cardCount), count);
        QCOMPARE(cardFields(result.set, 1), first);
    }

    // A fault in the table, or a text the card file cannot hold: the line or
    // the card and field it is in.
    void malformedTables_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("message");
        QTest::newRow("quote never closed") << QByteArray("a\tb\nc\t\"d\ne\tf\n")
                                            << "Zeile 2: das Anführungszeichen am Anfang eines Feldes";
        QTest::newRow("text after a closing quote") << QByteArray("a\tb\n\"c\"x\td\n")
                                                    << "Zeile 2: nach dem schließenden Anführungszeichen eines "
                                                       "Feldes steht „x“";
        QTest::newRow("one column") << QByteArray("#html:false\nHaus\n") << "Zeile 2: 1 Spalte; eine Karte braucht";
        // Six columns are one more than the five fields of a card.
        QTest::newRow("six columns") << QByteArray("a\tb\tc\td\te\tf\n") << "Zeile 1: 6 Spalten; eine Karte braucht";
        QTest::newRow("a row shorter than the first") << QByteArray("a\tb\tc\n\"x\ny\"\tz\tw\nd\te\n")
                                                      << "Zeile 4: 2 Spalten, erwartet sind 3 wie in Zeile 1.";
        QTest::newRow("a row longer than the named columns")
            << QByteArray("#columns:Deutsch\tVokabel\na\tb\tc\n") << "Zeile 2: 3 Spalten, erwartet sind 2 wie in Zeile 1.";
        QTest::newRow("not UTF-8 beside UTF-8") << QByteArray("a\t\xC3\xA4\nH\xE4user\tc\n") << "Zeile 2: kein gültiges UTF-8";
        // An overlong encoding is refused although it decodes to a plain ASCII character.
        QTest::newRow("UTF-8 in a longer form than needed") << QByteArray("a\tb\nc\t\xC0\xAF\n")
                                                           << "Zeile 2: kein gültiges UTF-8";
        QTest::newRow("UTF-8 cut off at the end") << QByteArray("a\tb\nc\td\xC3") << "Zeile 2: kein gültiges UTF-8";
        QTest::newRow("unknown separator") << QByteArray("#separator:Strich\na|b\n") << "Zeile 1: unbekanntes Trennzeichen";
        QTest::newRow("unknown column") << QByteArray("#separator:tab\n#html:false\n#columns:Deutsch\tFront\na\tb\n")
                                        << "Zeile 3: unbekannte Spalte „Front“";
        // Column names are compared without case, so "deutsch" repeats "Deutsch".
        QTest::newRow("column named twice") << QByteArray("#columns:Deutsch\tdeutsch\na\tb\n")
                                            << "Zeile 1: die Spalte „deutsch“ steht zweimal da.";
        QTest::newRow("html neither true nor false") << QByteArray("#separator:tab\n#html:ja\na\tb\n")
                                                     << "Zeile 2: #html braucht true oder false.";
        QTest::newRow("bad column number") << QByteArray("#tags column:drei\na\tb\tc\n")
                                           << "Zeile 1: #tags column braucht eine Spaltennummer";
        QTest::newRow("too many cards") << QByteArray("#separator:tab\n" + QByteArray("a\tb\n").repeated(32768))
                                        << "Zeile 32769: mehr als 32767 Karten";
        const QByteArray longCard = QByteArray(40, 'x') + "\tb\n";
        QTest::newRow("too many cards in a large table") << longCard.repeated(32768) << "Zeile 32768: mehr als 32767 Karten";
        QTest::newRow("too many cards in a large table, a fault after them")
            << longCard.repeated(32768) + "a\tb\tc\n" << "Zeile 32768: mehr als 32767 Karten";
        QTest::newRow("a fault in a large table before too many cards")
            << longCard.repeated(30000) + "a\tb\tc\n" + longCard.repeated(3000) << "Zeile 30001: 3 Spalten";
        // A character of four UTF-8 bytes outside the code page is named with its line, card,
        // field and code point.
        QTest::newRow("a character Windows-1252 has not")
            << QByteArray("a\tb\nc\tsmile \xF0\x9F\x98\x80\n") << "Zeile 2, Karte 2, Feld „Vokabel“: „😀“ (U+1F600)";
        QTest::newRow("a sign Windows-1252 has not, after a long ASCII run")
            << QByteArray("a\tb\nabcdefghijk\xE2\x98\xBA\tc\n") << "Zeile 2, Karte 2, Feld „Deutsch“: „☺“ (U+263A)";
        // The letter stands after "a", a tab and 100 'c', far from the start of the field, and is
        // still named exactly.
        QTest::newRow("a letter Windows-1252 has not, deep in a long text")
            << QByteArray("a\t") + QByteArray(100, 'c') + "\xC4\x80" + QByteArray(100, 'd') + "\n"
            << "Zeile 1, Karte 1, Feld „Vokabel“: „Ā“ (U+0100)";
        // A lone continuation byte after 70 ASCII bytes, in a table that has real UTF-8 on the
        // same line, is a fault, not a sign that the table is Windows-1252.
        QTest::newRow("a continuation byte alone in a long text, beside UTF-8")
            << QByteArray("\xC3\xA4\t") + QByteArray(70, 'c') + "\xA4" + QByteArray(100, 'd') + "\n" << "Zeile 1: kein gültiges UTF-8";
        // U+0080 has no byte in Windows-1252, so it is refused, while the C1 controls in
        // importsPlainTables are kept.
        QTest::newRow("U+0080, a C1 control Windows-1252 has no byte for")
            << QByteArray("a\t\xC2\x80\n") << "Zeile 1, Karte 1, Feld „Vokabel“";
        // A surrogate is never valid UTF-8, even when its bytes are shaped correctly.
        QTest::newRow("a surrogate written as UTF-8") << QByteArray("a\tb\nc\tdefghijkl\xED\xA0\x80\n")
                                                     << "Zeile 2: kein gültiges UTF-8";
        QTest::newRow("three bytes cut off after a long ASCII run")
            << QByteArray("a\tb\nc\tdefghijkl\xE2\x82\n") << "Zeile 2: kein gültiges UTF-8";
        QTest::newRow("a two-byte letter in three bytes") << QByteArray("a\tb\nc\td\xE0\x83\xA4\n")
                                                         << "Zeile 2: kein gültiges UTF-8";
        // A column that is only checked must still be valid UTF-8 when the rest of the table is.
        QTest::newRow("no UTF-8 in a column only checked") << QByteArray("#tags column:3\na\t\xC3\xA4\tt\xE4g\n")
                                                          << "Zeile 2: kein gültiges UTF-8";
        // The data tag contains "asked for", which makes malformedTables set headerRow. The second
        // header name then has to be a known column.
        QTest::newRow("a header row naming an unknown column, asked for")
            << QByteArray("Deutsch;Farbe\nHaus;rot\n") << "Zeile 1: unbekannte Spalte „Farbe“ in der Kopfzeile";
        // All three characters are gathered into one message with their count, rather than the
        // import stopping at the first one.
        QTest::newRow("every character a card file cannot hold, in one list")
            << QByteArray("a\tb\n\xE2\x98\xBA\t\xC4\x80x\xC4\x81\n")
            << "3 Zeichen können eine Kartendatei nicht fassen (sie kennt nur Windows-1252):\n"
               "  Zeile 2, Karte 2, Feld „Deutsch“: „☺“ (U+263A)\n"
               "  Zeile 2, Karte 2, Feld „Vokabel“: „Ā“ (U+0100)\n"
               "  Zeile 2, Karte 2, Feld „Vokabel“: „ā“ (U+0101)";
        QTest::newRow("an empty table") << QByteArray() << "Die Tabelle enthält keine Karte.";
        QTest::newRow("a table of header lines only") << QByteArray("#separator:tab\n#html:true\n\n")
                                                      << "Die Tabelle enthält keine Karte.";
        // The tags and deck columns take columns 1 and 2. #columns then names only those two, so
        // no column is left for a card field.
        QTest::newRow("columns that name no field of a card")
            << QByteArray("#tags column:1\n#deck column:2\n#columns:Schlagwort\tStapel\nx\ty\n")
            << "Zeile 3: #columns nennt keine Spalte einer Karte";
        QTest::newRow("no UTF-8 before a later fault") << QByteArray("a\t\xC3\xA4\nc\t\xE4\nd\te\tf\n")
                                                      << "Zeile 2: kein gültiges UTF-8";
        // In a large table too, the first fault is the one said.
        const QByteArray line = QByteArray(60, 'x') + "\t\xC3\xA4\n";
        QTest::newRow("no UTF-8 late in a large table") << line.repeated(20000) + "c\t\xE4\n" + line
                                                        << "Zeile 20001: kein gültiges UTF-8";
        QTest::newRow("no UTF-8 late in a large table of a package")
            << "#paket:anki\n" + line.repeated(20000) + "c\t\xE4\n" + line << "Notiz 20001, Feld „Vokabel“: kein gültiges UTF-8.";
        QTest::newRow("no UTF-8 early in a large table, another fault late")
            << line + "c\t\xE4\n" + line.repeated(20000) + "a\tb\tc\n" << "Zeile 2: kein gültiges UTF-8";
        QTest::newRow("lines counted across every kind of break in quotes")
            << QByteArray("\"a\r\nb\rc\nd\"\tx\ny\tz\tw\n") << "Zeile 5: 3 Spalten, erwartet sind 2 wie in Zeile 1.";
    }
    void malformedTables()
    {
        QFETCH(QByteArray, table);
        QFETCH(QString, message);
        exchange::ImportOptions options;
        // The data tag chooses the option, so one row can turn the header row on without adding a
        // column to the data.
        if (QByteArray(QTest::currentDataTag()).contains("asked for"))
            options.headerRow = true;
        exchange::ImportResult result = exchange::importTable(std::string_view(table.constData(), std::size_t(table.size())), options);
        // A table that imports is still encoded with a dummy date. A fault that only encoding
        // finds then appears in the saved text's angle brackets and can be matched the same way.
        const QString said = QString::fromStdString(result.ok ? saved(result, "d").toStdString() : result.message);
        QVERIFY2(said.contains(message), qPrintable(said));
        if (!result.ok)
            QCOMPARE(int(result.set.cardCount), 0); // nothing of a table with a fault is taken
    }

    // Anki's HTML as the text a card shows: line breaks where Anki shows them,
    // every character reference a card file can hold.
    void htmlBecomesText_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QString>("text");
        // Tag names are matched without case, and the self-closing form also works. Each break
        // becomes CR LF.
        QTest::newRow("a line break") << QByteArray("a<br>b<BR />c") << "a\r\nb\r\nc";
        QTest::newRow("blocks") << QByteArray("<div>a</div><div>b</div>") << "a\r\nb";
        // An empty block holding only <br> gives one empty line, so the result has two breaks in a
        // row.
        QTest::newRow("an empty line in Anki's way") << QByteArray("a<div><br></div><div>b</div>") << "a\r\n\r\nb";
        // A <br> just before a block ends adds no line of its own, so the result matches the
        // "blocks" row.
        QTest::newRow("a break at a block's end") << QByteArray("<div>a<br></div><div>b</div>") << "a\r\nb";
        QTest::newRow("paragraphs") << QByteArray("<p>a</p><p>b</p>") << "a\r\nb";
        QTest::newRow("named references") << QByteArray("H&auml;user &euro;5 &bdquo;x&ldquo; &szlig;&hellip;")
                                          << QString::fromUtf8("Häuser €5 „x“ ß…");
        // Unknown or unterminated references stay as they are written, including the '&' and ';'.
        QTest::newRow("references that are none") << QByteArray("a & b &nosuch; &amp c&#;")
                                                   << "a & b &nosuch; &amp c&#;";
        QTest::newRow("a lone angle bracket") << QByteArray("a < b") << "a < b";
    }
    void htmlBecomesText()
    {
        QFETCH(QByteArray, html);
        QFETCH(QString, text);
        // In a text field, which keeps its lines.
        const exchange::ImportResult result =
            imported("#html:true\n#columns:Deutsch\tText für Deutsch\nx\t\"" + html + "\"\n");
        QVERIFY2(result.ok, result.message.c_str());
        // Index 2 is the German text in ColumnOrder.
        QCOMPARE(cardFields(result.set, 1)[2], text);
    }

    // What the head says counts wherever it stands in it; a plain table's first row is a card.
    void headerAndFirstRow_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QStringList>("first");
        // #html:true counts even after a blank line in the head, so &amp; is decoded.
        QTest::newRow("#html:true after a blank line") << QByteArray("#separator:tab\n\n#html:true\na&amp;b\tc\n")
                                                       << QStringList{"a&b", "c", "", "", ""};
        // A first row of two columns starting with "tags:" is a card. Its German word is found in
        // the second column.
        QTest::newRow("a first row starting with tags:") << QByteArray("tags:x\tSchlagwort\n")
                                                         << QStringList{"Schlagwort", "tags:x", "", "", ""}; // a card, its German word found
        QTest::newRow("Anki's old tag line") << QByteArray("tags:a b\nHaus\thouse\n")
                                             << QStringList{"Haus", "house", "", "", ""};
    }
    void headerAndFirstRow()
    {
        QFETCH(QByteArray, table);
        QFETCH(QStringList, first);
        const exchange::ImportResult result = imported(table);
        QVERIFY2(result.ok, result.message.c_str());
        QCOMPARE(cardFields(result.set, 1), first);
    }

    // What the card file cannot keep is said, by line.
    void importNotesWhatItLeavesOut()
    {
        const exchange::ImportResult result =
            imported("#html:true\nHaus\thouse<img src=\"haus.jpg\">\n\n\"\"\tto go\n\tto be\n");
        QVERIFY2(result.ok, result.message.c_str());
        QCOMPARE(int(result.set.cardCount), 3);
        // One note for the image and one for the two cards without a German word. The blank line
        // adds none.
        QCOMPARE(int(result.notes.size()), 2);
        QCOMPARE(QString::fromStdString(result.notes[0]),
                 QString::fromUtf8("Zeile 2: Bild „haus.jpg“ übergangen; Bilder nimmt eine Kartendatei nicht auf."));
        QVERIFY2(QString::fromStdString(result.notes[1]).startsWith(QString::fromUtf8(
                     "Zeile 4 bis 5: die letzten 2 Karten haben kein deutsches Wort und fallen beim Speichern weg")),
                 result.notes[1].c_str());
    }

    // A stand-in chosen for what the card file cannot hold, said once.
    void standInReplacesWhatTheFileCannotHold()
    {
        exchange::ImportOptions options;
        // With '?' as options.standIn, each character the card file cannot hold becomes '?'
        // instead of failing the import.
        options.standIn = u'?';
        const QByteArray table("\xE2\x98\xBA Haus\t\xC4\x80\xC4\x81\n");
        const exchange::ImportResult result =
            exchange::importTable(std::string_view(table.constData(), std::size_t(table.size())), options);
        QVERIFY2(result.ok, result.message.c_str());
        // Three characters were replaced, one in the German word and two in the foreign word. The
        // leading "? " keeps the space that followed the first.
        QCOMPARE(cardFields(result.set, 1), (QStringList{"? Haus", "??", "", "", ""}));
        QCOMPARE(int(result.notes.size()), 1);
        // All three are listed in a single note that starts with their count.
        QVERIFY(QString::fromStdString(result.notes[0]).startsWith(QString::fromUtf8("3 Zeichen")));
    }

    // The phonetic font's keys and IPA, both ways, through the one key table.
    void pronunciationAsIpa_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("ipa");
        // Where two keys draw the same sign, going back picks one of them. So back can differ from
        // keys, as the "@" row shows: "@" and "ö" both give the schwa.
        QTest::addColumn<QString>("back"); // the keys IPA gives, where the table draws a sign from two
        QTest::newRow("cat") << QString::fromUtf8("kät") << QString::fromUtf8("kæt") << QString::fromUtf8("kät");
        QTest::newRow("thin") << QString::fromUtf8("TÄn") << QString::fromUtf8("θɪn") << QString::fromUtf8("TÄn");
        QTest::newRow("measure") << QString::fromUtf8("'meZö") << QString::fromUtf8("ˈmeʒə") << QString::fromUtf8("'meZö");
        QTest::newRow("sofa, @ as the schwa") << QString::fromUtf8("'s@7f@") << QString::fromUtf8("ˈsəʊfə")
                                              << QString::fromUtf8("'sö7fö");
        QTest::newRow("a nasal vowel of two characters") << QString::fromUtf8("vî") << QString::fromUtf8("vɛ̃")
                                                         << QString::fromUtf8("vî");
        // One key for a long vowel gives the vowel plus a length mark, and the way back gives two
        // keys instead of the one.
        QTest::newRow("a long vowel on one key") << QString::fromUtf8("fá") << QString::fromUtf8("faː")
                                                 << QString::fromUtf8("fa:");
        QTest::newRow("letters that draw themselves") << "bjen wy" << "bjen wy" << "bjen wy";
    }
    void pronunciationAsIpa()
    {
        QFETCH(QString, keys);
        QFETCH(QString, ipa);
        QFETCH(QString, back);
        // Both directions are checked in one row: keys to IPA, then the IPA back to keys.
        QCOMPARE(QString::fromStdU16String(exchange::keysToIpa(keys.toStdU16String())), ipa);
        QCOMPARE(QString::fromStdU16String(exchange::ipaToKeys(ipa.toStdU16String())), back);
    }

    // Every pronunciation of the English sample set against the IPA its
    // source names for it ("reads", written down when the set was made).
    void sampleSetReadsAsItsSourceSays()
    {
        // VOKABEL_SOURCE_DIR comes from the build. The test reads the JSON source of the sample
        // set, not a built file.
        QFile source(QStringLiteral(VOKABEL_SOURCE_DIR "/samples/src/Englisch01.json"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QJsonArray cardsRead = QJsonDocument::fromJson(source.readAll()).object()["cards"].toArray();
        // More than 30 cards guards against a file that parsed to nothing, which would let the
        // loop check nothing.
        QVERIFY(cardsRead.size() > 30);
        for (const QJsonValue& card : cardsRead) {
            const QString typed = card["phonetic"].toString();
            // The expected IPA is normalized to composed form, so marks written as separate
            // characters in the JSON still compare equal.
            const QString reads = card["reads"].toString().normalized(QString::NormalizationForm_C);
            QCOMPARE(QString::fromStdU16String(exchange::keysToIpa(typed.toStdU16String())), reads);
        }
    }

    // Out as IPA, back as the keys typed, also where IPA alone would give
    // others; changed in Anki, the IPA counts.
    void pronunciationTravelsAsIpa()
    {
        cards::CardSet set;
        set.resize(2);
        // Card 1's keys give IPA that reads back as other keys ("@" becomes "ö"). Card 2's keys
        // give IPA that reads back unchanged.
        set.cards[1].germanWord = u"Sofa";
        set.cards[1].phonetic = u"'s@7f@";
        set.cards[2].germanWord = u"Katze";
        set.cards[2].phonetic = u"kät";
        const exchange::Table table = exchange::exportTable(set);
        const QString text = QString::fromUtf8(table.view().data(), qsizetype(table.size));
        QVERIFY2(text.endsWith(QString::fromUtf8("Sofa\t\t\t\tˈsəʊfə\nKatze\t\t\t\tkæt\n")), qPrintable(text));
        // Only card 1 needs a key line, because only its keys would not come back from the IPA
        // alone.
        QVERIFY(text.contains("\n#tasten:1:'s@7f@\n"));
        QVERIFY(!text.contains("#tasten:2"));
        exchange::ImportResult back = imported(text.toUtf8());
        QVERIFY2(back.ok, back.message.c_str());
        QCOMPARE(qs(back.set.cards[1].phonetic), QString::fromUtf8("'s@7f@"));
        QCOMPARE(qs(back.set.cards[2].phonetic), QString::fromUtf8("kät"));
        // Adding "r" to the IPA means the key line no longer matches. The IPA is then read as
        // keys, giving "'sö7för".
        back = imported(QString(text).replace(QString::fromUtf8("ˈsəʊfə"), QString::fromUtf8("ˈsəʊfər")).toUtf8());
        QCOMPARE(qs(back.set.cards[1].phonetic), QString::fromUtf8("'sö7för"));
        // Key lines of another tool: out of the cards' order, a card named
        // twice (its last line counts).
        back = imported(QString(text)
                            .replace("#tasten:1:'s@7f@\n", QString::fromUtf8("#tasten:2:kät\n#tasten:1:'sö7fö\n#tasten:1:'s@7f@\n"))
                            .toUtf8());
        QVERIFY2(back.ok, back.message.c_str());
        QCOMPARE(qs(back.set.cards[1].phonetic), QString::fromUtf8("'s@7f@"));
        QCOMPARE(qs(back.set.cards[2].phonetic), QString::fromUtf8("kät"));
    }

    // A long table is read in two halves side by side: the cards come back
    // whole and in order, with their key lines, wherever the halves meet.
    void largeTablesReadWhole()
    {
        cards::CardSet set;
        set.resize(16000);
        // 16000 cards, every seventh with an "@" line break in its German text and every third
        // with the second pronunciation, spread the break and key-line cases over the whole table.
        for (int i = 1; i <= 16000; ++i) {
            cards::Card& card = set.cards[std::size_t(i)];
            card.germanWord = QString("Wort %1").arg(i).toStdU16String();
            card.foreignWord = QString::fromUtf8("wörd %1 – „x“").arg(i).toStdU16String();
            card.germanText = QString(i % 7 ? "ein Satz, der die Zeile so lang macht, wie Sätze sind: %1" : "zwei@Zeilen %1").arg(i).toStdU16String();
            card.phonetic = i % 3 ? u"'s@7f@" : u"kät";
        }
        const cards::EncodedCardSet file = cards::EncodeCardSet(set, u"1.2.2003");
        QVERIFY(file.ok);
        const exchange::Table table = exchange::exportTable(set);
        // Above one mebibyte (1 << 20), so the table is large enough to be read in two halves.
        QVERIFY(table.size > (std::size_t(1) << 20));
        exchange::ImportResult back = exchange::importTable(table.view());
        QVERIFY2(back.ok, back.message.c_str());
        // The imported set, saved with the same date, must equal the set encoded directly, so no
        // card is lost, doubled or moved where the halves meet.
        QCOMPARE(saved(back, "1.2.2003"), QByteArray::fromStdString(file.bytes));

        // A quoted field with line breaks across the middle: the second
        // half cannot start at a line break there.
        const QByteArray card = "Wort\t" + QByteArray(36, 'w') + "\n";
        // One quoted field of 60000 lines stands in the middle. A split at any of those line
        // breaks would cut the field in two.
        const QByteArray middle = "\"" + QByteArray("Zeile\n").repeated(60000) + "Ende\"\tmitten\n";
        back = imported(card.repeated(15000) + middle + card.repeated(15000));
        QVERIFY2(back.ok, back.message.c_str());
        // 15000 cards, the middle one, then 15000 more: 30001 in all.
        QCOMPARE(int(back.set.cardCount), 30001);
        // (The word keeps its first line; the rest starts the German text.)
        QCOMPARE(cardFields(back.set, 15001).mid(0, 3),
                 (QStringList{"Zeile", "mitten", QString("Zeile\n").repeated(59999) + "Ende"}));
        // The last card is intact, so the second half resumed after the quoted field ended.
        QCOMPARE(cardFields(back.set, 30001).mid(0, 2), (QStringList{"Wort", QString(36, 'w')}));
    }

    // A pronunciation from elsewhere: IPA becomes keys, keys stay keys, a
    // sign no key draws is said.
    void pronunciationFromElsewhere_data()
    {
        QTest::addColumn<QByteArray>("pronunciation");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("note");
        QTest::newRow("IPA") << QByteArray("ˈmeʒə") << QString::fromUtf8("'meZö") << QString();
        QTest::newRow("typed as keys") << QByteArray("'meZö") << QString::fromUtf8("'meZö") << QString();
        QTest::newRow("plain letters") << QByteArray("haus") << "haus" << QString();
        // With '?' as options.standIn, the sign no key draws becomes '?' and is named in a note.
        // The stress mark and "a" are still converted.
        QTest::newRow("a sign no key draws") << QByteArray("ʕaˈ") << "?a'"
                                             << QString::fromUtf8("Zeile 1: in Karte 1, Feld „Aussprache“ hat keine Taste "
                                                                  "der Lautschrift: „ʕ“; so übernommen.");
    }
    void pronunciationFromElsewhere()
    {
        QFETCH(QByteArray, pronunciation);
        QFETCH(QString, keys);
        QFETCH(QString, note);
        exchange::ImportOptions options;
        options.standIn = u'?';
        // The pronunciation goes in the fifth column, after empty text columns.
        const QByteArray table = "Haus\thouse\t\t\t" + pronunciation + "\n";
        const exchange::ImportResult result =
            exchange::importTable(std::string_view(table.constData(), std::size_t(table.size())), options);
        QVERIFY2(result.ok, result.message.c_str());
        QCOMPARE(qs(result.set.cards[1].phonetic), keys);
        QCOMPARE(result.notes.empty() ? QString() : QString::fromStdString(result.notes[0]), note);
    }

    // A spreadsheet's CSV or TSV as it comes: its encoding, separator and
    // header row found from the file, the title from the file's name.
    void spreadsheetShapes_data()
    {
        QTest::addColumn<QByteArray>("table");
        // Minus 1 leaves headerRow unset, so it is found from the file. 0 and 1 set it to false or
        // true.
        QTest::addColumn<int>("headerRow"); // -1: found from the file, 0: none, 1: the first row
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("note"); // the first note, or empty
        const QString cp1252 = QString::fromUtf8("Die Tabelle ist kein UTF-8; sie wurde als Windows-1252 gelesen.");
        // The whole table is not UTF-8, so it is read as Windows-1252 and a note says so. The
        // German header row is found, and the language is taken from the second column's name.
        QTest::newRow("Windows-1252, semicolons, a German header row")
            << QByteArray("Deutsch;Englisch\r\nH\xE4user;houses\r\n\x84Gr\xFC\xDF\x93;greeting\r\n") << -1
            << QStringList{QString::fromUtf8("Häuser"), "houses", "", "", ""} << 2 << "Englisch" << cp1252;
        // A single byte above ASCII is enough to switch the reading to Windows-1252.
        QTest::newRow("a euro sign alone above ASCII") << QByteArray("Preis\t5 \x80\n") << -1
                                                       << QStringList{"Preis", QString::fromUtf8("5 €"), "", "", ""} << 1
                                                       << "" << cp1252;
        // A byte in a column that is only checked also switches the reading to Windows-1252,
        // though that column's text is never stored.
        QTest::newRow("Windows-1252 in a column only checked")
            << QByteArray("#tags column:3\na\tb\tt\xE4g\n") << -1 << QStringList{"a", "b", "", "", ""} << 1 << "" << cp1252;
        // English column names map to the fields, and the second column names the language. The
        // IPA column becomes keys, so the first card's pronunciation is "Na".
        QTest::newRow("UTF-8 with BOM, commas, English names, IPA")
            << QByteArray("\xEF\xBB\xBFGerman,French,IPA\nKatze,chat,\xC5\x8B" "a\nHund,chien,x\n") << -1
            << QStringList{"Katze", "chat", "", "", "Na"} << 2 << QString::fromUtf8("Französisch") << QString();
        QTest::newRow("tabs, named columns in another order")
            << QByteArray("Vokabel\tText f\xC3\xBCr Deutsch\tdeutsch\nhouse\tdas Haus\tHaus\n") << -1
            << QStringList{"Haus", "house", "das Haus", "", ""} << 1 << "" << QString();
        // headerRow 0 makes the names row a card, so there are two cards.
        QTest::newRow("a first row of names taken as a card when asked")
            << QByteArray("Deutsch;Englisch\nHaus;house\n") << 0 << QStringList{"Deutsch", "Englisch", "", "", ""} << 2
            << "" << QString();
        QTest::newRow("straight quotes, said once") << QByteArray("\"ein \"\"Haus\"\"\";a\nb;\"\"\"c\"\"\"\n") << -1
                                                   << QStringList{"ein \"Haus\"", "a", "", "", ""} << 2 << ""
                                                   << QString::fromUtf8("Zeile 1: gerade Anführungszeichen (\") werden beim "
                                                                        "Speichern zu typografischen (”), wie eine "
                                                                        "Kartendatei sie braucht; hier zuerst.");
        // A quote that no doubled quote shows: in the middle of a field, and from HTML.
        QTest::newRow("straight quote inside a field") << QByteArray("a\tb\nc\t\xC3\xA4 d\"e\n") << -1
                                                      << QStringList{"b", "a", "", "", ""} << 2 << ""
                                                      << QString::fromUtf8("Zeile 2: gerade Anführungszeichen (\") werden beim "
                                                                           "Speichern zu typografischen (”), wie eine "
                                                                           "Kartendatei sie braucht; hier zuerst.");
        // A quote from &quot; counts the same as one typed in the table.
        QTest::newRow("straight quote from HTML") << QByteArray("#html:true\nein &quot;Haus&quot;\ta\n") << -1
                                                 << QStringList{"ein \"Haus\"", "a", "", "", ""} << 1 << ""
                                                 << QString::fromUtf8("Zeile 2: gerade Anführungszeichen (\") werden beim "
                                                                      "Speichern zu typografischen (”), wie eine "
                                                                      "Kartendatei sie braucht; hier zuerst.");
    }
    void spreadsheetShapes()
    {
        QFETCH(QByteArray, table);
        QFETCH(int, headerRow);
        QFETCH(QStringList, first);
        QFETCH(int, count);
        QFETCH(QString, language);
        QFETCH(QString, note);
        exchange::ImportOptions options;
        if (headerRow >= 0)
            options.headerRow = headerRow == 1;
        // The title comes from the options, since a spreadsheet has no title line.
        options.title = u"Lektion 3";
        const exchange::ImportResult result =
            exchange::importTable(std::string_view(table.constData(), std::size_t(table.size())), options);
        QVERIFY2(result.ok, result.message.c_str());
        QCOMPARE(cardFields(result.set, 1), first);
        QCOMPARE(int(result.set.cardCount), count);
        QCOMPARE(qs(result.set.title), QString("Lektion 3"));
        QCOMPARE(qs(result.set.language), language);
        QCOMPARE(result.notes.empty() ? QString() : QString::fromStdString(result.notes.front()), note);
        // The quote note must appear exactly once when it is expected and never otherwise. A
        // second note about quotes would fail this.
        QCOMPARE(int(std::count_if(result.notes.begin(), result.notes.end(),
                                   [](const std::string& n) { return n.find("Anführungszeichen") != std::string::npos; })),
                 int(note.contains(QString::fromUtf8("Anführungszeichen"))));
    }

    // Keys whose IPA is plain letters ("grü" draws "gry") come back as they
    // were typed: the head's key line is consulted before the letters are
    // taken as they stand.
    void keysComeBackAsTyped_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("IPA of plain letters") << QString::fromUtf8("grü");
        QTest::newRow("plain letters") << QString("gry");
        QTest::newRow("IPA with signs") << QString::fromUtf8("'meZö");
        QTest::newRow("typed as keys") << QString("ha7s");
    }

    void keysComeBackAsTyped()
    {
        QFETCH(QString, keys);
        cards::CardSet set;
        set.resize(2);
        set.cards[1].germanWord = u"erste";
        // Each row's keys go in card 1. Card 2 always holds "gry", so a key line meant for card 1
        // must not change card 2.
        set.cards[1].phonetic = keys.toStdU16String();
        set.cards[2].germanWord = u"zweite";
        set.cards[2].phonetic = u"gry";
        const exchange::Table table = exchange::exportTable(set);
        exchange::ImportResult back = exchange::importTable(table.view());
        QVERIFY2(back.ok, back.message.c_str());
        QCOMPARE(qs(back.set.cards[1].phonetic), keys);
        // "gry" is both card 1's IPA in the first row and card 2's keys, so card 2 shows that
        // plain letters stay as typed.
        QCOMPARE(qs(back.set.cards[2].phonetic), QString("gry"));
    }

    // The table's own date goes with the set.
    void importTakesTheTablesDate()
    {
        // The date written by the export comes back as result.date.
        exchange::ImportResult result = imported(exported(WorkedExample));
        QVERIFY(result.date);
        QCOMPARE(qs(*result.date), QString("14.12.2026"));
        // An explicit date replaces the table's own, and only the date differs from WorkedExample.
        QCOMPARE(saved(result, "1.1.2030"), QByteArray(WorkedExample).replace("14.12.2026", "1.1.2030"));
    }
};

// The tests need no widgets, so the runner starts a QCoreApplication rather than a GUI
// application.
QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
