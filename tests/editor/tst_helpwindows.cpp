// The editor's help windows as a user meets them: opened beside the editor,
// turned, pointed at, coloured and closed; and pictures of them to look at.

#include "common/RenderToPng.h"
#include "editor/HelpTables.h"
#include "editor/HelpWindows.h"
#include "platform/Fonts.h"
#include "platform/ImageButton.h"
#include "platform/System.h"
#include "platform/WindowStyle.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QAccessible>
#include <QtTest>

using namespace editor;

namespace {

// Scans every top-level widget and keeps those that cast to W, are visible and have the editor as
// parent. A window that has been closed is hidden, so it drops out of the list before it is
// deleted. W must be a QObject type with Q_OBJECT, or qobject_cast cannot find it.
template<class W>
QList<W*> openWindows(QWidget* editor)
{
    QList<W*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<W*>(w); window && window->isVisible() && window->parentWidget() == editor)
            found << window;
    return found;
}

// Returns the only open window of type W. It returns null when there is none and also when there
// are two or more, so a QVERIFY on the result catches duplicate windows as well as missing ones.
template<class W>
W* theOpenWindow(QWidget* editor)
{
    const QList<W*> windows = openWindows<W>(editor);
    return windows.size() == 1 ? windows.first() : nullptr;
}

// Sends the left-button press and the release at the widget's centre as two separate events, with
// no modifier keys.
void click(QWidget* w)
{
    const QPoint mid = w->rect().center();
    QTest::mousePress(w, Qt::LeftButton, {}, mid);
    QTest::mouseRelease(w, Qt::LeftButton, {}, mid);
}

// Flushes the pending DeferredDelete events for every receiver. Windows deleted later on close are
// then destroyed, and QPointers to them read null; tests call this before checking such a pointer.
void finishClosing() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Moves the pointer onto w at `at` (its middle by default). The pointer
// first steps onto another point of w: a move to where it already is is no move.
void pointAt(QWidget* w, QPoint at = {})
{
    // A null point, which is (0,0), stands for "the middle", so the top-left corner itself cannot
    // be asked for.
    if (at.isNull())
        at = w->rect().center();
    // The detour point is (1,1), or (2,2) when the target is (1,1) itself. This way the second
    // move always changes position and produces an enter or move event.
    QTest::mouseMove(w, at == QPoint(1, 1) ? QPoint(2, 2) : QPoint(1, 1));
    QTest::mouseMove(w, at);
}

// Converting to QImage lets two labels' pictures be compared pixel by pixel. A label without a
// pixmap yields a null image.
QImage imageOf(const QLabel* l) { return l->pixmap().toImage(); }

bool centred(const QWidget* w)
{
    // Compares both centres against the primary screen with one pixel of slack on each axis, to
    // absorb rounding of integer centres.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return qAbs(w->geometry().center().x() - screen.center().x()) <= 1
        && qAbs(w->geometry().center().y() - screen.center().y()) <= 1;
}

// The text of a label fits its place, wrapped as the label wraps it.
bool fits(const QLabel* l)
{
    // The room is the label's inner width: for example, a 200-pixel label with 5-pixel left and
    // right margins gives 190.
    const QMargins m = l->contentsMargins();
    const int room = l->width() - m.left() - m.right();
    const int flags = l->wordWrap() ? Qt::TextWordWrap : 0;
    // The 10000-pixel height keeps the rectangle from limiting the height, so the measured height
    // is what the text really needs once wrapped to that width.
    const QRect needed = l->fontMetrics().boundingRect(QRect(0, 0, room, 10000), flags, l->text());
    return needed.height() <= l->height() - m.top() - m.bottom() && needed.width() <= room;
}

// Every control lies inside the window and every label's text fits.
void checkNothingClipped(QWidget* window)
{
    // Only direct children are checked, so controls inside a group box are not checked one by one.
    // Geometry is in the window's coordinates, the same as rect(). A failed QVERIFY2 returns from
    // this helper only, but the failure is still recorded for the calling test.
    const QRect inside = window->rect();
    for (QWidget* w : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Hidden controls and controls without an object name are skipped, because the failure
        // messages name each control by its object name.
        if (w->isHidden() || w->objectName().isEmpty())
            continue;
        QVERIFY2(inside.contains(w->geometry()), qPrintable(w->objectName() + " reaches past the edge"));
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty())
            QVERIFY2(fits(l), qPrintable(l->objectName() + " does not fit its text"));
    }
}

// Hilfe3's rows of keys (0) and signs (1).
QPushButton* pairButton(const Hilfe3* h, int row, int k)
{
    // Row 0 selects the "Zeichen_normal" array and any other row selects "Zeichen_Lautschrift"; k
    // is the index within that array.
    return h->controls().get<QPushButton>(row == 0 ? QStringLiteral("Zeichen_normal")
                                                   : QStringLiteral("Zeichen_Lautschrift"),
                                          k);
}

// Reads the Button role of the widget's own palette, which is where the tests expect the pair
// colours to show.
QColor colourOf(const QPushButton* b) { return b->palette().color(QPalette::Button); }

} // namespace

// Each test gets a fresh, shown 400×300 editor widget named "NeueVokabeln". Help windows are found
// through their parent being this widget, and they are torn down with it in cleanup.
class TestHelpWindows : public QObject {
    Q_OBJECT
private slots:
    // Fonts are set up once, before any test, so font family checks and text measurement use them.
    void initTestCase() { platform::initFonts(); }
    void init()
    {
        // Enabled per test and reset in cleanup, so queued drivers and shownCount start from
        // nothing in every test. closingHilfe3ClosesHilfe2 relies on the count being exactly 1.
        platform::ModalTest::enable();
        m_editor = std::make_unique<QWidget>();
        m_editor->setObjectName("NeueVokabeln");
        m_editor->resize(400, 300);
        m_editor->show();
    }
    void cleanup()
    {
        // Destroying the editor also destroys the help windows parented to it. The flush that
        // follows completes any deletes still pending, and the pointer is set back to normal so an
        // hourglass left by a failed test does not carry over.
        m_editor.reset();
        finishClosing();
        platform::ModalTest::reset();
        platform::ScreenPointer::normal();
    }

    void hilfe1OpensBesideTheEditorAndCloses();
    void hilfe1Texts();
    void secondClickBringsTheOpenWindowForward();
    void hilfe2ThreeTurns();
    void hilfe2PortraitFollowsThePointer_data();
    void hilfe2PortraitFollowsThePointer();
    void hilfe3ExamplesFillBothRows();
    void hilfe3PairColours_data();
    void hilfe3PairColours();
    void closingHilfe3ClosesHilfe2();
    void render();

private:
    // Opens Hilfe3 from Hilfe2's "Teil 2" and runs `driver` on it; the driver must close it.
    void withHilfe3(const std::function<void(Hilfe3*)>& driver)
    {
        // Hilfe2 must already be open for its "Command1" button to open Hilfe3.
        showHilfe2(m_editor.get());
        Hilfe2* h2 = theOpenWindow<Hilfe2>(m_editor.get());
        QVERIFY(h2);
        // The driver is queued before the click because the click does not return while the modal
        // Hilfe3 is up. qobject_cast passes null if the dialog is not a Hilfe3, which is why every
        // driver begins with QVERIFY(h3).
        platform::ModalTest::queueDriver([driver](QDialog* d) { driver(qobject_cast<Hilfe3*>(d)); });
        QTest::mouseClick(h2->controls().get<QPushButton>("Command1"), Qt::LeftButton);
    }
    // Owned by the test; resetting it in cleanup destroys the help windows parented to it.
    std::unique_ptr<QWidget> m_editor;
};

void TestHelpWindows::hilfe1OpensBesideTheEditorAndCloses()
{
    // The hourglass is set before opening so that the check below shows the act of opening put the
    // normal pointer back.
    platform::ScreenPointer::hourglass(); // opening resets the pointer
    showHilfe1(m_editor.get());
    QPointer<Hilfe1> h1 = theOpenWindow<Hilfe1>(m_editor.get());
    QVERIFY(h1);
    QVERIFY(!platform::ScreenPointer::isHourglass());
    // Hilfe1 is not modal, so the editor stays enabled and usable beside it.
    QVERIFY(!h1->isModal());
    QVERIFY(m_editor->isEnabled());
    QCOMPARE(h1->windowTitle(), QStringLiteral("Hilfe zu den Tasturtureingaben"));
    QVERIFY(centred(h1));
    QVERIFY(platform::hasSunkenEdge(h1));

    // The close button: pressed picture while held, the hourglass while the window goes.
    auto* ok = h1->controls().get<platform::ImageButton>("OKTaste");
    bool hourglassWhileClosing = false;
    // Records the pointer state at the moment the window receives its Close event. It returns
    // false so the close is not stopped.
    struct CloseWatch : QObject {
        bool* seen;
        explicit CloseWatch(bool* s) : seen(s) { }
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Close)
                *seen = platform::ScreenPointer::isHourglass();
            return false;
        }
    } watch(&hourglassWhileClosing);
    h1->installEventFilter(&watch);
    click(ok);
    // The Close event arrived while the hourglass was showing; once the click has returned, the
    // pointer is normal again.
    QVERIFY(hourglassWhileClosing);
    QVERIFY(!platform::ScreenPointer::isHourglass());
    // The window is destroyed only when the deferred deletes are flushed, so the QPointer reads
    // null only after this call.
    finishClosing();
    QVERIFY(!h1);
}

void TestHelpWindows::hilfe1Texts()
{
    showHilfe1(m_editor.get());
    Hilfe1* h1 = theOpenWindow<Hilfe1>(m_editor.get());
    QVERIFY(h1);
    const shared_ui::Controls& c = h1->controls();
    QCOMPARE(c.get<QLabel>("TextFeld", 2)->text(), QStringLiteral("Von Feld zu Feld wechseln"));
    // right(10) takes the last ten characters, which proves the text's final blank survives.
    QCOMPARE(c.get<QLabel>("TextFeld", 6)->text().right(10), QStringLiteral("gut dran. ")); // trailing blank kept
    QCOMPARE(c.get<QLabel>("Image1")->toolTip(), QStringLiteral("Eine Vokabel weiterscheilten (Navigation)"));
    QCOMPARE(c.get<QLabel>("Image8")->toolTip(), QStringLiteral("Nächstes Feld"));
    QCOMPARE(c.get<QLabel>("Image11")->toolTip(), QStringLiteral("Neue Zeile im Feld"));
    // Image4 carries no tooltip check, so this at least confirms that its picture was loaded.
    QVERIFY(!c.get<QLabel>("Image4")->pixmap().isNull());
    checkNothingClipped(h1);
}

// A second click brings the open window forward as it is; once closed, the
// next click opens it afresh.
void TestHelpWindows::secondClickBringsTheOpenWindowForward()
{
    showHilfe2(m_editor.get());
    QPointer<Hilfe2> first = theOpenWindow<Hilfe2>(m_editor.get());
    QVERIFY(first);
    // One turn moves the window from Kleinbuchstaben to Großbuchstaben.
    click(first->controls().get<platform::ImageButton>("Drehen"));
    // The second open must reuse the window as it stands. The label therefore still shows the
    // turned state rather than being reset.
    showHilfe2(m_editor.get());
    QCOMPARE(openWindows<Hilfe2>(m_editor.get()).size(), 1);
    QCOMPARE(theOpenWindow<Hilfe2>(m_editor.get()), first.data());
    QCOMPARE(first->controls().get<QLabel>("Label2")->text(), QStringLiteral("Großbuchstaben"));

    // close() hides the window, so openWindows no longer counts it even though it is not deleted
    // yet. The QPointer stays valid because no flush has run.
    first->close();
    showHilfe2(m_editor.get()); // while the closed one is still on its way out
    // The new window starts again at Kleinbuchstaben, which shows that no state came over from the
    // closed one.
    Hilfe2* second = theOpenWindow<Hilfe2>(m_editor.get());
    QVERIFY(second && second != first.data());
    QCOMPARE(second->controls().get<QLabel>("Label2")->text(), QStringLiteral("Kleinbuchstaben"));
}

void TestHelpWindows::hilfe2ThreeTurns()
{
    showHilfe2(m_editor.get());
    Hilfe2* h2 = theOpenWindow<Hilfe2>(m_editor.get());
    QVERIFY(h2);
    const shared_ui::Controls& c = h2->controls();
    QCOMPARE(h2->windowTitle(), QStringLiteral("Hilfe zu den Sonderzeichen"));
    auto* label = c.get<QLabel>("Label2");
    auto* shown = c.get<QLabel>("Schrift");
    auto* drawing = c.get<QLabel>("Zeichnung");
    // Opened on the lower case, winking.
    QCOMPARE(label->text(), QStringLiteral("Kleinbuchstaben"));
    // Bild1–Bild3 and Portrait1–Portrait3 are labels whose pixmaps serve as the reference
    // pictures. The displayed labels must match them pixel for pixel.
    QCOMPARE(imageOf(shown), imageOf(c.get<QLabel>("Bild1")));
    QCOMPARE(imageOf(drawing), imageOf(c.get<QLabel>("Portrait3")));
    // If Bild1 and Bild2 were identical, the turn checks below could pass without any change, so
    // they are required to differ.
    QVERIFY(imageOf(c.get<QLabel>("Bild1")) != imageOf(c.get<QLabel>("Bild2")));

    // The turns run in a cycle of three: Klein→Groß→Sonder→Klein. The third click therefore
    // returns to the opening view and Bild1.
    const QList<std::pair<QString, QString>> turns = {
        {"Großbuchstaben", "Bild2"}, {"Sonderzeichen", "Bild3"}, {"Kleinbuchstaben", "Bild1"}};
    for (const auto& [name, picture] : turns) {
        pointAt(c.get<QLabel>("TextFeld", 7)); // the reading face first
        QCOMPARE(imageOf(drawing), imageOf(c.get<QLabel>("Portrait1")));
        click(c.get<platform::ImageButton>("Drehen"));
        QCOMPARE(label->text(), name);
        QCOMPARE(imageOf(shown), imageOf(c.get<QLabel>(picture)));
        // Portrait3 is the face shown over the turn button, per the data table of
        // hilfe2PortraitFollowsThePointer.
        QCOMPARE(imageOf(drawing), imageOf(c.get<QLabel>("Portrait3")));
    }
}

void TestHelpWindows::hilfe2PortraitFollowsThePointer_data()
{
    // "over" is a control key in controls(), or empty for the bare window background. "portrait"
    // is the reference label whose picture the drawing must then show.
    QTest::addColumn<QString>("over");
    QTest::addColumn<QString>("portrait");
    QTest::newRow("keys") << "Schrift" << "Portrait1";
    QTest::newRow("text") << "TextFeld(1)" << "Portrait1";
    QTest::newRow("drawing itself") << "Zeichnung" << "Portrait1";
    QTest::newRow("close button") << "OKTaste" << "Portrait2";
    QTest::newRow("turn button") << "Drehen" << "Portrait3";
    QTest::newRow("window") << "" << "Portrait3";
}

void TestHelpWindows::hilfe2PortraitFollowsThePointer()
{
    QFETCH(QString, over);
    QFETCH(QString, portrait);
    showHilfe2(m_editor.get());
    Hilfe2* h2 = theOpenWindow<Hilfe2>(m_editor.get());
    QVERIFY(h2);
    const shared_ui::Controls& c = h2->controls();
    auto* drawing = c.get<QLabel>("Zeichnung");
    // Start from a face the move must change.
    pointAt(portrait == "Portrait2" ? c.widget("Schrift") : c.widget("OKTaste"));
    QVERIFY(imageOf(drawing) != imageOf(c.get<QLabel>(portrait)));
    if (over.isEmpty())
        pointAt(h2, QPoint(h2->width() - 4, h2->height() / 2)); // the bare background
    else
        pointAt(c.widget(over));
    QCOMPARE(imageOf(drawing), imageOf(c.get<QLabel>(portrait)));
}

void TestHelpWindows::hilfe3ExamplesFillBothRows()
{
    // The expected characters of example 0, one per pair. For example, k=2 expects "ä" in both
    // rows. Pairs at or beyond the string's length of 25 are expected to be empty.
    const QString english = "AqäöCDEGNOPSTZÄ45670+#$=@";
    withHilfe3([&](Hilfe3* h3) {
        QVERIFY(h3);
        // Unlike Hilfe1, Hilfe3 is modal.
        QVERIFY(h3->isModal());
        QCOMPARE(h3->windowTitle(), QStringLiteral("Hilfe zum Gebrauch von Lautschriftzeichen"));
        // No example yet: white buttons with one blank each.
        QCOMPARE(pairButton(h3, 0, 0)->accessibleName(), QStringLiteral("Taste 1, leer"));
        // Before any example is chosen, every button in both rows holds one blank and is white.
        for (int k = 0; k < PairCount; ++k)
            for (int row : {0, 1}) {
                QCOMPARE(pairButton(h3, row, k)->text(), QStringLiteral(" "));
                QCOMPARE(colourOf(pairButton(h3, row, k)), QColor(Qt::white));
            }
        // Both rows hold the same character per pair. The sign row shows it in the phonetic font,
        // which is what turns it into a sign.
        QCOMPARE(platform::fontFamilyName(pairButton(h3, 0, 0)), QStringLiteral("Arial Narrow"));
        QCOMPARE(platform::fontFamilyName(pairButton(h3, 1, 0)), platform::PhoneticFontName);

        click(h3->controls().get<QWidget>("Beispiel", 0));
        for (int k = 0; k < PairCount; ++k)
            for (int row : {0, 1})
                QCOMPARE(pairButton(h3, row, k)->text(), k < english.size() ? QString(english.at(k)) : QString());

        // A screen reader hears what the buttons show, as it changes.
        const auto nameOf = [&](int row, int k) {
            // Returns an empty name when there is no accessibility interface, so the comparison
            // then fails instead of crashing.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(pairButton(h3, row, k));
            return a ? a->text(QAccessible::Name) : QString();
        };
        QCOMPARE(nameOf(0, 0), QStringLiteral("Taste „A“"));
        QCOMPARE(nameOf(1, 0), QStringLiteral("Lautzeichen der Taste „A“"));

        // Example 3 fills four pairs. Empty texts add nothing to the concatenation, so "LOGS" also
        // proves the buttons after the fourth are empty. Index 4 is then checked directly: after
        // an example an empty button holds "", not the opening " ".
        click(h3->controls().get<QWidget>("Beispiel", 3));
        for (int row : {0, 1}) {
            QString shown;
            for (int k = 0; k < PairCount; ++k)
                shown += pairButton(h3, row, k)->text();
            QCOMPARE(shown, QStringLiteral("LOGS"));
            QCOMPARE(pairButton(h3, row, 4)->text(), QString());
        }
        QCOMPARE(nameOf(0, 0), QStringLiteral("Taste „L“"));
        QCOMPARE(nameOf(1, 3), QStringLiteral("Lautzeichen der Taste „S“"));
        // Position 5 is k=4 counted from 1.
        QCOMPARE(nameOf(0, 4), QStringLiteral("Taste 5, leer"));
        QCOMPARE(nameOf(1, 4), QStringLiteral("Lautzeichen 5, leer"));

        click(h3->controls().get<QWidget>("Beispiel", 6));
        QCOMPARE(pairButton(h3, 0, 2)->text(), QStringLiteral("-"));
        QCOMPARE(h3->controls().get<QWidget>("Beispiel", 6)->toolTip(), QStringLiteral("Schwedisch"));
        // OK closes the dialog, which withHilfe3 needs so that the click that opened it can
        // return.
        click(h3->controls().get<QWidget>("OKTaste"));
    });
}

void TestHelpWindows::hilfe3PairColours_data()
{
    // Each letter is one click, in order.
    QTest::addColumn<QString>("clicks"); // k: key row, s: sign row, x: another example
    QTest::addColumn<QColor>("colour");
    QTest::newRow("key row: yellow") << "k" << QColor(255, 255, 0);
    QTest::newRow("sign row: cyan") << "s" << QColor(0, 255, 255);
    QTest::newRow("yellow, clicked in the sign row: white") << "ks" << QColor(255, 255, 255);
    QTest::newRow("cyan, clicked in the key row: white") << "sk" << QColor(255, 255, 255);
    // Reading the rows: a white pair takes its row's colour; a coloured pair clicked in either row
    // goes back to white; so "kk" is white and "kks" ends cyan.
    QTest::newRow("white again, then cyan") << "kks" << QColor(0, 255, 255);
    QTest::newRow("another example keeps the colour") << "kx" << QColor(255, 255, 0);
}

void TestHelpWindows::hilfe3PairColours()
{
    QFETCH(QString, clicks);
    QFETCH(QColor, colour);
    // Pair 5 is clicked, and its neighbour, pair 6, must stay white. This shows that a click
    // colours only its own pair.
    constexpr int pair = 5;
    withHilfe3([&](Hilfe3* h3) {
        QVERIFY(h3);
        // Example 0 fills the buttons before any pair is clicked.
        click(h3->controls().get<QWidget>("Beispiel", 0));
        for (QChar c : clicks) {
            if (c == 'x')
                click(h3->controls().get<QWidget>("Beispiel", 4));
            else
                click(pairButton(h3, c == 'k' ? 0 : 1, pair));
        }
        // The key row and the sign row of a pair always share one colour.
        QCOMPARE(colourOf(pairButton(h3, 0, pair)), colour);
        QCOMPARE(colourOf(pairButton(h3, 1, pair)), colour);
        QCOMPARE(colourOf(pairButton(h3, 0, pair + 1)), QColor(Qt::white)); // its neighbours stay
        click(h3->controls().get<QWidget>("OKTaste"));
    });
}

void TestHelpWindows::closingHilfe3ClosesHilfe2()
{
    // QPointer reads null once Hilfe3 has been deleted, which the check after the modal loop
    // relies on.
    QPointer<Hilfe3> seen;
    withHilfe3([&](Hilfe3* h3) {
        seen = h3;
        QVERIFY(h3 && h3->isVisible());
        QVERIFY(theOpenWindow<Hilfe2>(m_editor.get())); // still open behind it
        click(h3->controls().get<QWidget>("OKTaste"));
    });
    // Only one modal dialog was shown in the whole test: Hilfe3.
    QCOMPARE(platform::ModalTest::shownCount(), 1);
    // Hilfe3 is already deleted and Hilfe2 is already hidden before any flush. Hilfe2 is still a
    // child of the editor until the deferred deletes run.
    QVERIFY(!seen);
    QVERIFY(!theOpenWindow<Hilfe2>(m_editor.get()));
    finishClosing();
    QVERIFY(m_editor->findChildren<Hilfe2*>().isEmpty());
    QVERIFY(m_editor->isVisible());
}

// Pictures to look at: both key-free windows, the three views of the keys, and
// the phonetic window with the English example and coloured pairs.
void TestHelpWindows::render()
{
    showHilfe1(m_editor.get());
    // An empty return from renderToPng counts as a failure.
    QVERIFY(!testutil::renderToPng(theOpenWindow<Hilfe1>(m_editor.get()), "editor_Hilfe1").isEmpty());

    showHilfe2(m_editor.get());
    Hilfe2* h2 = theOpenWindow<Hilfe2>(m_editor.get());
    QVERIFY(h2);
    checkNothingClipped(h2);
    // Each view is written first and turned afterwards, following the cycle from Kleinbuchstaben.
    // The third turn brings the window back to its opening view.
    for (const char* name : {"editor_Hilfe2_Kleinbuchstaben", "editor_Hilfe2_Grossbuchstaben",
                             "editor_Hilfe2_Sonderzeichen"}) {
        QVERIFY(!testutil::renderToPng(h2, name).isEmpty());
        h2->turn();
    }
    withHilfe3([&](Hilfe3* h3) {
        QVERIFY(h3);
        checkNothingClipped(h3);
        // Example 0 is chosen, then pairs 1 and 16 are clicked in the key row, which makes them
        // yellow, and pair 3 in the sign row, which makes it cyan. The picture thus shows both
        // colours.
        click(h3->controls().get<QWidget>("Beispiel", 0));
        click(pairButton(h3, 0, 1));
        click(pairButton(h3, 1, 3));
        click(pairButton(h3, 0, 16));
        QVERIFY(!testutil::renderToPng(h3, "editor_Hilfe3_Englisch").isEmpty());
        // Another example keeps the pair colours, as hilfe3PairColours checks, so the second
        // picture shows them too.
        click(h3->controls().get<QWidget>("Beispiel", 1));
        QVERIFY(!testutil::renderToPng(h3, "editor_Hilfe3_Franzoesisch").isEmpty());
        click(h3->controls().get<QWidget>("OKTaste"));
    });
}

QTEST_MAIN(TestHelpWindows)
#include "tst_helpwindows.moc"
