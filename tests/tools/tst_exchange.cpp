// cardtool export and import: tables for Anki and back, as a user runs them.

#include "CardtoolRun.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace cardtooltest;

namespace {

// If dump fails, this returns an object whose only member, "error", holds stderr. Its cardCount
// and card fields then read as 0 and empty, so the comparisons that follow fail.
QJsonObject dumped(const QString& file)
{
    const Run run = cardtool({"dump", file});
    return run.code == 0 ? QJsonDocument::fromJson(run.out).object() : QJsonObject{{"error", QString(run.err)}};
}

// The five fields of card i (from 0) as the dump shows them, in the table's order.
QStringList cardFields(const QJsonObject& dump, int i)
{
    // For a card index past the end, all five fields come out as empty strings.
    const QJsonObject card = dump["cards"].toArray()[i].toObject();
    QStringList fields;
    for (const char* name : {"germanWord", "foreignWord", "germanText", "foreignText", "phonetic"})
        fields << card[name].toString();
    return fields;
}

} // namespace

// Export to tables and import from them, run through the cardtool binary as a user would.
class TestExchange : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // A fresh folder for every test function and data row.
        dir_ = std::make_unique<Folder>();
        QVERIFY(dir_->dir.isValid());
    }

    // What Anki reads: its headers, our columns, one line per card, "@" as a line break.
    void exportWritesAnkiHeaders()
    {
        // A successful export prints nothing on either stream.
        const Run run = cardtool({"export", dir_->put("k.vkd", WorkedExample), dir_->path("k.tsv")});
        QCOMPARE(run.code, 0);
        QVERIFY(run.out.isEmpty() && run.err.isEmpty());
        // After Anki's own directives, the #titel, #datum, #sprache, #quelle and #schriftcode
        // lines carry the card file's header. Each card is one line with five tab-separated
        // columns, including empty ones, and the text is written as UTF-8.
        QCOMPARE(QString::fromUtf8(Folder::get(dir_->path("k.tsv"))),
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

    void roundTripIsByteForByte_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("worked example") << WorkedExample;
        QTest::newRow("every byte") << everyByteFile();
    }
    void roundTripIsByteForByte()
    {
        QFETCH(QByteArray, file);
        // The import runs without --date, so the header date comes from the table itself. Equal
        // bytes then prove that the header, every byte value and the field order all survive the
        // trip.
        QCOMPARE(cardtool({"export", dir_->put("in.vkd", file), dir_->path("t.tsv")}).code, 0);
        const Run back = cardtool({"import", dir_->path("t.tsv"), dir_->path("out.vkd")});
        QCOMPARE(back.code, 0);
        QVERIFY(back.err.isEmpty());
        QCOMPARE(Folder::get(dir_->path("out.vkd")), file);
    }

    // Through cardtool the card file's rules apply: straight quotes are
    // saved as closing quotes, and the set is read back as saved.
    void importSavesByTheCardFileRules()
    {
        // A comma-separated line with no directives: a doubled quote escapes a quote inside a
        // quoted field, and a quoted field may hold a comma.
        const QByteArray table("Haus,house,\"ein \"\"Haus\"\"\",\"a, b\",haus\n");
        const Run run = cardtool({"import", dir_->put("t.csv", table), dir_->path("k.vkd"), "--date", "d"});
        QCOMPARE(run.code, 0);
        const QJsonObject dump = dumped(dir_->path("k.vkd"));
        QCOMPARE(dump["cardCount"].toInt(), 1);
        // Each doubled quote is saved as a closing quote, and "a, b" keeps its comma as one field.
        QCOMPARE(cardFields(dump, 0), (QStringList{"Haus", "house", QString::fromUtf8("ein ”Haus”"), "a, b", "haus"}));
    }

    void malformedTableWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("message");
        QTest::newRow("quote never closed") << QByteArray("a\tb\nc\t\"d\ne\tf\n")
                                            << "Zeile 2: das Anführungszeichen am Anfang eines Feldes";
        QTest::newRow("a character Windows-1252 has not")
            << QByteArray("a\tb\nc\tsmile \xF0\x9F\x98\x80\n") << "Zeile 2, Karte 2, Feld „Vokabel“: „😀“ (U+1F600)\n"
                                                             "(--ersatz ZEICHEN setzt eines dafür ein.)";
        // A table holding only a comment line has no card and is refused.
        QTest::newRow("an empty table") << QByteArray("# nur eine Notiz\n") << "Die Tabelle enthält keine Karte.";
    }
    void malformedTableWritesNothing()
    {
        QFETCH(QByteArray, table);
        QFETCH(QString, message);
        const QString file = dir_->put("kaputt.tsv", table);
        const Run run = cardtool({"import", file, dir_->path("k.vkd"), "--date", "d"});
        QCOMPARE(run.code, 1);
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.contains(message), run.err.constData());
        // The message names the table, and no card file is left behind.
        QVERIFY(err.contains(file)); // says which file
        QVERIFY(!QFile::exists(dir_->path("k.vkd")));
    }

    // Without --date the table's own date goes into the header; with it, that one.
    void importTakesTheTablesDate()
    {
        QCOMPARE(cardtool({"export", dir_->put("k.vkd", WorkedExample), dir_->path("k.tsv")}).code, 0);
        QCOMPARE(cardtool({"import", dir_->path("k.tsv"), dir_->path("n.vkd"), "--date", "1.1.2030"}).code, 0);
        // With --date, only the date in the rebuilt file differs from WorkedExample.
        QCOMPARE(Folder::get(dir_->path("n.vkd")), QByteArray(WorkedExample).replace("14.12.2026", "1.1.2030"));
    }

    void existingFilesNeedForce()
    {
        const QString card = dir_->put("k.vkd", WorkedExample);
        const QString table = dir_->put("k.tsv", "alt");
        // An existing table is not overwritten by export without --force and keeps its bytes.
        QCOMPARE(cardtool({"export", card, table}).code, 1);
        QCOMPARE(Folder::get(table), QByteArray("alt"));
        QCOMPARE(cardtool({"export", "--force", card, table}).code, 0);
        const QString other = dir_->put("l.vkd", "alt");
        // Import refuses an existing card file too, and its message points to --force.
        const Run declined = cardtool({"import", table, other});
        QCOMPARE(declined.code, 1);
        QVERIFY(declined.err.contains("--force"));
        QCOMPARE(Folder::get(other), QByteArray("alt"));
        QCOMPARE(cardtool({"import", table, other, "--force"}).code, 0);
        QCOMPARE(Folder::get(other), WorkedExample);
        QVERIFY(QDir().mkpath(dir_->path("ordner")));
        // A folder as the export target fails even with --force.
        QCOMPARE(cardtool({"export", card, dir_->path("ordner"), "--force"}).code, 1);
    }

    // Whatever is not a readable file as input, or a folder as output: a
    // German message, exit 1, nothing written.
    void foldersAndMissingFiles_data()
    {
        QTest::addColumn<QStringList>("args"); // "D" stands for a folder, "K" for a card file, "T" for a table
        QTest::addColumn<QString>("message");
        const QString in = QString::fromUtf8("Die Datei kann nicht gelesen werden: das ist ein Ordner.");
        const QString out = QString::fromUtf8("Die Datei kann nicht geschrieben werden: das ist ein Ordner.");
        // Both import and build refuse a folder as their input.
        QTest::newRow("import from a folder") << QStringList{"import", "D", "n.vkd"} << in;
        QTest::newRow("build from a folder") << QStringList{"build", "D", "n.vkd"} << in;
        QTest::newRow("import from nothing") << QStringList{"import", "fehlt.tsv", "n.vkd"}
                                             << QString::fromUtf8("Die Datei kann nicht gelesen werden: es gibt sie nicht.");
        QTest::newRow("import into a folder") << QStringList{"import", "T", "D", "--force"} << out;
        QTest::newRow("copy into a folder") << QStringList{"copy", "K", "D", "--force"} << out;
        QTest::newRow("export into a folder") << QStringList{"export", "K", "D", "--force"} << out;
    }
    void foldersAndMissingFiles()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QVERIFY(QDir().mkpath(dir_->path("ordner")));
        dir_->put("k.vkd", WorkedExample);
        dir_->put("t.tsv", "Haus\thouse\n");
        // The patterns are anchored, so only arguments that are exactly D, K or T are replaced by
        // real paths.
        args.replaceInStrings(QRegularExpression("^D$"), dir_->path("ordner"));
        args.replaceInStrings(QRegularExpression("^K$"), dir_->path("k.vkd"));
        args.replaceInStrings(QRegularExpression("^T$"), dir_->path("t.tsv"));
        // The folder is the working directory, so the relative n.vkd and fehlt.tsv resolve inside
        // it.
        const Run run = cardtool(args, dir_->dir.path());
        QCOMPARE(run.code, 1);
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
        QVERIFY(!QFile::exists(dir_->path("n.vkd")));
        // Nothing may be written, neither next to the inputs nor inside the folder given as
        // output.
        QVERIFY(QDir(dir_->path("ordner")).isEmpty());
    }

    // What the card file cannot keep is said on stderr; a stand-in takes the
    // place of what it cannot hold.
    void importSaysWhatItLeavesOut()
    {
        // After the #html:true line come a card whose foreign word carries an image, and a card
        // whose German word cannot go into a card file.
        const QString table = dir_->put("t.tsv", "#html:true\nHaus\thouse<img src=\"h.jpg\">\n\xE2\x98\xBA\tx\n");
        // --ersatz "?" makes import put "?" in place of the character the card file cannot hold,
        // instead of refusing the table.
        const Run run = cardtool({"import", table, dir_->path("k.vkd"), "--date", "d", "--ersatz", "?"});
        QCOMPARE(run.code, 0);
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.contains(QString::fromUtf8("Zeile 2: Bild „h.jpg“ übergangen")), run.err.constData());
        QVERIFY(err.contains(QString::fromUtf8("1 Zeichen, das eine Kartendatei nicht fassen kann, durch „?“ ersetzt.")));
        QCOMPARE(cardFields(dumped(dir_->path("k.vkd")), 1), (QStringList{"?", "x", "", "", ""}));
    }

    // The sample sets, written by hand with real pronunciations: IPA in the
    // table, and back byte for byte.
    void samplesTravelAsIpa_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::newRow("language set") << "Englisch01.vkd";
        QTest::newRow("fact set") << "Erdkunde01.fak";
    }
    void samplesTravelAsIpa()
    {
        QFETCH(QString, sample);
        // The samples are read from the source tree, by the path compiled in as
        // VOKABEL_SOURCE_DIR.
        const QString file = QStringLiteral(VOKABEL_SOURCE_DIR "/samples/") + sample;
        QCOMPARE(cardtool({"export", file, dir_->path("s.tsv")}).code, 0);
        const QString table = QString::fromUtf8(Folder::get(dir_->path("s.tsv")));
        if (sample.endsWith(".vkd"))
            QVERIFY2(table.contains(QString::fromUtf8("ˈfɑːðə")), qPrintable(table)); // father, typed 'fA:D@
        // The rebuilt file keeps the sample's extension (vkd or fak), so it is compared with a
        // file of the same kind.
        const QString back = dir_->path("zurück." + sample.section('.', -1));
        const Run run = cardtool({"import", dir_->path("s.tsv"), back});
        QVERIFY2(run.code == 0, run.err.constData());
        QCOMPARE(Folder::get(back), Folder::get(file));
    }

    // A German spreadsheet's CSV: Windows-1252, semicolons, a header row;
    // the set named after the file, its language from the header.
    void spreadsheetFromAGermanOffice()
    {
        // Made here the way such a program saves "CSV (Trennzeichen-getrennt)".
        const QString csv = dir_->put("Lektion 7.csv", "Deutsch;Englisch;Aussprache\r\nH\xE4user;houses;'ha7zIz\r\n"
                                                       "Gr\xFC\xDF\x65;greetings;\r\n");
        // These bytes are not valid UTF-8, so import reads them as Windows-1252 and says so on
        // stderr.
        const Run run = cardtool({"import", csv, dir_->path("l.vkd"), "--date", "d"});
        QVERIFY2(run.code == 0, run.err.constData());
        QVERIFY(QString::fromUtf8(run.err).contains(QString::fromUtf8("als Windows-1252 gelesen")));
        const QJsonObject dump = dumped(dir_->path("l.vkd"));
        // The title is the file name without its extension, and the language comes from the header
        // row's second column.
        QCOMPARE(dump["title"].toString(), QString("Lektion 7"));
        QCOMPARE(dump["language"].toString(), QString("Englisch"));
        // The header row is not a card. 'ha7zIz lands in the fifth field, phonetic, not in the
        // third, so the Aussprache column is placed by its name.
        QCOMPARE(cardFields(dump, 0), (QStringList{QString::fromUtf8("Häuser"), "houses", "", "", "'ha7zIz"}));
    }

    void wrongArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("export with one file") << QStringList{"export", "a.vkd"};
        // export does not take --date, so this is a usage error.
        QTest::newRow("export --date") << QStringList{"export", "a.vkd", "b.tsv", "--date", "d"};
        QTest::newRow("import with three files") << QStringList{"import", "a", "b", "c"};
    }
    void wrongArguments()
    {
        QFETCH(QStringList, args);
        const Run run = cardtool(args, dir_->dir.path());
        // Wrong arguments exit with 2, print the usage text including the import line, and create
        // nothing in the working folder.
        QCOMPARE(run.code, 2);
        QVERIFY(run.err.contains("cardtool import TABELLE AUSGABE"));
        QVERIFY(QDir(dir_->dir.path()).isEmpty());
    }

    void version()
    {
        const Run run = cardtool({"--version"});
        QCOMPARE(run.code, 0);
        // VOKABEL_VERSION is joined into the string literal at compile time. --version prints one
        // line to stdout and exits with 0.
        QCOMPARE(run.out, QByteArray("cardtool " VOKABEL_VERSION " (Vokabelsuite)\n"));
    }

private:
    // Owned per test function and replaced in init.
    std::unique_ptr<Folder> dir_;
};

QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
