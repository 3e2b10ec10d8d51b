// The editor's open and save dialogs as a user meets them: lists, kinds,
// preview, load, delete, remember, names, save, and the faults mended there.
#include "../common/FileSizeLimit.h"
#include "../common/TestCardSets.h"
#include "EditorTestProgram.h"

#include "cards/CardFile.h"
#include "editor/SaveBack.h"
#include "editor/SaveName.h"
#include "editor/frmSave.h"
#include "editor/oeffnen.h"
#include "platform/FileLists.h"
#include "platform/Files.h"
#include "cardfiles/CardFiles.h"
#include "shared_ui/FilePanel.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

using platform::MsgAnswer;
using testutil::EditorTestProgram;
using F = cards::Field;

namespace {

// A folder of card files the dialogs start in.
struct Folder {
    // QTemporaryDir removes itself with everything in it when the Folder is destroyed.
    QTemporaryDir dir;
    // The working folder before the test, restored by the destructor because the constructor
    // changes it.
    QString before = QDir::currentPath();
    // The previous XDG_DATA_HOME, restored by the destructor so later tests use the normal trash
    // location again.
    QByteArray dataHome = qgetenv("XDG_DATA_HOME");

    // Builds the folder the dialogs start in: a three-card language lesson with a source, a
    // two-card facts file, a file with the wrong first line, a file without a dot, and "kurz.vkd",
    // whose header reads but whose body is too short for a full read.
    Folder()
    {
        // The trash lies on the same file system as the files, as a desktop's does.
        qputenv("XDG_DATA_HOME", dir.filePath("daten").toUtf8());
        QDir().mkpath(dir.filePath("daten"));
        QDir().mkpath(dir.filePath("unter"));
        cards::CardSet lt = testutil::makeCardSet(3, {"Wort %1", "Text %1", "parola %1", {}, "pa'rola"}, "Italienisch 1",
                                                  "LT", "Italienisch");
        lt.source = u"Buch";
        write("lektion01.vkd", lt);
        cards::CardSet old = testutil::makeCardSet(2, {"alt %1"}, "Alt", "Daten oder Fakten lernen ausgewählt.");
        write("fakten.fak", old);
        raw("kaputt.vkd", "Keine Kartendatei\r\n");
        raw("liste", "nur eine Liste\r\n");
        raw("kurz.vkd", "\"Tovaleksystem V.3\"\r\n5\r\n\"T\"\r\n\"D\"\r\n\"L\"\r\n\"Q\"\r\n\"LA\"\r\n\"a\"\r\n");
        // The current folder changes only once all files exist; the open dialog starts there, as
        // firstOpeningAndPreview checks.
        QDir::setCurrent(dir.path());
    }
    ~Folder()
    {
        QDir::setCurrent(before);
        qputenv("XDG_DATA_HOME", dataHome);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // A failing QCOMPARE inside this helper returns only from the helper; the failure is recorded,
    // but the calling test goes on.
    void write(const QString& name, cards::CardSet set)
    {
        QCOMPARE(cardfiles::writeCardFile(path(name), set, "01.02.2024", {}).status, cardfiles::Status::Done);
    }
    // The QFile closes, and so flushes, when it leaves this scope, before any dialog reads the
    // file.
    void raw(const QString& name, const QByteArray& bytes)
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// Q_ASSERT is active only in debug builds; in a release build a dialog of another class gives
// nullptr here.
template <class D> D* as(QDialog* d)
{
    auto* typed = qobject_cast<D*>(d);
    Q_ASSERT(typed);
    return typed;
}

// Labels are read first; any other widget is read as a line edit from the dialog's control table.
QString text(editor::FileDialog* d, const QString& name)
{
    QWidget* w = d->controls().widget(name);
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    return d->controls().get<QLineEdit>(name)->text();
}

// isHidden reflects the widget's own hidden flag and not whether its window is on screen. The file
// list has to be taken from the panel because the control table does not hold it.
bool shown(editor::FileDialog* d, const QString& name)
{
    // The lists belong to the panel, not to the window's table.
    QWidget* w = name == QLatin1String("DateienFeld") ? d->panel()->files() : d->controls().widget(name);
    return !w->isHidden();
}

// A click on a file of the dialog's list, as the mouse does it.
void clickFile(editor::FileDialog* d, const QString& name, bool twice = false)
{
    platform::FileList* files = d->panel()->files();
    const auto items = files->findItems(name, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(name));
    const QPoint at = files->visualItemRect(items.first()).center();
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, at);
}

// A real mouse click on the button's centre, so its click handling runs as for a user.
void press(editor::FileDialog* d, const QString& name)
{
    auto* b = d->controls().get<QAbstractButton>(name);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// On a failed read the function only warns and returns whatever the set holds. The callers'
// comparisons then fail on the values instead of stopping here.
cards::CardSet readBack(const QString& path)
{
    cards::CardSet set;
    const cards::ReadResult r = cards::ReadCardFile(cardfiles::toPath(path), false, set);
    if (r.status != cards::ReadStatus::Valid)
        qWarning() << "cannot read" << path << QString::fromStdString(r.message);
    return set;
}

} // namespace

// Each private slot is one test; the _data slots supply rows to the slot of the same name.
class TestFileDialogs : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void firstOpeningAndPreview();
    void rejectedFilesAndNoDot();
    void folderChangeAfterPreview();
    void loadWithLT();
    void namedFile_data();
    void namedFile();
    void unreadableFileKeepsTheSet();
    void deleteGoesToTheTrash();
    void rememberAndCancelOnFreshEditor();
    void saveDialogNames();
    void saveWritesAndOverwriteNo();
    void savedEmptySet();
    void refusedNamesAndClosing();
    void failedSaveKeepsUnsaved();
    void characterTheFileCannotHold_data();
    void characterTheFileCannotHold();
    void saveDialogStartsAtTheOpenedFile_data();
    void saveDialogStartsAtTheOpenedFile();
    void ctrlSSavesBack();
    void ctrlSOnAFreshSetOpensTheDialog();
    void ctrlSRespectsChangesOnDisk();
    void failedSaveSaysWhy_data();
    void failedSaveSaysWhy();
    void unreadableDrive();
    void renders();
};

// cutAtLastDot keeps what precedes the last dot: "Test.alt.vkd" gives "Test.alt", while "." and
// ".vkd" give an empty name.
void TestFileDialogs::names_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cut");
    QTest::newRow("last dot wins") << "Test.alt.vkd" << "Test.alt";
    QTest::newRow("no dot") << "Lektion01" << "Lektion01";
    QTest::newRow("only a dot") << "." << "";
    QTest::newRow("dot first") << ".vkd" << "";
}

// Also checks that a name without a dot has no part before an extension, that each file kind has
// its extension, and which names are refused, the empty name among them.
void TestFileDialogs::names()
{
    QFETCH(QString, typed);
    QFETCH(QString, cut);
    QCOMPARE(editor::cutAtLastDot(typed), cut);
    QCOMPARE(editor::nameBeforeExtension("liste"), QString());
    QCOMPARE(editor::fileKindRow(editor::FileKind::Language).extension, ".vkd");
    QCOMPARE(editor::fileKindRow(editor::FileKind::Facts).extension, ".fak");
    QCOMPARE(editor::fileKindRow(editor::FileKind::Unknown).extension, ".vkx");
    for (const char* bad : {"*.vkd", "a:b.vkd", "a?.vkd", "x\\y.vkd", "a/b.vkd", "\"q\".vkd", "a<b>.vkd", "a|b.vkd", ""})
        QVERIFY2(editor::forbiddenFileName(QString::fromUtf8(bad)), bad);
    QVERIFY(!editor::forbiddenFileName("Lektion 01.vkd"));
    QVERIFY(!editor::forbiddenFileName("Übung.fak"));
}

// queueDriver registers a function that runs once the next modal dialog opens; p.click then runs
// that dialog to its end. Before any click the delete and open controls are hidden; a click on a
// valid file fills the preview and shows them.
void TestFileDialogs::firstOpeningAndPreview()
{
    Folder folder;
    EditorTestProgram p;
    const cards::CardSet before = p.state.set;
    platform::ModalTest::queueDriver([&](QDialog* dlg) {
        auto* d = as<editor::oeffnen>(dlg);
        QCOMPARE(d->windowTitle(), "ÖFFNEN EINER VOKABELDATEI");
        QCOMPARE(text(d, "Kennungsfeld(0)"), "*.*");
        QCOMPARE(text(d, "Kennungsfeld(1)"), "Alle Dateien. Für Sprachen darf nur vkd und für Fakten fak genutzt werden.");
        QCOMPARE(text(d, "TitelAnzeigeFeld"), "Titel der Datei");
        QCOMPARE(text(d, "SPRachen_Feld"), "Fremdsprache"); // the set's empty language got its default
        QVERIFY(!shown(d, "Loesche") && !shown(d, "LöschenFeld") && !shown(d, "ÖFFNEN"));
        QCOMPARE(d->panel()->files()->path(), QDir(folder.dir.path()).canonicalPath());

        clickFile(d, "lektion01.vkd");
        QCOMPARE(text(d, "DateiNamensFeld"), "lektion01");
        QCOMPARE(text(d, "LöschenFeld"), "lektion01");
        QCOMPARE(text(d, "MaxVokabeln_Feld"), "3");
        QCOMPARE(text(d, "TitelAnzeigeFeld"), "Italienisch 1");
        QCOMPARE(text(d, "DatumsFeld"), "01.02.2024");
        QCOMPARE(text(d, "SPRachen_Feld"), "Italienisch");
        QCOMPARE(text(d, "QuelleFeld"), "Buch");
        QCOMPARE(text(d, "SchriftenCode_Feld"), "LT");
        QVERIFY(shown(d, "Loesche") && shown(d, "LöschenFeld") && shown(d, "ÖFFNEN"));

        // Kind button 1 switches the filter to facts files, leaving one file listed, and changes
        // the editor's file kind while the dialog is still open.
        press(d, "Taste_Sprachen(1)");
        QCOMPARE(text(d, "Kennungsfeld(0)"), "*.fak");
        QCOMPARE(d->panel()->files()->count(), 1);
        QCOMPARE(p.state.fileKind, editor::FileKind::Facts);
        press(d, "Verlassen");
    });
    p.click("DateiÖffnen");
    QCOMPARE(platform::ModalTest::shownCount(), 1);
    // Leaving without loading keeps the title and the not-loaded flag. Only the step that opening
    // performs before the dialog has added to the set.
    QCOMPARE(p.state.set.cardCount, 1); // only the open command's own step
    QCOMPARE(p.state.set.title, before.title);
    QVERIFY(!p.state.setLoaded);
}

// Clicking a file with the wrong first line shows one plain OK box and hides delete and open
// again. The preview labels keep the values of the previous file.
void TestFileDialogs::rejectedFilesAndNoDot()
{
    Folder folder;
    EditorTestProgram p;
    p.type("behalten");
    platform::ModalTest::queueDriver([&](QDialog* dlg) {
        auto* d = as<editor::oeffnen>(dlg);
        clickFile(d, "lektion01.vkd");
        clickFile(d, "kaputt.vkd");
        const auto boxes = platform::MessageBoxTest::shown();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, "Keine gültige Sprach- oder Datenlerndatei.");
        QCOMPARE(boxes[0].buttons, platform::MsgButtons::Ok);
        QCOMPARE(boxes[0].icon, platform::MsgIcon::None);
        QVERIFY(!shown(d, "Loesche") && !shown(d, "ÖFFNEN"));
        QCOMPARE(text(d, "TitelAnzeigeFeld"), "Italienisch 1"); // the labels keep what they showed

        // A name without a dot is not read at all: no box appears, and the state's file name stays
        // empty.
        clickFile(d, "liste"); // no dot: no preview at all
        QCOMPARE(platform::MessageBoxTest::shown().size(), 1);
        QCOMPARE(p.state.currentFileName, "");

        // Two more boxes follow from the second click on the broken file and the press on OK,
        // three in all.
        clickFile(d, "kaputt.vkd");
        press(d, "OK"); // the open button only closes after a rejected file
    });
    p.click("DateiÖffnen");
    QCOMPARE(platform::MessageBoxTest::shown().size(), 3);
    QCOMPARE(p.window->windowTitle(), "NEUE VOKABELN");
    QCOMPARE(p.state.set.cardCount, 1); // the open's step counted the typed card
    QCOMPARE(p.stored(1, F::ForeignWord), "");
    QCOMPARE(p.stored(0, F::ForeignWord), "behalten"); // the screen went to position 0
}

// A folder change after a preview hides delete and open again and shows the new folder in native
// form, together with the search hint.
void TestFileDialogs::folderChangeAfterPreview()
{
    Folder folder;
    EditorTestProgram p;
    platform::ModalTest::queueDriver([&](QDialog* dlg) {
        auto* d = as<editor::oeffnen>(dlg);
        clickFile(d, "lektion01.vkd");
        QVERIFY(d->panel()->setFolder(folder.path("unter")));
        QVERIFY(!shown(d, "Loesche") && !shown(d, "ÖFFNEN"));
        QCOMPARE(text(d, "Verzeichnis_Feld"), QDir::toNativeSeparators(QDir(folder.path("unter")).canonicalPath()));
        QCOMPARE(text(d, "Kennungsfeld(1)"), "Suche gemäß der Einstellung: *.*");
        press(d, "Verlassen");
    });
    p.click("DateiÖffnen");
}

// A double-click loads the lesson. The foreign word appears in field 0 and the German word in
// field 2, the fonts follow the "LT" code, the special buttons follow the language, and the info
// text becomes the language.
void TestFileDialogs::loadWithLT()
{
    Folder folder;
    EditorTestProgram p;
    platform::ModalTest::queueDriver([&](QDialog* dlg) { clickFile(as<editor::oeffnen>(dlg), "lektion01.vkd", true); });
    p.click("DateiÖffnen");
    QVERIFY(p.state.setLoaded);
    QVERIFY(p.state.unsavedChanges); // the open ends with a step
    QCOMPARE(p.window->windowTitle(), "Geladene Vokabeln: ");
    QCOMPARE(p.text("DATeiName_Feld"), "lektion01");
    QCOMPARE(p.text("Text1"), "Italienisch 1");
    QCOMPARE(p.text("SPRache_Feld"), "Italienisch");
    QCOMPARE(p.text("Feld_Quelle"), "Buch");
    QCOMPARE(p.text("OPTionen_Anzege"), "LT");
    QCOMPARE(p.text("Bezeichnung2"), " 1 von  3");
    QCOMPARE(p.fieldText(2), "Wort 1");
    QCOMPARE(p.fieldText(0), "parola 1");
    QCOMPARE(platform::fontFamilyName(p.field(0)), "Times New Roman");
    QCOMPARE(platform::fontFamilyName(p.field(1)), "Lautschrift Tarmelos 2");
    QCOMPARE(p.get<QPushButton>("Sonderzeichen", 0)->text(), QString::fromUtf16(u"—")); // Italian characters
    QVERIFY(!p.get<QWidget>("SichereDatei")->isHidden());
    QCOMPARE(p.state.infoText, "Italienisch");

    // A long font code shows in the box but becomes "alt" in the set.
    platform::ModalTest::queueDriver([&](QDialog* dlg) { clickFile(as<editor::oeffnen>(dlg), "fakten.fak", true); });
    p.click("DateiÖffnen");
    QCOMPARE(p.text("OPTionen_Anzege"), "Daten oder Fakten lernen ausgewählt.");
    QCOMPARE(QString::fromStdU16String(p.state.set.fontCode), "alt");
    QCOMPARE(platform::fontFamilyName(p.field(0)), "Times New Roman"); // "alt" keeps the fonts
}

// A file named on the command line loads with the open button's steps, and no dialog is made.
void TestFileDialogs::namedFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("caption");
    QTest::newRow("card file") << "lektion01.vkd" << true << QString() << "Geladene Vokabeln: ";
    QTest::newRow("no card file") << "kaputt.vkd" << false << "Keine gültige Sprach- oder Datenlerndatei."
                                  << "NEUE VOKABELN";
    QTest::newRow("no dot: not opened") << "liste" << false << QString() << "NEUE VOKABELN";
}

// A path without a dot is only checked for a dot if the temporary folder's own path has none,
// hence the skip. The state records the path in native form even when the load fails.
void TestFileDialogs::namedFile()
{
    QFETCH(QString, file);
    QFETCH(bool, loaded);
    QFETCH(QString, message);
    QFETCH(QString, caption);
    Folder folder;
    if (!file.contains('.') && folder.dir.path().contains('.'))
        QSKIP("the temporary folder's path has a dot");
    EditorTestProgram p;
    p.window->openFile(folder.path(file));
    QCOMPARE(platform::ModalTest::shownCount(), 0);
    QCOMPARE(p.state.setLoaded, loaded);
    QCOMPARE(p.window->windowTitle(), caption);
    const auto boxes = platform::MessageBoxTest::shown();
    QCOMPARE(boxes.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(boxes.first().text, message);
    QCOMPARE(p.state.loadedFilePath, std::optional(QDir::toNativeSeparators(folder.path(file))));
    if (loaded) {
        QCOMPARE(p.text("DATeiName_Feld"), "lektion01");
        QCOMPARE(p.text("Bezeichnung2"), " 1 von  3");
        QCOMPARE(p.fieldText(0), "parola 1");
        QCOMPARE(platform::fontFamilyName(p.field(0)), "Times New Roman");
        QCOMPARE(p.state.infoText, "Italienisch");
    }
}

// The editor's own two-card set must survive a failed load. The preview of the short file succeeds
// because it reads only the header.
void TestFileDialogs::unreadableFileKeepsTheSet()
{
    Folder folder;
    EditorTestProgram p;
    p.state.set = testutil::makeCardSet(2, {"eigen %1"}, "Eigen");
    const cards::CardSet before = p.state.set;
    bool stillOpen = false;
    platform::ModalTest::queueDriver([&](QDialog* dlg) {
        auto* d = as<editor::oeffnen>(dlg);
        clickFile(d, "kurz.vkd"); // the preview reads only the header: fine
        QVERIFY(shown(d, "Loesche"));
        QFile::remove(folder.path("lektion01.vkd"));
        // The double-click runs the full read, which fails. Its box names the card where reading
        // stopped, the dialog stays open, and the set, its title and the loaded flag are
        // unchanged.
        clickFile(d, "kurz.vkd", true);
        const auto boxes = platform::MessageBoxTest::shown();
        QVERIFY(!boxes.isEmpty());
        QVERIFY2(boxes.last().text.contains("Karte"), qPrintable(boxes.last().text)); // the reader says where it ended
        stillOpen = d->isVisible();
        press(d, "Verlassen");
    });
    p.click("DateiÖffnen");
    QVERIFY(stillOpen);
    QCOMPARE(p.state.set.title, before.title);
    QCOMPARE(p.stored(1, F::GermanWord), "eigen 1");
    QVERIFY(!p.state.setLoaded);
}

// Delete moves the file into the trash below XDG_DATA_HOME, which Folder points into the temporary
// folder; no question is asked on the way. The list stays hidden behind a notice until a folder is
// chosen again.
void TestFileDialogs::deleteGoesToTheTrash()
{
    Folder folder;
    EditorTestProgram p;
    platform::ModalTest::queueDriver([&](QDialog* dlg) {
        auto* d = as<editor::oeffnen>(dlg);
        clickFile(d, "fakten.fak");
        press(d, "Loesche");
        QVERIFY(!QFile::exists(folder.path("fakten.fak")));
        QVERIFY(!shown(d, "DateienFeld") && shown(d, "ÖFFNEN") && shown(d, "NachLöschen"));
        QCOMPARE(text(d, "NachLöschen"), "Verzeichnis neu anwählen");
        QVERIFY(platform::MessageBoxTest::shown().isEmpty()); // no question on the way to the trash
        QVERIFY(d->panel()->setFolder(folder.path("unter")));
        QVERIFY(shown(d, "DateienFeld"));
        press(d, "Verlassen");
    });
    p.click("DateiÖffnen");
    QDir trash(folder.path("daten/Trash/files"));
    QVERIFY2(trash.exists("fakten.fak"), "the file can be had back from the trash");
}

// Merken stores the current folder in the state and shows it with a prefix. Escape then cancels
// the dialog, and the editor keeps its typed card and unsaved flag, now showing a count of 1.
void TestFileDialogs::rememberAndCancelOnFreshEditor()
{
    Folder folder;
    EditorTestProgram p;
    p.type("vorher");
    platform::ModalTest::queueDriver([&](QDialog* dlg) {
        auto* d = as<editor::oeffnen>(dlg);
        QVERIFY(d->panel()->setFolder(folder.path("unter")));
        press(d, "Merken_Button");
        const QString unter = QDir::toNativeSeparators(QDir(folder.path("unter")).canonicalPath());
        QCOMPARE(text(d, "MerkePfad"), "Merken: " + unter);
        QCOMPARE(p.state.rememberedFolder, unter);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    p.click("DateiÖffnen");
    QCOMPARE(p.window->windowTitle(), "NEUE VOKABELN");
    QVERIFY(!p.get<QWidget>("SichereDatei")->isHidden());
    QCOMPARE(p.text("Bezeichnung2"), " 1 von  1");
    QCOMPARE(p.stored(0, F::ForeignWord), "vorher");
    QVERIFY(p.state.unsavedChanges);

    // The next open starts in the remembered folder.
    platform::ModalTest::queueDriver([&](QDialog* dlg) {
        auto* d = as<editor::oeffnen>(dlg);
        QCOMPARE(d->panel()->files()->path(), QDir(folder.path("unter")).canonicalPath());
        press(d, "Verlassen");
    });
    p.click("DateiÖffnen");

    // A remembered folder that is gone: the program's folder (its card sets), all files.
    QVERIFY(QDir(folder.path("unter")).removeRecursively());
    // Once the remembered folder is gone, the dialog falls back to the program's folder with the
    // "*.*" pattern.
    platform::ModalTest::queueDriver([&](QDialog* dlg) {
        auto* d = as<editor::oeffnen>(dlg);
        QCOMPARE(d->panel()->files()->path(), QDir(platform::programFolder()).canonicalPath());
        QCOMPARE(text(d, "Kennungsfeld(0)"), "*.*");
        press(d, "Verlassen");
    });
    p.click("DateiÖffnen");
}

// The save dialog starts with the default name, the full name with ".vkd" and the font code. A
// pasted name loses its last dot and what follows at once, and the full name is rebuilt from it.
void TestFileDialogs::saveDialogNames()
{
    Folder folder;
    EditorTestProgram p;
    platform::ModalTest::queueDriver([&](QDialog* dlg) {
        auto* d = as<editor::frmSave>(dlg);
        QCOMPARE(d->windowTitle(), "Tovaleksystem V.3");
        QCOMPARE(text(d, "DateiNamen_Feld"), "Lektion01");
        QCOMPARE(text(d, "Datei_NamensFeld_Save"), "Lektion01.vkd");
        QCOMPARE(text(d, "InfoFeld"), "Neu Datei zu sichern.");
        QCOMPARE(text(d, "Label2"), "Name der Sprachdatei");
        QCOMPARE(text(d, "MaxVokabeln_Feld"), " MaxVokabeln: 2"); // the save command steps once more
        QCOMPARE(text(d, "OPTionen_Box"), " LA");

        auto* name = d->controls().get<QLineEdit>("DateiNamen_Feld");
        QGuiApplication::clipboard()->setText("Test.alt.vkd");
        name->selectAll();
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier); // pasted: a typed dot is cut at once
        QCOMPARE(name->text(), "Test.alt");
        QCOMPARE(text(d, "Datei_NamensFeld_Save"), "Test.alt.vkd");

        name->selectAll();
        QTest::keyClicks(name, "Geschichte");
        // Kind button 1 gives ".fak" and a matching list filter; button 2 gives ".vkx" with a
        // notice that no kind is defined.
        press(d, "Taste_Sprachen(1)");
        QCOMPARE(text(d, "Datei_NamensFeld_Save"), "Geschichte.fak");
        QCOMPARE(d->panel()->files()->pattern(), "*.fak");
        press(d, "Taste_Sprachen(2)");
        QCOMPARE(text(d, "Datei_NamensFeld_Save"), "Geschichte.vkx");
        QCOMPARE(text(d, "Label2"), "Sprache oder Fakten nicht definiert.");

        press(d, "Taste_Sprachen(1)");
        // Clicking a listed file puts its name into the full name only; the typed name field keeps
        // "Geschichte". OKTaste then leaves without writing anything, as the checks after the
        // click show.
        clickFile(d, "fakten.fak");
        QCOMPARE(text(d, "Datei_NamensFeld_Save"), "fakten.fak");
        QCOMPARE(text(d, "DateiNamen_Feld"), "Geschichte");
        press(d, "OKTaste");
    });
    p.click("SuchTaste(1)"); // the save button shows after a step
    p.click("SichereDatei");
    QCOMPARE(p.state.fileKind, editor::FileKind::Facts); // stays as chosen when leaving
    QVERIFY(p.state.unsavedChanges);
    QVERIFY(!QFile::exists(folder.path("Geschichte.fak")));
}

// Two Returns lead from the word to the German field, and Shift+Return steps to the next card.
void TestFileDialogs::saveWritesAndOverwriteNo()
{
    Folder folder;
    EditorTestProgram p;
    p.get<QLineEdit>("Text1")->setText("Meine Tiere");
    p.type("dog");
    p.key(Qt::Key_Return);
    p.key(Qt::Key_Return);
    p.type("Hund");
    p.key(Qt::Key_Return, Qt::ShiftModifier);
    p.type("cat");
    p.key(Qt::Key_Return);
    p.key(Qt::Key_Return);
    p.type("Katze"); // not stepped: the save's own step stores it

    // cmdSave writes "Lektion01.vkd" into the current folder and marks the set as loaded and
    // saved. The editor then shows the last card, card 2.
    platform::ModalTest::queueDriver([&](QDialog* dlg) { press(as<editor::frmSave>(dlg), "cmdSave"); });
    p.click("SichereDatei");
    QVERIFY(p.state.setLoaded);
    QVERIFY(!p.state.unsavedChanges);
    const cards::CardSet saved = readBack(folder.path("Lektion01.vkd"));
    QCOMPARE(saved.cardCount, 2);
    QCOMPARE(QString::fromStdU16String(saved.title), "Meine Tiere");
    QCOMPARE(QString::fromStdU16String(saved.cards[2].germanWord), "Katze");
    QCOMPARE(p.text("Bezeichnung2"), " 2 von  2"); // the jump to the last card

    // One more typed character makes the set unsaved. Answering No to the overwrite question
    // writes nothing, so the file still holds 2 cards and the set stays unsaved.
    p.type("x");
    platform::MessageBoxTest::queueAnswer(MsgAnswer::No);
    platform::ModalTest::queueDriver([&](QDialog* dlg) { press(as<editor::frmSave>(dlg), "cmdSave"); });
    p.click("SichereDatei");
    QCOMPARE(platform::MessageBoxTest::shown().last().text, "Datei schon da. Soll ich sie überschreiben?");
    QCOMPARE(platform::MessageBoxTest::shown().last().defaultButton, 2);
    QVERIFY(p.state.unsavedChanges);
    QCOMPARE(readBack(folder.path("Lektion01.vkd")).cardCount, 2);
}

// Saving a set without cards writes a count of 0 and the title box's default text.
void TestFileDialogs::savedEmptySet()
{
    Folder folder;
    EditorTestProgram p;
    p.click("SuchTaste(0)"); // shows the save button, changes nothing
    platform::ModalTest::queueDriver([&](QDialog* dlg) { press(as<editor::frmSave>(dlg), "cmdSave"); });
    p.click("SichereDatei");
    const cards::CardSet saved = readBack(folder.path("Lektion01.vkd"));
    QCOMPARE(saved.cardCount, 0);
    QCOMPARE(QString::fromStdU16String(saved.title), "Hier einen Titel eingeben");
}

// After a folder change the full name holds only the pattern "*.vkd". Saving refuses that name
// with the write-failure message and the list of forbidden characters, writes nothing into the
// folder and leaves the set unsaved.
void TestFileDialogs::refusedNamesAndClosing()
{
    Folder folder;
    EditorTestProgram p;
    p.type("dog");
    p.click("SuchTaste(1)");
    // After a folder change the full name holds the pattern: refused, nothing written.
    platform::ModalTest::queueDriver([&](QDialog* dlg) {
        auto* d = as<editor::frmSave>(dlg);
        QVERIFY(d->panel()->setFolder(folder.path("unter")));
        QCOMPARE(text(d, "Datei_NamensFeld_Save"), "*.vkd");
        press(d, "cmdSave");
    });
    p.click("SichereDatei");
    QCOMPARE(platform::MessageBoxTest::shown().last().text,
             QString::fromUtf8(cardfiles::WriteFailedMessage)
                 + QString::fromUtf8("\nKein gültiger Dateiname: „*.vkd“ (nicht erlaubt sind \\ / : * ? \" < > |)"));
    QVERIFY(QDir(folder.path("unter")).entryList(QDir::Files).isEmpty());
    QVERIFY(p.state.unsavedChanges);

    // The close box and Escape leave the dialog; the editor goes on with its cards.
    for (bool escape : {false, true}) {
        // Each pass queues one driver, which the click in the same pass uses: once the close box,
        // once Escape. Neither ends the program or closes the editor window.
        platform::ModalTest::queueDriver([escape](QDialog* d) {
            if (escape)
                QTest::keyClick(d, Qt::Key_Escape);
            else
                d->close();
        });
        p.click("SichereDatei");
        QCOMPARE(p.ended, 0);
        QVERIFY(p.window->isVisible());
    }
    QCOMPARE(p.stored(1, F::ForeignWord), "dog");
    QVERIFY(p.state.unsavedChanges);
}

// A folder with the file's name makes the write fail. The warning box appears, the set stays
// unsaved and not loaded, and a No to the leave question keeps the program running.
void TestFileDialogs::failedSaveKeepsUnsaved()
{
    Folder folder;
    EditorTestProgram p;
    p.type("dog");
    p.click("SuchTaste(1)");
    QVERIFY(QDir().mkdir(folder.path("Lektion01.vkd"))); // a folder where the file should go
    platform::ModalTest::queueDriver([&](QDialog* dlg) { press(as<editor::frmSave>(dlg), "cmdSave"); });
    p.click("SichereDatei");
    QCOMPARE(platform::MessageBoxTest::shown().last().icon, platform::MsgIcon::Exclamation);
    QVERIFY(p.state.unsavedChanges);
    QVERIFY(!p.state.setLoaded);
    platform::MessageBoxTest::queueAnswer(MsgAnswer::No);
    p.click("Verlassen_Taste");
    QCOMPARE(p.ended, 0); // the leave question still protects the cards
}

void TestFileDialogs::characterTheFileCannotHold_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("back to editing") << false;
    QTest::newRow("replaced by the stand-ins") << true;
}

// The first card's word is pasted and stepped; the second card's word is pasted, then the German
// word is typed after two Returns. Saving asks one Yes/No question that lists every character the
// file cannot take, with card, field, code point and replacement.
void TestFileDialogs::characterTheFileCannotHold()
{
    QFETCH(bool, replace);
    Folder folder;
    EditorTestProgram p;
    QGuiApplication::clipboard()->setText(QString::fromUtf16(u"Łódź"));
    p.key(Qt::Key_V, Qt::ControlModifier);
    p.key(Qt::Key_Return, Qt::ShiftModifier);
    QGuiApplication::clipboard()->setText(QString::fromUtf16(u"猫"));
    p.key(Qt::Key_V, Qt::ControlModifier); // pasted: typing goes on as usual
    p.key(Qt::Key_Return);
    p.key(Qt::Key_Return);
    p.type("Katze");
    QCOMPARE(p.fieldText(0), QString::fromUtf16(u"猫"));
    platform::MessageBoxTest::queueAnswer(replace ? MsgAnswer::Yes : MsgAnswer::No);
    platform::ModalTest::queueDriver([&](QDialog* dlg) { press(as<editor::frmSave>(dlg), "cmdSave"); });
    p.click("SichereDatei");
    // All of them at once, each with its place, code point and stand-in.
    const auto box = platform::MessageBoxTest::shown().last();
    QCOMPARE(box.buttons, platform::MsgButtons::YesNo);
    QCOMPARE(box.defaultButton, 2);
    QVERIFY2(box.text.contains(QString::fromUtf8("Karte 1, Feld „Vokabel“: „Ł“ (U+0141), Ersatz „L“"))
                 && box.text.contains(QString::fromUtf8("Karte 1, Feld „Vokabel“: „ź“ (U+017A), Ersatz „z“"))
                 && box.text.contains(QString::fromUtf8("Karte 2, Feld „Vokabel“: „猫“ (U+732B), Ersatz „?“")),
             qPrintable(box.text));
    QVERIFY(!box.text.contains(QString::fromUtf8("„ó“"))); // the code page has that one
    // With No, no file exists and the set keeps the characters as typed.
    if (!replace) {
        QVERIFY(!QFile::exists(folder.path("Lektion01.vkd")));
        QVERIFY(p.state.unsavedChanges);
        QCOMPARE(p.stored(2, F::ForeignWord), QString::fromUtf16(u"猫")); // kept until the user mends it
        return;
    }
    // With Yes, the file holds the replaced characters, the set counts as saved, and the shown
    // field displays what was written.
    QVERIFY(!p.state.unsavedChanges);
    const cards::CardSet saved = readBack(folder.path("Lektion01.vkd"));
    QCOMPARE(QString::fromStdU16String(saved.cards[1].foreignWord), QString::fromUtf16(u"Lódz"));
    QCOMPARE(QString::fromStdU16String(saved.cards[2].foreignWord), "?");
    QCOMPARE(p.fieldText(0), "?"); // the shown card as it was saved
}

namespace {

// The learner's tree: a lesson in a folder below the one the program starts in.
struct Lessons : Folder {
    // Puts a language lesson and a facts file into a subfolder, for the tests that open a file
    // away from the start folder.
    Lessons()
    {
        QDir().mkpath(path("lektionen"));
        write("lektionen/Englisch_Lektion1.vkd",
              testutil::makeCardSet(3, {"Wort %1", {}, "word %1"}, "Englisch 1", "LA", "Englisch"));
        write("lektionen/Geschichte.fak", testutil::makeCardSet(2, {"Jahr %1", {}, "Ereignis %1"}, "Geschichte"));
    }
};

// The driver captures p, lessons and name by reference. That holds because p.click runs the
// dialog, and with it the driver, before this function returns. Facts files are listed only after
// kind button 1 switches the filter.
void openThroughTheDialog(EditorTestProgram& p, const Lessons& lessons, const QString& name)
{
    platform::ModalTest::queueDriver([&](QDialog* dlg) {
        auto* d = as<editor::oeffnen>(dlg);
        QVERIFY(d->panel()->setFolder(lessons.path("lektionen")));
        if (name.endsWith(".fak"))
            press(d, "Taste_Sprachen(1)");
        clickFile(d, name, true);
    });
    p.click(QString::fromUtf8("DateiÖffnen"));
}

// Types a card into the shown fields: the word, past the pronunciation, its German.
void typeCard(EditorTestProgram& p, const QString& word)
{
    p.type(word);
    p.key(Qt::Key_Return);
    p.key(Qt::Key_Return);
    p.type("Deutsch");
}

// Adds one card at the end, as a user does: to the end, one step on, type it.
void addCard(EditorTestProgram& p, const QString& word)
{
    p.click("WeiterEnde");
    p.key(Qt::Key_Return, Qt::ShiftModifier);
    typeCard(p, word);
}

// Appends to the foreign word of the shown card.
void appendToWord(EditorTestProgram& p, const QString& keys)
{
    p.field(0)->setFocus();
    p.key(Qt::Key_End);
    p.type(keys);
}

// A file that cannot be opened gives an empty array, so a missing file compares as empty.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void TestFileDialogs::saveDialogStartsAtTheOpenedFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("commandLine");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("language cards, open dialog") << "Englisch_Lektion1.vkd" << false << "*.vkd";
    QTest::newRow("language cards, command line") << "Englisch_Lektion1.vkd" << true << "*.vkd";
    QTest::newRow("fact cards, open dialog") << "Geschichte.fak" << false << "*.fak";
}

// Whether opened through the dialog or by a path relative to the start folder, the save dialog
// starts in the file's folder with its name and its kind's pattern. Saving there adds the new card
// to that file and makes no copy in the start folder.
void TestFileDialogs::saveDialogStartsAtTheOpenedFile()
{
    QFETCH(QString, file);
    QFETCH(bool, commandLine);
    QFETCH(QString, pattern);
    Lessons lessons;
    EditorTestProgram p;
    if (commandLine)
        p.window->openFile(QStringLiteral("lektionen/") + file);
    else
        openThroughTheDialog(p, lessons, file);
    QVERIFY(p.state.setLoaded);
    const int before = p.state.set.cardCount;
    addCard(p, "neu");

    platform::MessageBoxTest::queueAnswer(MsgAnswer::Yes); // the overwrite question still comes
    platform::ModalTest::queueDriver([&](QDialog* dlg) {
        auto* d = as<editor::frmSave>(dlg);
        QCOMPARE(d->panel()->files()->path(), QDir(lessons.path("lektionen")).canonicalPath());
        QCOMPARE(text(d, "DateiNamen_Feld"), QFileInfo(file).completeBaseName());
        QCOMPARE(text(d, "Datei_NamensFeld_Save"), file);
        QCOMPARE(text(d, "Kennungsfeld(0)"), pattern);
        press(d, "cmdSave");
    });
    p.click("SichereDatei");
    QCOMPARE(platform::MessageBoxTest::shown().last().text, "Datei schon da. Soll ich sie überschreiben?");
    QVERIFY(!p.state.unsavedChanges);
    const cards::CardSet saved = readBack(lessons.path("lektionen/" + file));
    QCOMPARE(int(saved.cardCount), before + 1);
    QCOMPARE(QString::fromStdU16String(saved.cards[std::size_t(before + 1)].foreignWord), "neu");
    QVERIFY(!QFile::exists(lessons.path(file))); // no copy in the start folder
}

// Ctrl+S on a loaded file writes back to it. The counts recorded before it show that no dialog and
// no message box was added.
void TestFileDialogs::ctrlSSavesBack()
{
    Lessons lessons;
    EditorTestProgram p;
    openThroughTheDialog(p, lessons, "Englisch_Lektion1.vkd");
    addCard(p, "new");
    const int dialogs = platform::ModalTest::shownCount();
    const int boxes = int(platform::MessageBoxTest::shown().size());
    p.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(platform::ModalTest::shownCount(), dialogs); // no dialog
    QCOMPARE(int(platform::MessageBoxTest::shown().size()), boxes); // and no question
    QCOMPARE(p.text("InfoFeld"), "Gespeichert: Englisch_Lektion1.vkd, 4 Vokabeln");
    QVERIFY(!p.state.unsavedChanges);
    const cards::CardSet saved = readBack(lessons.path("lektionen/Englisch_Lektion1.vkd"));
    QCOMPARE(saved.cardCount, 4);
    QCOMPARE(QString::fromStdU16String(saved.cards[4].foreignWord), "new");
    QCOMPARE(QString::fromStdU16String(saved.title), "Englisch 1");

    // Once more after a change: the file just written is no stranger's.
    p.click("WeiterEnde");
    appendToWord(p, "s");
    p.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(int(platform::MessageBoxTest::shown().size()), boxes);
    QCOMPARE(QString::fromStdU16String(readBack(lessons.path("lektionen/Englisch_Lektion1.vkd")).cards[4].foreignWord),
             "news");
}

// The first Ctrl+S on a new set opens the save dialog. After that save the set has its file, so
// the second Ctrl+S writes directly and the dialog count stays at 1.
void TestFileDialogs::ctrlSOnAFreshSetOpensTheDialog()
{
    Folder folder;
    EditorTestProgram p;
    typeCard(p, "dog");
    platform::ModalTest::queueDriver([&](QDialog* dlg) {
        auto* d = as<editor::frmSave>(dlg);
        QCOMPARE(text(d, "Datei_NamensFeld_Save"), "Lektion01.vkd"); // the usual start
        press(d, "cmdSave");
    });
    p.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(platform::ModalTest::shownCount(), 1);
    QCOMPARE(readBack(folder.path("Lektion01.vkd")).cardCount, 1);
    // Saved once, the set has its file: the next Ctrl+S goes there directly.
    p.click("WeiterEnde");
    appendToWord(p, "s");
    p.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(platform::ModalTest::shownCount(), 1);
    QCOMPARE(QString::fromStdU16String(readBack(folder.path("Lektion01.vkd")).cards[1].foreignWord), "dogs");
}

// Another writer replaces the file and sets its modification time five seconds ahead, so it
// clearly differs from the time at loading.
void TestFileDialogs::ctrlSRespectsChangesOnDisk()
{
    Lessons lessons;
    EditorTestProgram p;
    p.window->openFile(lessons.path("lektionen/Englisch_Lektion1.vkd"));
    addCard(p, "mine");
    // Someone else saves the file meanwhile.
    const QString path = lessons.path("lektionen/Englisch_Lektion1.vkd");
    lessons.raw("lektionen/Englisch_Lektion1.vkd", "\"Tovaleksystem V.3\"\r\n0\r\n");
    const QByteArray theirs = bytesOf(path);
    QFile(path).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);

    // Answering No keeps the other writer's bytes and the unsaved flag; the next Ctrl+S with Yes
    // writes the four cards.
    platform::MessageBoxTest::queueAnswer(MsgAnswer::No);
    p.key(Qt::Key_S, Qt::ControlModifier);
    const auto box = platform::MessageBoxTest::shown().last();
    QCOMPARE(box.text, QString::fromUtf8("Die Datei %1 wurde seit dem Laden geändert. Trotzdem überschreiben?")
                           .arg(QDir::toNativeSeparators(path)));
    QCOMPARE(box.defaultButton, 2);
    QVERIFY(p.state.unsavedChanges);
    QCOMPARE(bytesOf(path), theirs);

    platform::MessageBoxTest::queueAnswer(MsgAnswer::Yes);
    p.key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!p.state.unsavedChanges);
    QCOMPARE(readBack(path).cardCount, 4);
}

// Each row is a cause and the reason expected after the general failure text. %1 becomes the
// folder in native form.
void TestFileDialogs::failedSaveSaysWhy_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("reason");
    QTest::newRow("file-size limit") << "limit" << QString::fromUtf8("Die Datei wird größer, als das System eine Datei "
                                                                     "werden lässt: %1/Englisch_Lektion1.vkd");
    QTest::newRow("folder replaced by a file") << "folder-is-file" << "Den Ordner gibt es nicht: %1";
    QTest::newRow("read-only folder") << "read-only" << "Keine Schreibrechte im Ordner %1";
    QTest::newRow("full disk") << "full" << QString::fromUtf8("Der Datenträger ist voll: %1");
    QTest::newRow("read-only medium") << "read-only-medium" << QString::fromUtf8("Der Datenträger ist schreibgeschützt: %1");
}

namespace {

// A small disk of its own mounted on a folder, for the causes only a disk gives.
struct SmallDisk {
    // The folder the disk is mounted on; mounted records whether the mount succeeded, so the
    // destructor unmounts only then.
    QString at;
    bool mounted = false;
    explicit SmallDisk(const QString& folder) : at(folder)
    {
        // Mounting a 64 KiB tmpfs over the folder hides the files already in it, which is why the
        // test writes both lessons again after mounting.
        mounted = ::mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallDisk()
    {
        // MNT_DETACH unmounts even if the disk is still in use at that moment.
        if (mounted)
            ::umount2(QFile::encodeName(at).constData(), MNT_DETACH);
    }
    bool readOnly() const
    {
        // Remounts the same disk read-only and reports whether that worked.
        return ::mount(nullptr, QFile::encodeName(at).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    // Writes a filler until the disk takes no more.
    void fill() const
    {
        // Writes unbuffered 1 KiB blocks until a write comes back short, which leaves the disk
        // full.
        QFile filler(at + "/fuellung");
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(1024, 'x');
        while (filler.write(block) == block.size()) {
        }
    }
    // Copying is deleted so that only one object can unmount the disk.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
};

} // namespace

// The cause is applied after the file is opened and a card is added, so that only the save meets
// it. File contents and folder entries are recorded just before the Ctrl+S.
void TestFileDialogs::failedSaveSaysWhy()
{
    QFETCH(QString, cause);
    QFETCH(QString, reason);
    Lessons lessons;
    const QString folder = lessons.path("lektionen");
    const QString path = folder + "/Englisch_Lektion1.vkd";
    if (cause == "read-only" && ::geteuid() == 0)
        QSKIP("folder permissions do not stop root; the other rows are causes root meets too");
    std::optional<SmallDisk> disk;
    if (cause == "full" || cause == "read-only-medium") {
        disk.emplace(folder);
        if (!disk->mounted)
            QSKIP("mounting a small disk needs the right to mount (CAP_SYS_ADMIN)");
        lessons.write("lektionen/Englisch_Lektion1.vkd",
                      testutil::makeCardSet(3, {"Wort %1", {}, "word %1"}, "Englisch 1", "LA", "Englisch"));
        lessons.write("lektionen/Geschichte.fak", testutil::makeCardSet(2, {"Jahr %1", {}, "Ereignis %1"}, "Geschichte"));
    }
    EditorTestProgram p;
    p.window->openFile(path);
    addCard(p, "new");
    if (cause == "full") {
        disk->fill();
    } else if (cause == "read-only-medium") {
        QVERIFY(disk->readOnly());
    } else if (cause == "folder-is-file") {
        QVERIFY(QDir(folder).removeRecursively());
        lessons.raw("lektionen", "now a file");
    } else if (cause == "read-only") {
        // Read and execute only, no write, for the folder's owner.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const QByteArray old = bytesOf(path);
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    {
        // The size limit lives only in this inner scope, so it is lifted right after the Ctrl+S
        // and before the checks.
        std::optional<testutil::FileSizeLimit> limit;
        if (cause == "limit")
            limit.emplace(40);
        p.key(Qt::Key_S, Qt::ControlModifier);
    }
    // Write permission is given back so QTemporaryDir can remove the folder afterwards.
    if (cause == "read-only")
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const auto box = platform::MessageBoxTest::shown().last();
    // The box joins the general failure text and the cause's reason with a newline and uses the
    // exclamation icon. The cards stay in the set, including the new card 4.
    QCOMPARE(box.text, QString::fromUtf8(cardfiles::WriteFailedMessage) + '\n' + reason.arg(QDir::toNativeSeparators(folder)));
    QCOMPARE(box.icon, platform::MsgIcon::Exclamation);
    QVERIFY(p.state.unsavedChanges);
    QVERIFY(p.state.set.cardCount >= 4); // the cards stay
    QCOMPARE(p.stored(4, F::ForeignWord), "new");
    // Except where the folder itself was replaced, the old file is unchanged and no extra file is
    // left beside it.
    if (cause != "folder-is-file") {
        QCOMPARE(bytesOf(path), old);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), entries); // no temporary file left
    }
}

// A drive entry pointing at a missing folder is added and selected through its activated signal. A
// critical box appears, and the dialog falls back to the home folder.
void TestFileDialogs::unreadableDrive()
{
    Folder folder;
    EditorTestProgram p;
    p.click("SuchTaste(1)");
    platform::ModalTest::queueDriver([&](QDialog* dlg) {
        auto* d = as<editor::frmSave>(dlg);
        press(d, "Taste_Sprachen(1)");
        platform::DriveList* drives = d->panel()->drives();
        drives->addItem("X:", folder.path("kein-medium"));
        emit drives->activated(drives->count() - 1);
        const auto box = platform::MessageBoxTest::shown().last();
        QCOMPARE(box.title, "<X:> wurde angegeben");
        QCOMPARE(box.text, "Falsches Laufwerk\rSetze jetzt auf <C:> um einen Absturz des Programms\rund Datenverlust zu "
                           "vermeiden.\rBitte neu anwählen.");
        QCOMPARE(box.icon, platform::MsgIcon::Critical);
        QCOMPARE(d->panel()->files()->path(), QDir(QDir::homePath()).canonicalPath());
        // Even though kind button 1 chose facts, the full name returns to the default name with
        // ".vkd" after the drive change.
        QCOMPARE(text(d, "Datei_NamensFeld_Save"), "Lektion01.vkd"); // a drive change: ".vkd" whatever the kind
        press(d, "OKTaste");
    });
    p.click("SichereDatei");
}

// Renders the preview of the open dialog, the save dialog with a typed name, and two message boxes
// to PNG; each render must give a non-empty result.
void TestFileDialogs::renders()
{
    Folder folder;
    EditorTestProgram p;
    platform::ModalTest::queueDriver([&](QDialog* dlg) {
        auto* d = as<editor::oeffnen>(dlg);
        clickFile(d, "lektion01.vkd");
        QVERIFY(!testutil::renderToPng(d, "wortwerk_open_preview").isEmpty());
        press(d, "Verlassen");
    });
    p.click("DateiÖffnen");
    platform::ModalTest::queueDriver([&](QDialog* dlg) {
        auto* d = as<editor::frmSave>(dlg);
        auto* name = d->controls().get<QLineEdit>("DateiNamen_Feld");
        name->selectAll();
        QTest::keyClicks(name, "Vokabeln Kapitel 3");
        QVERIFY(!testutil::renderToPng(d, "wortwerk_save_named").isEmpty());
        press(d, "OKTaste");
    });
    p.click("SichereDatei");

    // The boxes of a failed save and of characters a file cannot hold, as the user sees them.
    cards::CardSet set = testutil::makeCardSet(2, {"Wort %1", {}, "word %1"});
    // A word with characters the file cannot hold and a title with a dash and an umlaut, so the
    // character question has entries to list.
    set.cards[1].foreignWord = u"Łódź 猫";
    set.title = u"Polnisch – Ü";
    const struct {
        QString text;
        platform::MsgButtons buttons;
        const char* name;
    } boxes[] = {
        {QString::fromUtf8(cardfiles::WriteFailedMessage) + '\n'
             + cardfiles::writeFaultText(cardfiles::WriteFault::FolderReadOnly,
                                         folder.path("lektionen/Englisch_Lektion1.vkd")),
         platform::MsgButtons::Ok, "wortwerk_save_failed"},
        {editor::unencodableQuestion(editor::findUnencodable(set)), platform::MsgButtons::YesNo,
         "wortwerk_save_characters"},
    };
    platform::MessageBoxTest::reset(); // the real boxes
    for (const auto& b : boxes) {
        // The driver renders each box and then rejects it, so messageBox returns and the loop goes
        // on to the next box.
        platform::ModalTest::queueDriver([&](QDialog* d) {
            QVERIFY(!testutil::renderToPng(d, b.name).isEmpty());
            d->reject();
        });
        platform::messageBox(p.window.get(), b.text, b.buttons, platform::MsgIcon::Exclamation, {}, 1);
    }
}

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
