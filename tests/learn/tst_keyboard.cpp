// The learn window with the keyboard only: Space held on the card turns it
// (auto-repeat does not flicker), Tab visits every button a mouse can press
// and the one with the keyboard shows it, Space and Enter press it, the menu
// keys work wherever the keyboard is, and screen readers hear the face in view.

#include "AlleTestProgram.h"

#include "common/KeyboardUser.h"
#include "common/RenderToPng.h"
#include "learn/ALLETable.h"

#include <QAccessible>
#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

using testing::TestProgram;
using testing::makeSet;
using testing::samePicture;
using testing::stored;
using namespace testutil;

namespace {

// The card area has the keyboard, as after the window start.
// The card: the control screen readers hear and the keyboard rests on.
QWidget* cardControl(TestProgram& p)
{
    return p.window->findChild<QWidget*>(QStringLiteral("Karte"));
}

bool cardHasKeyboard(TestProgram& p)
{
    return keyboardOwner() == cardControl(p);
}

// The colour of the pixel at `at` of what the window shows.
QColor shownAt(QWidget* w, QPoint at)
{
    return w->grab().toImage().pixelColor(at);
}

const QColor FocusBlue(0, 0, 128);

// Program start with `set`, and the window has the keyboard back from the open dialog.
bool startActive(TestProgram& p, const cards::CardSet& set)
{
    return p.start(p.loads(set)) && QTest::qWaitForWindowActive(p.window.get());
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void spaceTurnsWhileHeld_data();
    void spaceTurnsWhileHeld();
    void spaceOnAButtonPressesIt();
    void losingTheKeyboardEndsTheTurn();
    void tabVisitsEveryButton();
    void tabPassesOverTheHelpFrame();
    void keyboardIsVisible();
    void enterAndSpacePress_data();
    void enterAndSpacePress();
    void menuKeysFromEveryControl();
    void escapeFromAMenuGivesTheKeyboardBack();
    void helpNamesTheKeys();
    void screenReaderHearsTheFace();
    void screenReaderHearsWhatRemoveAndReadmitDid();
    void countersAndTitleByNameAndValue();
};

void TestKeyboard::spaceTurnsWhileHeld_data()
{
    QTest::addColumn<bool>("foreignLeading");
    QTest::newRow("German leading") << false;
    QTest::newRow("foreign leading") << true;
}

void TestKeyboard::spaceTurnsWhileHeld()
{
    QFETCH(bool, foreignLeading);
    TestProgram p;
    QVERIFY(startActive(p, makeSet(10)));
    if (foreignLeading)
        p.window->sideSwitch();
    p.key(Qt::Key_F1);
    QVERIFY(cardHasKeyboard(p));
    const int card = p.currentCard();
    const QString leading = foreignLeading ? TestProgram::foreignFace(card) : TestProgram::germanFace(card);
    const QString other = foreignLeading ? TestProgram::germanFace(card) : TestProgram::foreignFace(card);
    platform::ImageButton* turn = p.button(foreignLeading ? "DrehTaste2" : "DrehTaste");
    const QString pressed = foreignLeading ? "drehen2_gedrückt" : "drehen_gedrückt";
    const QString normal = foreignLeading ? "drehen2_normal" : "drehen_normal";
    QCOMPARE(p.face(), leading);

    press(Qt::Key_Space);
    QCOMPARE(p.face(), other);
    QVERIFY(samePicture(turn->picture(), stored(pressed)));
    // Held long, the key repeats: the other face stays, not once the leading one.
    for (int i = 0; i < 20; ++i) {
        repeat(Qt::Key_Space, i % 2 == 0);
        QCOMPARE(p.face(), other);
        QVERIFY(samePicture(turn->picture(), stored(pressed)));
    }
    QTest::qWait(100);
    QCOMPARE(p.face(), other);
    release(Qt::Key_Space);
    QCOMPARE(p.face(), leading);
    QVERIFY(samePicture(turn->picture(), stored(normal)));
    // Turning changes nothing else: the same card, no command ran.
    QCOMPARE(p.currentCard(), card);
    QVERIFY(cardHasKeyboard(p));
}

void TestKeyboard::spaceOnAButtonPressesIt()
{
    TestProgram p;
    QVERIFY(startActive(p, makeSet(10)));
    p.key(Qt::Key_F1);
    // The side switch has the keyboard: Space presses it and turns nothing,
    // once however long it is held.
    p.w("Sprachumschaltung")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    for (int i = 0; i < 6; ++i)
        repeat(Qt::Key_Space, i % 2 == 0);
    release(Qt::Key_Space);
    QCOMPARE(p.window->leadingSide(), QString("Fremdsprache"));
    QCOMPARE(p.face(), TestProgram::foreignFace(p.currentCard()));

    // The turn button with the keyboard turns while Space is held, like the mouse.
    platform::ImageButton* turn = p.button("DrehTaste2");
    turn->setFocus(Qt::TabFocusReason);
    const int card = p.currentCard();
    press(Qt::Key_Space);
    QCOMPARE(p.face(), TestProgram::germanFace(card));
    repeat(Qt::Key_Space);
    repeat(Qt::Key_Space, false);
    QCOMPARE(p.face(), TestProgram::germanFace(card));
    QTest::qWait(100);
    QCOMPARE(p.face(), TestProgram::germanFace(card));
    release(Qt::Key_Space);
    QCOMPARE(p.face(), TestProgram::foreignFace(card));
    QVERIFY(samePicture(turn->picture(), stored("drehen2_normal")));
}

void TestKeyboard::losingTheKeyboardEndsTheTurn()
{
    TestProgram p;
    QVERIFY(startActive(p, makeSet(10)));
    p.key(Qt::Key_F1);
    const int card = p.currentCard();
    press(Qt::Key_Space);
    QCOMPARE(p.face(), TestProgram::foreignFace(card));
    // The exit window opens while Space is still down; its release goes there.
    QString faceUnderTheQuestion;
    platform::ModalTest::queueDriver([&](QDialog* d) {
        faceUnderTheQuestion = p.face();
        d->reject();
    });
    p.key(Qt::Key_F11);
    QTRY_VERIFY(!faceUnderTheQuestion.isEmpty());
    QCOMPARE(faceUnderTheQuestion, TestProgram::germanFace(card));
    QVERIFY(samePicture(p.button("DrehTaste")->picture(), stored("drehen_normal")));
    // Back in the window a new press turns again.
    QVERIFY(QTest::qWaitForWindowActive(p.window.get()));
    press(Qt::Key_Space);
    QCOMPARE(p.face(), TestProgram::foreignFace(card));
    release(Qt::Key_Space);
    QCOMPARE(p.face(), TestProgram::germanFace(card));
}

void TestKeyboard::tabVisitsEveryButton()
{
    TestProgram p;
    QVERIFY(startActive(p, makeSet(10)));
    QVERIFY(cardHasKeyboard(p));
    const QStringList visited = tabRound(cardControl(p));

    // The disabled turn button is passed over.
    QStringList expected = learn::alleTabOrder();
    expected.removeAll("DrehTaste2");
    QCOMPARE(visited, expected);
    // Every control a mouse can press is among them.
    for (auto* b : p.window->centralWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (b->isEnabled() && !b->isHidden())
            QVERIFY2(visited.contains(b->objectName()), qPrintable(b->objectName()));

    // Shift+Tab walks back; hidden hint buttons drop out.
    tab(true);
    QCOMPARE(keyboardOwnerName(), expected.last());
    p.click("TextTaste");
    QVERIFY(p.w("HilfeTaste")->isHidden());
    p.w("TextTaste")->setFocus(Qt::TabFocusReason);
    tab();
    QCOMPARE(keyboardOwnerName(), QString("HoleVokabeln_Button"));
    tab();
    QCOMPARE(keyboardOwnerName(), QString("Kopf"));
}

void TestKeyboard::tabPassesOverTheHelpFrame()
{
    TestProgram p;
    QVERIFY(startActive(p, makeSet(10)));
    p.key(Qt::Key_H, Qt::ControlModifier);
    QVERIFY(p.w("Hifeseite")->isVisible());
    // Only what the mouse can reach: the bottom row and the title bar (the
    // web button lies under the frame's right end), then the card again.
    QCOMPARE(tabRound(cardControl(p)),
             QStringList({"Schrift_Größe(0)", "Schrift_Größe(1)", "Schrift_Größe(2)", "Schrift_Größe(3)", "TextTaste",
                          "HoleVokabeln_Button", "HilfeTaste", "Kopf", "OK_Taste"}));
    // The card lies under the frame: Space turns nothing there, as the mouse cannot.
    QVERIFY(cardHasKeyboard(p));
    const QString face = p.face();
    press(Qt::Key_Space);
    QCOMPARE(p.face(), face);
    QVERIFY(samePicture(p.button("DrehTaste")->picture(), stored("drehen_normal")));
    release(Qt::Key_Space);
    QCOMPARE(p.face(), face);
}

void TestKeyboard::keyboardIsVisible()
{
    TestProgram p;
    QVERIFY(startActive(p, makeSet(10)));
    QWidget* client = p.window->centralWidget();
    // The card area has the keyboard: a frame just outside the word field.
    const QRect word = p.w("VokabelFeld")->geometry();
    const QPoint justOutside = word.topLeft() - QPoint(4, 4);
    QCOMPARE(shownAt(client, justOutside), FocusBlue);

    // A picture button with the keyboard frames itself; the card frame goes.
    p.w("Taste")->setFocus(Qt::TabFocusReason);
    QCOMPARE(shownAt(p.w("Taste"), QPoint(1, 1)), FocusBlue);
    QVERIFY(shownAt(client, justOutside) != FocusBlue);
    p.w("RAUS_Taste")->setFocus(Qt::TabFocusReason);
    QVERIFY(shownAt(p.w("Taste"), QPoint(1, 1)) != FocusBlue);
    QCOMPARE(shownAt(p.w("RAUS_Taste"), QPoint(1, 1)), FocusBlue);
    QVERIFY(!testutil::renderToPng(p.window.get(), "merkzug_focus_on_raus").isEmpty());
    // A push button shows the same frame.
    p.w("Schrift_setzen(0)")->setFocus(Qt::TabFocusReason);
    QCOMPARE(shownAt(p.w("Schrift_setzen(0)"), QPoint(1, 1)), FocusBlue);
    QVERIFY(shownAt(p.w("RAUS_Taste"), QPoint(1, 1)) != FocusBlue);
    p.w("RAUS_Taste")->setFocus(Qt::TabFocusReason);
    QVERIFY(shownAt(p.w("Schrift_setzen(0)"), QPoint(1, 1)) != FocusBlue);
    // A click on a button gives the keyboard back to the card, so Space turns
    // again after the mouse was used.
    QTest::mouseClick(p.w("Tasteho"), Qt::LeftButton);
    QVERIFY(cardHasKeyboard(p));
    QCOMPARE(shownAt(client, justOutside), FocusBlue);
}

void TestKeyboard::enterAndSpacePress_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("next by Enter") << "Taste" << Qt::Key_Return;
    QTest::newRow("next by Space") << "Taste" << Qt::Key_Space;
    QTest::newRow("next by keypad Enter") << "Taste" << Qt::Key_Enter;
    QTest::newRow("font mode by Enter") << "Schrift_setzen(3)" << Qt::Key_Return;
    QTest::newRow("font mode by Space") << "Schrift_setzen(3)" << Qt::Key_Space;
}

void TestKeyboard::enterAndSpacePress()
{
    QFETCH(QString, control);
    QFETCH(Qt::Key, key);
    TestProgram p;
    QVERIFY(startActive(p, makeSet(10)));
    p.key(Qt::Key_F1);
    const int before = p.window->learning().currentPos;
    p.w(control)->setFocus(Qt::TabFocusReason);
    press(key);
    // Pressed while held, the command on release.
    if (auto* b = p.button(control)) {
        QVERIFY(samePicture(b->picture(), stored("nächste_gedrückt")));
        QCOMPARE(p.window->learning().currentPos, before);
    }
    repeat(key);
    repeat(key, false);
    release(key);
    if (control == "Taste") {
        QVERIFY(p.window->learning().currentPos != before);
        QVERIFY(samePicture(p.button(control)->picture(), stored("nächste_normal")));
        QCOMPARE(p.face(), TestProgram::germanFace(p.currentCard()));
    } else {
        QCOMPARE(p.window->wordFont(), QString("Times New Roman"));
        QCOMPARE(p.text("InfoFeld"), QString("Schriften angepasst"));
    }
    // One command for one press, however long the key was held.
    const int after = p.window->learning().currentPos;
    repeat(key);
    QTest::qWait(100);
    QCOMPARE(p.window->learning().currentPos, after);
}

void TestKeyboard::menuKeysFromEveryControl()
{
    TestProgram p;
    QVERIFY(startActive(p, makeSet(10)));
    QStringList places = learn::alleTabOrder();
    places.removeAll("DrehTaste2");
    places << "MaxVokFeld" << "MaxLernFeld" << "VokNr";
    for (const QString& place : places) {
        QWidget* w = p.w(place);
        if (qobject_cast<QLineEdit*>(w))
            QTest::mouseClick(w, Qt::LeftButton); // the counters take the keyboard on a click
        else
            w->setFocus(Qt::TabFocusReason);
        QCOMPARE(keyboardOwnerName(), place);
        QTest::keyClick(w, Qt::Key_F9);
        QVERIFY2(p.text("TitelText") == "Vokabeln: Ende.", qPrintable(place));
        QTest::keyClick(w, Qt::Key_F8);
        QVERIFY2(p.text("TitelText") == "Vokabeln: Anfang.", qPrintable(place));
        QTest::keyClick(w, Qt::Key_H, Qt::ControlModifier);
        QVERIFY2(p.w("Hifeseite")->isVisible(), qPrintable(place));
        QTest::keyClick(w, Qt::Key_H, Qt::ControlModifier);
        QVERIFY2(!p.w("Hifeseite")->isVisible(), qPrintable(place));
    }
}

void TestKeyboard::escapeFromAMenuGivesTheKeyboardBack()
{
    TestProgram p;
    QVERIFY(p.start(p.loads(makeSet(10))));
    QVERIFY(QTest::qWaitForWindowActive(p.window.get()));
    p.key(Qt::Key_F1);
    QWidget* before = keyboardOwner();
    QMenuBar* bar = p.window->menuBar();
    QMenu* learn = p.window->findChild<QMenu*>("mnu_lernen");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(learn->menuAction()).center());
    QTRY_VERIFY(learn->isVisible());
    QTest::keyClick(learn, Qt::Key_Escape);
    QTRY_VERIFY(!learn->isVisible());
    // The test platform leaves the closed menu the active window, where a
    // desktop gives the activation back to the window at once.
    QTest::qWait(20);
    p.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p.window.get()));
    QTRY_COMPARE(keyboardOwner(), before);
    // Space turns the card, as before the menu; it opens no menu.
    const int card = p.currentCard();
    press(Qt::Key_Space);
    QCOMPARE(p.face(), TestProgram::foreignFace(card));
    QVERIFY(!learn->isVisible());
    release(Qt::Key_Space);
    QCOMPARE(p.face(), TestProgram::germanFace(card));
}

void TestKeyboard::helpNamesTheKeys()
{
    TestProgram p;
    QVERIFY(startActive(p, makeSet(3)));
    p.click("HilfeTaste");
    auto* frame = qobject_cast<QGroupBox*>(p.w("Hifeseite"));
    auto* parts = frame->findChild<QLabel*>("Label2(5)");
    auto* keys = frame->findChild<QLabel*>("Label2(6)");
    QVERIFY(keys);
    // Ours comes after the frame's texts, and inside the frame.
    QVERIFY(keys->geometry().top() >= parts->geometry().bottom());
    QVERIFY(frame->rect().contains(keys->geometry()));
    QVERIFY(keys->text().contains("Leertaste") && keys->text().contains("Tabulatortaste")
            && keys->text().contains("Eingabetaste") && keys->text().contains("Rückseite"));
    const QRect needed = keys->fontMetrics().boundingRect(QRect(0, 0, keys->width(), 10000), Qt::TextWordWrap,
                                                           keys->text());
    QVERIFY(needed.height() <= keys->height());
}

void TestKeyboard::screenReaderHearsTheFace()
{
    TestProgram p;
    QVERIFY(startActive(p, makeSet(10)));
    ScreenReaderLog reader;
    p.key(Qt::Key_F8); // card 1
    QCOMPARE(reader.texts(), QStringList({})); // told once the key's work is done
    QTRY_COMPARE(reader.texts(), QStringList({"Deutsch: Haus 1. Das Haus 1 steht hier."}));
    QCOMPARE(reader.controls(), QStringList({"Karte"}));

    reader.clear();
    press(Qt::Key_Space);
    repeat(Qt::Key_Space);
    QTRY_COMPARE(reader.texts(),
                 QStringList({"Fremdsprache: house 1, Lautschrift haws ʁ. The house 1 stands here."}));
    release(Qt::Key_Space);
    QTRY_COMPARE(reader.texts().size(), 2);
    QCOMPARE(reader.texts().last(), QString("Deutsch: Haus 1. Das Haus 1 steht hier."));

    // A load shows several cards on its way; the reader hears the last one only.
    reader.clear();
    platform::ModalTest::queueDriver(p.loads(makeSet(5, "Zweiter Satz")));
    p.click("HoleVokabeln_Button");
    QTRY_COMPARE(reader.texts().size(), 1);
    QCOMPARE(reader.texts().first(), QString("Deutsch: Haus %1. Das Haus %1 steht hier.").arg(p.currentCard()));
    // Read as a whole, the card gives the face in view.
    QCOMPARE(QAccessible::queryAccessibleInterface(cardControl(p))->text(QAccessible::Description),
             reader.texts().first());
}

void TestKeyboard::screenReaderHearsWhatRemoveAndReadmitDid()
{
    TestProgram p;
    QVERIFY(startActive(p, makeSet(10)));
    p.key(Qt::Key_F8); // card 1
    ScreenReaderLog reader;
    p.key(Qt::Key_F4);
    QTRY_COMPARE(reader.texts(), QStringList({"Entfernt. Noch 9. Deutsch: Haus 1. Das Haus 1 steht hier."}));
    reader.clear();
    p.key(Qt::Key_F5);
    QTRY_COMPARE(reader.texts(),
                 QStringList({"Alle Karten wieder dabei. Noch 10. Deutsch: Haus 1. Das Haus 1 steht hier."}));
    // A step tells the card alone.
    reader.clear();
    p.key(Qt::Key_F6);
    QTRY_COMPARE(reader.texts().size(), 1);
    QVERIFY2(reader.texts().first().startsWith("Deutsch: Haus "), qPrintable(reader.texts().first()));
}

void TestKeyboard::countersAndTitleByNameAndValue()
{
    TestProgram p;
    QVERIFY(startActive(p, makeSet(10)));
    p.key(Qt::Key_F4);
    p.key(Qt::Key_F9);
    const QList<QPair<QString, QString>> expected = {
        {"MaxVokFeld", "Gesamt"}, {"MaxLernFeld", "Rest"}, {"VokNr", "Laufende Vokabelnummer"}, {"TitelText", "Titel"}};
    for (const auto& [control, name] : expected) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(p.w(control));
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QCOMPARE(iface->text(QAccessible::Value), p.text(control));
        QVERIFY(iface->textInterface());
        QCOMPARE(iface->textInterface()->text(0, iface->textInterface()->characterCount()), p.text(control));
    }
    QCOMPARE(p.text("MaxLernFeld"), QString("9"));
    QCOMPARE(p.text("TitelText"), QString("Vokabeln: Ende."));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
