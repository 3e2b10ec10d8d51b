// What the learn window looks like: its controls, menu bar, pointer hints,
// pressed pictures, fonts, hint fields and help frame, and pictures of it.

#include "AlleTestProgram.h"

#include "platform/Fonts.h"
#include "platform/Twips.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

using testing::TestProgram;
using testing::makeSet;
using testing::samePicture;
using testing::stored;

namespace {

// Matches only bitmap cursors whose pixmaps hold the same image, so two cursors of the same
// standard shape never count as equal here.
bool sameCursor(const QCursor& a, const QCursor& b)
{
    return a.shape() == Qt::BitmapCursor && b.shape() == Qt::BitmapCursor
        && a.pixmap().toImage() == b.pixmap().toImage();
}

QCursor storedCursor(const QString& name)
{
    return shared_ui::ButtonImageStore::learners().cursor(name);
}

// Returns false if the window does not become active within QTest's default wait. Pointer hints
// and key tests need an active window.
bool showWindow(TestProgram& p)
{
    p.window->show();
    p.window->activateWindow();
    return QTest::qWaitForWindowActive(p.window.get());
}

// The text of a word-wrapped label fits its height.
bool fits(QLabel* l)
{
    const QMargins m = l->contentsMargins();
    // The usable width leaves out both side margins and the indent on each side. A negative
    // indent, which QLabel uses for its default, counts as 0. Example: width 200, margins 2 and 2,
    // indent 3 gives room 190.
    const int room = l->width() - m.left() - m.right() - 2 * qMax(l->indent(), 0);
    // The height of 10000 acts as an unbounded box, so the word-wrapped text reports the full
    // height it needs at that width.
    const QRect needed = l->fontMetrics().boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, l->text());
    return needed.height() <= l->height() - m.top() - m.bottom();
}

} // namespace

// Each slot builds its own TestProgram, so no window state carries from one test to the next.
class TestAlleLooks : public QObject {
    Q_OBJECT
private slots:
    void windowAndPlaces();
    void nothingIsClipped();
    void menuBar_data();
    void menuBar();
    void hints_data();
    void hints();
    void titleComesBackOverTheCard();
    void pressedPictures_data();
    void pressedPictures();
    void headerPressedThroughTheTitle();
    void sizeThenFontMode();
    void fontCodesOfLoadedSets();
    void hintFieldsOffAndOn();
    void helpFrameOnAndOff();
};

void TestAlleLooks::windowAndPlaces()
{
    TestProgram p;
    QVERIFY(showWindow(p));
    QCOMPARE(p.window->objectName(), QString("ALLE"));
    QVERIFY(p.window->windowTitle().startsWith("LERNEN (Eine Kartenseite sehen)"));
    QVERIFY(p.window->windowTitle().size() > QString("LERNEN (Eine Kartenseite sehen)").size());
    // Equal minimum and maximum sizes mean the window cannot be resized. The pixel places checked
    // below rely on that.
    QCOMPARE(p.window->minimumSize(), p.window->maximumSize());
    QCOMPARE(p.window->centralWidget()->palette().color(QPalette::Window), QColor(224, 224, 224));

    // A few places and looks, as designed (twips; 15 twips a pixel).
    QCOMPARE(p.w("TextFeld")->geometry(), QRect(80, 152, 721, 197));
    QCOMPARE(p.w("InfoFeld")->geometry(), QRect(8, 488, 924, 46));
    QCOMPARE(p.w("Schrift_setzen(3)")->geometry(), QRect(864, 440, 47, 43));
    QCOMPARE(p.w("Schrift_Größe(1)")->geometry(), QRect(136, 544, 39, 43));
    QCOMPARE(p.w("DrehTaste2")->geometry(), QRect(584, 352, 107, 62));
    QCOMPARE(platform::fontFamilyName(p.w("LautschriftFeld")), platform::PhoneticFontName);
    QCOMPARE(p.w("LautschriftFeld")->font().pointSizeF(), 15.75);
    QVERIFY(p.w("VokabelFeld")->font().bold());
    QCOMPARE(p.w("MaxVokFeld")->font().pointSizeF(), 14.25);
    QCOMPARE(p.w("Schrift_setzen(0)")->font().pointSizeF(), 15.75);
    QCOMPARE(p.text("VokNr"), QString("VOK"));
    QCOMPARE(p.text("InfoFeld"), QString("Feld zum Erläutern der Tasten."));
    QCOMPARE(p.text("Label3"), QString("Gesamt"));
    QCOMPARE(p.w("Schrift_setzen(1)")->toolTip(), QString("Schriften: Lautschrift und Times"));
    QCOMPARE(p.w("Schrift_Größe(3)")->toolTip(), QString("Schriftgröße anpassen"));
    QCOMPARE(p.w("DrehTaste")->toolTip(), QString("Von Vorder auf Rückseite"));
    QCOMPARE(p.w("TitelText")->toolTip(), QString("Vokabeldatei auswählen"));
    QCOMPARE(p.w("Taste")->accessibleName(), QString("Nächste Vokabel"));
    QCOMPARE(qobject_cast<QPushButton*>(p.w("Schrift_setzen(2)"))->text(), QString("AA"));
    QVERIFY(p.w("Hifeseite")->isHidden());
    // The counters take the keyboard only when clicked: the function keys stay with the window.
    for (const char* counter : {"MaxVokFeld", "MaxLernFeld", "VokNr"})
        QCOMPARE(p.w(counter)->focusPolicy(), Qt::ClickFocus);
    // Only checks that the next button has some picture; the header and window cursor below are
    // compared with stored images.
    QVERIFY(!p.button("Taste")->picture().isNull());
    QVERIFY(samePicture(p.button("Kopf")->picture(), stored("Kopf1")));
    QVERIFY(sameCursor(p.window->cursor(), storedCursor("Hand2")));
    // First and last card are told apart by their pictures.
    QVERIFY(!samePicture(p.button("Tunten")->picture(), p.button("Thoch")->picture()));
}

// The help frame is shown first, so its position and its word-wrapped labels are checked along
// with the rest of the client area.
void TestAlleLooks::nothingIsClipped()
{
    TestProgram p;
    QVERIFY(showWindow(p));
    p.window->toggleHelpFrame();
    QWidget* client = p.window->centralWidget();
    // Only direct children are taken, because their geometry is in client coordinates and so
    // comparable with client->rect(). Hidden ones are skipped.
    for (QWidget* child : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isHidden())
            continue;
        QVERIFY2(client->rect().contains(child->geometry()), qPrintable(child->objectName()));
    }
    // This search is recursive, so labels inside the help frame are checked too.
    QList<QLabel*> labels = client->findChildren<QLabel*>();
    for (QLabel* l : labels)
        if (l->wordWrap() && !l->text().isEmpty())
            QVERIFY2(fits(l), qPrintable(l->objectName()));
}

void TestAlleLooks::menuBar_data()
{
    // The menu column is "objectName=title". Separators show up as entries with an empty caption
    // and shortcut, such as "mnu_Strich1==".
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("entries"); // name=caption=shortcut; the keyboard's hints come last
    QTest::newRow("Datei") << "mnu_Datei=Datei"
                           << QStringList({"mnu_Öffnen=Öffnen (Vokabeln)=", "mnu_Verlassen=Verlassen=F11",
                                           "mnu_Beenden=Beenden=F12"});
    QTest::newRow("Lernen") << "mnu_lernen=Lernen"
                            << QStringList({"mnu_nächste_Vokabel=Nächste Vokabel=F1", "mnu_Vokabel_raus=Rausnehmen=F4",
                                            "mnu_Stich_vorAlle==", "mnu_Alle_Vokabeln=Alle Vokabeln=F5",
                                            "mnu_Strich1==", "mnu_eineRauf=Eine Vokabel rauf=F6",
                                            "mnu_eineRunter=Eine Vokabel runter=F7", "mnu_Stich2==",
                                            "mnu_Erste=Erste Vokabel=F8", "mnu_Letzte=Letzte Vokabel=F9",
                                            "mnu_Strich_Lernplan==", "mnu_Lernplan=Lernplan=Ctrl+P",
                                            "mnu_Lernstatistik=Lernstatistik …=", "mnu_Strich_Tastatur==",
                                            "mnu_Karte_drehen=Karte drehen	Leertaste halten=",
                                            "mnu_Strich_Vorlesen==", "mnu_Vorlesen=Vorlesen=Ctrl+Shift+V",
                                            "mnu_Jede_Vorlesen=Jede neue Vokabel vorlesen="});
    QTest::newRow("Info") << "mnu_Info=Info"
                          << QStringList({"mnu_Hilfe=Hilfe=Ctrl+H", "mnu_Web=Webseiten=Ctrl+W", "mnu_Strich_Tasten==",
                                          "mnu_Taste_waehlen=Nächste Taste wählen\tTab=",
                                          "mnu_Taste_druecken=Gewählte Taste drücken\tLeertaste / Eingabe="});
}

void TestAlleLooks::menuBar()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, entries);
    TestProgram p;
    // m[0] is the menu's object name and m[1] its title. Entries are never split; each is rebuilt
    // from the action and compared whole.
    const QStringList m = menu.split('=');
    // findChild searches recursively under the menu bar, so the menu is found by name whatever its
    // nesting.
    auto* qmenu = p.window->menuBar()->findChild<QMenu*>(m[0]);
    QVERIFY(qmenu);
    QCOMPARE(qmenu->title(), m[1]);
    QStringList actual;
    for (QAction* a : qmenu->actions()) {
        // PortableText gives a fixed form such as "Ctrl+Shift+V" on every platform. An action
        // without a shortcut yields an empty string, hence the trailing "=".
        actual << a->objectName() + "=" + a->text() + "=" + a->shortcut().toString(QKeySequence::PortableText);
        // A hint names a key the window handles itself; it is no command.
        if (a->text().contains('\t'))
            QVERIFY(!a->isEnabled());
    }
    // QStringList equality is ordered, so the order of the actions, separators included, is
    // checked as well.
    QCOMPARE(actual, entries);
}

void TestAlleLooks::hints_data()
{
    QTest::addColumn<QString>("control");
    // An empty hint marks a control that sets no text of its own in InfoFeld.
    QTest::addColumn<QString>("hint");
    QTest::newRow("Taste") << "Taste" << "Nächste Vokabel.";
    QTest::newRow("Tasteho") << "Tasteho" << "Vokabel auf.";
    QTest::newRow("Image2") << "Image2" << "Die letzte Vokabel wird eingestellt. Es wird von hinten angefangen.";
    QTest::newRow("DrehTaste") << "DrehTaste" << "Karte drehen.";
    QTest::newRow("DrehTaste2 (disabled)") << "DrehTaste2" << "Karte drehen.";
    QTest::newRow("HoleVokabeln_Button") << "HoleVokabeln_Button"
                                         << "Diese Taste holt neue Vokabelm. Aber auch ein Klick auf den Kopfbalken "
                                            "(oben) tut das.";
    QTest::newRow("TitelText") << "TitelText" << "Titelfeld und Taste für neue Vokabeln.";
    QTest::newRow("MaxLernFeld") << "MaxLernFeld"
                                 << "Zeigt die Gesamtzahl der Vokabel abzüglich der mit 'raus' entfernten.";
    QTest::newRow("TextFeld") << "TextFeld" << "Beispielsätze";
    QTest::newRow("no hint: SeitenINFO") << "SeitenINFO" << "";
    QTest::newRow("no hint: Schrift_setzen(0)") << "Schrift_setzen(0)" << "";
    QTest::newRow("no hint: Label4") << "Label4" << "";
}

void TestAlleLooks::hints()
{
    QFETCH(QString, control);
    QFETCH(QString, hint);
    TestProgram p;
    QVERIFY(showWindow(p));
    // Passing over Thoch first puts its text into InfoFeld. That is the text the rows without a
    // hint expect to remain.
    QTest::mouseMove(p.w("Thoch"));
    QTest::mouseMove(p.w(control));
    // A control without a hint leaves the last one.
    QCOMPARE(p.text("InfoFeld"), hint.isEmpty() ? QString("Gehe auf die letzte Vokabel in diesem Vokabelsatz.") : hint);

    // The bare background has its own line, which the controls' hints replace.
    QTest::mouseMove(p.window->centralWidget(), QPoint(6, 100));
    const QString credit = p.text("InfoFeld");
    // Only checks that the background line differs from the control's hint and is not empty, not
    // its exact words.
    QVERIFY(credit != hint && !credit.isEmpty());
    QTest::mouseMove(p.w("Tunten"));
    // A control's hint replaces the background line again.
    QCOMPARE(p.text("InfoFeld"), QString("Gehe zurück auf die erste Vokabel dieser Zusammenstellung."));
}

void TestAlleLooks::titleComesBackOverTheCard()
{
    TestProgram p;
    QVERIFY(p.start(p.loads(makeSet(5))));
    for (const char* field : {"VokabelFeld", "LautschriftFeld", "TextFeld"}) {
        // F9 and F6 are run again on each pass because the mouse move at the end of a pass brings
        // the set's title back.
        p.key(Qt::Key_F9);
        p.key(Qt::Key_F6);
        QCOMPARE(p.text("TitelText"), QString("Oben angekommen."));
        QTest::mouseMove(p.w("Taste"));
        QCOMPARE(p.text("TitelText"), QString("Oben angekommen."));
        QTest::mouseMove(p.w(field));
        QCOMPARE(p.text("TitelText"), QString("Englisch Lektion 1"));
    }
}

// Each row pairs a control with the base name of its stored pictures. The test appends "_normal"
// and "_gedrückt" to that base.
void TestAlleLooks::pressedPictures_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("base");
    const char* const rows[][2] = {
        {"Taste", "nächste"},        {"RAUS_Taste", "raus"},         {"Neu_mischen_Taste", "Alle"},
        {"Tasteho", "arrow_up"},     {"Tasteun1", "arrow_down"},     {"Tunten", "Schalter_Anfang"},
        {"Thoch", "Schalter_Ende"},    {"DrehTaste", "drehen"},        {"HoleVokabeln_Button", "Ein_Fenster"},
        {"TextTaste", "Text"},       {"HilfeTaste", "Hilfe"},        {"OK_Taste", "Abbrechen"},
        {"MyWeb", "Web"},
    };
    // The control name doubles as the row name.
    for (const auto& r : rows)
        QTest::newRow(r[0]) << r[0] << r[1];
}

void TestAlleLooks::pressedPictures()
{
    QFETCH(QString, control);
    QFETCH(QString, base);
    TestProgram p;
    QVERIFY(showWindow(p));
    platform::ImageButton* b = p.button(control);
    QVERIFY(samePicture(b->picture(), stored(base + "_normal")));
    // The right button is used, so the pressed picture and hand cursor follow any button, not just
    // the left one.
    QTest::mousePress(b, Qt::RightButton);
    QVERIFY(samePicture(b->picture(), stored(base + "_gedrückt")));
    QVERIFY(sameCursor(b->cursor(), storedCursor("Hand3")));
    // Dragged off and released elsewhere: normal again, and no command.
    QTest::mouseRelease(b, Qt::RightButton, {}, QPoint(-20, -20));
    QVERIFY(samePicture(b->picture(), stored(base + "_normal")));
    QVERIFY(sameCursor(b->cursor(), storedCursor("Hand2")));
    // No dialog was shown by ModalTest, which also covers controls like HoleVokabeln_Button that
    // open one on a click.
    QCOMPARE(platform::ModalTest::shownCount(), 0);
}

void TestAlleLooks::headerPressedThroughTheTitle()
{
    TestProgram p;
    QVERIFY(p.start(p.loads(makeSet(3))));
    // Taken before the press, so the check only asks that pressing through the title leaves its
    // cursor unchanged, whatever that cursor is.
    const QCursor before = p.w("TitelText")->cursor();
    QTest::mousePress(p.w("TitelText"), Qt::LeftButton);
    QVERIFY(samePicture(p.button("Kopf")->picture(), stored("Kopf2")));
    QVERIFY(sameCursor(p.w("TitelText")->cursor(), before));
    // The driver is queued before the release, because the release is what opens the load dialog
    // it answers.
    platform::ModalTest::queueDriver(p.loads(makeSet(4, "Neu geladen")));
    QTest::mouseRelease(p.w("TitelText"), Qt::LeftButton);
    QVERIFY(samePicture(p.button("Kopf")->picture(), stored("Kopf1")));
    QCOMPARE(p.text("TitelText"), QString("Neu geladen"));

    // The header bar itself has the full pressed look.
    QTest::mousePress(p.w("Kopf"), Qt::LeftButton);
    QVERIFY(samePicture(p.button("Kopf")->picture(), stored("Kopf2")));
    QVERIFY(sameCursor(p.w("Kopf")->cursor(), storedCursor("Hand3")));
    // Released outside the header, so no load runs and no driver is needed; only the cursor
    // returns to Hand2.
    QTest::mouseRelease(p.w("Kopf"), Qt::LeftButton, {}, QPoint(-5, -5));
    QVERIFY(sameCursor(p.w("Kopf")->cursor(), storedCursor("Hand2")));
}

void TestAlleLooks::sizeThenFontMode()
{
    TestProgram p;
    // The "LT" code starts the set with Times New Roman, as the TextFeld check below shows.
    QVERIFY(p.start(p.loads(makeSet(3, "Lektion", "LT"))));
    p.click("Schrift_Größe(2)");
    // Size button 2 gives 14 points to the word field and 19 to the phonetic field.
    QCOMPARE(p.w("VokabelFeld")->font().pointSizeF(), 14.0);
    QCOMPARE(p.w("LautschriftFeld")->font().pointSizeF(), 19.0);
    QCOMPARE(platform::fontFamilyName(p.w("TextFeld")), QString("Times New Roman"));
    QVERIFY(p.w("TextFeld")->font().bold()); // sizes only; bold stays as designed
    // This button's caption is "AA" (checked in windowAndPlaces). After it, the set's font code
    // becomes "AA" as well.
    p.click("Schrift_setzen(2)");
    for (const char* field : {"VokabelFeld", "TextFeld"}) {
        QCOMPARE(platform::fontFamilyName(p.w(field)), QString("Arial"));
        QCOMPARE(p.w(field)->font().pointSizeF(), 14.0);
    }
    QCOMPARE(platform::fontFamilyName(p.w("LautschriftFeld")), QString("Arial"));
    QCOMPARE(p.w("LautschriftFeld")->font().pointSizeF(), 19.0);
    QCOMPARE(p.text("InfoFeld"), QString("Schriften angepasst"));
    // The code is held as a UTF-16 std string, hence the conversion before comparing.
    QCOMPARE(QString::fromStdU16String(p.state.set.fontCode), QString("AA"));
}

void TestAlleLooks::fontCodesOfLoadedSets()
{
    {
        // A first set with a code of none of the four: no font is named yet,
        // so ApplyFonts falls back to Arial.
        TestProgram p;
        // "XX" is one of none of the four codes, so both font getters report Arial. No font
        // message appears.
        QVERIFY(p.start(p.loads(makeSet(3, "Lektion", "XX"))));
        QCOMPARE(p.window->wordFont(), QString("Arial"));
        QCOMPARE(p.window->phoneticFont(), QString("Arial"));
        QVERIFY(p.text("InfoFeld") != QString("Schriften angepasst"));
    }
    {
        TestProgram p;
        QVERIFY(p.start(p.loads(makeSet(3, "Lektion", "LT"))));
        QCOMPARE(platform::fontFamilyName(p.w("VokabelFeld")), QString("Times New Roman"));
        QCOMPARE(platform::fontFamilyName(p.w("LautschriftFeld")), platform::PhoneticFontName);
        // Loads a set with an unknown code "ZZ". The checks below expect the fonts of the "LT" set
        // to stay as they were.
        platform::ModalTest::queueDriver(p.loads(makeSet(3, "Andere", "ZZ")));
        p.key(Qt::Key_F4); // no hint, no message
        QTest::mouseMove(p.w("SeitenINFO")); // a control without a hint
        // A marker text: if loading wrote any message into InfoFeld, the last check would fail.
        p.w("InfoFeld")->setProperty("text", "vorher");
        p.window->findChild<QAction*>("mnu_Öffnen")->trigger();
        // QTRY_COMPARE polls, because the load driven through the dialog may finish after
        // trigger() returns.
        QTRY_COMPARE(p.text("TitelText"), QString("Andere"));
        QCOMPARE(p.window->wordFont(), QString("Times New Roman"));
        QCOMPARE(p.window->phoneticFont(), platform::PhoneticFontName);
        QCOMPARE(platform::fontFamilyName(p.w("LautschriftFeld")), platform::PhoneticFontName);
        QCOMPARE(p.text("InfoFeld"), QString("vorher"));
    }
}

void TestAlleLooks::hintFieldsOffAndOn()
{
    TestProgram p;
    QVERIFY(p.start(p.loads(makeSet(3))));
    // Eleven controls go away with the hint fields and eleven stay. Both lists are checked after
    // each click.
    const QStringList hidden = {"InfoFeld", "SeitenINFO", "Label1", "Label3", "Label4", "Schrift_setzen(0)",
                                "Schrift_setzen(3)", "Schrift_Größe(0)", "Schrift_Größe(3)", "HilfeTaste", "MyWeb"};
    const QStringList kept = {"MaxVokFeld", "MaxLernFeld", "VokNr", "VokabelFeld", "LautschriftFeld", "TextFeld",
                              "TextTaste", "HoleVokabeln_Button", "OK_Taste", "Taste", "TitelText"};
    p.click("TextTaste");
    for (const QString& name : hidden)
        QVERIFY2(!p.w(name)->isVisible(), qPrintable(name));
    for (const QString& name : kept)
        QVERIFY2(p.w(name)->isVisible(), qPrintable(name));
    p.click("TextTaste");
    // The second click brings back every control of both lists.
    for (const QString& name : hidden + kept)
        QVERIFY2(p.w(name)->isVisible(), qPrintable(name));
}

void TestAlleLooks::helpFrameOnAndOff()
{
    TestProgram p;
    QVERIFY(p.start(p.loads(makeSet(3))));
    QWidget* frame = p.w("Hifeseite");
    p.click("HilfeTaste");
    QVERIFY(frame->isVisible());
    // At 15 twips a pixel this is left 8, top 80, width 929 and height 457 pixels.
    QCOMPARE(frame->geometry(), platform::twipsRect(120, 1200, 13935, 6855));
    QCOMPARE(qobject_cast<QGroupBox*>(frame)->title(), QString(" HILFE "));
    QStringList texts;
    // Only Label2(0) to Label2(5) are read; texts[2] is fetched but not checked.
    for (int i = 0; i < 6; ++i)
        texts << frame->findChild<QLabel*>(QStringLiteral("Label2(%1)").arg(i))->text();
    QVERIFY(texts[0].endsWith("drücken. "));
    QVERIFY(texts[1].contains("Mit \"nächste\" kann") && texts[1].contains("auswähloen")
            && texts[1].contains("\"raus\"") && texts[1].contains("\"alle\""));
    QVERIFY(texts[3].startsWith("\"Text\" schaltet"));
    QVERIFY(texts[4].endsWith("zur letzten. "));
    QVERIFY(texts[5].endsWith("möglich. "));
    // The frame lies over the card and the learn buttons; the bottom row stays reachable.
    QCOMPARE(p.window->centralWidget()->childAt(p.w("Taste")->geometry().center()) != p.w("Taste"), true);
    // The frame must leave the help button free, or the frame could not be closed by the mouse.
    QVERIFY(!frame->geometry().intersects(p.w("HilfeTaste")->geometry()));

    p.click("HilfeTaste");
    QVERIFY(!frame->isVisible());
    // The zero-size rectangle serves only for its top-left: the frame keeps its place while
    // hidden.
    QCOMPARE(frame->pos(), platform::twipsRect(120, 1200, 0, 0).topLeft());
    // Ctrl+H is the shortcut of the help menu entry, and it toggles the frame just as the button
    // does.
    p.key(Qt::Key_H, Qt::ControlModifier);
    QVERIFY(frame->isVisible());
    p.key(Qt::Key_H, Qt::ControlModifier);
    QVERIFY(!frame->isVisible());
}


// QTEST_MAIN runs every private slot in turn. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TestAlleLooks)
#include "tst_ALLE_looks.moc"
