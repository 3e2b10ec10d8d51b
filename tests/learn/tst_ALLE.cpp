// The learn window driven as a learner drives it: program start and later
// loads, the card commands by button and key, turning, the side switch, the
// "@" display, and the exit and web buttons.

#include "AlleTestProgram.h"

#include "cards/CardFile.h"
#include "platform/FileLists.h"
#include "cardfiles/CardFiles.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTemporaryDir>

using testing::TestProgram;
using testing::makeSet;
using testing::samePicture;
using testing::stored;

// Each slot builds its own TestProgram, so no state carries over from one test to the next.
class TestAlle : public QObject {
    Q_OBJECT
private slots:
    void programStartWithAGoodFile();
    void programStartWithoutASet();
    void laterLoadShowsACardAtOnce();
    void laterLoadClosedDialogStartsANewPass();
    void laterLoadOfARejectedFile();
    void loadThroughTheRealOpenDialog();
    void oneCardAndEmptySetsDoNotHang();
    void keysAndButtons_data();
    void keysAndButtons();
    void twoCardAlternation();
    void turningShowsTheCurrentCardWhileHeld();
    void turningRightAfterARemove();
    void turningWithoutASet();
    void sideSwitch();
    void lineBreakMarks();
    void exitAsksButEndDoesNot();
    void screenReaderPressOpensModalAfterwards_data();
    void screenReaderPressOpensModalAfterwards();
    void webLinks();
};

void TestAlle::programStartWithAGoodFile()
{
    TestProgram p;
    QVERIFY(p.start(p.loads(makeSet(10))));
    // After the program start the card controls stay empty and VokNr reads "0" until the first
    // command.
    QCOMPARE(p.face(), QString(" |  | "));
    QCOMPARE(p.text("VokNr"), QString("0"));
    QCOMPARE(p.text("MaxVokFeld"), QString("10"));
    QCOMPARE(p.text("MaxLernFeld"), QString("10"));
    QCOMPARE(p.text("TitelText"), QString("Englisch Lektion 1"));
    QCOMPARE(p.text("InfoFeld"), QString("Schriften angepasst"));
    QCOMPARE(p.window->leadingSide(), QString("Deutsch"));
    QVERIFY(p.w("DrehTaste")->isEnabled());
    QVERIFY(!p.w("DrehTaste2")->isEnabled());
    QVERIFY(samePicture(p.button("DrehTaste2")->picture(), stored("Oval_leer")));
    QVERIFY(!platform::ScreenPointer::isHourglass());

    // The turn button already shows the card drawn by the load reset.
    const int drawn = p.currentCard();
    // The draw after a load reset is never card 1 here; the range check makes sure of it.
    QVERIFY(drawn >= 2 && drawn <= 10);
    QTest::mousePress(p.w("DrehTaste"), Qt::LeftButton);
    // While the button is held, the foreign face of that same card shows; on release the German
    // face comes back.
    QCOMPARE(p.face(), TestProgram::foreignFace(drawn));
    QTest::mouseRelease(p.w("DrehTaste"), Qt::LeftButton);
    QCOMPARE(p.face(), TestProgram::germanFace(drawn));

    p.click("Taste");
    QCOMPARE(p.face(), TestProgram::germanFace(p.currentCard()));
    // A card command after the program start leaves VokNr at "0".
    QCOMPARE(p.text("VokNr"), QString("0"));
}

void TestAlle::programStartWithoutASet()
{
    TestProgram p;
    // The open dialog is closed without loading, so the window runs with no set.
    QVERIFY(p.start(&TestProgram::closes));
    QVERIFY(!p.state.setLoaded);
    QCOMPARE(p.text("MaxVokFeld"), QString("0"));
    QCOMPARE(p.text("TitelText"), QString());
    // With no set, every key and card button must do nothing and must not hang.
    for (Qt::Key k : {Qt::Key_F1, Qt::Key_F4, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9})
        p.key(k);
    for (const char* name : {"Taste", "RAUS_Taste", "Tasteho", "Tasteun1", "Tunten", "Thoch"})
        p.click(name);
    QCOMPARE(p.face(), QString(" |  | "));
    // With no set the position field reads "VOK" rather than a number.
    QCOMPARE(p.text("VokNr"), QString("VOK"));
    QCOMPARE(p.text("TitelText"), QString());
    // Readmit all still writes the count.
    p.w("MaxVokFeld")->setProperty("text", "x");
    p.click("Neu_mischen_Taste");
    QCOMPARE(p.text("MaxVokFeld"), QString("0"));
}

void TestAlle::laterLoadShowsACardAtOnce()
{
    TestProgram p;
    QVERIFY(p.start(p.loads(makeSet(10))));
    // Commands before the later load move the position, so the load has to reset it.
    p.key(Qt::Key_F1);
    p.key(Qt::Key_F4);
    p.key(Qt::Key_F1);
    p.key(Qt::Key_F9);

    // The driver must be queued before the click, because the click opens the dialog that it
    // answers.
    platform::ModalTest::queueDriver(p.loads(makeSet(5, "Englisch Lektion 2", "TT")));
    p.click("HoleVokabeln_Button");
    QCOMPARE(p.text("TitelText"), QString("Englisch Lektion 2"));
    // A later load sets position 1 and shows a card at once. The drawn card and its position must
    // both differ from 1.
    QCOMPARE(p.text("VokNr"), QString("1"));
    QCOMPARE(p.text("MaxVokFeld"), QString("5"));
    QCOMPARE(p.text("MaxLernFeld"), QString("5"));
    QVERIFY(p.window->learning().currentPos != 1);
    QVERIFY(p.currentCard() != 1);
    QCOMPARE(p.face(), TestProgram::germanFace(p.currentCard()));
    // Font code "TT" gives the word font Times New Roman.
    QCOMPARE(p.window->wordFont(), QString("Times New Roman"));

    // The header bar and the menu entry load in the same way.
    platform::ModalTest::queueDriver(p.loads(makeSet(3, "Lektion 3")));
    p.click("Kopf");
    QCOMPARE(p.text("TitelText"), QString("Lektion 3"));
    platform::ModalTest::queueDriver(p.loads(makeSet(4, "Lektion 4")));
    p.window->findChild<QAction*>("mnu_Öffnen")->trigger();
    // The menu entry opens its dialog after trigger() returns, so the title is awaited.
    QTRY_COMPARE(p.text("TitelText"), QString("Lektion 4"));
    // Four dialogs in all: the program start and three later loads.
    QCOMPARE(platform::ModalTest::shownCount(), 4);
}

void TestAlle::laterLoadClosedDialogStartsANewPass()
{
    TestProgram p;
    QVERIFY(p.start(p.loads(makeSet(6))));
    p.key(Qt::Key_F4);
    p.key(Qt::Key_F4);
    // Two removals leave 4 of the 6 cards to learn.
    QCOMPARE(p.text("MaxLernFeld"), QString("4"));
    platform::ModalTest::queueDriver(&TestProgram::closes);
    p.click("HoleVokabeln_Button");
    QVERIFY(p.state.setLoaded);
    // Closing the dialog keeps the set but starts a new pass: all 6 cards are back in play.
    QCOMPARE(p.text("MaxLernFeld"), QString("6"));
    QCOMPARE(p.window->learning().restCount, 6);
    QCOMPARE(p.text("VokNr"), QString("1"));
    QCOMPARE(p.face(), TestProgram::germanFace(p.currentCard()));
}

void TestAlle::laterLoadOfARejectedFile()
{
    TestProgram p;
    QVERIFY(p.start(p.loads(makeSet(6))));
    p.key(Qt::Key_F1);
    // The state still holds the old set while setLoaded is false. The window must treat this as
    // having no set.
    platform::ModalTest::queueDriver(p.rejectsFile());
    p.click("HoleVokabeln_Button");
    QCOMPARE(p.face(), QString(" |  | "));
    for (Qt::Key k : {Qt::Key_F1, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9})
        p.key(k);
    QTest::mousePress(p.w("DrehTaste"), Qt::LeftButton);
    // With no set loaded, turning shows nothing either while held or after release.
    QCOMPARE(p.face(), QString(" |  | "));
    QTest::mouseRelease(p.w("DrehTaste"), Qt::LeftButton);
    QCOMPARE(p.face(), QString(" |  | "));

    // A good file afterwards brings everything back.
    platform::ModalTest::queueDriver(p.loads(makeSet(3)));
    p.click("HoleVokabeln_Button");
    QCOMPARE(p.face(), TestProgram::germanFace(p.currentCard()));
}

void TestAlle::loadThroughTheRealOpenDialog()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    cards::CardSet set = makeSet(4, "Aus der Datei", "AA");
    // The date string and the empty last argument are written into a real card file, whose write
    // must finish with Done.
    QCOMPARE(cardfiles::writeCardFile(dir.filePath("lektion.vkd"), set, "01.02.2024", {}).status,
             cardfiles::Status::Done);
    QFile bad(dir.filePath("kaputt.vkd"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // One line of plain text, which the loader must reject.
    bad.write("Keine Kartendatei\r\n");
    bad.close();

    // Builds a driver for the real open dialog. It selects the file in its DateienFeld list, emits
    // the click signal a mouse click would give, and presses OK, so the dialog's own load runs.
    auto open = [](const QString& name) {
        return [name](QDialog* d) {
            auto* files = d->findChild<platform::FileList*>("DateienFeld");
            QVERIFY(files);
            QVERIFY(files->selectFileName(name));
            emit files->fileClicked(name);
            QTest::mouseClick(d->findChild<QWidget*>("OK"), Qt::LeftButton);
        };
    };

    TestProgram p;
    // The dialog then lists the temporary folder.
    p.state.startFolder = dir.path();
    QVERIFY(p.start(open("lektion.vkd")));
    QVERIFY(p.state.setLoaded);
    QCOMPARE(p.text("TitelText"), QString("Aus der Datei"));
    QCOMPARE(p.text("MaxVokFeld"), QString("4"));
    QCOMPARE(p.text("InfoFeld"), QString("Schriften angepasst"));
    // Font code "AA" gives the phonetic font Arial.
    QCOMPARE(p.window->phoneticFont(), QString("Arial"));
    p.key(Qt::Key_F1);
    QCOMPARE(p.face(), TestProgram::germanFace(p.currentCard()));

    // A rejected file: its message, then empty card controls and no commands.
    platform::ModalTest::queueDriver(open("kaputt.vkd"));
    p.click("HoleVokabeln_Button");
    // The rejection shows a message box, and the window drops to the no-set state.
    QVERIFY(!platform::MessageBoxTest::shown().isEmpty());
    QVERIFY(!p.state.setLoaded);
    QCOMPARE(p.face(), QString(" |  | "));
    p.key(Qt::Key_F1);
    QCOMPARE(p.face(), QString(" |  | "));
}

void TestAlle::oneCardAndEmptySetsDoNotHang()
{
    {
        TestProgram p;
        QVERIFY(p.start(p.loads(makeSet(1))));
        for (int i = 0; i < 3; ++i) {
            // With one card, each F1 must show card 1 again instead of searching for another card
            // without end.
            p.key(Qt::Key_F1);
            QCOMPARE(p.face(), TestProgram::germanFace(1));
        }
        platform::ModalTest::queueDriver(p.loads(makeSet(1, "Noch eine")));
        p.click("HoleVokabeln_Button");
        QCOMPARE(p.face(), TestProgram::germanFace(1));
    }
    {
        TestProgram p;
        QVERIFY(p.start(p.loads(makeSet(0, "Leer"))));
        for (Qt::Key k : {Qt::Key_F1, Qt::Key_F1, Qt::Key_F4, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9})
            p.key(k);
        QCOMPARE(p.face(), QString(" |  | "));
        QCOMPARE(p.text("MaxVokFeld"), QString("0"));
        // An empty set shows the end title and no card.
        QCOMPARE(p.text("TitelText"), QString("Vokabeln: Ende."));
    }
}

void TestAlle::keysAndButtons_data()
{
    // From position 1 of a fresh pass of 10 after a load.
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("vokNr");
    QTest::addColumn<int>("card");
    QTest::newRow("F6") << "Tasteho" << int(Qt::Key_F6) << "Englisch Lektion 1" << "2" << 2;
    QTest::newRow("F7") << "Tasteun1" << int(Qt::Key_F7) << "Englisch Lektion 1" << "1" << 1;
    QTest::newRow("F8") << "Tunten" << int(Qt::Key_F8) << "Vokabeln: Anfang." << "1" << 1;
    QTest::newRow("F9") << "Thoch" << int(Qt::Key_F9) << "Vokabeln: Ende." << "10" << 10;
}

void TestAlle::keysAndButtons()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(QString, title);
    QFETCH(QString, vokNr);
    QFETCH(int, card);
    // Each row runs twice, by key and by button, each time with a fresh program.
    for (bool byKey : {true, false}) {
        TestProgram p;
        QVERIFY(p.start(p.loads(makeSet(10))));
        platform::ModalTest::queueDriver(&TestProgram::closes);
        p.click("HoleVokabeln_Button"); // a later load leaves the cursor on position 1
        if (byKey)
            p.key(Qt::Key(key));
        else
            p.click(control);
        QCOMPARE(p.text("TitelText"), title);
        QCOMPARE(p.text("VokNr"), vokNr);
        QCOMPARE(p.face(), TestProgram::germanFace(card));
    }
}

void TestAlle::twoCardAlternation()
{
    TestProgram p;
    QVERIFY(p.start(p.loads(makeSet(2))));
    int last = p.currentCard();
    for (int i = 0; i < 5; ++i) {
        p.click("Taste");
        // With two cards each command switches: 3 - 1 = 2 and 3 - 2 = 1.
        QCOMPARE(p.currentCard(), 3 - last);
        last = p.currentCard();
    }
    p.click("RAUS_Taste"); // restarts the pass, removes nothing
    // Both the set size and the cards left stay at 2, and the card does not change.
    QCOMPARE(p.text("MaxVokFeld"), QString("2"));
    QCOMPARE(p.window->learning().restCount, 2);
    QCOMPARE(p.currentCard(), last);
}

void TestAlle::turningShowsTheCurrentCardWhileHeld()
{
    TestProgram p;
    QVERIFY(p.start(p.loads(makeSet(10))));
    p.key(Qt::Key_F1);
    const int card = p.currentCard();
    platform::ImageButton* dreh = p.button("DrehTaste");
    // Every mouse button turns, and the button picture follows the press and the release.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(dreh, b);
        QCOMPARE(p.face(), TestProgram::foreignFace(card));
        QVERIFY(samePicture(dreh->picture(), stored("drehen_gedrückt")));
        QTest::mouseRelease(dreh, b);
        QCOMPARE(p.face(), TestProgram::germanFace(card));
        QVERIFY(samePicture(dreh->picture(), stored("drehen_normal")));
    }
    // The disabled turn button ignores the mouse.
    QTest::mouseClick(p.w("DrehTaste2"), Qt::LeftButton);
    QCOMPARE(p.face(), TestProgram::germanFace(card));
    QVERIFY(samePicture(p.button("DrehTaste2")->picture(), stored("Oval_leer")));
}

void TestAlle::turningRightAfterARemove()
{
    TestProgram p;
    QVERIFY(p.start(p.loads(makeSet(10))));
    p.key(Qt::Key_F1);
    const int removed = p.currentCard();
    p.click("RAUS_Taste");
    // One of 10 removed leaves 9 to learn.
    QCOMPARE(p.text("MaxLernFeld"), QString("9"));
    QCOMPARE(p.face(), TestProgram::germanFace(removed)); // the removed card stays on screen
    // The current card has already moved on while the removed card is still shown.
    const int following = p.currentCard();
    QVERIFY(following != removed);
    QTest::mousePress(p.w("DrehTaste"), Qt::LeftButton);
    // Turning shows the following card, not the removed one.
    QCOMPARE(p.face(), TestProgram::foreignFace(following));
    QTest::mouseRelease(p.w("DrehTaste"), Qt::LeftButton);
    QCOMPARE(p.face(), TestProgram::germanFace(following));
}

void TestAlle::turningWithoutASet()
{
    TestProgram p;
    QVERIFY(p.start(&TestProgram::closes));
    platform::ImageButton* dreh = p.button("DrehTaste");
    QTest::mousePress(dreh, Qt::LeftButton);
    // Without a set the picture still changes on press, but the card controls stay empty.
    QVERIFY(samePicture(dreh->picture(), stored("drehen_gedrückt")));
    QCOMPARE(p.face(), QString(" |  | "));
    QTest::mouseRelease(dreh, Qt::LeftButton);
    QVERIFY(samePicture(dreh->picture(), stored("drehen_normal")));
    QCOMPARE(p.face(), QString(" |  | "));

    p.click("Sprachumschaltung"); // switches the buttons, draws nothing
    QCOMPARE(p.window->sideCode(), QString("F"));
    QVERIFY(p.w("DrehTaste2")->isEnabled());
    QCOMPARE(p.face(), QString(" |  | "));
}

void TestAlle::sideSwitch()
{
    TestProgram p;
    QVERIFY(p.start(p.loads(makeSet(10))));
    p.key(Qt::Key_F1);
    const int before = p.window->learning().currentPos;

    p.click("Sprachumschaltung");
    // The side switch makes a new draw, so the position changes.
    QVERIFY(p.window->learning().currentPos != before); // a new draw
    QCOMPARE(p.window->leadingSide(), QString("Fremdsprache"));
    // The two turn buttons swap: the first is disabled and shows the empty oval, the second is
    // enabled.
    QVERIFY(!p.w("DrehTaste")->isEnabled());
    QVERIFY(p.w("DrehTaste2")->isEnabled());
    QVERIFY(samePicture(p.button("DrehTaste")->picture(), stored("Oval_leer")));
    QVERIFY(samePicture(p.button("DrehTaste2")->picture(), stored("drehen2_normal")));
    const int drawn = p.currentCard();
    QVERIFY(drawn >= 1);
    QCOMPARE(p.face(), TestProgram::foreignFace(drawn));

    QTest::mousePress(p.w("DrehTaste2"), Qt::RightButton);
    // While held, the second button shows the German face.
    QCOMPARE(p.face(), TestProgram::germanFace(drawn));
    QVERIFY(samePicture(p.button("DrehTaste2")->picture(), stored("drehen2_gedrückt")));
    QTest::mouseRelease(p.w("DrehTaste2"), Qt::RightButton);
    QCOMPARE(p.face(), TestProgram::foreignFace(drawn));

    p.key(Qt::Key_F6); // stepping shows the foreign face too
    QCOMPARE(p.face(), TestProgram::foreignFace(p.currentCard()));

    // A load keeps the leading side.
    platform::ModalTest::queueDriver(p.loads(makeSet(4)));
    p.click("HoleVokabeln_Button");
    // After the load the foreign face still leads.
    QCOMPARE(p.face(), TestProgram::foreignFace(p.currentCard()));

    p.click("Sprachumschaltung");
    // Switching back restores the German side and the first turn button.
    QCOMPARE(p.window->sideCode(), QString("D"));
    QVERIFY(p.w("DrehTaste")->isEnabled());
    QVERIFY(!p.w("DrehTaste2")->isEnabled());
    QVERIFY(samePicture(p.button("DrehTaste")->picture(), stored("drehen_normal")));
    QVERIFY(samePicture(p.button("DrehTaste2")->picture(), stored("Oval_leer")));
    QCOMPARE(p.face(), TestProgram::germanFace(p.currentCard()));
}

void TestAlle::lineBreakMarks()
{
    cards::CardSet set = makeSet(2);
    // A break typed in the editor (carriage return and line feed) is one break as well.
    set.cards[1].germanText = u"eins@zwei@@drei\r\nvier";
    set.cards[1].foreignText = u"one@two";
    TestProgram p;
    QVERIFY(p.start(p.loads(set)));
    p.key(Qt::Key_F8); // card 1, German face
    QCOMPARE(p.text("TextFeld"), QString("eins\nzwei\n\ndrei\nvier"));
    // On the German face the phonetic field stays empty.
    QCOMPARE(p.text("LautschriftFeld"), QString()); // even though the card has a phonetic
    // The set keeps carriage returns from now on; the foreign text is untouched until shown.
    QCOMPARE(p.state.set.cards[1].germanText, std::u16string(u"eins\rzwei\r\rdrei\r\nvier"));
    QCOMPARE(p.state.set.cards[1].foreignText, std::u16string(u"one@two"));
    QTest::mousePress(p.w("DrehTaste"), Qt::LeftButton);
    QCOMPARE(p.text("TextFeld"), QString("one\ntwo"));
    // The foreign face shows the phonetic, and its text is converted only now.
    QCOMPARE(p.text("LautschriftFeld"), QString("haUs 1"));
    QTest::mouseRelease(p.w("DrehTaste"), Qt::LeftButton);
    QCOMPARE(p.state.set.cards[1].foreignText, std::u16string(u"one\rtwo"));
    QCOMPARE(p.text("TextFeld"), QString("eins\nzwei\n\ndrei\nvier"));
}

void TestAlle::exitAsksButEndDoesNot()
{
    TestProgram p;
    QVERIFY(p.start(p.loads(makeSet(3))));
    // Baseline for the dialog count, since the start has already shown one.
    int shown = platform::ModalTest::shownCount();
    QString asked;
    // Records which dialog opened and answers no.
    auto answerNo = [&asked](QDialog* d) {
        asked = QString::fromLatin1(d->metaObject()->className());
        d->reject();
    };

    platform::ModalTest::queueDriver(answerNo);
    p.key(Qt::Key_F11);
    ++shown;
    // The question after F11 is awaited with QTRY; answering no must not end the program.
    QTRY_COMPARE(platform::ModalTest::shownCount(), shown);
    QCOMPARE(asked, QString("learners::EndeFrm"));
    QCOMPARE(p.ended, 0);

    asked.clear();
    platform::ModalTest::queueDriver(answerNo);
    p.click("OK_Taste");
    QCOMPARE(asked, QString("learners::EndeFrm"));
    // The mouse click on OK_Taste is checked at once. After the no, the button shows its normal
    // picture again.
    QCOMPARE(platform::ModalTest::shownCount(), ++shown);
    QVERIFY(samePicture(p.button("OK_Taste")->picture(), stored("Abbrechen_normal")));
    QCOMPARE(p.ended, 0);

    p.key(Qt::Key_F12);
    // F12 ends through the end-process handler without asking, so the dialog count stays the same.
    QTRY_COMPARE(p.ended, 1);
    QCOMPARE(platform::ModalTest::shownCount(), shown); // no question

    // A screen reader's press on the entry gets its answer before the program ends.
    p.window->findChild<QAction*>("mnu_Beenden")->trigger();
    // When trigger() returns the program has not yet ended; it ends right after.
    QCOMPARE(p.ended, 1);
    QTRY_COMPARE(p.ended, 2);
    QCOMPARE(platform::ModalTest::shownCount(), shown);
}

// A screen reader's press on a control or menu entry that opens a modal
// window returns first and the window opens right after; a press that waited
// for the window would hold the screen reader until the window closed.
void TestAlle::screenReaderPressOpensModalAfterwards_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("window");
    QTest::newRow("HoleVokabeln_Button") << "HoleVokabeln_Button" << "learners::oeffnen";
    QTest::newRow("Kopf") << "Kopf" << "learners::oeffnen";
    QTest::newRow("OK_Taste") << "OK_Taste" << "learners::EndeFrm";
    QTest::newRow("MyWeb") << "MyWeb" << "learners::WebForm";
    QTest::newRow("mnu_Öffnen") << "mnu_Öffnen" << "learners::oeffnen";
    QTest::newRow("mnu_Verlassen") << "mnu_Verlassen" << "learners::EndeFrm";
    QTest::newRow("mnu_Web") << "mnu_Web" << "learners::WebForm";
}

void TestAlle::screenReaderPressOpensModalAfterwards()
{
    QFETCH(QString, control);
    QFETCH(QString, window);
    TestProgram p;
    QVERIFY(p.start(p.loads(makeSet(3))));
    // Baseline for the count, taken after the start dialog.
    const int shown = platform::ModalTest::shownCount();
    QString opened;
    platform::ModalTest::queueDriver([&opened](QDialog* d) {
        opened = QString::fromLatin1(d->metaObject()->className());
        d->reject();
    });
    // Menu entries are QActions found by name. Controls are pressed through their accessibility
    // press action instead.
    if (auto* entry = p.window->findChild<QAction*>(control)) {
        entry->trigger(); // what the accessible menu entry's press does
    } else {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(p.w(control));
        QVERIFY(iface && iface->actionInterface());
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    // When the press returns, no new dialog has been shown yet; one appears shortly after, and it
    // is the expected window.
    QCOMPARE(platform::ModalTest::shownCount(), shown);
    QTRY_COMPARE(opened, window);
    QCOMPARE(platform::ModalTest::shownCount(), shown + 1);
}

void TestAlle::webLinks()
{
    TestProgram p;
    QVERIFY(p.start(&TestProgram::closes));
    // The web form is opened first by its button, then by Ctrl+W.
    for (int byMenu = 0; byMenu < 2; ++byMenu) {
        QString form;
        platform::ModalTest::queueDriver([&](QDialog* d) {
            form = QString::fromLatin1(d->metaObject()->className());
            // The driver leaves the hourglass on, so the window must turn it off after the form
            // closes.
            platform::ScreenPointer::hourglass(); // as its exit button leaves it
            d->reject();
        });
        if (byMenu)
            p.key(Qt::Key_W, Qt::ControlModifier);
        else
            p.click("MyWeb");
        QTRY_COMPARE(form, QString("learners::WebForm"));
        QVERIFY(!platform::ScreenPointer::isHourglass());
    }
    // The web button ends up with its normal picture.
    QVERIFY(samePicture(p.button("MyWeb")->picture(), stored("Web_normal")));
}

QTEST_MAIN(TestAlle)
#include "tst_ALLE.moc"
