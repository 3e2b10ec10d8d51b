/*
 * Tests the platform layer: message boxes, the screen pointer, modal dialogs, opening addresses,
 * ending the process, the clipboard and the sunken window edge. Message boxes are checked two
 * ways. With MessageBoxTest enabled, calls are recorded and answered from a queue. Without it, a
 * real QMessageBox is shown and a driver queued with ModalTest inspects and closes it inside the
 * modal loop. The hooks, handlers and pointer are process-wide, so cleanup resets all of them
 * after every test function, and init sets the application name that untitled boxes fall back to.
 */
#include "common/RenderToPng.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "platform/WindowStyle.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace platform;

class TestSystem : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void messageBoxRecordsExactly();
    void messageBoxDefaultAnswer_data();
    void messageBoxDefaultAnswer();
    void realMessageBoxShowsTheGivenBox();
    void screenPointerNeverStacks();
    void modalDriverRunsInsideTheLoop();
    void modalWithoutDriverIsRejected();
    void openUrlRefusesOtherSchemes_data();
    void openUrlRefusesOtherSchemes();
    void endProcessGoesThroughTheHandler();
    void clipboardText();
    void sunkenEdgeTwiceIsOnce();
};

void TestSystem::init()
{
    // This name is the title a message box gets when none is passed, as the second record in
    // messageBoxRecordsExactly expects ("merkzug").
    QApplication::setApplicationName(QStringLiteral("merkzug"));
}

void TestSystem::cleanup()
{
    // All of these are process-wide. Without this reset, a queued answer or driver left by one
    // test would be used by the next, and an hourglass left by a failed test would carry over.
    MessageBoxTest::reset();
    ModalTest::reset();
    ScreenPointer::normal();
    setOpenUrlHandler({});
    setEndProcessHandler({});
}

void TestSystem::messageBoxRecordsExactly()
{
    // With the recorder enabled, messageBox shows nothing. It returns the next queued answer and
    // stores its arguments as a MessageBoxRecord.
    MessageBoxTest::enable();
    MessageBoxTest::queueAnswer(MsgAnswer::No);
    // The text has a CR LF line break and a non-ASCII letter, and the record must hold it
    // unchanged.
    const QString text = QStringLiteral("Wollen Sie die Änderungen speichern?\r\nSonst sind sie verloren.");
    // Arguments are parent, text, buttons, icon, title and the default button counted from 1, so 3
    // names the third button of YesNoCancel.
    QCOMPARE(messageBox(nullptr, text, MsgButtons::YesNoCancel, MsgIcon::Question, "Wortwerk", 3), MsgAnswer::No);
    // No answer queued: the default button answers; the title defaults to the program's name.
    QCOMPARE(messageBox(nullptr, "Datei fehlt", MsgButtons::Ok, MsgIcon::Critical), MsgAnswer::Ok);

    // Records keep call order: shown[0] is the first call and shown[1] the untitled one.
    const QList<MessageBoxRecord> shown = MessageBoxTest::shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text, text);
    QCOMPARE(shown[0].title, QStringLiteral("Wortwerk"));
    QCOMPARE(shown[0].buttons, MsgButtons::YesNoCancel);
    QCOMPARE(shown[0].icon, MsgIcon::Question);
    QCOMPARE(shown[0].defaultButton, 3);
    QCOMPARE(shown[0].answer, MsgAnswer::No);
    QCOMPARE(shown[1].title, QStringLiteral("merkzug"));
    QCOMPARE(shown[1].icon, MsgIcon::Critical);

    // reset drops the records as well as any queued answers, so the list is empty afterwards.
    MessageBoxTest::reset();
    QVERIFY(MessageBoxTest::shown().isEmpty());
}

void TestSystem::messageBoxDefaultAnswer_data()
{
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<int>("recorded");
    // The default button counts from 1. A number beyond the buttons, or 0, falls back to the first
    // button and is recorded as 1. For example, YesNo with 3 answers Yes and records 1.
    QTest::newRow("ok") << MsgButtons::Ok << 1 << MsgAnswer::Ok << 1;
    QTest::newRow("yes/no first") << MsgButtons::YesNo << 1 << MsgAnswer::Yes << 1;
    QTest::newRow("yes/no second") << MsgButtons::YesNo << 2 << MsgAnswer::No << 2;
    QTest::newRow("yes/no/cancel third") << MsgButtons::YesNoCancel << 3 << MsgAnswer::Cancel << 3;
    QTest::newRow("out of range") << MsgButtons::YesNo << 3 << MsgAnswer::Yes << 1;
    QTest::newRow("zero") << MsgButtons::YesNoCancel << 0 << MsgAnswer::Yes << 1;
}

void TestSystem::messageBoxDefaultAnswer()
{
    QFETCH(MsgButtons, buttons);
    QFETCH(int, defaultButton);
    QFETCH(MsgAnswer, answer);
    QFETCH(int, recorded);
    MessageBoxTest::enable();
    // No answer is queued and the title is empty, so the result is the answer of the default
    // button after it is clamped.
    QCOMPARE(messageBox(nullptr, "?", buttons, MsgIcon::None, {}, defaultButton), answer);
    // value(0) gives an empty record if nothing was recorded, so a missing record fails this
    // compare instead of indexing out of range.
    QCOMPARE(MessageBoxTest::shown().value(0).defaultButton, recorded);
}

// Without MessageBoxTest the real box is shown; a modal driver looks at it as a user would.
void TestSystem::realMessageBoxShowsTheGivenBox()
{
    // Only ModalTest is enabled, so messageBox builds a real QMessageBox, and the queued driver
    // runs while that box is shown modally.
    ModalTest::enable();
    QString seenText, seenTitle, defaultText;
    QStringList buttonTexts;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    // The driver captures by reference to hand back what it saw, and ends the modal loop by
    // clicking No.
    ModalTest::queueDriver([&](QDialog* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        QVERIFY(box);
        QVERIFY(box->isVisible());
        seenText = box->text();
        seenTitle = box->windowTitle();
        seenIcon = box->icon();
        for (QAbstractButton* b : box->buttons())
            buttonTexts << b->text();
        // The default button was passed as 2 for YesNoCancel, so the box must mark No ("&Nein") as
        // default.
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        testutil::renderToPng(box, QStringLiteral("messagebox"));
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    // The text goes into the box unchanged: box->text() must equal this exact string.
    const QString text = QStringLiteral("<b>kein</b> HTML & so");
    QCOMPARE(messageBox(nullptr, text, MsgButtons::YesNoCancel, MsgIcon::Exclamation, "Achtung", 2), MsgAnswer::No);
    QCOMPARE(seenText, text);
    QCOMPARE(seenTitle, QStringLiteral("Achtung"));
    // MsgIcon::Exclamation is expected to appear as QMessageBox::Warning.
    QCOMPARE(seenIcon, QMessageBox::Warning);
    // buttons() order follows the platform's button layout, so the texts are sorted before they
    // are compared.
    buttonTexts.sort();
    QCOMPARE(buttonTexts, QStringList({ "&Ja", "&Nein", "Abbrechen" })); // German, as the user reads them
    QCOMPARE(defaultText, QStringLiteral("&Nein"));

    // Closed without a button (Esc): the last button answers.
    ModalTest::queueDriver([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    // YesNo closed with Esc: the last button, No, answers.
    QCOMPARE(messageBox(nullptr, "?", MsgButtons::YesNo), MsgAnswer::No);
    // shownCount counts every box shown since enable, here both.
    QCOMPARE(ModalTest::shownCount(), 2);
}

void TestSystem::screenPointerNeverStacks()
{
    // The pointer starts normal because cleanup of the previous test calls normal().
    QVERIFY(!ScreenPointer::isHourglass());
    ScreenPointer::hourglass();
    ScreenPointer::hourglass();
    // The second hourglass pushed no second override: one normal() below is enough to clear the
    // override cursor completely.
    QVERIFY(ScreenPointer::isHourglass());
    ScreenPointer::normal();
    QVERIFY(!ScreenPointer::isHourglass());
    QVERIFY(!QGuiApplication::overrideCursor()); // the default pointer, not a leftover override

    // An override left by someone else is replaced, not stacked on.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    ScreenPointer::hourglass();
    QVERIFY(ScreenPointer::isHourglass());
    ScreenPointer::normal();
    QVERIFY(!QGuiApplication::overrideCursor());
    ScreenPointer::normal(); // once too often: harmless
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestSystem::modalDriverRunsInsideTheLoop()
{
    ModalTest::enable();
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    auto* ok = new QPushButton("OK", &dialog);
    ok->move(0, 30);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    bool wasVisible = false;
    // The driver receives the dialog being run while it is visible and modal, that is, inside
    // runModal's loop. It types into the edit and then clicks OK, which accepts the dialog.
    ModalTest::queueDriver([&](QDialog* d) {
        QCOMPARE(d, &dialog);
        wasVisible = d->isVisible() && d->isModal();
        QTest::keyClicks(edit, "Lektion01");
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    // runModal returns the dialog's result as an int.
    QCOMPARE(runModal(&dialog), int(QDialog::Accepted));
    QVERIFY(wasVisible);
    QCOMPARE(edit->text(), QStringLiteral("Lektion01"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(ModalTest::shownCount(), 1);
}

void TestSystem::modalWithoutDriverIsRejected()
{
    ModalTest::enable();
    QDialog first, second;
    // A driver that forgets to close its dialog does not hang the caller.
    ModalTest::queueDriver([](QDialog*) {});
    // One warning is announced, for first, whose driver leaves it open. second has no driver
    // queued and is rejected as well.
    QTest::ignoreMessage(QtWarningMsg, "ModalTest: driver left QDialog open; rejected");
    QCOMPARE(runModal(&first), int(QDialog::Rejected));
    QCOMPARE(runModal(&second), int(QDialog::Rejected));
    // Both dialogs count as shown, although neither was closed by a driver.
    QCOMPARE(ModalTest::shownCount(), 2);
    ModalTest::reset();
    QCOMPARE(ModalTest::shownCount(), 0);
}

void TestSystem::openUrlRefusesOtherSchemes_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("handed");
    // Only the four rows marked true reach the handler: https, http, a bare host name and mailto.
    // Script, custom-scheme, shell-like and empty addresses are refused.
    QTest::newRow("https") << "https://dict.leo.org/" << true;
    QTest::newRow("http") << "http://www.example.org/a?b=c&d=e" << true;
    QTest::newRow("bare host") << "www.example.org" << true;
    QTest::newRow("mailto") << "mailto:info@example.org" << true;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("custom scheme") << "ms-settings:privacy" << false;
    QTest::newRow("shell text") << "; rm -rf ~" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSystem::openUrlRefusesOtherSchemes()
{
    QFETCH(QString, address);
    QFETCH(bool, handed);
    QStringList opened;
    // The handler takes the place of really opening the address and records what it is given.
    setOpenUrlHandler([&](const QString& a) { opened << a; });
    if (!handed)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("openUrl: refused"));
    openUrl(address);
    // An accepted address arrives exactly as given: a bare host is not rewritten with a scheme.
    QCOMPARE(opened, handed ? QStringList{ address } : QStringList{});
}

void TestSystem::endProcessGoesThroughTheHandler()
{
    int ended = 0;
    // The handler takes the place of ending the process, so the test survives and can count
    // exactly one call.
    setEndProcessHandler([&] { ++ended; });
    endProcess();
    QCOMPARE(ended, 1);
}

void TestSystem::clipboardText()
{
    // A non-ASCII character has to survive the round trip through the clipboard.
    setClipboardText(QStringLiteral("ʃ"));
    QCOMPARE(platform::clipboardText(), QStringLiteral("ʃ"));
}

void TestSystem::sunkenEdgeTwiceIsOnce()
{
    QMainWindow window;
    // The menu bar lets the test check that the edge starts below the menu.
    window.menuBar()->addMenu("&Datei");
    auto* central = new QLabel("Karte", &window);
    window.setCentralWidget(central);
    window.resize(300, 200);
    QVERIFY(!hasSunkenEdge(&window));
    addSunkenEdge(&window);
    // The second call must not add a second frame; only one child named "platformSunkenEdge" is
    // found below.
    addSunkenEdge(&window);
    QVERIFY(hasSunkenEdge(&window));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Only direct children of the window with this object name are counted.
    const QList<QFrame*> edges = window.findChildren<QFrame*>("platformSunkenEdge", Qt::FindDirectChildrenOnly);
    QCOMPARE(edges.size(), 1);
    QFrame* edge = edges.first();
    // The edge lets mouse events through to the widgets it covers.
    QVERIFY(edge->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(edge->frameWidth(), 2);
    // QRect::bottom is inclusive, so +1 is the first row under the menu.
    QCOMPARE(edge->geometry().top(), window.menuWidget()->geometry().bottom() + 1); // below the menu

    // Follows the window's size and stays above children added later.
    window.resize(400, 250);
    QCOMPARE(edge->width(), 400);
    // The window is 250 high and bottom() is inclusive, so 249 is the last row: the edge reaches
    // the window's bottom.
    QCOMPARE(edge->geometry().bottom(), 249);
    auto* late = new QLabel("später", &window);
    late->show();
    // The child added last must not cover the edge. QTRY waits until the edge is again the last
    // child, the topmost in stacking order.
    QTRY_COMPARE(window.children().last(), static_cast<QObject*>(edge));

    // The edge is drawn: a dark line just inside the client area, the inside untouched.
    const QImage shot = window.grab().toImage();
    // Fifty pixels below the edge's top, column 1 lies on the edge line and column 10 inside it,
    // so the line must be the darker one.
    const int y = edge->geometry().top() + 50;
    QVERIFY(qGray(shot.pixel(1, y)) < qGray(shot.pixel(10, y)));
}

QTEST_MAIN(TestSystem)
#include "tst_system.moc"
