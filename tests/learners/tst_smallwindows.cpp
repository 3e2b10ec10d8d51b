// The learners' web-links window WebForm and exit window EndeFrm, driven as a
// learner would through the modal seam; both are rendered for a person to look at.

#include "common/RenderToPng.h"
#include "platform/Fonts.h"
#include "platform/ImageButton.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"
#include "shared_ui/ButtonImageStore.h"
#include "learners/EndeFrm.h"
#include "learners/WebForm.h"
#include "shared_ui/WebLinks.h"

#include <QAccessible>
#include <QLabel>
#include <QScreen>
#include <QtTest>

using namespace learners;
using namespace shared_ui;

namespace {

// Converts to ARGB32 so that both sides of every image comparison share one pixel format and
// equality turns on the pixels alone.
QImage imageOf(const QPixmap& pm) { return pm.toImage().convertToFormat(QImage::Format_ARGB32); }

// Reference picture for a button state, taken from the learners' button image store under the
// given name.
QImage storeImage(const char* name) { return imageOf(ButtonImageStore::learners().Get(name)); }

// The pointer picture currently set on this widget, in the same format as storePointer, so the two
// can be compared directly.
QImage pointerOf(const QWidget* w) { return imageOf(w->cursor().pixmap()); }

QImage storePointer(const char* name) { return imageOf(ButtonImageStore::learners().cursor(name).pixmap()); }

// findChild searches all descendants by object name; on a miss the warning names the control in
// the test log before the check that uses it fails.
template <typename T> T* child(QWidget* w, const QString& name)
{
    T* c = w->findChild<T*>(name);
    if (!c)
        qWarning("no control %s", qPrintable(name));
    return c;
}

// The web links are numbered controls: for example, i = 3 looks up "Webadressen(3)".
QLabel* link(QWidget* form, int i) { return child<QLabel>(form, QString("Webadressen(%1)").arg(i)); }

void click(QWidget* w)
{
    // Press and release both land on the same inside point, so the control counts it as a click;
    // tests that drag off release at an outside point instead.
    const QPoint mid = w->rect().center();
    QTest::mousePress(w, Qt::LeftButton, {}, mid);
    QTest::mouseRelease(w, Qt::LeftButton, {}, mid);
}

// Centred on the screen, allowing for the integer halves.
bool centred(const QWidget* w)
{
    // For example, a screen 5 pixels wide starting at 0 has centre x 2, while a 2-pixel window at
    // x 1 has centre (1+2)/2 = 1, so a window placed as centrally as possible can still be one
    // pixel off.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return qAbs(w->geometry().center().x() - screen.center().x()) <= 1
        && qAbs(w->geometry().center().y() - screen.center().y()) <= 1;
}

} // namespace

// QtTest runs each private slot in turn, calling init before and cleanup after every one, so each
// test starts with fresh handlers and counters.
class TestSmallWindows : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests, so every font check below sees the fonts this call sets up.
    void initTestCase() { platform::initFonts(); }
    void init()
    {
        // Turns on the modal seam, so showWebForm and showEndeFrm pass their dialog to the drivers
        // a test has queued.
        platform::ModalTest::enable();
        // Every address the code asks to open is appended to m_opened, so tests can check which
        // links fired and in what order.
        platform::setOpenUrlHandler([this](const QString& a) { m_opened << a; });
        // Each request to end the program only increments m_ended, which endeFrm tests compare
        // against 0 or 1.
        platform::setEndProcessHandler([this] { ++m_ended; });
        m_opened.clear();
        m_ended = 0;
    }
    void cleanup()
    {
        // Clears the seam and both handlers, so a lambda capturing this never outlives the test.
        platform::ModalTest::reset();
        platform::setOpenUrlHandler({});
        platform::setEndProcessHandler({});
        // Several tests leave the hourglass set, for example after the exit click; resetting it
        // here keeps the next test's pointer checks independent.
        platform::ScreenPointer::normal();
    }

    void webFormLayout();
    void webFormOpensLinksAndStaysOpen();
    void linkPointersAndClicks();
    void linksPressedByScreenReader();
    void exitTastePressDragOffRelease();
    void exitTasteClosesWithHourglass();
    void endeFrmLayout();
    void endeFrmYesEndsTheProgram();
    void endeFrmNoReturns();
    void endeFrmButtonLooks();
    void endeFrmByKeyboard();
    void endeFrmHasABorderOfItsOwn();
    void webFormByKeyboard();
    void render();

private:
    QStringList m_opened;
    int m_ended = 0;
};

void TestSmallWindows::webFormLayout()
{
    // The hourglass is set first, so the check after construction shows that building the window
    // puts the default pointer back.
    platform::ScreenPointer::hourglass(); // the load sets the default pointer
    WebForm form;
    QVERIFY(!platform::ScreenPointer::isHourglass());
    QCOMPARE(form.size(), QSize(658, 423));
    QCOMPARE(form.accessibleName(), QString("Webseiten")); // no caption, but a name for screen readers
    QVERIFY(!(form.windowFlags() & Qt::WindowTitleHint));
    QVERIFY(!(form.windowFlags() & Qt::WindowSystemMenuHint));
    QVERIFY(!(form.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QVERIFY(form.windowTitle().isEmpty());
    QCOMPARE(form.palette().color(QPalette::Window), QColor(224, 224, 224));
    QVERIFY(centred(&form));
    QVERIFY(platform::hasSunkenEdge(&form));

    // twipsRect turns twip coordinates into the pixel rectangle the label must occupy.
    QCOMPARE(child<QLabel>(&form, "Kopf")->geometry(), platform::twipsRect(0, 0, 4080, 1185));
    QVERIFY(!child<QLabel>(&form, "Kopf")->pixmap().isNull());
    QCOMPARE(child<QLabel>(&form, "Picture1")->geometry(), platform::twipsRect(240, 720, 2295, 3135));
    QVERIFY(!child<QLabel>(&form, "Picture1")->pixmap().isNull());

    // Tops in twips of the first seven links, which share left 2880 and width 6855; link 7 is laid
    // out separately below.
    const int tops[7] = {720, 1200, 1800, 2280, 2880, 3480, 3960};
    for (int i = 0; i < 7; ++i) {
        QLabel* l = link(&form, i);
        QVERIFY(l);
        QCOMPARE(l->geometry(), platform::twipsRect(2880, tops[i], 6855, 375));
        QCOMPARE(l->text(), webLinks().at(i).caption);
        QCOMPARE(l->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(l->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(platform::fontFamilyName(l), QString("Arial"));
        QCOMPARE(l->font().pointSizeF(), 12.0);
        QVERIFY(l->font().bold());
        // The caption fits its label.
        QVERIFY(QFontMetrics(l->font()).horizontalAdvance(l->text()) < l->contentsRect().width());
    }
    // The eighth link is the home-page link: a full-width row starting at the left margin, with
    // its own fixed caption.
    QCOMPARE(link(&form, 7)->geometry(), platform::twipsRect(240, 4560, 9495, 375));
    QCOMPARE(link(&form, 7)->text(), QString("Vokabeltrainer Webseite mit eventuell neuen Vokabeln und Texten."));
    QVERIFY(QFontMetrics(link(&form, 7)->font()).horizontalAdvance(link(&form, 7)->text())
            < link(&form, 7)->contentsRect().width());

    // A two-pixel separator that spans the whole window width.
    QWidget* line = child<QWidget>(&form, "Line1(1)");
    QCOMPARE(line->height(), 2);
    QCOMPARE(line->width(), form.width());
    QCOMPARE(line->palette().color(QPalette::Window), QColor(72, 164, 232));

    QLabel* text = child<QLabel>(&form, "Text1");
    // Only the top-left corner and the width follow the twip layout; the height is checked against
    // the window's bottom edge instead.
    QCOMPARE(text->geometry().topLeft(), platform::twipsRect(240, 5280, 8175, 1095).topLeft());
    QCOMPARE(text->width(), platform::twips(8175));
    QCOMPARE(text->geometry().bottom(), form.height() - 1); // ends at the window's edge, not below it
    // heightForWidth at the label's own width gives the height the wrapped text needs; if that is
    // no more than the actual height, nothing is cut off.
    QVERIFY(text->heightForWidth(text->width()) <= text->height()); // and the whole text fits
    QCOMPARE(text->text(),
             QString("Diese Links führen zu einigen meiner Webseiten. Es handelt sich einerseits um Themen meiner Kunst "
                     "und auch meiner kostenlosen Software. Zudem in diesem Falle auch zur Webseite des "
                     "Vokabeltrainers der 2017 neu programmiert wurde."));
    QCOMPARE(text->font().pointSizeF(), 9.75);
    QVERIFY(!text->autoFillBackground());

    auto* exit = child<platform::ImageButton>(&form, "ExitTaste");
    QCOMPARE(exit->geometry(), platform::twipsRect(8880, 5280, 750, 750));
    QCOMPARE(exit->toolTip(), QString(" Verlassen "));
    QCOMPARE(exit->accessibleName(), QString("Verlassen"));
    // Before any press, the exit button shows its normal picture.
    QCOMPARE(imageOf(exit->picture()), storeImage("OK_normal"));
}

void TestSmallWindows::webFormOpensLinksAndStaysOpen()
{
    bool stillOpen = false;
    // The driver runs while the modal WebForm is shown; the final exit click is what lets
    // showWebForm return.
    platform::ModalTest::queueDriver([&](QDialog* d) {
        QCOMPARE(d->objectName(), QString("WebForm"));
        click(link(d, 0));
        click(link(d, 7));
        click(link(d, 0)); // the same link again opens it again
        // Read before the exit click, so it shows that three link clicks did not close the window.
        stillOpen = d->isVisible();
        click(child<platform::ImageButton>(d, "ExitTaste"));
    });
    showWebForm(nullptr);
    QCOMPARE(platform::ModalTest::shownCount(), 1);
    QVERIFY(stillOpen);
    // Link 7 opens homePageAddress rather than a webLinks entry, and repeating link 0 records its
    // address a second time.
    QCOMPARE(m_opened, (QStringList{webLinks().at(0).address, homePageAddress(), webLinks().at(0).address}));
    // The window that showed it sets the default pointer back itself.
    QVERIFY(platform::ScreenPointer::isHourglass());
}

// A screen reader finds each link by its caption and presses it like a click.
void TestSmallWindows::linksPressedByScreenReader()
{
    WebForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(link(&form, 2));
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::Link);
    QCOMPARE(a->text(QAccessible::Name), webLinks().at(2).caption);
    QVERIFY(a->actionInterface());
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press is handled later through the event loop; QTRY_COMPARE then polls, processing
    // events, until the address appears or the timeout passes.
    QVERIFY(m_opened.isEmpty()); // the reader's call returns first
    QTRY_COMPARE(m_opened, QStringList{webLinks().at(2).address});
    QVERIFY(form.isVisible());
}

void TestSmallWindows::linkPointersAndClicks()
{
    WebForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QLabel* l = link(&form, 3);
    // At rest over a link the pointer is Hand1; while pressed it is Hand3.
    QCOMPARE(pointerOf(l), storePointer("Hand1"));

    // (10, 10) lies inside the label, while the release at (-30, 60) lies outside it.
    QTest::mousePress(l, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(pointerOf(l), storePointer("Hand3"));
    // Released off the link: no page opens, the pointer goes back to Hand1.
    QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(-30, 60));
    QCOMPARE(pointerOf(l), storePointer("Hand1"));
    QVERIFY(m_opened.isEmpty());

    // Right button: pointer changes, but no click.
    QTest::mousePress(l, Qt::RightButton, {}, QPoint(10, 10));
    QCOMPARE(pointerOf(l), storePointer("Hand3"));
    QTest::mouseRelease(l, Qt::RightButton, {}, QPoint(10, 10));
    QVERIFY(m_opened.isEmpty());

    // A full left click inside the label opens exactly this link's address and leaves the window
    // open.
    click(l);
    QCOMPARE(m_opened, QStringList{webLinks().at(3).address});
    QVERIFY(form.isVisible());
    QVERIFY(!platform::ScreenPointer::isHourglass()); // OpenInBrowser restored it
}

void TestSmallWindows::exitTastePressDragOffRelease()
{
    WebForm form;
    // Counts finished emissions, so the test can show that the window was not closed, not just
    // hidden.
    QSignalSpy finished(&form, &QDialog::finished);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* exit = child<platform::ImageButton>(&form, "ExitTaste");

    QTest::mousePress(exit, Qt::LeftButton, {}, QPoint(25, 25));
    QCOMPARE(imageOf(exit->picture()), storeImage("OK_gedrückt"));
    QCOMPARE(pointerOf(exit), storePointer("Hand3"));
    // The drag ends outside the button, so the release cancels the press. The picture returns to
    // normal, and the pointer becomes Hand2, the button's idle hand, not the link's Hand1.
    QTest::mouseMove(exit, QPoint(120, -40));
    QTest::mouseRelease(exit, Qt::LeftButton, {}, QPoint(120, -40));
    QCOMPARE(imageOf(exit->picture()), storeImage("OK_normal"));
    QCOMPARE(pointerOf(exit), storePointer("Hand2"));
    QVERIFY(form.isVisible());
    QCOMPARE(finished.size(), 0);
    QVERIFY(!platform::ScreenPointer::isHourglass());
}

void TestSmallWindows::exitTasteClosesWithHourglass()
{
    WebForm form;
    QSignalSpy finished(&form, &QDialog::finished);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A full click closes the dialog once and leaves the hourglass set; cleanup puts the pointer
    // back.
    click(child<platform::ImageButton>(&form, "ExitTaste"));
    QCOMPARE(finished.size(), 1);
    QVERIFY(!form.isVisible());
    QVERIFY(platform::ScreenPointer::isHourglass());
    QVERIFY(m_opened.isEmpty());
}

void TestSmallWindows::endeFrmLayout()
{
    // As for WebForm, this proves that construction clears a pointer set beforehand.
    platform::ScreenPointer::hourglass();
    EndeFrm form;
    QVERIFY(!platform::ScreenPointer::isHourglass());
    QCOMPARE(form.size(), QSize(410, 303));
    QVERIFY(!(form.windowFlags() & Qt::WindowTitleHint));
    QVERIFY(form.windowTitle().isEmpty());
    QCOMPARE(form.accessibleName(), QString("Programm verlassen?")); // a screen reader still names it
    QVERIFY(centred(&form));
    QVERIFY(!platform::hasSunkenEdge(&form)); // this window has no thick border

    QLabel* door = child<QLabel>(&form, "Image2");
    QCOMPARE(door->geometry(), platform::twipsRect(480, 480, 2070, 2760));
    QVERIFY(!door->pixmap().isNull());
    QLabel* question = child<QLabel>(&form, "Image1");
    QCOMPARE(question->geometry(), platform::twipsRect(2520, 600, 3315, 1440));
    QVERIFY(!question->pixmap().isNull());
    QWidget* band = child<QWidget>(&form, "Shape1");
    // A grey band across the lower part of the window.
    QCOMPARE(band->geometry(), platform::twipsRect(0, 3000, 6135, 975));
    QCOMPARE(band->palette().color(QPalette::Window), QColor(192, 192, 192));

    auto* yes = child<platform::ImageButton>(&form, "ExitJa");
    auto* no = child<platform::ImageButton>(&form, "ExitNein");
    QCOMPARE(yes->geometry(), platform::twipsRect(2880, 2160, 750, 750));
    QCOMPARE(no->geometry(), platform::twipsRect(4200, 2160, 750, 750));
    QCOMPARE(imageOf(yes->picture()), storeImage("Ja_normal"));
    QCOMPARE(imageOf(no->picture()), storeImage("Nein_normal"));
    // The buttons show only pictures, so a non-empty accessible name is all a screen reader can
    // announce.
    QVERIFY(!yes->accessibleName().isEmpty());
    QVERIFY(!no->accessibleName().isEmpty());
    // The window holds no text of its own: the question is part of the picture.
    for (QLabel* l : form.findChildren<QLabel*>())
        QVERIFY(l->text().isEmpty());
}

void TestSmallWindows::endeFrmYesEndsTheProgram()
{
    // -1 marks "driver never ran", so the check after showEndeFrm tells a skipped driver apart
    // from a click that ended nothing.
    int endedWhileOpen = -1;
    platform::ModalTest::queueDriver([&](QDialog* d) {
        click(child<platform::ImageButton>(d, "ExitJa"));
        // Read straight after the click, while the dialog is still open inside the driver, to show
        // the end request comes from the click itself.
        endedWhileOpen = m_ended;
        // The end handler only counts, so the dialog may still be showing; rejecting it lets
        // showEndeFrm return.
        if (d->isVisible())
            d->reject();
    });
    showEndeFrm(nullptr);
    QCOMPARE(endedWhileOpen, 1);
    QCOMPARE(m_ended, 1);
}

void TestSmallWindows::endeFrmNoReturns()
{
    QWidget learnWindow;
    auto* card = new QLabel("house", &learnWindow);
    learnWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&learnWindow));
    platform::ModalTest::queueDriver([&](QDialog* d) { click(child<platform::ImageButton>(d, "ExitNein")); });
    showEndeFrm(&learnWindow);
    QCOMPARE(platform::ModalTest::shownCount(), 1);
    QCOMPARE(m_ended, 0);
    QVERIFY(learnWindow.isVisible());
    QCOMPARE(card->text(), QString("house"));
    // Created when shown, destroyed when closed.
    QVERIFY(!learnWindow.findChild<EndeFrm*>());
}

void TestSmallWindows::endeFrmButtonLooks()
{
    EndeFrm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Each button's name with its normal and pressed store pictures, so both buttons go through
    // the same press-and-drag-off check.
    const struct {
        const char* name;
        const char* normal;
        const char* pressed;
    } buttons[] = {{"ExitJa", "Ja_normal", "Ja_gedrückt"}, {"ExitNein", "Nein_normal", "Nein_gedrückt"}};
    for (const auto& b : buttons) {
        auto* button = child<platform::ImageButton>(&form, b.name);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(25, 25));
        QCOMPARE(imageOf(button->picture()), storeImage(b.pressed));
        QCOMPARE(pointerOf(button), storePointer("Hand3"));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-60, 80)); // dragged off: no click
        QCOMPARE(imageOf(button->picture()), storeImage(b.normal));
        QCOMPARE(pointerOf(button), storePointer("Hand2"));
    }
    QVERIFY(form.isVisible());
    QCOMPARE(m_ended, 0);
}

// No first, so Enter stays; Tab reaches yes.
void TestSmallWindows::endeFrmByKeyboard()
{
    // Two rounds. Without Tab, Return acts on the initial focus, ExitNein; with one Tab first,
    // focus moves to ExitJa, and Return ends the program.
    for (bool yes : {false, true}) {
        // m_ended is reset only in init, so each round clears it itself.
        m_ended = 0;
        QString first;
        platform::ModalTest::queueDriver([&](QDialog* d) {
            QVERIFY(QTest::qWaitForWindowActive(d));
            // Recorded before any key, so the check afterwards proves ExitNein has focus when the
            // window opens.
            first = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            if (yes)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY(!d->isVisible()); // the press takes effect once the key is up
        });
        showEndeFrm(nullptr);
        QCOMPARE(first, QString("ExitNein"));
        QCOMPARE(m_ended, yes ? 1 : 0);
    }
}

// Without a window manager nothing frames the exit question; it frames itself.
void TestSmallWindows::endeFrmHasABorderOfItsOwn()
{
    EndeFrm form;
    QVERIFY(platform::hasDialogBorder(&form));
    // grab renders the form without showing it. The pixel at x 0, one third down, is the border
    // colour; 10 pixels in is the window background.
    const QImage shot = form.grab().toImage();
    const QColor outer = shot.pixelColor(0, shot.height() / 3);
    const QColor inside = shot.pixelColor(10, shot.height() / 3);
    QCOMPARE(outer, QColor(64, 64, 64));
    QCOMPARE(inside, QColor(224, 224, 224));
    // The border lets the mouse through to the buttons.
    auto* no = child<platform::ImageButton>(&form, "ExitNein");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // childAt at the button's centre must return the button itself, so no border widget covers it.
    QCOMPARE(form.childAt(no->geometry().center()), no);
}

// Tab visits every link and the exit button; Enter or Space opens a link and
// the window stays.
void TestSmallWindows::webFormByKeyboard()
{
    // The starting focus plus one name after each of nine Tabs gives ten names: ExitTaste, the
    // eight links, then ExitTaste again.
    QStringList visited;
    platform::ModalTest::queueDriver([&](QDialog* d) {
        QVERIFY(QTest::qWaitForWindowActive(d));
        visited << QApplication::focusWidget()->objectName();
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        // Return on link 3 and Space on link 7 should record link 3's address and then
        // homePageAddress, with the window still open.
        link(d, 3)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        link(d, 7)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(d->isVisible());
        // Return on the exit button closes the dialog as a click would.
        child<QWidget>(d, "ExitTaste")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!d->isVisible());
        QVERIFY(platform::ScreenPointer::isHourglass()); // as its click leaves it
    });
    showWebForm(nullptr);
    QStringList expected = {"ExitTaste"};
    for (int i = 0; i < 8; ++i)
        expected << QString("Webadressen(%1)").arg(i);
    expected << "ExitTaste";
    QCOMPARE(visited, expected);
    QCOMPARE(m_opened, QStringList({webLinks().at(3).address, homePageAddress()}));
}

void TestSmallWindows::render()
{
    WebForm web;
    // Each window is rendered to a PNG for a person to look at; only a non-empty result is
    // checked.
    QVERIFY(!testutil::renderToPng(&web, "WebForm").isEmpty());
    EndeFrm ende;
    QVERIFY(!testutil::renderToPng(&ende, "EndeFrm").isEmpty());
}

// QTEST_MAIN supplies main; the class is declared in this .cpp with Q_OBJECT, so its moc output is
// included here.
QTEST_MAIN(TestSmallWindows)
#include "tst_smallwindows.moc"
