// The learners' open dialog, driven as a learner would: click files, press
// the kind buttons, OK, the exit button; message boxes answered by the test.

#include "common/TestCardSets.h"
#include "platform/FileLists.h"
#include "platform/Fonts.h"
#include "platform/ImageButton.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "platform/Twips.h"
#include "shared_ui/ButtonImageStore.h"
#include "learners/oeffnen.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace learners;
using namespace shared_ui;
using platform::MsgIcon;

namespace {

// One card file: the first line and the texts quoted, the count bare, CR LF.
QByteArray cardFile(const QString& firstLine, const QString& count, const QStringList& texts)
{
    // Texts are written as Latin-1, so umlauts such as those in "Hauptstädte" take one byte each.
    // Each line ends in CR LF.
    QByteArray out = '"' + firstLine.toLatin1() + "\"\r\n";
    // A null count leaves the count line out.
    if (!count.isNull())
        out += count.toLatin1() + "\r\n";
    for (const QString& t : texts)
        out += '"' + t.toLatin1() + "\"\r\n";
    return out;
}

// Five header texts, which the preview shows as title, date, language, source title and source
// field. The loaded set also takes the fifth, "LA", as its font code.
const QStringList GoodHeader = {"Gute Karten", "14.12.2026", "Englisch", "Buch", "LA"};
// Three cards of five texts each, in the order German word, German text, foreign word, foreign
// text, phonetic. An '@' inside a text marks a line break and is kept as written.
const QStringList GoodCards = {"Haus",  "das Haus@die Häuser", "house", "", "haus",
                               "gehen", "", "to go", "went, gone", "gou",
                               "Baum",  "", "tree", "", "tri:"};

// Writes every card file once into a temporary folder that is removed when the fixture is
// destroyed. All tests share it through files.
class Fixture {
public:
    Fixture()
    {
        // A well-formed language file: the count of 3 matches the three cards that follow.
        write("good.vkd", cardFile("Tovaleksystem V.3", "3", GoodHeader + GoodCards));
        // A facts file. The start filter hides it, so only Command1(1) or Command1(2) list it.
        write("fakten.fak", cardFile("Tovaleksystem V.3", "2",
                                     {"Hauptstädte", "1.2.2026", "Fakten lernen", "Atlas", "AA",
                                      "Frankreich?", "", "Paris", "", "",
                                      "Italien?", "", "Rom", "", ""}));
        // Identical to a good file except for its first line. The preview rejects it with
        // "Unglültige Datei".
        write("falsch.vkd", cardFile("Tovaleksystem V.2", "1", GoodHeader + GoodCards.mid(0, 5)));
        // Promises five cards, holds one.
        write("kurz.vkd", cardFile("Tovaleksystem V.3", "5", GoodHeader + GoodCards.mid(0, 5)));
        // Ends after the count: not even the header can be read.
        write("kopflos.vkd", cardFile("Tovaleksystem V.3", "2", {}));
        // Valid content but no dot in the name. The dialog shows only its path, never previews or
        // loads it, and only lists it under Command1(2).
        write("ohnepunkt", cardFile("Tovaleksystem V.3", "3", GoodHeader + GoodCards));
    }
    QString folder() const { return dir.path(); }
    // Native separators, because the dialog shows paths in PfadAnzeigeFeld and stores selectedPath
    // in that form.
    QString path(const QString& name) const { return QDir::toNativeSeparators(dir.filePath(name)); }

private:
    QTemporaryDir dir;
    // WriteOnly truncates, so each name holds exactly the given bytes.
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

cards::Text u(const char* utf8)
{
    // Goes through UTF-16 so that card fields holding umlauts compare equal to UTF-8 source
    // literals.
    return QString::fromUtf8(utf8).toStdU16String();
}

// The set a learner had loaded before opening the dialog.
cards::CardSet oldSet()
{
    // expectOldSetKept compares against a fresh call, so this must build the same set every time.
    return testutil::makeCardSet(1, {"alt", {}, "old"}, QStringLiteral("Alter Satz"));
}

// Logs a missing control instead of failing and returns null. Callers either check the result or
// fall back.
template <class T> T* child(QWidget* w, const QString& name)
{
    T* c = w->findChild<T*>(name);
    if (!c)
        qWarning("no control %s", qPrintable(name));
    return c;
}

QString labelText(QWidget* w, const QString& name)
{
    QLabel* l = child<QLabel>(w, name);
    // "<missing>" makes a comparison with an absent label fail visibly rather than crash.
    return l ? l->text() : QStringLiteral("<missing>");
}

QStringList listedFiles(QWidget* dialog)
{
    QStringList names;
    auto* list = child<platform::FileList>(dialog, QStringLiteral("DateienFeld"));
    for (int i = 0; list && i < list->count(); ++i)
        names << list->item(i)->text();
    // Sorted so that comparisons do not depend on the order in which the list shows the files.
    names.sort();
    return names;
}

// Returns false unless the list exists and exactly one item has this exact name. It scrolls first
// so that the item's centre lies inside the viewport. When twice is set, it sends a double click.
bool clickFile(QWidget* dialog, const QString& name, bool twice = false)
{
    auto* list = child<platform::FileList>(dialog, QStringLiteral("DateienFeld"));
    if (!list)
        return false;
    const auto items = list->findItems(name, Qt::MatchExactly);
    if (items.size() != 1)
        return false;
    list->scrollToItem(items.first());
    const QPoint at = list->visualItemRect(items.first()).center();
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    return true;
}

void clickButton(QWidget* dialog, const QString& name)
{
    QAbstractButton* b = child<QAbstractButton>(dialog, name);
    QVERIFY(b);
    // A click with no position lands at the button's centre.
    QTest::mouseClick(b, Qt::LeftButton);
}

// The texts of all message boxes MessageBoxTest has recorded since the last reset, in the order
// they were shown.
QStringList shownTexts()
{
    QStringList texts;
    for (const auto& r : platform::MessageBoxTest::shown())
        texts << r.text;
    return texts;
}

} // namespace

class TestOeffnen : public QObject {
    Q_OBJECT

private:
    // Created once in initTestCase and used by every test. state and dialog are rebuilt by each
    // open().
    std::unique_ptr<Fixture> files;
    std::unique_ptr<LearnerState> state;
    QStringList maxVokFeld; // every value the dialog wrote into the caller's MaxVokFeld
    // Declared after state, so it is destroyed first. cleanup also resets it explicitly after each
    // test.
    std::unique_ptr<oeffnen> dialog;

    // A dialog shown the way the learner sees it, opened on the fixture folder
    // with an old set loaded.
    oeffnen* open(LearnerProgram program = LearnerProgram::Merkzug)
    {
        // A new state per dialog, with an old set already loaded, so that tests can tell a kept
        // set from a replaced one.
        state = std::make_unique<LearnerState>(program);
        state->set = oldSet();
        state->setLoaded = true;
        state->startFolder = files->folder();
        // The callback records each count text the dialog reports. An empty maxVokFeld therefore
        // means no load happened.
        dialog = std::make_unique<oeffnen>(*state, [this](const QString& t) { maxVokFeld << t; });
        dialog->show();
        // Only a warning: tests that need the window checked afterwards fail on their own
        // comparisons.
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qWarning("dialog not exposed");
        return dialog.get();
    }
    void expectOldSetKept()
    {
        // The set must equal a fresh old set, and no count may have been reported.
        QCOMPARE(state->set, oldSet());
        QVERIFY(maxVokFeld.isEmpty());
    }

private slots:
    void initTestCase()
    {
        // Fonts are set up before any dialog is built.
        platform::initFonts();
        files = std::make_unique<Fixture>();
        // The dot rule looks at the whole path: the fixture folder must hold none.
        if (files->folder().contains(QLatin1Char('.')))
            QSKIP("the temporary folder's path holds a dot");
    }
    void init()
    {
        // Message boxes and modal dialogs are recorded instead of blocking, and each test starts
        // with empty records.
        platform::MessageBoxTest::enable();
        platform::ModalTest::enable();
        maxVokFeld.clear();
    }
    void cleanup()
    {
        // The dialog is destroyed before the test hooks are reset. The screen pointer is put back
        // in case a test left the hourglass on.
        dialog.reset();
        platform::MessageBoxTest::reset();
        platform::ModalTest::reset();
        platform::ScreenPointer::normal();
    }

    void opensOnStartFolderWithLanguageFilter()
    {
        oeffnen* d = open();
        QCOMPARE(d->objectName(), QStringLiteral("oeffnen"));
        QCOMPARE(labelText(d, "PfadAnzeigeFeld"), QDir::toNativeSeparators(files->folder()));
        // The start filter lists only the four .vkd files. fakten.fak and the dot-less file stay
        // hidden.
        QCOMPARE(listedFiles(d), (QStringList{"falsch.vkd", "good.vkd", "kopflos.vkd", "kurz.vkd"}));
        QCOMPARE(labelText(d, "TextAnzeigeFeld"),
                 QStringLiteral("Sprachdatei. \nDie Endung ist *.vkd wie z.B. in Lektion01.vkd"));
        QCOMPARE(labelText(d, "TitelAnzeigeFeld"), QStringLiteral("Titel"));
        QVERIFY(!labelText(d, "Datei_Prüfungsname").isEmpty()); // our credit line
        QVERIFY(!platform::ScreenPointer::isHourglass());
    }

    // The two learner programs differ in the starting hint and in the ProgVerz button's top edge
    // in twips: 8760 for Merkzug, 8880 for Zweiblick. Zweiblick starts with an empty hint.
    void learnersDiffer_data()
    {
        QTest::addColumn<LearnerProgram>("program");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("progVerzTop");
        QTest::newRow("merkzug") << LearnerProgram::Merkzug
                                 << "Sprachdatei. \nDie Endung ist *.vkd wie z.B. in Lektion01.vkd" << 8760;
        QTest::newRow("zweiblick") << LearnerProgram::Zweiblick << "" << 8880;
    }
    void learnersDiffer()
    {
        QFETCH(LearnerProgram, program);
        QFETCH(QString, hint);
        QFETCH(int, progVerzTop);
        oeffnen* d = open(program);
        QCOMPARE(labelText(d, "TextAnzeigeFeld"), hint);
        auto* prog = child<QPushButton>(d, "ProgVerz");
        QVERIFY(prog);
        // The expected geometry goes through twipsRect, so the check holds at any pixel density
        // the conversion supports.
        QCOMPARE(prog->geometry(), platform::twipsRect(7920, progVerzTop, 3855, 375));
        // Both open at the start folder.
        QCOMPARE(labelText(d, "PfadAnzeigeFeld"), QDir::toNativeSeparators(files->folder()));
    }

    // Nothing may be cut off by the window's edge.
    void everyControlInsideTheWindow()
    {
        oeffnen* d = open();
        const QRect client = d->rect();
        // Only visible, named direct children are checked. Unnamed helpers and hidden controls are
        // left out.
        for (QWidget* w : d->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->isVisible() && !w->objectName().isEmpty())
                QVERIFY2(client.contains(w->geometry()), qPrintable(w->objectName()));
        }
    }

    // OK with no file chosen must leave the dialog open, show no box and keep the old set.
    void okBeforeAnyClickDoesNothing()
    {
        oeffnen* d = open();
        QSignalSpy finished(d, &QDialog::finished);
        clickButton(d, "OK");
        QVERIFY(d->isVisible());
        QCOMPARE(finished.count(), 0);
        QVERIFY(state->setLoaded);
        expectOldSetKept();
        QVERIFY(platform::MessageBoxTest::shown().isEmpty());
    }

    void previewFillsLabelsAndLeavesSet()
    {
        oeffnen* d = open();
        QVERIFY(clickFile(d, "good.vkd"));
        // A single click only previews: selectedPath and the labels change, but the set does not.
        QCOMPARE(state->selectedPath, files->path("good.vkd"));
        QCOMPARE(labelText(d, "PfadAnzeigeFeld"), files->path("good.vkd"));
        QCOMPARE(labelText(d, "Datei_Prüfungsname"), QStringLiteral("Tovaleksystem V.3"));
        QCOMPARE(labelText(d, "MaxVokabelAnzeige"), QStringLiteral("Vokabeln: 3"));
        QCOMPARE(labelText(d, "TitelAnzeigeFeld"), QStringLiteral("Gute Karten"));
        QCOMPARE(labelText(d, "DatumsFeld"), QStringLiteral("14.12.2026"));
        QCOMPARE(labelText(d, "DateiSpracheFeld"), QStringLiteral("Englisch"));
        QCOMPARE(labelText(d, "QuellTitelFeld"), QStringLiteral("Buch"));
        QCOMPARE(labelText(d, "Quelle_der_Datei_Feld"), QStringLiteral("LA"));
        auto* list = child<platform::FileList>(d, "DateienFeld");
        // Qt keeps WA_SetCursor set while a widget has a cursor of its own, so false means the
        // preview unset the pointer rather than changing it again.
        QVERIFY(!list->testAttribute(Qt::WA_SetCursor)); // hourglass gone again
        expectOldSetKept();
        QVERIFY(state->setLoaded);

        // Leaving without loading keeps the old set, its count and title.
        QSignalSpy finished(d, &QDialog::finished);
        // OKTaste wears the Abbrechen images (see buttonLooks_data). It closes the dialog once
        // without loading anything.
        clickButton(d, "OKTaste");
        QCOMPARE(finished.count(), 1);
        QVERIFY(!d->isVisible());
        expectOldSetKept();
        QVERIFY(state->setLoaded);
        QVERIFY(platform::MessageBoxTest::shown().isEmpty());
    }

    void loadGoodFile_data()
    {
        // A kind button is needed for the facts row, because the start filter hides .fak files.
        QTest::addColumn<QString>("kindButton"); // empty: stay with the start filter
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("lastForeignWord");
        QTest::newRow("vkd, OK") << "" << "good.vkd" << false << "3" << "Gute Karten" << "tree";
        QTest::newRow("vkd, double click") << "" << "good.vkd" << true << "3" << "Gute Karten" << "tree";
        QTest::newRow("fak, OK") << "Command1(1)" << "fakten.fak" << false << "2" << "Hauptstädte" << "Rom";
    }
    void loadGoodFile()
    {
        QFETCH(QString, kindButton);
        QFETCH(QString, file);
        QFETCH(bool, doubleClick);
        QFETCH(QString, count);
        QFETCH(QString, title);
        QFETCH(QString, lastForeignWord);
        oeffnen* d = open();
        if (!kindButton.isEmpty())
            clickButton(d, kindButton);
        QSignalSpy finished(d, &QDialog::finished);
        // A double click loads directly. A single click needs OK afterwards (see the next step).
        QVERIFY(clickFile(d, file, doubleClick));
        // The preview looks the same for either kind.
        QCOMPARE(labelText(d, "MaxVokabelAnzeige"), "Vokabeln: " + count);
        QCOMPARE(labelText(d, "TitelAnzeigeFeld"), title);
        if (!doubleClick)
            clickButton(d, "OK");
        QCOMPARE(finished.count(), 1);
        QVERIFY(!d->isVisible());
        QVERIFY(state->setLoaded);
        // Exactly one count report, holding the loaded count as text.
        QCOMPARE(maxVokFeld, QStringList{count});
        QCOMPARE(QString::number(state->set.cardCount), count);
        QCOMPARE(QString::fromStdU16String(state->set.title), title);
        QCOMPARE(QString::fromStdU16String(state->set.cards.back().foreignWord), lastForeignWord);
        // Cards are indexed from 1, so the vector holds count + 1 entries: 3 cards give size 4.
        QCOMPARE(int(state->set.cards.size()), count.toInt() + 1);
        QVERIFY(!platform::ScreenPointer::isHourglass());
        QVERIFY(platform::MessageBoxTest::shown().isEmpty());
    }

    // Without a mouse: the arrow keys preview, Enter loads, and nothing else happens.
    void keyboardPreviewAndLoad()
    {
        oeffnen* d = open();
        auto* list = child<platform::FileList>(d, "DateienFeld");
        // The file list has focus as soon as the dialog is shown, so arrow keys work at once.
        QCOMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key_Home); // falsch.vkd
        QTest::keyClick(list, Qt::Key_Down); // good.vkd
        QCOMPARE(labelText(d, "TitelAnzeigeFeld"), QStringLiteral("Gute Karten"));
        QSignalSpy finished(d, &QDialog::finished);
        // Return loads the previewed file and closes the dialog, just as OK would.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(finished.count(), 1);
        QVERIFY(state->setLoaded);
        QCOMPARE(state->set.cardCount, 3);
        // After the load the path label still shows the loaded file.
        QCOMPARE(labelText(d, "PfadAnzeigeFeld"), files->path("good.vkd"));
    }

    // A screen reader chooses a file by selecting its list item, not by a
    // click: the file is previewed as after a click, and OK loads it.
    void screenReaderChoosesAFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("loads");
        QTest::newRow("good") << "good.vkd" << QStringList{} << true;
        QTest::newRow("wrong first line") << "falsch.vkd" << QStringList{"Unglültige Datei"} << false;
    }
    void screenReaderChoosesAFile()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, messages);
        QFETCH(bool, loads);
        oeffnen* d = open();
        auto* list = child<platform::FileList>(d, "DateienFeld");
        QAccessibleInterface* listed = QAccessible::queryAccessibleInterface(list);
        QVERIFY(listed);
        QAccessibleInterface* item = nullptr;
        for (int i = 0; i < listed->childCount() && !item; ++i)
            if (listed->child(i)->text(QAccessible::Name) == file)
                item = listed->child(i);
        QVERIFY(item && item->actionInterface());
        // The toggle action selects the item the way a screen reader would, with no mouse event
        // involved.
        item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        // The selection may be handled after the action returns, so this waits with the event loop
        // running.
        QTRY_COMPARE(state->selectedPath, files->path(file));
        QCOMPARE(labelText(d, "PfadAnzeigeFeld"), files->path(file));
        QCOMPARE(labelText(d, "Datei_Prüfungsname"),
                 loads ? QStringLiteral("Tovaleksystem V.3") : QStringLiteral("Tovaleksystem V.2"));
        if (loads)
            QCOMPARE(labelText(d, "TitelAnzeigeFeld"), QStringLiteral("Gute Karten"));
        // The short wait would let a late, duplicate selection signal show a second message box
        // before the texts are compared.
        QTest::qWait(20);
        QCOMPARE(shownTexts(), messages); // previewed once

        QSignalSpy finished(d, &QDialog::finished);
        clickButton(d, "OK");
        QCOMPARE(finished.count(), 1);
        // falsch.vkd fails on OK as in rejectedFile: setLoaded turns false while the set's data
        // stays the old one.
        QCOMPARE(state->setLoaded, loads);
        if (loads)
            QCOMPARE(state->set.cardCount, 3);
        else
            expectOldSetKept();
    }

    // In a folder with a single file the arrow keys cannot move: Space picks
    // the file under the list's cursor, Enter loads it.
    void spaceChoosesTheOnlyFile()
    {
        // A folder of its own, so the list holds exactly one file. A dot in its path would hide
        // the file under the dot rule.
        QTemporaryDir one;
        QVERIFY(!one.path().contains(QLatin1Char('.')));
        QFile f(one.filePath("einzig.vkd"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cardFile("Tovaleksystem V.3", "3", GoodHeader + GoodCards));
        f.close();
        oeffnen* d = open();
        auto* folders = child<platform::FolderList>(d, "Verzeichnis");
        // Switches the folder list, which refills the file list with the single file.
        QVERIFY(folders->setPath(one.path()));
        auto* list = child<platform::FileList>(d, "DateienFeld");
        list->setFocus();
        list->setCurrentRow(0, QItemSelectionModel::NoUpdate); // the cursor, nothing chosen
        // Down cannot move from the only row, so nothing is selected and the following Return is
        // ignored.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(d->isVisible()); // nothing chosen yet: Enter does nothing
        // Space selects the item under the cursor, which starts the preview.
        QTest::keyClick(list, Qt::Key_Space);
        QTRY_COMPARE(labelText(d, "TitelAnzeigeFeld"), QStringLiteral("Gute Karten"));
        QSignalSpy finished(d, &QDialog::finished);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(finished.count(), 1);
        QVERIFY(state->setLoaded);
        QCOMPARE(state->set.cardCount, 3);
    }

    // The list keeps the chosen file when it is filled anew for another kind;
    // that is no new choice, so no second preview (and no second message).
    void refillKeepsTheFileWithoutAnotherPreview()
    {
        oeffnen* d = open();
        QVERIFY(clickFile(d, "falsch.vkd"));
        QCOMPARE(shownTexts(), QStringList{"Unglültige Datei"});
        // Command1(2) lists all files. falsch.vkd is still among them, so the list keeps it
        // selected.
        clickButton(d, "Command1(2)");
        QCOMPARE(child<platform::FileList>(d, "DateienFeld")->selectedFileName(), QStringLiteral("falsch.vkd"));
        // The wait gives any deferred second preview time to show its box before the texts are
        // compared.
        QTest::qWait(20);
        QCOMPARE(shownTexts(), QStringList{"Unglültige Datei"});
    }

    // The loaded set keeps the file's texts as written: '@' marks and the raw "tri:" phonetic are
    // not converted on load.
    void loadGoodFileKeepsTexts()
    {
        oeffnen* d = open();
        QVERIFY(clickFile(d, "good.vkd", true));
        QCOMPARE(state->set.cards[1].germanText, u("das Haus@die Häuser"));
        QCOMPARE(state->set.cards[2].foreignText, u("went, gone"));
        QCOMPARE(state->set.cards[3].phonetic, u("tri:"));
        QCOMPARE(state->set.fontCode, u("LA"));
    }

    // Two ways to fail. falsch.vkd is rejected already at preview with a plain box. kurz.vkd
    // previews fine because its header is readable, and fails only on OK with the reader's own
    // message and an exclamation icon.
    void rejectedFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("previewMessages");
        QTest::addColumn<bool>("readerMessage"); // load message from the reader (else "Unglültige Datei")
        QTest::newRow("wrong first line") << "falsch.vkd" << QStringList{"Unglültige Datei"} << false;
        QTest::newRow("ends before the last card") << "kurz.vkd" << QStringList{} << true;
    }
    void rejectedFile()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, previewMessages);
        QFETCH(bool, readerMessage);
        oeffnen* d = open();
        QSignalSpy finished(d, &QDialog::finished);
        QVERIFY(clickFile(d, file));
        QCOMPARE(shownTexts(), previewMessages);
        QVERIFY(d->isVisible());

        clickButton(d, "OK");
        const auto boxes = platform::MessageBoxTest::shown();
        // Exactly one more box than the preview showed: the one from the load attempt.
        QCOMPARE(boxes.size(), previewMessages.size() + 1);
        const auto& box = boxes.last();
        QCOMPARE(box.buttons, platform::MsgButtons::Ok);
        if (readerMessage) {
            QVERIFY(!box.text.isEmpty());
            QVERIFY(box.text != QStringLiteral("Unglültige Datei"));
            QCOMPARE(box.icon, MsgIcon::Exclamation);
        } else {
            QCOMPARE(box.text, QStringLiteral("Unglültige Datei"));
            QCOMPARE(box.icon, MsgIcon::None);
        }
        QCOMPARE(finished.count(), 1); // closed after the attempt
        QVERIFY(!d->isVisible());
        // A failed load marks no set as loaded, even though the old set's data stays in place.
        QVERIFY(!state->setLoaded);
        expectOldSetKept();
        QVERIFY(!platform::ScreenPointer::isHourglass());
    }

    void previewOfWrongFirstLineShowsIt()
    {
        oeffnen* d = open();
        QVERIFY(clickFile(d, "falsch.vkd"));
        // The rejected first line is still shown in the label, so the learner sees what the file
        // holds.
        QCOMPARE(labelText(d, "Datei_Prüfungsname"), QStringLiteral("Tovaleksystem V.2"));
        QCOMPARE(labelText(d, "PfadAnzeigeFeld"), files->path("falsch.vkd"));
        const auto box = platform::MessageBoxTest::shown().value(0);
        QCOMPARE(box.text, QStringLiteral("Unglültige Datei"));
        // The box carries the application's name as its title.
        QCOMPARE(box.title, QCoreApplication::applicationName());
        auto* list = child<platform::FileList>(d, "DateienFeld");
        QVERIFY(!list->testAttribute(Qt::WA_SetCursor));
    }

    // A header that cannot be read must not leave the previous file's header on show.
    void previewOfBrokenHeaderClearsPreview()
    {
        // kopflos.vkd ends after its count. Previewing it must reset every header label to its
        // placeholder, not leave good.vkd's values on show.
        oeffnen* d = open();
        QVERIFY(clickFile(d, "good.vkd"));
        QCOMPARE(labelText(d, "TitelAnzeigeFeld"), QStringLiteral("Gute Karten"));
        QVERIFY(clickFile(d, "kopflos.vkd"));
        const auto boxes = platform::MessageBoxTest::shown();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(!boxes[0].text.isEmpty());
        QCOMPARE(boxes[0].icon, MsgIcon::Exclamation);
        QCOMPARE(labelText(d, "TitelAnzeigeFeld"), QStringLiteral("Titel"));
        QCOMPARE(labelText(d, "MaxVokabelAnzeige"), QStringLiteral("Vokabelmenge"));
        QCOMPARE(labelText(d, "DatumsFeld"), QStringLiteral("Datum"));
        // The language and source labels go back to empty text, while title, count and date return
        // to their placeholder words.
        QCOMPARE(labelText(d, "DateiSpracheFeld"), QString());
        QCOMPARE(labelText(d, "Quelle_der_Datei_Feld"), QString());
        expectOldSetKept();
    }

    // For each kind button: the files it lists, the hint it sets and the tooltip shown once the
    // mouse moves over it.
    void kindButtons_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("language") << 0 << QStringList{"falsch.vkd", "good.vkd", "kopflos.vkd", "kurz.vkd"}
                                  << "Sprachdatei. \nDie Endung ist *.vkd wie z.B. in Lektion01.vkd"
                                  << " Dateien  *.vkd ";
        QTest::newRow("facts") << 1 << QStringList{"fakten.fak"}
                               << "Fakten wurde gewählt.\nDie Endung ist *.fak wie z.B. in Geschichte01.fak"
                               << " Dateien  *.fak ";
        QTest::newRow("all") << 2
                             << QStringList{"fakten.fak", "falsch.vkd", "good.vkd", "kopflos.vkd", "kurz.vkd",
                                            "ohnepunkt"}
                             << "Alle dateien angezeigt werden." << " Dateien  *.* ";
    }
    void kindButtons()
    {
        QFETCH(int, index);
        QFETCH(QStringList, listed);
        QFETCH(QString, hint);
        QFETCH(QString, toolTip);
        // Zweiblick starts with an empty hint, so the hint checked after the click must come from
        // the button itself.
        oeffnen* d = open(LearnerProgram::Zweiblick);
        const QString name = QStringLiteral("Command1(%1)").arg(index);
        auto* button = child<platform::ImageButton>(d, name);
        QVERIFY(button);
        // Two moves to different points inside the button deliver movement over it, which is what
        // sets the file-kind tooltip.
        QTest::mouseMove(button, QPoint(10, 10));
        QTest::mouseMove(button, QPoint(20, 20));
        QCOMPARE(button->toolTip(), toolTip);
        clickButton(d, name);
        QCOMPARE(listedFiles(d), listed);
        QCOMPARE(labelText(d, "TextAnzeigeFeld"), hint);
        QVERIFY(labelText(d, "TextMoveAnzeige").startsWith(
            QStringLiteral("Die Kennung der Sprachdateien ist VKD (Vokabeldatei).")));
    }

    // Before any mouse move the facts button carries " Fakten lernen ". The file-kind tooltip from
    // kindButtons replaces it only after a move.
    void factButtonToolTipBeforeMouseMove()
    {
        oeffnen* d = open();
        QCOMPARE(child<QWidget>(d, "Command1(1)")->toolTip(), QStringLiteral(" Fakten lernen "));
    }

    void fileWithoutDotShowsPathOnly()
    {
        oeffnen* d = open();
        // Only the all-files kind lists the dot-less file.
        clickButton(d, "Command1(2)");
        // The credit line is kept so the test can show that a click on the dot-less file leaves it
        // unchanged.
        const QString credit = labelText(d, "Datei_Prüfungsname");
        QVERIFY(clickFile(d, "ohnepunkt"));
        QCOMPARE(labelText(d, "PfadAnzeigeFeld"), files->path("ohnepunkt"));
        QCOMPARE(state->selectedPath, files->path("ohnepunkt"));
        QCOMPARE(labelText(d, "Datei_Prüfungsname"), credit);
        QCOMPARE(labelText(d, "TitelAnzeigeFeld"), QStringLiteral("Titel"));
        QCOMPARE(labelText(d, "MaxVokabelAnzeige"), QStringLiteral("Vokabelmenge"));
        auto* list = child<platform::FileList>(d, "DateienFeld");
        QVERIFY(!list->testAttribute(Qt::WA_SetCursor));

        QSignalSpy finished(d, &QDialog::finished);
        // OK, a double click and Return are all ignored for the dot-less file: the dialog stays
        // open and the old set stays loaded.
        clickButton(d, "OK");
        QVERIFY(clickFile(d, "ohnepunkt", true));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(labelText(d, "PfadAnzeigeFeld"), files->path("ohnepunkt"));
        QCOMPARE(finished.count(), 0);
        QVERIFY(d->isVisible());
        QVERIFY(state->setLoaded);
        expectOldSetKept();
        QVERIFY(platform::MessageBoxTest::shown().isEmpty());
    }

    // Runs the dialog modally twice through showOpenDialog. Each queued driver acts on the dialog
    // once it is shown, and the same LearnerState carries over between the two showings.
    void selectedPathSurvivesBetweenShowings()
    {
        LearnerState s(LearnerProgram::Merkzug);
        s.startFolder = files->folder();
        int loads = 0;
        auto count = [&loads](const QString&) { ++loads; };

        platform::ModalTest::queueDriver([](QDialog* dlg) {
            QVERIFY(clickFile(dlg, "good.vkd"));
            clickButton(dlg, "OKTaste");
        });
        showOpenDialog(s, count, nullptr);
        // Cancelling still leaves the previewed file in selectedPath for the next showing.
        QCOMPARE(s.selectedPath, files->path("good.vkd"));

        QString pathShown, pathAtStart;
        bool stillOpenAfterOk = false;
        platform::ModalTest::queueDriver([&](QDialog* dlg) {
            // The stored path is still the earlier file, yet the dialog shows the folder and
            // starts with nothing selected.
            pathAtStart = s.selectedPath;
            pathShown = labelText(dlg, "PfadAnzeigeFeld");
            // The new list has nothing selected: OK does nothing yet.
            clickButton(dlg, "OK");
            stillOpenAfterOk = dlg->isVisible();
            QVERIFY(clickFile(dlg, "good.vkd"));
            clickButton(dlg, "OK");
        });
        showOpenDialog(s, count, nullptr);
        QCOMPARE(platform::ModalTest::shownCount(), 2);
        QCOMPARE(pathAtStart, files->path("good.vkd"));
        QCOMPARE(pathShown, QDir::toNativeSeparators(files->folder()));
        QVERIFY(stillOpenAfterOk);
        // Only the second showing loads, so the count callback runs exactly once.
        QCOMPARE(loads, 1);
        QVERIFY(s.setLoaded);
        QCOMPARE(s.set.cardCount, 3);
    }

    void progVerzGoesBackToStartFolder()
    {
        QTemporaryDir other;
        QVERIFY(!other.path().contains(QLatin1Char('.')));
        oeffnen* d = open();
        auto* folders = child<platform::FolderList>(d, "Verzeichnis");
        // other is an empty folder, so the list becomes empty after the switch.
        QVERIFY(folders->setPath(other.path()));
        QCOMPARE(labelText(d, "PfadAnzeigeFeld"), QDir::toNativeSeparators(other.path()));
        QVERIFY(listedFiles(d).isEmpty());
        clickButton(d, "ProgVerz");
        QCOMPARE(labelText(d, "PfadAnzeigeFeld"), QDir::toNativeSeparators(files->folder()));
        // Back in the start folder under the language filter: the four .vkd files again.
        QCOMPARE(listedFiles(d).size(), 4);
    }

    // The test sets no start folder here. The dialog opens on the process's current folder and
    // writes that folder back into startFolder.
    void startFolderIsTheCurrentFolder()
    {
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(files->folder()));
        LearnerState s(LearnerProgram::Zweiblick);
        {
            // An empty callback, and the dialog is never shown. The inner scope destroys it before
            // the current folder is restored.
            oeffnen d(s, {});
            QCOMPARE(labelText(&d, "PfadAnzeigeFeld"), QDir::toNativeSeparators(files->folder()));
        }
        QDir::setCurrent(before);
        QCOMPARE(QDir(s.startFolder), QDir(files->folder()));
    }

    void webButtonShowsWebForm()
    {
        oeffnen* d = open();
        clickButton(d, "MyWeb");
        // The web form opens as one modal dialog that ModalTest records, and the open dialog stays
        // up behind it.
        QCOMPARE(platform::ModalTest::shownCount(), 1);
        QVERIFY(d->isVisible());
        QVERIFY(!platform::ScreenPointer::isHourglass());
    }

    void buttonLooks_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("pressed");
        // Whether pressing shows the Hand3 pointer and releasing the Hand2 one. OKTaste keeps
        // whatever pointer it had.
        QTest::addColumn<bool>("pointers");
        QTest::newRow("OK") << "OK" << "öffnen_normal" << "öffnen_gedrückt" << true;
        QTest::newRow("OKTaste") << "OKTaste" << "Abbrechen_normal" << "Abbrechen_gedrückt" << false;
        QTest::newRow("MyWeb") << "MyWeb" << "Web_normal" << "Web_gedrückt" << true;
        QTest::newRow("Command1(0)") << "Command1(0)" << "Sprache_normal" << "Sprache_gedrückt" << true;
        QTest::newRow("Command1(1)") << "Command1(1)" << "Fakten_normal" << "Fakten_gedrückt" << true;
        QTest::newRow("Command1(2)") << "Command1(2)" << "SpracheX_normal" << "SpracheX_gedrückt" << true;
    }
    void buttonLooks()
    {
        QFETCH(QString, button);
        QFETCH(QString, normal);
        QFETCH(QString, pressed);
        QFETCH(bool, pointers);
        const auto& store = ButtonImageStore::learners();
        oeffnen* d = open();
        auto* b = child<platform::ImageButton>(d, button);
        QVERIFY(b);
        QCOMPARE(b->picture().toImage(), store.Get(normal).toImage());
        // Kept so the test can show that OKTaste's pointer does not change on press.
        const QPixmap pointerBefore = b->cursor().pixmap();
        // Pressed, then released off the button: the looks change, no click happens.
        QTest::mousePress(b, Qt::LeftButton);
        QCOMPARE(b->picture().toImage(), store.Get(pressed).toImage());
        if (pointers)
            QCOMPARE(b->cursor().pixmap().toImage(), store.cursor("Hand3").pixmap().toImage());
        else
            QCOMPARE(b->cursor().pixmap().toImage(), pointerBefore.toImage());
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(-20, -20));
        QCOMPARE(b->picture().toImage(), store.Get(normal).toImage());
        // After a release off the button, buttons with pointers show Hand2.
        if (pointers)
            QCOMPARE(b->cursor().pixmap().toImage(), store.cursor("Hand2").pixmap().toImage());
        // No click happened, so the dialog is still open.
        QVERIFY(d->isVisible());
    }

    // The card sets that ship with the suite load through the dialog.
    void samplesLoad_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("atLeast");
        QTest::newRow("language") << 0 << "Englisch01.vkd" << 30;
        QTest::newRow("facts") << 1 << "Erdkunde01.fak" << 15;
    }
    void samplesLoad()
    {
        QFETCH(int, kind);
        QFETCH(QString, file);
        QFETCH(int, atLeast);
        LearnerState s(LearnerProgram::Merkzug);
        // VOKABEL_SOURCE_DIR is set at build time and points at the source tree, which holds the
        // sample sets.
        s.startFolder = QStringLiteral(VOKABEL_SOURCE_DIR "/samples");
        oeffnen d(s, {});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        clickButton(&d, QStringLiteral("Command1(%1)").arg(kind));
        // The first click previews and the double click loads, so both paths run on each sample.
        QVERIFY(clickFile(&d, file));
        QVERIFY(clickFile(&d, file, true));
        QVERIFY(platform::MessageBoxTest::shown().isEmpty());
        QVERIFY(s.setLoaded);
        QVERIFY(s.set.cardCount >= atLeast);
        // A code the learners map to their fonts.
        QVERIFY(s.set.fontCode == u("LA") || s.set.fontCode == u("AA"));
        bool someLineBreak = false;
        // Cards run from index 1 to cardCount. Each needs a German and a foreign word, and each
        // language card also needs a phonetic.
        for (int i = 1; i <= s.set.cardCount; ++i) {
            const auto& c = s.set.cards[std::size_t(i)];
            QVERIFY2(!c.germanWord.empty() && !c.foreignWord.empty(), qPrintable(QString::number(i)));
            if (kind == 0)
                QVERIFY2(!c.phonetic.empty(), qPrintable(QString::number(i)));
            // '@' marks a line break in a text. At least one card in each sample must use it.
            someLineBreak = someLineBreak || c.germanText.find(u'@') != cards::Text::npos
                            || c.foreignText.find(u'@') != cards::Text::npos;
        }
        QVERIFY(someLineBreak);
    }
};

QTEST_MAIN(TestOeffnen)
#include "tst_oeffnen.moc"
