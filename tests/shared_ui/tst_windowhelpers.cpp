// Centring, the sunken border, the browser hand-off, and the window kit every
// window is built with.

#include "common/RenderToPng.h"
#include "platform/Fonts.h"
#include "platform/ImageButton.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"
#include "shared_ui/WindowHelpers.h"
#include "shared_ui/WindowKit.h"

#include <QAccessible>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace shared_ui;

class TestWindowHelpers : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every test; the font family checks below read names that depend on it.
    void initTestCase() { platform::initFonts(); }
    void init()
    {
        // Each test starts with no message records left over and with recording on, so shown()
        // lists only its own boxes.
        platform::MessageBoxTest::reset();
        platform::MessageBoxTest::enable();
    }
    void cleanup()
    {
        // Clears a handler that a test installed and restores the normal pointer, so a failing
        // test cannot leave the hourglass for the next one.
        platform::setOpenUrlHandler({});
        platform::MessageBoxTest::reset();
        platform::ScreenPointer::normal();
    }

    void centreWindow_data();
    void centreWindow();
    void thickBorderTwiceEqualsOnce();
    void openInBrowserShowsHourglassWhileHandingOver();
    void noBrowserNamesTheAddress();
    void afterFirstPaintRunsOnceTheWindowIsDrawn();

    void controlsArePlacedByTwipsWithTheirLook();
    void imageButtonsHaveAccessibleNames();
    void namedByToolTipNotDescribedTwice();
    void hintFollowsTheMouse();
    void fixClientSizeKeepsEveryControlVisible();
    void fixClientSizeCountsTheMenuBar();
    void indexedNames();
};

void TestWindowHelpers::centreWindow_data()
{
    QTest::addColumn<QSize>("extra"); // window size relative to the screen
    QTest::newRow("small") << QSize(-400, -300);
    QTest::newRow("same as screen") << QSize(0, 0);
    QTest::newRow("larger than screen") << QSize(300, 201);
    QTest::newRow("wider only") << QSize(100, -100);
}

void TestWindowHelpers::centreWindow()
{
    QFETCH(QSize, extra);
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    const QRect area = screen->geometry();
    QWidget w;
    w.setFixedSize(area.size() + extra);
    CentreWindow(&w);
    // The expected position halves with integer division. With an example 1920 by 1080 screen and
    // extra (300, 201), the window is 2220 by 1281, x is area.x() - 150 and y is area.y() +
    // (-201)/2, that is area.y() - 100.
    const QPoint expected(area.x() + (area.width() - w.width()) / 2, area.y() + (area.height() - w.height()) / 2);
    QCOMPARE(w.pos(), expected);
    if (extra.width() > 0)
        QVERIFY(w.x() < area.x()); // negative left edge, centre on the screen's centre
    // The window's centre is the screen's centre (to the pixel).
    QVERIFY(qAbs(w.geometry().center().x() - area.center().x()) <= 1);
    // An odd difference leaves the halving one pixel short, hence the tolerance of 1.
    QVERIFY(qAbs(w.geometry().center().y() - area.center().y()) <= 1);
}

void TestWindowHelpers::thickBorderTwiceEqualsOnce()
{
    // Builds a widget with one label and applies ThickBorder the given number of times; the
    // caller's unique_ptr takes ownership.
    auto build = [](int times) {
        auto* w = new QWidget;
        w->setFixedSize(200, 120);
        auto* l = new QLabel("Inhalt", w);
        l->setGeometry(20, 20, 100, 30);
        for (int i = 0; i < times; ++i)
            ThickBorder(w);
        return w;
    };
    std::unique_ptr<QWidget> once(build(1)), twice(build(2)), none(build(0));
    QVERIFY(platform::hasSunkenEdge(once.get()));
    QVERIFY(platform::hasSunkenEdge(twice.get()));
    QVERIFY(!platform::hasSunkenEdge(none.get()));
    // A second ThickBorder must add no child, size or margin, and the grabs must match pixel for
    // pixel.
    QCOMPARE(twice->children().size(), once->children().size());
    QCOMPARE(twice->size(), once->size());
    QCOMPARE(twice->contentsMargins(), once->contentsMargins());
    const QImage a = once->grab().toImage(), b = twice->grab().toImage(), c = none->grab().toImage();
    QCOMPARE(a, b);
    QVERIFY(a != c); // the edge is visible
}

void TestWindowHelpers::openInBrowserShowsHourglassWhileHandingOver()
{
    QStringList opened;
    bool hourglassDuringOpen = false;
    // Records the address and whether the hourglass was up while the hand-off ran.
    platform::setOpenUrlHandler([&](const QString& address) {
        opened << address;
        hourglassDuringOpen = platform::ScreenPointer::isHourglass();
    });
    QWidget w;
    OpenInBrowser(&w, "https://dict.leo.org/");
    QCOMPARE(opened, QStringList{"https://dict.leo.org/"});
    QVERIFY(hourglassDuringOpen);
    // Once OpenInBrowser returns, the default pointer is back.
    QVERIFY(!platform::ScreenPointer::isHourglass());

    QVERIFY(platform::MessageBoxTest::shown().isEmpty()); // handed over: nothing to say

    // An address the platform refuses still leaves the default pointer.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
    // QTest fails the test if the ignored warning is not emitted, so this refusal must log a
    // warning matching "refused".
    OpenInBrowser(&w, "javascript:alert(1)");
    // The refused address never reaches the handler.
    QCOMPARE(opened.size(), 1);
    QVERIFY(!platform::ScreenPointer::isHourglass());
}

// With no browser to take it, a message names the address so the learner can
// copy it; the pointer is the default one again when it shows.
void TestWindowHelpers::noBrowserNamesTheAddress()
{
    bool hourglassAtMessage = true;
    // A handler that returns false stands for a system with no browser to take the address.
    platform::setBrowserHandler([&](const QString&) { return false; });
    QWidget w;
    OpenInBrowser(&w, "https://www.duden.de/");
    hourglassAtMessage = platform::ScreenPointer::isHourglass();
    const QList<platform::MessageBoxRecord> shown = platform::MessageBoxTest::shown();
    QCOMPARE(shown.size(), 1);
    // The address stands on a line of its own between CRLF pairs, so it can be marked alone.
    QVERIFY(shown[0].text.contains("\r\nhttps://www.duden.de/\r\n"));
    QVERIFY(shown[0].text.contains("kein Webbrowser"));
    QCOMPARE(shown[0].buttons, platform::MsgButtons::Ok);
    // The recorded text equals noBrowserMessage for the address, so that function builds the
    // message.
    QCOMPARE(shown[0].text, noBrowserMessage("https://www.duden.de/"));
    QVERIFY(!hourglassAtMessage);

    // The box itself: its text can be marked to copy the address, and it has a
    // border of its own for a desktop without a window manager.
    platform::MessageBoxTest::reset();
    platform::ModalTest::reset();
    platform::ModalTest::enable();
    QString rendered;
    // The driver receives the box while it is modal, inspects it and accepts it, which closes it
    // so OpenInBrowser can return.
    platform::ModalTest::queueDriver([&](QDialog* box) {
        auto* text = box->findChild<QLabel*>("qt_msgbox_label");
        QVERIFY(text);
        QVERIFY(text->text().contains("https://www.duden.de/"));
        QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(platform::hasDialogBorder(box));
        const QImage shot = box->grab().toImage();
        // The left edge at mid-height is the box's own dark border, RGB 64, 64, 64.
        QCOMPARE(shot.pixelColor(0, shot.height() / 2), QColor(64, 64, 64));
        rendered = testutil::renderToPng(box, "message_no_browser");
        box->accept();
    });
    OpenInBrowser(&w, "https://www.duden.de/");
    platform::ModalTest::reset();
    // A non-empty result proves the queued driver actually ran.
    QVERIFY(!rendered.isEmpty());
}

void TestWindowHelpers::controlsArePlacedByTwipsWithTheirLook()
{
    QWidget w;
    TextLook look;
    look.points = 12;
    look.bold = true;
    look.align = Qt::AlignCenter;
    look.foreground = QColor(255, 0, 0);
    look.background = Qt::white;
    look.border = true;
    // The rect is left, top, width, height in twips. The expected geometry implies 15 twips per
    // pixel: 1200 gives 80, 10815 gives 721 and 540 gives 36.
    QLabel* l = makeLabel(&w, "VokabelFeld", {1200, 1200, 10815, 540}, "Haus", look);
    QCOMPARE(l->objectName(), QString("VokabelFeld"));
    QCOMPARE(l->geometry(), QRect(80, 80, 721, 36));
    QCOMPARE(l->text(), QString("Haus"));
    QCOMPARE(l->alignment(), Qt::AlignCenter);
    QCOMPARE(platform::fontFamilyName(l), QString("Arial"));
    QVERIFY(l->font().bold());
    QCOMPARE(l->font().pointSizeF(), 12.0);
    QCOMPARE(l->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QVERIFY(l->autoFillBackground());
    // The border is drawn dark although the text is red.
    const QImage img = l->grab().toImage();
    const QColor corner = img.pixelColor(0, 0);
    // A dark corner with red under 100 shows the border does not take the red text colour.
    QVERIFY(corner.red() < 100 && corner.green() < 100);

    TextLook transparent;
    QLabel* t = makeLabel(&w, "Label1", {1200, 120, 8055, 375}, "Titelleiste", transparent);
    QVERIFY(!t->autoFillBackground());
    // A default TextLook gives 9.75 points and no filled background.
    QCOMPARE(t->font().pointSizeF(), 9.75);

    QLineEdit* box = makeTextBox(&w, "VokNr", {1560, 6000, 735, 495}, "VOK", look);
    QCOMPARE(box->geometry(), platform::twipsRect(1560, 6000, 735, 495));
    QCOMPARE(box->text(), QString("VOK"));
    // Only the horizontal part is compared, since a line edit's alignment may also carry a
    // vertical flag.
    QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    TextLook buttonLook;
    buttonLook.family = "Times New Roman";
    buttonLook.points = 15.75;
    // indexedName produces "Schrift_setzen(2)"; the last argument becomes the tooltip.
    QPushButton* b = makePushButton(&w, indexedName("Schrift_setzen", 2), {12120, 6600, 705, 645}, "AA", buttonLook,
                                    "Schrift");
    QCOMPARE(b->objectName(), QString("Schrift_setzen(2)"));
    QCOMPARE(b->text(), QString("AA"));
    QCOMPARE(b->toolTip(), QString("Schrift"));
    QCOMPARE(platform::fontFamilyName(b), QString("Times New Roman"));
    // A screen reader reads the caption as the name, the tooltip as the description.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
    // The caption is read as the name and the tooltip as the description.
    QVERIFY(a);
    QCOMPARE(a->text(QAccessible::Name), QString("AA"));
    QCOMPARE(a->text(QAccessible::Description), QString("Schrift"));

    QGroupBox* frame = makeFrame(&w, "Hifeseite", {3960, 8760, 13935, 6855}, " HILFE ");
    QCOMPARE(frame->title(), QString(" HILFE "));
    QCOMPARE(frame->geometry(), platform::twipsRect(3960, 8760, 13935, 6855));

    QLabel* pic = makePicture(&w, "Image1", {1440, 5520, 1005, 465});
    QVERIFY(pic->hasScaledContents());
    // 1005 and 465 twips give 67 by 31 pixels.
    QCOMPARE(pic->size(), QSize(67, 31));
}

void TestWindowHelpers::namedByToolTipNotDescribedTwice()
{
    // A button without a caption is named by its tooltip; the same tooltip,
    // blanks and all, as its description would be read a second time.
    QWidget w;
    // An empty caption and a default look leave the tooltip as the only text.
    QPushButton* open = makePushButton(&w, "DateiOeffnen", {7920, 8160, 1455, 855}, QString(), {}, " Datei öffnen ");
    platform::ImageButton* web = makeImageButton(&w, "MyWeb", {8640, 840, 750, 750}, " Meine Webseiten ");
    for (QWidget* b : {static_cast<QWidget*>(open), static_cast<QWidget*>(web)}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Button);
        // The name is the tooltip without its blanks, and the description stays empty so it is not
        // read twice.
        QCOMPARE(a->text(QAccessible::Name), b->toolTip().trimmed());
        QCOMPARE(a->text(QAccessible::Description), QString());
        QVERIFY(b->toolTip().startsWith(u' ')); // the tooltip keeps its blanks
    }
    // A description of its own is still read.
    open->setAccessibleDescription("Kartei laden");
    QCOMPARE(QAccessible::queryAccessibleInterface(open)->text(QAccessible::Description), QString("Kartei laden"));
    // Pressed through the reader, it clicks.
    QSignalSpy clicked(open, &QAbstractButton::clicked);
    // The press goes through the accessibility action interface; QTRY allows for the click
    // arriving after an event-loop turn.
    QAccessible::queryAccessibleInterface(open)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(clicked.count(), 1);
}

void TestWindowHelpers::imageButtonsHaveAccessibleNames()
{
    QWidget w;
    platform::ImageButton* withTip = makeImageButton(&w, "MyWeb", {8640, 840, 750, 750}, " Meine Webseiten ");
    QCOMPARE(withTip->objectName(), QString("MyWeb"));
    // 8640, 840 and 750 twips give 576, 56 and 50 pixels.
    QCOMPARE(withTip->geometry(), QRect(576, 56, 50, 50));
    QCOMPARE(withTip->toolTip(), QString(" Meine Webseiten ")); // tooltips keep their blanks
    QCOMPARE(withTip->accessibleName(), QString("Meine Webseiten"));
    platform::ImageButton* bare = makeImageButton(&w, indexedName("Command1", 0), {7920, 3720, 750, 750}, QString());
    // Without a tooltip, the accessible name falls back to the object name.
    QCOMPARE(bare->accessibleName(), QString("Command1(0)"));
}

void TestWindowHelpers::hintFollowsTheMouse()
{
    QWidget w;
    w.resize(300, 200);
    QLabel* info = makeLabel(&w, "InfoFeld", {120, 1800, 3000, 600}, "Feld zum Erläutern der Tasten.", TextLook{});
    QPushButton* b = makePushButton(&w, "Taste", {120, 120, 1500, 600}, "nächste", TextLook{});
    int also = 0;
    // Hovering over b writes the hint into info and runs the callback, counted in also.
    setHint(b, info, "Nächste Vokabel", [&] { ++also; });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseMove(b, QPoint(10, 10));
    QTRY_COMPARE(info->text(), QString("Nächste Vokabel"));
    // At least once, since one move may deliver more than one hover event.
    QVERIFY(also >= 1);
    // Once the field shows another text, the next move over the control writes it again.
    info->setText("anders");
    QTest::mouseMove(b, QPoint(20, 12));
    // The hint is written on each move, not only the first.
    QTRY_COMPARE(info->text(), QString("Nächste Vokabel"));
}

void TestWindowHelpers::fixClientSizeKeepsEveryControlVisible()
{
    QWidget w;
    makeLabel(&w, "innen", {120, 120, 1500, 300}, "x", TextLook{});
    // 3000 by 1500 twips is 200 by 100 pixels.
    fixClientSize(&w, 3000, 1500);
    QCOMPARE(w.size(), QSize(200, 100)); // the given size when everything fits

    QWidget grown;
    makeLabel(&grown, "rechts", {2700, 120, 1500, 300}, "x", TextLook{}); // right edge at 280 px
    makeLabel(&grown, "unten", {120, 1350, 1500, 300}, "x", TextLook{});  // bottom edge at 110 px
    fixClientSize(&grown, 3000, 1500);
    // The window grows to the farthest edge, 4200 twips or 280 pixels across and 1650 twips or 110
    // pixels down, and the upper bounds allow a small margin.
    QVERIFY(grown.width() >= 280 && grown.width() <= 290);
    QVERIFY(grown.height() >= 110 && grown.height() <= 120);
    // Equal minimum and maximum mean the user cannot resize the window.
    QCOMPARE(grown.minimumSize(), grown.maximumSize()); // fixed
}

void TestWindowHelpers::fixClientSizeCountsTheMenuBar()
{
    QMainWindow mw;
    auto* client = new QWidget;
    mw.setCentralWidget(client);
    mw.menuBar()->addMenu("&Datei");
    // The label's bottom at 1350 twips, 90 pixels, fits inside the 100 pixel client.
    makeLabel(client, "unten", {0, 1200, 1500, 150}, "x", TextLook{});
    fixClientSize(&mw, 3000, 1500);
    mw.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mw));
    // The client area below the menu bar is the full given size.
    QCOMPARE(client->size(), QSize(200, 100));
    // The menu bar's height is added on top of the client height, not taken from it.
    QCOMPARE(mw.height(), 100 + mw.menuBar()->height());
    const QLabel* label = client->findChild<QLabel*>("unten");
    QVERIFY(client->rect().contains(label->geometry()));
}

void TestWindowHelpers::afterFirstPaintRunsOnceTheWindowIsDrawn()
{
    // A learner's window start (the open dialog) comes after its window is seen.
    struct Window : QWidget {
        int paints = 0;
        // Counts paints so the callback can record how many happened before it ran.
        void paintEvent(QPaintEvent*) override { ++paints; }
    } window;
    window.resize(200, 100);
    int calls = 0, paintsBefore = -1;
    afterFirstPaint(&window, [&] {
        ++calls;
        paintsBefore = window.paints;
    });
    // A hidden window is never painted, so the callback must not have run yet.
    QCoreApplication::processEvents();
    QCOMPARE(calls, 0); // not shown: nothing painted, nothing run

    window.show();
    QTRY_COMPARE(calls, 1);
    // Exactly one paint had happened when the callback ran, so it runs after the first paint, not
    // before.
    QCOMPARE(paintsBefore, 1);

    // repaint paints at once; this later paint must not run the callback again.
    window.repaint();
    QCoreApplication::processEvents();
    QCOMPARE(calls, 1);
}

void TestWindowHelpers::indexedNames()
{
    // The index is appended in parentheses, zero and two-digit indexes included.
    QCOMPARE(indexedName("Taste", 1), QString("Taste(1)"));
    QCOMPARE(indexedName("Webadressen", 0), QString("Webadressen(0)"));
    QCOMPARE(indexedName("Taste_Sprachen", 12), QString("Taste_Sprachen(12)"));
}

QTEST_MAIN(TestWindowHelpers)
#include "tst_windowhelpers.moc"
