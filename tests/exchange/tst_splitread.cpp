// The two-halves read of a table's card lines, forced on small tables through
// its seam: each way it can go gives what one reading from start to end
// gives, cards, notes and faults alike, and the seam says which way it went.

#include "exchange/TableReader.h"

#include "cards/CardFile.h"

#include <QByteArray>
#include <QTest>

#include <limits>

// Checks that reading a table's card lines in two halves gives the same import as one reading from
// start to end. Each case is imported twice through a SplitSeam: once with halvedFrom at its
// maximum, which must report Read::Whole, and once with halvedFrom zero, which forces the split
// and must report the way expected for that case. Both results are turned into text by shown() and
// compared, so cards, notes, fault messages and the notUtf8 and unencodable flags must all agree.
// A last test leaves the seam's threshold as it is.
Q_DECLARE_METATYPE(exchange::SplitSeam::Read)

namespace {

using Read = exchange::SplitSeam::Read;

struct Outcome {
    exchange::ImportResult result;
    Read read;
};

// The seam's read is taken only after importTable returns, since that is where the import records
// which way it went.
Outcome importWith(const QByteArray& table, std::size_t halvedFrom)
{
    exchange::SplitSeam seam;
    seam.halvedFrom = halvedFrom;
    exchange::ImportResult result =
        exchange::importTable(std::string_view(table.constData(), std::size_t(table.size())), {}, seam);
    return {std::move(result), seam.read};
}

// What a result shows: its fault or its card file, and its notes.
QByteArray shown(const exchange::ImportResult& result)
{
    QByteArray text = result.ok ? QByteArray("ok\n") : "fault: " + QByteArray::fromStdString(result.message) + "\n";
    if (result.ok) {
        // Both imports get the same fixed second argument, so their encoded bytes differ only
        // where the card sets do.
        const cards::EncodedCardSet encoded = cards::EncodeCardSet(result.set, u"1.2.2003");
        // A card set that cannot be encoded shows its message in angle brackets, so a refusal must
        // also match between the two readings.
        text += encoded.ok ? QByteArray::fromStdString(encoded.bytes) : "<" + QByteArray::fromStdString(encoded.message) + ">";
    }
    for (const std::string& note : result.notes)
        text += "note: " + QByteArray::fromStdString(note) + "\n";
    text += result.notUtf8 ? "notUtf8\n" : "";
    text += result.unencodable ? "unencodable\n" : "";
    return text;
}

// n card lines "Wort k<TAB>word k<TAB>text k", from `first` on.
QByteArray cardLines(int first, int n)
{
    QByteArray lines;
    for (int k = first; k < first + n; ++k)
        lines += "Wort " + QByteArray::number(k) + "\tword " + QByteArray::number(k) + "\ttext " + QByteArray::number(k) + "\n";
    return lines;
}

} // namespace

class TestSplitRead : public QObject {
    Q_OBJECT

private slots:
    void halvesGiveWhatOneReadGives_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<Read>("read");

        const QByteArray head = "#separator:tab\n#html:false\n";
        QTest::newRow("cards on both sides") << head + cardLines(1, 400) << Read::Halves;
        // The quoted field runs 600 lines across the middle, so the halves reading is expected to
        // end with its second half thrown away.
        QTest::newRow("a quoted field with line breaks across the middle")
            << head + cardLines(1, 100) + "Mitte\t\"" + QByteArray("Zeile\n").repeated(600) + "\"\tx\n" + cardLines(102, 100)
            << Read::SecondThrownAway;
        QTest::newRow("a faulty line in the second half")
            << head + cardLines(1, 300) + "nur eine Spalte\n" + cardLines(302, 50) << Read::Halves;
        // The whole reading's fault is the one the halves must report, and here that is the first
        // half's.
        QTest::newRow("faults in both halves: the first half's is said")
            << head + cardLines(1, 10) + "eins\n" + cardLines(12, 300) + "zwei\n" + cardLines(314, 20) << Read::Halves;
        QTest::newRow("characters a card file cannot hold in the second half")
            << head + cardLines(1, 300) + "Gruß\twave \xE2\x98\xBA\ttext\n" + cardLines(302, 10) << Read::Halves;
        QTest::newRow("a picture and a straight quote in the second half")
            << "#separator:tab\n#html:true\n" + cardLines(1, 300) + "Bild<img src=\"b.png\">\t\"\"\"x\"\"\"\tt\n"
                   + cardLines(302, 10)
            << Read::Halves;
        // This table has no header lines and puts 32768 card lines, one more than 32767, across
        // the two halves.
        QTest::newRow("more than 32767 cards across the halves")
            << QByteArray("a\tb\n").repeated(32768) << Read::Halves;
        QTest::newRow("cards without a German word at the end of the second half")
            << head + cardLines(1, 300) + "\tfremd\tx\n\tfremd\ty\n" << Read::Halves;
    }

    void halvesGiveWhatOneReadGives()
    {
        QFETCH(QByteArray, table);
        QFETCH(Read, read);
        // No table is as long as the largest size_t, so this reading is never halved.
        const Outcome whole = importWith(table, std::numeric_limits<std::size_t>::max());
        QCOMPARE(whole.read, Read::Whole);
        const Outcome halves = importWith(table, 0);
        QCOMPARE(halves.read, read);
        QCOMPARE(shown(halves.result), shown(whole.result));
    }

    // Without the seam, a short table is read whole and a long one in halves.
    void longTablesAreHalved()
    {
        const QByteArray head = "#separator:tab\n#html:false\n";
        exchange::SplitSeam seam;
        QVERIFY(exchange::importTable(std::string_view(head + cardLines(1, 100)), {}, seam).ok);
        QCOMPARE(seam.read, Read::Whole);
        // The longer texts push the table past the seam's default threshold, and the next line
        // checks that it does instead of relying on the number.
        const QByteArray longTable = head + cardLines(1, 30000).replace("\ttext", "\tein etwas längerer Text");
        QVERIFY(std::size_t(longTable.size()) > seam.halvedFrom);
        // The same seam is used again, so its read now tells the way the long table went.
        QVERIFY(exchange::importTable(std::string_view(longTable.constData(), std::size_t(longTable.size())), {}, seam).ok);
        QCOMPARE(seam.read, Read::Halves);
    }
};

QTEST_GUILESS_MAIN(TestSplitRead)
#include "tst_splitread.moc"
