/*
 * Drives ImageButton with synthetic mouse, key and accessibility events and checks its picture,
 * cursor, held state and signals. Most tests build a Fixture: a shown window holding a button with
 * a green normal look, a red pressed look and two cursors, beside an unconfigured neighbour. The
 * shown look is read as the colour of the picture's first pixel. The tests pin the signal order
 * mouseDown, mouseUp, clicked. Every mouse button shows the pressed look, but only the left one
 * clicks, and only when released over the button. Keyboard presses, accessible presses and lazily
 * made pictures go through the same states.
 */
#include "platform/ImageButton.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

using platform::ImageButton;

namespace {

// A solid picture whose single colour identifies which look is shown; it is smaller than the
// buttons' 60 by 30 geometry.
QPixmap filled(const QColor& c)
{
    QPixmap p(20, 10);
    p.fill(c);
    return p;
}

// Pictures are compared by their colour, which is all that tells them apart here.
QColor colourOf(const QPixmap& p) { return p.isNull() ? QColor() : p.toImage().pixelColor(0, 0); }

// button and neighbour are children of window and are deleted with it. The constructor waits until
// the window is exposed, so events sent by the tests reach a visible button.
struct Fixture {
    QWidget window;
    ImageButton* button;
    ImageButton* neighbour;
    // Handed to the looks by address, so the tests can check which shape the button shows in each
    // state.
    const QCursor normalCursor{ Qt::PointingHandCursor };
    const QCursor pressedCursor{ Qt::ClosedHandCursor };

    Fixture()
    {
        window.resize(200, 100);
        button = new ImageButton(&window);
        button->setGeometry(10, 10, 60, 30);
        button->setNormalLook(filled(Qt::green), &normalCursor);
        button->setPressedLook(filled(Qt::red), &pressedCursor);
        // The neighbour gets no looks. It serves as a place to drag onto and as a second focus
        // target.
        neighbour = new ImageButton(&window);
        neighbour->setGeometry(100, 10, 60, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

} // namespace

class TestImageButton : public QObject {
    Q_OBJECT
private slots:
    void pressAndReleaseOver_data();
    void pressAndReleaseOver();
    void dragOffDoesNotClick_data();
    void dragOffDoesNotClick();
    void pressLookCondition();
    void secondButtonWhileHeld();
    void doubleClickClicksOnce();
    void disabledDrawsPictureAsSet();
    void accessibleNameAndPress();
    void keysPressWhileHeld_data();
    void keysPressWhileHeld();
    void keyPressEndsWithTheKeyboard();
    void picturesAreMadeWhenFirstNeeded();
};

void TestImageButton::pressAndReleaseOver_data()
{
    QTest::addColumn<Qt::MouseButton>("mouse");
    QTest::addColumn<bool>("clicks");
    // Every button presses the look; only the left one clicks.
    QTest::newRow("left") << Qt::LeftButton << true;
    QTest::newRow("right") << Qt::RightButton << false;
    QTest::newRow("middle") << Qt::MiddleButton << false;
}

void TestImageButton::pressAndReleaseOver()
{
    QFETCH(Qt::MouseButton, mouse);
    QFETCH(bool, clicks);
    Fixture f;
    ImageButton* b = f.button;
    QCOMPARE(colourOf(b->picture()), QColor(Qt::green));
    QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);

    QStringList order;
    // mouseDown and mouseUp carry the mouse button that caused them, and each lambda appends to
    // order so the sequence of all three signals can be compared at the end.
    connect(b, &ImageButton::mouseDown, b, [&](Qt::MouseButton m) {
        QCOMPARE(m, mouse);
        order << "down";
    });
    connect(b, &ImageButton::mouseUp, b, [&](Qt::MouseButton m) {
        QCOMPARE(m, mouse);
        // The normal look is back before the window hears of the release.
        QCOMPARE(colourOf(b->picture()), QColor(Qt::green));
        order << "up";
    });
    connect(b, &ImageButton::clicked, b, [&] { order << "click"; });

    // The press at (5, 5) and the release at (50, 20) both fall inside the 60 by 30 button, so the
    // release counts as over it.
    QTest::mousePress(b, mouse, {}, QPoint(5, 5));
    QCOMPARE(colourOf(b->picture()), QColor(Qt::red));
    QCOMPARE(b->cursor().shape(), Qt::ClosedHandCursor);
    QVERIFY(b->isHeld());
    QCOMPARE(b->grab().toImage().pixelColor(30, 15), QColor(Qt::red)); // what is drawn, stretched

    QTest::mouseRelease(b, mouse, {}, QPoint(50, 20));
    QCOMPARE(colourOf(b->picture()), QColor(Qt::green));
    QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(!b->isHeld());
    // Right and middle presses still emit mouseDown and mouseUp, but never clicked.
    QCOMPARE(order, clicks ? QStringList({ "down", "up", "click" }) : QStringList({ "down", "up" }));
}

void TestImageButton::dragOffDoesNotClick_data()
{
    QTest::addColumn<Qt::MouseButton>("mouse");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
}

void TestImageButton::dragOffDoesNotClick()
{
    QFETCH(Qt::MouseButton, mouse);
    Fixture f;
    ImageButton* b = f.button;
    // The release at the neighbour's position is sent to b, the button that was pressed, and
    // neither button may click.
    QSignalSpy clicks(b, &ImageButton::clicked);
    QSignalSpy ups(b, &ImageButton::mouseUp);
    QSignalSpy neighbourClicks(f.neighbour, &ImageButton::clicked);

    QTest::mousePress(b, mouse, {}, QPoint(5, 5));
    QTest::mouseMove(b, QPoint(120, 20)); // over the neighbour
    QCOMPARE(colourOf(b->picture()), QColor(Qt::red)); // still held: still pressed
    QTest::mouseRelease(b, mouse, {}, QPoint(120, 20));

    QCOMPARE(colourOf(b->picture()), QColor(Qt::green));
    QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
    // Released off the button: mouseUp still comes, but clicked does not.
    QCOMPARE(ups.size(), 1);
    QCOMPARE(clicks.size(), 0);
    QCOMPARE(neighbourClicks.size(), 0);

    // Dragging off and back on clicks after all (the left button only clicks).
    QTest::mousePress(b, mouse, {}, QPoint(5, 5));
    QTest::mouseMove(b, QPoint(120, 20));
    QTest::mouseMove(b, QPoint(6, 6));
    QTest::mouseRelease(b, mouse, {}, QPoint(6, 6));
    QCOMPARE(clicks.size(), mouse == Qt::LeftButton ? 1 : 0);
}

void TestImageButton::pressLookCondition()
{
    Fixture f;
    ImageButton* b = f.button;
    const QPixmap empty = filled(Qt::gray);
    b->setPicture(empty); // e.g. the empty oval of a command that cannot run now
    bool allowed = false;
    // allowed is captured by reference and the condition is asked at each press. While it is
    // false, the press keeps the picture set by setPicture and the normal cursor, yet mouseDown
    // and clicked still come.
    b->setPressLookCondition([&] { return allowed; });
    QSignalSpy downs(b, &ImageButton::mouseDown);
    QSignalSpy clicks(b, &ImageButton::clicked);

    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(colourOf(b->picture()), QColor(Qt::gray)); // neither pressed nor normal
    QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(downs.size(), 1);
    QCOMPARE(clicks.size(), 1);

    allowed = true;
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    // Once allowed, the press shows the red look, and the release goes to the green normal look,
    // not back to the gray picture.
    QCOMPARE(colourOf(b->picture()), QColor(Qt::red));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(colourOf(b->picture()), QColor(Qt::green));
}

void TestImageButton::secondButtonWhileHeld()
{
    Fixture f;
    ImageButton* b = f.button;
    QSignalSpy downs(b, &ImageButton::mouseDown);
    QSignalSpy ups(b, &ImageButton::mouseUp);
    QSignalSpy clicks(b, &ImageButton::clicked);

    // A right press during the left hold is reported as its own mouseDown and mouseUp but neither
    // ends the hold nor clicks. Only the left release does, so downs and ups count two while
    // clicks count one.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mousePress(b, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(b, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(colourOf(b->picture()), QColor(Qt::red)); // the left button still holds it
    QCOMPARE(clicks.size(), 0);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(colourOf(b->picture()), QColor(Qt::green));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(downs.size(), 2);
    QCOMPARE(ups.size(), 2);
}

void TestImageButton::doubleClickClicksOnce()
{
    Fixture f;
    ImageButton* b = f.button;
    QSignalSpy clicks(b, &ImageButton::clicked);
    QSignalSpy downs(b, &ImageButton::mouseDown);
    QSignalSpy ups(b, &ImageButton::mouseUp);

    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
    // The second press arrives as a double click.
    QTest::mouseDClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    // The press that arrives as a double click still shows the pressed look, yet the whole
    // sequence gives one clicked, not two.
    QCOMPARE(colourOf(b->picture()), QColor(Qt::red)); // it still looks pressed
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(colourOf(b->picture()), QColor(Qt::green));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(downs.size(), 2); // a turn button turns on both presses
    QCOMPARE(ups.size(), 2);
}

void TestImageButton::disabledDrawsPictureAsSet()
{
    Fixture f;
    ImageButton* b = f.button;
    b->setPicture(filled(Qt::blue));
    // Disabled, the picture is drawn as set rather than greyed, a click emits nothing and the
    // focus policy is NoFocus.
    b->setEnabled(false);
    QCOMPARE(b->grab().toImage().pixelColor(30, 15), QColor(Qt::blue));
    QSignalSpy clicks(b, &ImageButton::clicked);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicks.size(), 0);
    QCOMPARE(b->focusPolicy(), Qt::NoFocus);
}

void TestImageButton::accessibleNameAndPress()
{
    Fixture f;
    ImageButton* b = f.button;
    // The accessible name is the tool tip with surrounding spaces trimmed. An accessible name set
    // explicitly wins over the tool tip.
    b->setToolTip(QStringLiteral("  nächste Karte  "));
    QCOMPARE(b->accessibleName(), QStringLiteral("nächste Karte"));
    b->setToolTip(QStringLiteral("raus"));
    QCOMPARE(b->accessibleName(), QStringLiteral("raus"));
    f.neighbour->setAccessibleName(QStringLiteral("Ende"));
    f.neighbour->setToolTip(QStringLiteral("Programm beenden"));
    QCOMPARE(f.neighbour->accessibleName(), QStringLiteral("Ende"));

    // The interface reports the Button role with the trimmed name and offers the press action.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("raus"));
    QAccessibleActionInterface* action = iface->actionInterface();
    QVERIFY(action);
    QVERIFY(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QSignalSpy clicks(b, &ImageButton::clicked);
    QSignalSpy ups(b, &ImageButton::mouseUp);
    action->doAction(QAccessibleActionInterface::pressAction());
    // The call returns before the press runs (a modal window opened by the
    // click must not hold the screen reader's call); the press is next.
    QCOMPARE(clicks.size(), 0);
    // Processing the queued event runs the press: one mouseUp, one clicked, and the normal look
    // again.
    QCoreApplication::processEvents();
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(ups.size(), 1);
    QCOMPARE(colourOf(b->picture()), QColor(Qt::green));
}

namespace {

// Sent with sendEvent, so the button has handled the event before the call returns. autoRepeat
// marks the event as a repeat, and no text is attached.
void sendKey(QWidget* to, QEvent::Type type, Qt::Key key, bool autoRepeat = false)
{
    QKeyEvent e(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(to, &e);
}

} // namespace

void TestImageButton::keysPressWhileHeld_data()
{
    QTest::addColumn<Qt::Key>("key");
    // Space, Return and the keypad Enter all press the button.
    QTest::newRow("Space") << Qt::Key_Space;
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("keypad Enter") << Qt::Key_Enter;
}

// With the keyboard: the pressed look and mouseDown while the key is held,
// however it repeats (marked or not), then one click once it is up; a frame
// shows while the button has the keyboard.
void TestImageButton::keysPressWhileHeld()
{
    QFETCH(Qt::Key, key);
    Fixture f;
    ImageButton* b = f.button;
    // With keyboard focus, the corner pixel (1, 1) of the grabbed button must show the frame
    // colour QColor(0, 0, 128).
    b->setFocusPolicy(Qt::TabFocus);
    b->setFocus(Qt::TabFocusReason);
    QSignalSpy downs(b, &ImageButton::mouseDown);
    QSignalSpy ups(b, &ImageButton::mouseUp);
    QSignalSpy clicks(b, &ImageButton::clicked);
    QCOMPARE(b->grab().toImage().pixelColor(1, 1), QColor(0, 0, 128));

    sendKey(b, QEvent::KeyPress, key);
    QCOMPARE(colourOf(b->picture()), QColor(Qt::red));
    // Each step releases and presses the same key again, as a held key repeats. Even steps carry
    // the autoRepeat mark and odd ones do not, and both kinds keep the button pressed.
    for (int i = 0; i < 6; ++i) {
        const bool marked = i % 2 == 0;
        sendKey(b, QEvent::KeyRelease, key, marked);
        sendKey(b, QEvent::KeyPress, key, marked);
        QCOMPARE(colourOf(b->picture()), QColor(Qt::red));
    }
    // The releases inside the loop were each followed by a press, and after 100 ms none of them
    // may have clicked.
    QTest::qWait(100);
    QCOMPARE(clicks.size(), 0);
    sendKey(b, QEvent::KeyRelease, key);
    QTRY_COMPARE(clicks.size(), 1);
    QCOMPARE(colourOf(b->picture()), QColor(Qt::green));
    // The whole hold gives one mouseDown and one mouseUp, and mouseDown carries Qt::NoButton since
    // no mouse took part.
    QCOMPARE(downs.size(), 1);
    QCOMPARE(ups.size(), 1);
    QCOMPARE(downs.first().first().value<Qt::MouseButton>(), Qt::NoButton);
}

// Escape, or the keyboard going elsewhere, lets go without a click.
void TestImageButton::keyPressEndsWithTheKeyboard()
{
    Fixture f;
    ImageButton* b = f.button;
    b->setFocusPolicy(Qt::TabFocus);
    f.neighbour->setFocusPolicy(Qt::TabFocus);
    QSignalSpy clicks(b, &ImageButton::clicked);
    QSignalSpy ups(b, &ImageButton::mouseUp);
    b->setFocus(Qt::TabFocusReason);
    // Escape during the hold lets go at once: normal look and one mouseUp.
    sendKey(b, QEvent::KeyPress, Qt::Key_Space);
    sendKey(b, QEvent::KeyPress, Qt::Key_Escape);
    QCOMPARE(colourOf(b->picture()), QColor(Qt::green));
    QCOMPARE(ups.size(), 1);
    sendKey(b, QEvent::KeyPress, Qt::Key_Space);
    // Focus moving to the neighbour ends the second hold the same way, with a second mouseUp.
    f.neighbour->setFocus(Qt::TabFocusReason);
    QCOMPARE(colourOf(b->picture()), QColor(Qt::green));
    QCOMPARE(ups.size(), 2);
    // The wait gives any late click time to arrive. There must be none, and with focus gone the
    // corner pixel no longer shows the frame colour.
    QTest::qWait(100);
    QCOMPARE(clicks.size(), 0);
    QVERIFY(b->grab().toImage().pixelColor(1, 1) != QColor(0, 0, 128));
}

void TestImageButton::picturesAreMadeWhenFirstNeeded()
{
    // A window pays only for the pictures it shows: each picture is made the
    // first time the button shows it, and only once.
    QWidget window;
    window.resize(200, 100);
    int normalMade = 0, pressedMade = 0;
    auto* b = new ImageButton(&window);
    b->setGeometry(10, 10, 60, 30);
    // Each look also accepts a function that makes its picture, and the counters record each call.
    // No cursor is passed here.
    b->setNormalLook([&] { ++normalMade; return filled(Qt::green); }, nullptr);
    b->setPressedLook([&] { ++pressedMade; return filled(Qt::red); }, nullptr);
    auto* hidden = new ImageButton(&window);
    hidden->setGeometry(100, 10, 60, 30);
    int hiddenMade = 0;
    hidden->setPicture([&] { ++hiddenMade; return filled(Qt::blue); });
    hidden->hide();
    // Nothing has been made before the window is shown.
    QCOMPARE(normalMade + pressedMade + hiddenMade, 0);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Grabbing the shown button finds the normal picture, made once. The pressed picture and the
    // hidden button's picture are still unmade.
    QCOMPARE(b->grab().toImage().pixelColor(30, 15), QColor(Qt::green));
    QCOMPARE(normalMade, 1);
    QCOMPARE(pressedMade, 0);
    QCOMPARE(hiddenMade, 0);

    // Over two full presses, the pressed picture is made on the first and reused after, and the
    // normal picture is never made again.
    for (int press = 0; press < 2; ++press) {
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(colourOf(b->picture()), QColor(Qt::red));
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(colourOf(b->picture()), QColor(Qt::green));
    }
    QCOMPARE(pressedMade, 1);
    QCOMPARE(normalMade, 1);

    // Showing the hidden button makes its picture for the first paint, exactly once.
    hidden->show();
    QCOMPARE(hidden->grab().toImage().pixelColor(30, 15), QColor(Qt::blue));
    QCOMPARE(hiddenMade, 1);
}

QTEST_MAIN(TestImageButton)
#include "tst_imagebutton.moc"
