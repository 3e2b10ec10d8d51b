// Tables and decks of other flash-card programs in the editor, as a user
// meets them: opened through the open dialog's "Alle Dateien", dropped on the
// window, and the set written out again as an Anki table.
#include "../common/TestCardSets.h"
#include "EditorTestProgram.h"

#include "apkg/Apkg.h"
#include "cardfiles/CardFiles.h"
#include "editor/frmSave.h"
#include "editor/oeffnen.h"
#include "lernplan/ReviewImport.h"
#include "exchange/Exchange.h"
#include "platform/FileLists.h"
#include "platform/Files.h"
#include "shared_ui/FilePanel.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

using platform::MsgAnswer;
using testutil::EditorTestProgram;
using F = cards::Field;

namespace {

// The temporary folder is made the current directory for the test's lifetime. Each test therefore
// works beside a three-card file, lektion01.vkd, written by the constructor.
struct Folder {
    QTemporaryDir dir;
    // Captured during member initialisation, before the constructor body changes the current
    // directory, so it holds the directory to return to.
    QString before = QDir::currentPath();

    Folder()
    {
        QDir::setCurrent(dir.path());
        // "%1" is filled with the card number. Card 1's foreign word, for example, reads "parola
        // 1", which dropTableThenCardFile checks.
        cards::CardSet lt = testutil::makeCardSet(3, {"Wort %1", "Text %1", "parola %1", {}, "pa'rola"},
                                                  "Italienisch 1", "LT", "Italienisch");
        QCOMPARE(cardfiles::writeCardFile(path("lektion01.vkd"), lt, "01.02.2024", {}).status,
                 cardfiles::Status::Done);
    }
    // Members are destroyed after this body runs, so the old directory is current again before
    // QTemporaryDir removes the folder.
    ~Folder() { QDir::setCurrent(before); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Writes the bytes exactly as given, with no text conversion. Tests therefore control CRLF
    // line ends and UTF-8 byte sequences. A failed open returns from this helper only.
    void raw(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened yields an empty array, so a missing export never matches
    // non-empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The next mapping dialog is taken as it proposes, with Return.
void takeTheProposal()
{
    // Waits until the mapping dialog is the active window, then presses Return on whatever has
    // focus. The proposal is accepted only if the keyboard really goes to the dialog.
    platform::ModalTest::queueDriver([](QDialog* dlg) {
        QVERIFY(dlg->inherits("editor::ImportMappingDialog"));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(dlg)); // the keyboard goes to it
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
}

// Opens `name` through the open dialog: kind "Alle Dateien", a double click
// on the file; a table's fields as proposed.
bool openThroughTheDialog(EditorTestProgram& p, const QString& name)
{
    // Set by the driver. True means the open dialog was still up after the double click, i.e. it
    // did not take the file.
    bool stillOpen = false;
    platform::ModalTest::queueDriver([&](QDialog* dlg) {
        auto* d = qobject_cast<editor::oeffnen*>(dlg);
        // "Taste_Sprachen(2)" is the kind button that switches the list to all files; tables do
        // not appear without it.
        auto* all = d->controls().get<QAbstractButton>(QStringLiteral("Taste_Sprachen(2)"));
        QTest::mouseClick(all, Qt::LeftButton, {}, all->rect().center());
        platform::FileList* files = d->panel()->files();
        const auto items = files->findItems(name, Qt::MatchExactly);
        QVERIFY2(!items.isEmpty(), qPrintable(name));
        const QPoint at = files->visualItemRect(items.first()).center();
        // A single click selects the item before the double click opens it.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, at);
        stillOpen = d->isVisible();
        // Rejecting a dialog that is still open lets the modal loop end, so the click on
        // DateiÖffnen returns.
        if (stillOpen)
            d->reject();
    });
    // Drivers run in queue order: first the open dialog's, then the one for the mapping dialog
    // that an imported table brings up.
    takeTheProposal();
    p.click(QStringLiteral("DateiÖffnen"));
    return stillOpen;
}

// A file dragged from a file manager and let go over `target`.
void drop(QWidget* target, const QString& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // The mime data lives on the stack across both events. Enter and drop are sent synchronously,
    // and each must be accepted or the helper fails.
    const QPointF at = QPointF(target->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &dropped);
    QVERIFY(dropped.isAccepted());
    QCoreApplication::processEvents(); // the drop is taken once the drag has ended
}

// A scroll area receives drag events on its viewport, so a drop sent to the area widget itself
// would not reach its handler.
QWidget* dropTarget(QWidget* w)
{
    // A text area takes drops on its viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        return area->viewport();
    return w;
}

} // namespace

// Each test declares its Folder before its EditorTestProgram. The program is therefore destroyed
// first, while the folder and the current directory still exist.
class TestImport : public QObject {
    Q_OBJECT
private slots:
    void openDialogImports_data();
    void openDialogImports();
    void faultyTableLeavesTheSet();
    void charactersACardFileCannotHold();
    void namedOnTheCommandLine();
    void dropTableThenCardFile();
    void exportAndImportBack();
    void dropDeckPackage();
    void deckWithProgressSaved();
};

void TestImport::openDialogImports_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("foreign");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("note"); // what the box after the import says; none when empty
    // Without a header row both lines become cards. The title comes from the file name.
    QTest::newRow("tsv") << "liste.tsv" << QByteArray("Hund\tdog\nKatze\tcat\n") << "liste"
                         << "Hund" << "dog" << 2 << QString();
    // As a spreadsheet saves it in a German locale: semicolons, quotes, a header row, CRLF.
    QTest::newRow("csv from a spreadsheet")
        << "Tabelle 1.csv" << QByteArray("Deutsch;Englisch\r\n\"Haus\";\"house\"\r\n\"Baum; groß\";\"tree\"\r\n")
        << "Tabelle 1" << "Haus" << "house" << 2 << QString();
    QTest::newRow("txt from Anki") << "Englisch.txt"
                                   << QByteArray("#separator:tab\n#html:true\n#notetype:Basic\n#deck:Englisch\n"
                                                 "Straße\tstreet\nWeg\t<b>way</b><img src=\"weg.jpg\">\nOrt\tplace\n")
                                   << "Englisch" << "Straße" << "street" << 3
                                   << "Zeile 6: Bild „weg.jpg“ übergangen; Bilder nimmt eine Kartendatei nicht auf.";
}

void TestImport::openDialogImports()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    QFETCH(QString, german);
    QFETCH(QString, foreign);
    QFETCH(int, count);
    QFETCH(QString, note);
    Folder folder;
    folder.raw(name, bytes);
    EditorTestProgram p;
    // False means the open dialog closed itself after the double click, i.e. the file was taken.
    QVERIFY(!openThroughTheDialog(p, name));
    const auto boxes = platform::MessageBoxTest::shown();
    if (note.isEmpty()) {
        // boxes.value(0) yields an empty entry when no box was shown, so the failure message is
        // only meaningful when a stray box appeared.
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
    } else {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text, "Eingelesen, mit diesen Hinweisen:\n" + note);
        QCOMPARE(boxes.first().icon, platform::MsgIcon::Information);
    }
    QCOMPARE(p.state.set.cardCount, count);
    QCOMPARE(p.stored(1, F::GermanWord), german);
    QCOMPARE(p.stored(1, F::ForeignWord), foreign);
    QCOMPARE(p.fieldText(2), german); // card 1 on screen
    // completeBaseName drops only the last suffix and keeps spaces. For example, "Tabelle 1.csv"
    // gives "Tabelle 1".
    const QString baseName = QFileInfo(name).completeBaseName();
    QCOMPARE(p.text("DATeiName_Feld"), baseName);
    QCOMPARE(p.state.currentFileName, baseName);
    QCOMPARE(p.text("Text1"), title);
    // An import counts as unsaved and has no saved file, so a later save has to ask where to
    // write.
    QVERIFY(p.state.unsavedChanges);
    QVERIFY(!p.state.savedFile);

    // Not written anywhere yet: Ctrl+S asks where, through the save dialog.
    const int dialogs = platform::ModalTest::shownCount();
    bool saveDialog = false;
    platform::ModalTest::queueDriver([&](QDialog* dlg) {
        saveDialog = dlg->inherits("editor::frmSave");
        dlg->reject();
    });
    p.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(platform::ModalTest::shownCount(), dialogs + 1);
    QVERIFY(saveDialog);
    // Only the card file written by Folder is present, so the cancelled save wrote nothing.
    QCOMPARE(QDir(folder.dir.path()).entryList({"*.vkd"}), QStringList{"lektion01.vkd"});

    // And the leave question protects it.
    platform::MessageBoxTest::queueAnswer(MsgAnswer::No);
    // Answering No to the leave question keeps the program running: ended stays 0.
    p.click(QStringLiteral("Verlassen_Taste"));
    QCOMPARE(p.ended, 0);
    QVERIFY(platform::MessageBoxTest::shown().last().text.startsWith("Das Programm wirklich verlassen?"));
}

void TestImport::faultyTableLeavesTheSet()
{
    Folder folder;
    folder.raw("kaputt.csv", "a;b\nc;d\n1;2;3;4;5;6;7\n");
    EditorTestProgram p;
    // A set loaded beforehand lets the test show that a rejected table leaves the current cards,
    // title included, as they were.
    p.state.set = testutil::makeCardSet(2, {"eigen %1"}, "Eigen");
    QVERIFY(openThroughTheDialog(p, "kaputt.csv")); // the dialog stays for another pick
    const auto boxes = platform::MessageBoxTest::shown();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().text.contains("7 Spalten"), qPrintable(boxes.first().text));
    QVERIFY(boxes.first().text.contains("Zeile 3"));
    QCOMPARE(QString::fromStdU16String(p.state.set.title), "Eigen");
    QCOMPARE(p.stored(1, F::GermanWord), "eigen 1");
    QVERIFY(!p.state.setLoaded);
}

void TestImport::charactersACardFileCannotHold()
{
    Folder folder;
    // ő and ∑: no byte for them in Windows-1252; ő has its letter, ∑ nothing like it.
    folder.raw("ungarisch.tsv", "Haus\th\xc5\x91z\nSumme\t\xe2\x88\x91\n");
    EditorTestProgram p;
    // The queued No answers the replace question, so nothing is imported and the card count stays
    // 0.
    platform::MessageBoxTest::queueAnswer(MsgAnswer::No);
    takeTheProposal();
    drop(p.window.get(), folder.path("ungarisch.tsv"));
    auto boxes = platform::MessageBoxTest::shown();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().text.contains(QString::fromUtf8("ő")), qPrintable(boxes.first().text));
    QVERIFY2(boxes.first().text.endsWith("Diese Zeichen ersetzen („ő“ → „o“, „∑“ → „?“) und importieren?"),
             qPrintable(boxes.first().text));
    QCOMPARE(p.state.set.cardCount, 0);

    platform::MessageBoxTest::queueAnswer(MsgAnswer::Yes);
    takeTheProposal();
    drop(p.window.get(), folder.path("ungarisch.tsv"));
    boxes = platform::MessageBoxTest::shown();
    // Messages accumulate across the test, so the count of 3 also includes the question from the
    // first drop.
    QCOMPARE(boxes.size(), 3); // the question, then what was replaced
    QVERIFY2(boxes.last().text.contains("2 Zeichen, die eine Kartendatei nicht fassen kann, durch Ersatzzeichen ersetzt"),
             qPrintable(boxes.last().text));
    // ő becomes o, so "hőz" is stored as "hoz"; ∑ has no near letter and becomes "?".
    QCOMPARE(p.stored(1, F::ForeignWord), "hoz");
    QCOMPARE(p.stored(2, F::ForeignWord), "?");
}

void TestImport::namedOnTheCommandLine()
{
    Folder folder;
    // Comma-separated with a header row. The header is not imported, and card 1's foreign field
    // reads "house".
    folder.raw("start.csv", "Deutsch,Englisch\nHaus,house\n");
    EditorTestProgram p;
    takeTheProposal();
    p.window->openFile(folder.path("start.csv"));
    QVERIFY(p.state.setLoaded); // main() keeps this editor
    QCOMPARE(p.window->windowTitle(), "Geladene Vokabeln: ");
    QCOMPARE(p.fieldText(0), "house");
    QCOMPARE(p.text("DATeiName_Feld"), "start");
    QVERIFY(p.state.unsavedChanges);
}

void TestImport::dropTableThenCardFile()
{
    Folder folder;
    folder.raw("wörter.tsv", "Hund\tdog\nKatze\tcat\n");
    EditorTestProgram p;
    QVERIFY(!p.state.unsavedChanges);
    takeTheProposal();
    // The drop goes to the field's viewport; the file's contents must not land as text in the
    // field.
    drop(dropTarget(p.field(2)), folder.path("wörter.tsv")); // onto a card field: no path typed in
    // No question was asked, because unsavedChanges was false before the drop.
    QVERIFY(platform::MessageBoxTest::shown().isEmpty()); // nothing unsaved to ask about
    QCOMPARE(p.state.set.cardCount, 2);
    QCOMPARE(p.fieldText(2), "Hund");
    QCOMPARE(p.text("DATeiName_Feld"), "wörter");
    QVERIFY(p.state.unsavedChanges);

    // A card file dropped over unsaved cards: asked first; no keeps all.
    platform::MessageBoxTest::queueAnswer(MsgAnswer::No);
    // A card file dropped over unsaved cards raises the question. Answering No leaves the two
    // imported cards in place.
    drop(p.window.get(), folder.path("lektion01.vkd"));
    QCOMPARE(platform::MessageBoxTest::shown().size(), 1);
    QCOMPARE(platform::MessageBoxTest::shown().last().text,
             "Die Vokabeln wurden nicht gesichert. Trotzdem die Datei öffnen?");
    QCOMPARE(p.state.set.cardCount, 2);

    platform::MessageBoxTest::queueAnswer(MsgAnswer::Yes);
    drop(dropTarget(p.field(0)), folder.path("lektion01.vkd"));
    QCOMPARE(p.state.set.cardCount, 3);
    QCOMPARE(p.fieldText(0), "parola 1");
    QCOMPARE(p.text("DATeiName_Feld"), "lektion01");
    // Unlike an imported table, an opened card file records its path as the saved file.
    QCOMPARE(p.state.savedFile.value_or(QString()), folder.path("lektion01.vkd")); // Ctrl+S writes back there
}

void TestImport::exportAndImportBack()
{
    Folder folder;
    EditorTestProgram p;
    // Reset clears any leftover answers and records. Once enabled, the save-file choice takes
    // queued answers instead of asking a person.
    platform::SaveFileChoiceTest::reset();
    platform::SaveFileChoiceTest::enable();
    drop(p.window.get(), folder.path("lektion01.vkd"));
    const QString table = folder.path("aus.tsv");
    platform::SaveFileChoiceTest::queueAnswer(table);
    p.key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    // The proposed name is the loaded card file's base name with a .tsv suffix, in the same
    // folder.
    QCOMPARE(platform::SaveFileChoiceTest::asked(), QList<QString>{folder.path("lektion01.tsv")});
    QCOMPARE(p.text("InfoFeld"), "Exportiert: aus.tsv, 3 Vokabeln");
    const QByteArray first = bytesOf(table);
    QVERIFY(first.contains("parola 2"));

    // Back in, and out again: the same bytes.
    platform::MessageBoxTest::queueAnswer(MsgAnswer::Yes);
    takeTheProposal();
    drop(p.window.get(), table);
    QCOMPARE(p.state.set.cardCount, 3);
    // The title and the font code come back from the table. The export therefore carries them, and
    // a second export can reproduce the first byte for byte.
    QCOMPARE(QString::fromStdU16String(p.state.set.title), "Italienisch 1");
    QCOMPARE(QString::fromStdU16String(p.state.set.fontCode), "LT");
    const QString again = folder.path("wieder.tsv");
    platform::SaveFileChoiceTest::queueAnswer(again);
    p.key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(bytesOf(again), first);

    // Cancelled: nothing written, nothing changed.
    p.key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QDir(folder.dir.path()).entryList({"*.tsv"}), (QStringList{"aus.tsv", "wieder.tsv"}));
    // Reset at the end so later tests do not see answers or records left here.
    platform::SaveFileChoiceTest::reset();
}

// An Anki deck package, made here by the suite's own writer, dropped on the window.
void TestImport::dropDeckPackage()
{
    Folder folder;
    cards::CardSet set = testutil::makeCardSet(2, {"Hund %1", "ein Tier@mit Fell", "dog %1", {}, "dog"},
                                               "Tiere", "LA", "Englisch");
    const apkg::WriteResult package = apkg::writePackage(set);
    QVERIFY2(package.ok, package.message.c_str());
    folder.raw("Tiere.apkg", package.bytes);
    // The first half of a valid package serves as a damaged file of the same kind.
    folder.raw("kaputt.apkg", package.bytes.left(package.bytes.size() / 2));
    EditorTestProgram p;
    takeTheProposal();
    drop(p.window.get(), folder.path("Tiere.apkg"));
    QCOMPARE(p.state.set.cardCount, 2);
    // Field 2 shows the German word and field 0 the foreign word.
    QCOMPARE(p.fieldText(2), "Hund 1");
    QCOMPARE(p.fieldText(0), "dog 1");
    QCOMPARE(p.text("DATeiName_Feld"), "Tiere");
    QVERIFY(p.state.unsavedChanges);

    // A damaged package: its German message, the set as it was.
    platform::MessageBoxTest::queueAnswer(MsgAnswer::Yes); // the unsaved cards may go
    drop(p.window.get(), folder.path("kaputt.apkg"));
    QCOMPARE(platform::MessageBoxTest::shown().last().icon, platform::MsgIcon::Exclamation);
    QCOMPARE(p.state.set.cardCount, 2);
    QCOMPARE(p.fieldText(2), "Hund 1");
}

// A deck with a card in review: its first save brings the review into the
// plan of the set, as cardtool's import does, and says how many came in.
void TestImport::deckWithProgressSaved()
{
    Folder folder;
    QTemporaryDir home;
    // Points the review store at a temporary location, under which the store is opened as
    // "merkzug" further down.
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    cards::CardSet set = testutil::makeCardSet(2, {"Hund %1", {}, "dog %1", {}, {}}, "Tiere", "LA", "Englisch");
    // Only the first note gets review progress: due today, interval 3, one repetition, and one
    // review three days ago, i.e. 3×86400000 ms. The second keeps default progress and must come
    // out as new.
    std::vector<apkg::NoteProgress> progress(2);
    progress[0].guid = "ankiGUID01";
    progress[0].tags = " tiere ";
    progress[0].type = apkg::TypeReview;
    progress[0].queue = apkg::QueueReview;
    progress[0].dueDay = QDate::currentDate().toJulianDay();
    progress[0].ivl = 3;
    progress[0].reps = 1;
    progress[0].reviews.push_back({QDateTime::currentMSecsSinceEpoch() - 3 * 86400000LL, 3, 3, 0, 0});
    const apkg::WriteResult package = apkg::writePackage(set, progress);
    QVERIFY2(package.ok, package.message.c_str());
    folder.raw("Tiere.apkg", package.bytes);
    EditorTestProgram p;
    takeTheProposal();
    drop(p.window.get(), folder.path("Tiere.apkg"));
    QCOMPARE(p.state.set.cardCount, 2);

    // The driver presses cmdSave in the save dialog; the first save of an imported set opens it.
    platform::ModalTest::queueDriver([&](QDialog* dlg) {
        auto* save = qobject_cast<editor::frmSave*>(dlg);
        QVERIFY(save);
        auto* b = save->controls().get<QAbstractButton>(QStringLiteral("cmdSave"));
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    });
    p.key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!p.state.unsavedChanges);
    QCOMPARE(platform::MessageBoxTest::shown().last().text,
             "Lernstand übernommen: 1 Wiederholungen im Lernplan.");
    auto opened = lernplan::ReviewStore::open(QDir(home.path()).filePath(QStringLiteral("merkzug")));
    QVERIFY(opened.store);
    // The cards are indexed from 1 here: cards[1] pairs with progress[0] and cards[2] with
    // progress[1].
    const std::vector<lernplan::CardKey> keys = {lernplan::cardKey(set.cards[1]), lernplan::cardKey(set.cards[2])};
    // The review plan is found under the card file the save wrote, named after the package, in the
    // test folder.
    const auto known = opened.store->find(folder.path("Tiere.vkd"), keys);
    QVERIFY(known && known->id && known->planOn);
    QCOMPARE(known->states.at(keys[0]).due, QDate::currentDate());
    QVERIFY(known->states.at(keys[1]).isNew());
    const auto notes = lernplan::ReviewImport::ankiNotes(*opened.store, known->id);
    QVERIFY(notes);
    // The package's guid is kept with the note, so the import can be matched later.
    QCOMPARE(notes->at(keys[0]).guid, "ankiGUID01");

    // A second save has nothing more to bring.
    const int boxes = int(platform::MessageBoxTest::shown().size());
    // Once the set is saved the progress has already been brought in, so no new box appears.
    p.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(int(platform::MessageBoxTest::shown().size()), boxes);
    qunsetenv("XDG_DATA_HOME");
}

QTEST_MAIN(TestImport)
#include "tst_import.moc"
