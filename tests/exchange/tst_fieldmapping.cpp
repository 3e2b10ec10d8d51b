// Which field of a deck or table becomes which card field: the proposal on
// decks as learners bring them, the language a name names, and what a table
// import makes of the proposal, of a chooser's answer and of a word with a
// second line.

#include "exchange/Exchange.h"
#include "exchange/FieldMapping.h"

#include <QStringList>
#include <QTest>

using exchange::FieldChoice;
using exchange::SourcePreview;

Q_DECLARE_METATYPE(FieldChoice)

namespace {

// A preview of notes written "a|b|c", one a note.
SourcePreview preview(const QStringList& names, bool named, const QStringList& notes)
{
    SourcePreview p;
    p.named = named;
    for (const QString& n : names)
        p.names.push_back(n.toStdString());
    for (const QString& note : notes) {
        std::vector<std::string>& fields = p.notes.emplace_back();
        for (const QString& f : note.split(QLatin1Char('|')))
            fields.push_back(f.toStdString());
    }
    return p;
}

QString qs(const cards::Text& text)
{
    return QString::fromStdU16String(text);
}

exchange::ImportResult imported(const QByteArray& table, const exchange::ImportOptions& options = {})
{
    return exchange::importTable(std::string_view(table.constData(), std::size_t(table.size())), options);
}

} // namespace

class TestFieldMapping : public QObject {
    Q_OBJECT
private slots:
    void proposal_data();
    void proposal();
    void languageInName_data();
    void languageInName();
    void tableTakesTheProposal();
    void namedColumnsKeepWinning();
    void chooserDecides();
    void wordWithSecondLine();
};

// Decks as learners bring them. The choice is in the importers' column order:
// Deutsch, Vokabel, Text für Deutsch, Text für die Vokabel, Aussprache.
void TestFieldMapping::proposal_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<FieldChoice>("choice");
    QTest::addColumn<QString>("reason");

    const QStringList english = {"house|Haus", "to run|laufen", "the dog|der Hund", "beautiful|schön", "street|Straße"};
    QStringList german;
    for (const QString& note : english)
        german << note.section('|', 1) + '|' + note.section('|', 0, 0);
    QTest::newRow("English first") << QStringList{"Spalte 1", "Spalte 2"} << false << english
                                   << FieldChoice{2, 1, 0, 0, 0} << "Spalte 2 sieht deutsch aus";
    QTest::newRow("German first") << QStringList{"Spalte 1", "Spalte 2"} << false << german
                                  << FieldChoice{1, 2, 0, 0, 0} << "Spalte 1 sieht deutsch aus";
    QTest::newRow("Anki's Basic, English in front")
        << QStringList{"Front", "Back"} << true << english << FieldChoice{2, 1, 0, 0, 0} << "„Back“ sieht deutsch aus";
    QTest::newRow("three fields: English, German, a German sentence")
        << QStringList{"Front", "Back", "Beispielsatz"} << true
        << QStringList{"house|Haus|Das Haus ist groß.", "to run|laufen|Ich laufe schnell.", "the dog|der Hund|Der Hund bellt."}
        << FieldChoice{2, 1, 3, 0, 0} << "„Back“ sieht deutsch aus";
    QTest::newRow("three fields: English, German, an English sentence")
        << QStringList{"Spalte 1", "Spalte 2", "Spalte 3"} << false
        << QStringList{"house|Haus|The house is big.", "to run|laufen|They run every morning.", "the dog|der Hund|The dog barks."}
        << FieldChoice{2, 1, 0, 3, 0} << "Spalte 2 sieht deutsch aus";
    QTest::newRow("three fields: English, IPA, German")
        << QStringList{"Spalte 1", "Spalte 2", "Spalte 3"} << false
        << QStringList{"house|/haʊs/|das Haus", "thing|θɪŋ|das Ding", "ship|ʃɪp|das Schiff"}
        << FieldChoice{3, 1, 0, 0, 2} << "Spalte 3 sieht deutsch aus; Spalte 2 sieht nach Lautschrift aus";
    QTest::newRow("no German at all") << QStringList{"Spalte 1", "Spalte 2"} << false
                                      << QStringList{"casa|house", "perro|dog", "la mesa|the table", "el niño|the child"}
                                      << FieldChoice{1, 2, 0, 0, 0}
                                      << "kein Feld sieht deutsch aus; nach der Reihenfolge";
    QTest::newRow("named by a language and Deutsch")
        << QStringList{"Englisch", "Deutsch"} << true << english << FieldChoice{2, 1, 0, 0, 0} << "nach den Namen der Felder";
    // Our own note type: its names say it all, whatever the words look like.
    QTest::newRow("our own five fields")
        << QStringList{"Deutsch", "Vokabel", "Text für Deutsch", "Text für die Vokabel", "Aussprache"} << true
        << QStringList{"house|Haus|||"} << FieldChoice{1, 2, 3, 4, 5} << "nach den Namen der Felder";
}

void TestFieldMapping::proposal()
{
    QFETCH(QStringList, names);
    QFETCH(bool, named);
    QFETCH(QStringList, notes);
    QFETCH(FieldChoice, choice);
    QFETCH(QString, reason);
    const exchange::FieldProposal proposal = exchange::proposeFields(preview(names, named, notes));
    QCOMPARE(proposal.fields, choice);
    QCOMPARE(QString::fromStdString(proposal.reason), reason);
}

void TestFieldMapping::languageInName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("language"); // empty: none
    QTest::newRow("German name first") << "Englisch Grundwortschatz" << "Englisch";
    QTest::newRow("nested Anki deck") << "English::Verbs" << "Englisch";
    QTest::newRow("with a hyphen, umlaut") << "Wörter-Französisch 2" << "Französisch";
    QTest::newRow("no language") << "Lektion 1 Tiere" << "";
    QTest::newRow("only inside a word") << "Englischbuch" << "";
}

void TestFieldMapping::languageInName()
{
    QFETCH(QString, name);
    QFETCH(QString, language);
    const std::optional<cards::Text> found = exchange::languageInName(name.toStdString());
    QCOMPARE(found ? qs(*found) : QString(), language);
}

// A table that names no column: the proposal, said in one line; the
// language from the file's name.
void TestFieldMapping::tableTakesTheProposal()
{
    exchange::ImportOptions options;
    options.title = u"Englisch Grundwortschatz";
    const exchange::ImportResult r = imported("house\tHaus\nthe dog\tder Hund\nbeautiful\tschön\n", options);
    QVERIFY2(r.ok, r.message.c_str());
    QCOMPARE(qs(r.set.cards[1].germanWord), "Haus");
    QCOMPARE(qs(r.set.cards[2].foreignWord), "the dog");
    QCOMPARE(QString::fromStdString(r.mapping),
             "Spalten: Spalte 2 → Deutsch, Spalte 1 → Vokabel (Spalte 2 sieht deutsch aus).");
    QCOMPARE(qs(r.set.language), "Englisch");
    QVERIFY(r.notes.empty());
}

// A header row or #columns names the columns: the names win over what the
// words look like, and no mapping line is added.
void TestFieldMapping::namedColumnsKeepWinning()
{
    for (const QByteArray& table : {QByteArray("Deutsch;Englisch\nhouse;Haus\n"),
                                    QByteArray("#columns:Deutsch\tVokabel\nhouse\tHaus\n")}) {
        const exchange::ImportResult r = imported(table);
        QVERIFY2(r.ok, r.message.c_str());
        QCOMPARE(qs(r.set.cards[1].germanWord), "house");
        QCOMPARE(r.mapping, std::string());
    }
}

// The editor's chooser sees the columns and the first cards as plain text,
// with the proposal; its answer is taken, and no answer takes nothing.
void TestFieldMapping::chooserDecides()
{
    const QByteArray table = "#html:true\nhouse\t<b>Haus</b>\ttext\n#a comment\ntree\tBaum\t\n";
    SourcePreview seen;
    exchange::FieldProposal proposed;
    exchange::ImportOptions options;
    options.chooseFields = [&](const SourcePreview& p, const exchange::FieldProposal& proposal) {
        seen = p;
        proposed = proposal;
        return std::optional<FieldChoice>(FieldChoice{3, 2, 0, 0, 0});
    };
    exchange::ImportResult r = imported(table, options);
    QVERIFY2(r.ok, r.message.c_str());
    QCOMPARE(seen.names, (std::vector<std::string>{"Spalte 1", "Spalte 2", "Spalte 3"}));
    QVERIFY(!seen.named);
    QCOMPARE(seen.notes, (std::vector<std::vector<std::string>>{{"house", "Haus", "text"}, {"tree", "Baum", ""}}));
    QCOMPARE(proposed.fields, (FieldChoice{2, 1, 0, 3, 0}));
    QCOMPARE(qs(r.set.cards[1].germanWord), "text");
    QCOMPARE(qs(r.set.cards[1].foreignWord), "Haus");
    QCOMPARE(qs(r.set.cards[1].germanText), "");
    QCOMPARE(QString::fromStdString(r.mapping), "Spalten: Spalte 3 → Deutsch, Spalte 2 → Vokabel (Spalte 2 sieht deutsch aus).");

    options.chooseFields = [](const SourcePreview&, const exchange::FieldProposal&) { return std::optional<FieldChoice>(); };
    r = imported(table, options);
    QVERIFY(!r.ok);
    QVERIFY(r.cancelled);
    QCOMPARE(r.set.cardCount, 0);
}

// Word fields show one line: the rest goes to the start of that side's
// text, and the import says so card by card.
void TestFieldMapping::wordWithSecondLine()
{
    const exchange::ImportResult r = imported("#html:true\n#columns:Deutsch\tVokabel\tText für Deutsch\tText für die Vokabel\n"
                                              "laufen<br>(ich laufe, du läufst)\tto run\tIch laufe.\t\n"
                                              "Haus\thouse<br><br>(AE: home)<br>pl. houses\t\t\n");
    QVERIFY2(r.ok, r.message.c_str());
    QCOMPARE(qs(r.set.cards[1].germanWord), "laufen");
    QCOMPARE(qs(r.set.cards[1].germanText), "(ich laufe, du läufst)\r\nIch laufe.");
    QCOMPARE(qs(r.set.cards[2].foreignWord), "house");
    QCOMPARE(qs(r.set.cards[2].foreignText), "(AE: home)\r\npl. houses");
    QCOMPARE(r.notes.size(), std::size_t(2));
    QCOMPARE(QString::fromStdString(r.notes[0]),
             "Zeile 3: Feld „Deutsch“ hat mehrere Zeilen; „laufen“ bleibt das Wort, „(ich laufe, du läufst)“ steht nun "
             "am Anfang von „Text für Deutsch“.");
    QCOMPARE(QString::fromStdString(r.notes[1]),
             "Zeile 4: Feld „Vokabel“ hat mehrere Zeilen; „house“ bleibt das Wort, „(AE: home) / pl. houses“ steht nun "
             "am Anfang von „Text für die Vokabel“.");
}

QTEST_GUILESS_MAIN(TestFieldMapping)
#include "tst_fieldmapping.moc"
