// The compare window itself: its controls, covers, fonts, hint fields, help
// frame, pointer hints, pressed pictures, exit and web buttons, and menu bar.

#include "AlleFixture.h"

#include "platform/Fonts.h"
#include "platform/Twips.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

using fixture::Program;
using fixture::makeSet;

namespace {

// Expected positions are written in twips, the layout's own units, and converted with
// platform::twips so they match the pixel geometry at any scale.
QPoint twipsPoint(int left, int top) { return QPoint(platform::twips(left), platform::twips(top)); }

// Where a cover or the help frame lies above the card controls: the widget a
// click at the centre of `under` would reach belongs to `above`.
bool lies(QWidget* above, QWidget* under)
{
    // childAt returns the topmost visible child of under's parent at under's centre. A hidden
    // cover or frame never catches the point, and no child there gives false.
    QWidget* hit = under->parentWidget()->childAt(under->geometry().center());
    return hit && (hit == above || above->isAncestorOf(hit));
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void initialLook()
    {
        Program p;
        QCOMPARE(p.window->objectName(), QStringLiteral("Alle"));
        QVERIFY(p.window->windowTitle().startsWith(QStringLiteral("VERGLEICHEN (Vorlernen, beide Seiten sehen)")));
        QVERIFY(p.window->windowTitle().size() > 45); // a credit line follows
        // Equal minimum and maximum size make the window fixed, which matches the missing minimize
        // and maximize buttons checked next.
        QCOMPARE(p.window->minimumSize(), p.window->maximumSize());
        QVERIFY(!(p.window->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(p.window->windowFlags() & Qt::WindowMaximizeButtonHint));

        // These are the placeholder texts shown before any set is loaded.
        const QList<QPair<QString, QString>> texts = {
            {"MaxVokFeld", "max"},
            {"VokabelFeld(1)", "FREMDSPRACHE"},
            {"VokabelFeld(0)", "DEUTSCH"},
            {"LautschriftFeld", "let's tO:k"},
            {"TextFeld(1)", "Textfeld zur Fremdsprache"},
            {"TextFeld(0)", "Textfeld zu Deutsch"},
            {"VokNr", "0"},
            {"MaxLernFeld", "0"},
            {"InfoFeld", "Feld zum Erläutern der Tasten."},
            {"Label1", "Titelleiste und Schalter um Vokabeln zu laden."},
            {"Label3", "Gesamt"},
            {"Label4", "Rest"},
            {"Label5", "Abdeckung"},
        };
        for (const auto& [name, text] : texts)
            QCOMPARE(p.text(name), text);
        // The ampersands give the access letters Alt+L and Alt+R used in coverKeys; button (1) is
        // L and button (0) is R.
        QCOMPARE(p.find<QPushButton>("Abdeckung_Button(1)")->text(), QStringLiteral("&L"));
        QCOMPARE(p.find<QPushButton>("Abdeckung_Button(0)")->text(), QStringLiteral("&R"));
        QCOMPARE(p.find("Kopf")->toolTip(), QStringLiteral("Zum Öffenen einer Datei klicken !"));
        QCOMPARE(p.find("TitelText")->toolTip(), QStringLiteral("Zum Öffenen einer Datei klicken !"));
        QCOMPARE(p.find("Thoch")->toolTip(), QStringLiteral("Zur letzte Vokabel"));
        QCOMPARE(p.find("Schrift_setzen(1)")->toolTip(), QStringLiteral("Schriften: Lautschrift und Times"));
        QCOMPARE(p.find("Schrift_Größe(3)")->toolTip(), QStringLiteral("Schriftgröße anpassen"));
        // German sits in the right half (left edge 6720 twips) and the foreign text field at the
        // left margin (240 twips).
        QCOMPARE(p.find("VokabelFeld(0)")->geometry().topLeft(), twipsPoint(6720, 1440));
        QCOMPARE(p.find("TextFeld(1)")->geometry().topLeft(), twipsPoint(240, 2880));
        QVERIFY(p.find("HilfeSeite")->isHidden());
        // The counter takes the keyboard only when clicked: the function keys stay with the window.
        QCOMPARE(p.find("MaxVokFeld")->focusPolicy(), Qt::ClickFocus);
        // Both covers start hidden.
        QVERIFY(p.find("Abdeckung(0)")->isHidden() && p.find("Abdeckung(1)")->isHidden());

        // Every visible direct child of the central widget must fit in the client area; QVERIFY2
        // names the widget that sticks out.
        p.startWithoutSet();
        // Nothing is cut off by the client area, also not the frames where they appear.
        const QRect client = p.window->centralWidget()->rect();
        for (QWidget* w : p.window->centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isHidden())
                continue;
            QVERIFY2(client.contains(w->geometry()), qPrintable(w->objectName()));
        }
        // The help frame and the right cover are hidden at first, so they are shown here and
        // checked on their own.
        p.click("HilfeTaste");
        p.click("Abdeckung_Button(0)");
        for (const char* frame : {"HilfeSeite", "Abdeckung(1)"})
            QVERIFY2(client.contains(p.find(frame)->geometry()), frame);
    }

    // Each row is a sequence of the cover buttons "L" and "R".
    void covers_data()
    {
        // A cover button toggles its own cover and replaces the other one, so at most one cover
        // shows. For example "L R R": L covers the left, R switches to the right, and R again
        // clears it, which gives false, false.
        QTest::addColumn<QString>("presses");
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("right");
        QTest::newRow("L") << "L" << true << false;
        QTest::newRow("L L") << "LL" << false << false;
        QTest::newRow("L R") << "LR" << false << true;
        QTest::newRow("R") << "R" << false << true;
        QTest::newRow("R R") << "RR" << false << false;
        QTest::newRow("R L") << "RL" << true << false;
        QTest::newRow("L R R") << "LRR" << false << false;
    }
    void covers()
    {
        QFETCH(QString, presses);
        QFETCH(bool, left);
        QFETCH(bool, right);
        Program p;
        p.start(makeSet(4));
        for (QChar c : presses)
            p.click(c == QLatin1Char('L') ? "Abdeckung_Button(1)" : "Abdeckung_Button(0)");
        QCOMPARE(p.window->coverLeft(), left);
        QCOMPARE(p.window->coverRight(), right);
        // Abdeckung(0) is the left cover and follows coverLeft; Abdeckung(1) is the right cover.
        QCOMPARE(p.shown("Abdeckung(0)"), left);
        QCOMPARE(p.shown("Abdeckung(1)"), right);
        // Positions are checked whether the covers are shown or not.
        QCOMPARE(p.find("Abdeckung(0)")->pos(), twipsPoint(240, 1200));
        QCOMPARE(p.find("Abdeckung(1)")->pos(), twipsPoint(6720, 1200));
        auto* cover0 = p.find("Abdeckung(0)");
        auto* cover1 = p.find("Abdeckung(1)");
        // The left cover must be topmost over the foreign word, phonetic and foreign text fields.
        // When the cover is hidden, lies() is false because childAt skips hidden widgets.
        for (const char* name : {"VokabelFeld(1)", "LautschriftFeld", "TextFeld(1)"})
            QCOMPARE(lies(cover0, p.find(name)), left);
        for (const char* name : {"VokabelFeld(0)", "TextFeld(0)"})
            QCOMPARE(lies(cover1, p.find(name)), right);
    }

    // The menu keys and the access letters of the cover buttons do the same.
    void coverKeys_data()
    {
        // Key and modifiers are stored as int and cast back inside press().
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("left");
        QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier) << true;
        QTest::newRow("Alt+L") << int(Qt::Key_L) << int(Qt::AltModifier) << true;
        QTest::newRow("F3") << int(Qt::Key_F3) << int(Qt::NoModifier) << false;
        QTest::newRow("Alt+R") << int(Qt::Key_R) << int(Qt::AltModifier) << false;
    }
    void coverKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, left);
        Program p;
        p.start(makeSet(4));
        const auto press = [&] {
            QTest::keyClick(p.window.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        };
        // An access letter clicks its button the way a push button does, a moment later.
        press();
        // One press shows the chosen cover and not the other. QTRY_ waits for the delayed click
        // that an access letter causes.
        QTRY_COMPARE(p.window->coverLeft(), left);
        QTRY_COMPARE(p.window->coverRight(), !left);
        QCOMPARE(p.shown("Abdeckung(0)"), left);
        QCOMPARE(p.shown("Abdeckung(1)"), !left);
        // A second press of the same key takes the cover off again.
        press();
        QTRY_VERIFY(!p.shown("Abdeckung(0)") && !p.shown("Abdeckung(1)"));
        // No menu was opened on the way.
        QVERIFY(!p.window->menuBar()->activeAction());
    }

    // Cards change under a cover; the cover stays, also through a load.
    void coverStaysWhileCardsChange()
    {
        Program p;
        p.start(makeSet(5));
        p.click("Abdeckung_Button(0)");
        // The queued random number 0.9 makes F1 pick card 5 of 5, as the facesOf(5) check expects.
        p.numbers = {0.9};
        QTest::keyClick(p.window.get(), Qt::Key_F1);
        QCOMPARE(p.faces(), Program::facesOf(5));
        QVERIFY(p.shown("Abdeckung(1)"));
        // The right cover still lies over the new card's German word.
        QVERIFY(lies(p.find("Abdeckung(1)"), p.find("VokabelFeld(0)")));
        // The next load is queued and taken by the load button; the new set's faces carry the
        // prefix "B ", so facesOf(1, "B ") shows that its first card is in view.
        p.queueLoad(makeSet(3, "LA", "Noch einer", "B "));
        p.click("NeueVokabelnHolen");
        QCOMPARE(p.faces(), Program::facesOf(1, "B "));
        // The cover and the window's cover state both survive the load.
        QVERIFY(p.shown("Abdeckung(1)") && p.window->coverRight());
    }

    void hintFieldSwitch()
    {
        Program p;
        p.start(makeSet(3));
        // The Text button hides the hint labels, the font buttons, the help button and the web
        // button. The counters, navigation, word and text fields and the title stay, and a second
        // click restores all of them.
        const QStringList hidden = {"InfoFeld",          "Label1",            "Label5",
                                    "SeitenINFO",        "Label4",            "Label3",
                                    "Schrift_setzen(0)", "Schrift_setzen(1)", "Schrift_setzen(2)",
                                    "Schrift_setzen(3)", "Schrift_Größe(0)",  "Schrift_Größe(1)",
                                    "Schrift_Größe(2)",  "Schrift_Größe(3)",  "HilfeTaste",
                                    "MyWeb"};
        const QStringList stay = {"Abdeckung_Button(0)", "Abdeckung_Button(1)", "MaxVokFeld", "MaxLernFeld", "VokNr",
                                  "Taste(0)", "Taste(1)", "Neu_mischen_Taste", "TextTaste", "NeueVokabelnHolen",
                                  "OK_Taste", "VokabelFeld(0)", "TextFeld(1)", "Tasteho", "Kopf", "TitelText"};
        p.click("TextTaste");
        for (const QString& name : hidden)
            QVERIFY2(!p.shown(name), qPrintable(name));
        for (const QString& name : stay)
            QVERIFY2(p.shown(name), qPrintable(name));
        // The covers still work with their label gone.
        QTest::keyClick(p.window.get(), Qt::Key_L, Qt::AltModifier);
        QTRY_VERIFY(p.shown("Abdeckung(0)"));
        p.click("TextTaste");
        for (const QString& name : hidden + stay)
            QVERIFY2(p.shown(name), qPrintable(name));
    }

    void pointerHints_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        // touchInfoFeld leaves "-" in InfoFeld, so a row expecting "-" shows that hovering that
        // control changes nothing. The phonetic field's hint is empty and blanks the field.
        const QList<QPair<const char*, const char*>> rows = {
            {"Taste(0)", "Zufällige Vokabel zeigen."},
            {"Taste(1)", "Dieses Vokabel nun nicht mehr zeigen."},
            {"Neu_mischen_Taste", "Alle Karten neu mischen. Neubeginn."},
            {"Tasteho", "Eine Vokabel rauf."},
            {"Tasteun1", "Eine Vokabel runter."},
            {"Tunten", "Gehe zurück auf die erste Vokabel dieser Zusammenstellung."},
            {"Thoch", "Gehe auf die letzte Vokabel in diesem Vokabelsatz."},
            {"NeueVokabelnHolen", "Diese Taste holt eine neue Vokabeldatei vom Rechner."},
            {"TitelText", "Titelfeld und Taste für neue Vokabeln."},
            {"TextTaste", "Anzeigefeld abschalten."},
            {"HilfeTaste", "Hilfe"},
            {"OK_Taste", "Das Programm verlassen."},
            {"VokNr", "Laufende Vokabelnummer zeigen."},
            {"MaxVokFeld", "Gesamtzahl der Vokabeln."},
            {"MaxLernFeld", "Zeigt die Gesamtzahl der Vokabel abzüglich der mit 'raus' entfernten."},
            {"VokabelFeld(0)", "Deutsch"},
            {"TextFeld(0)", "Deutsch"},
            {"VokabelFeld(1)", "Fremdsprache"},
            {"TextFeld(1)", "Fremdsprache"},
            {"LautschriftFeld", ""},
            {"Label5", "-"}, // no hint: the field keeps its text
            {"SeitenINFO", "-"},
            {"Abdeckung_Button(1)", "-"},
        };
        for (const auto& [control, hint] : rows)
            QTest::newRow(control) << QString::fromUtf8(control) << QString::fromUtf8(hint);
    }
    void pointerHints()
    {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        Program p;
        p.start(makeSet(3));
        p.touchInfoFeld();
        // The pointer moves to the control's centre, which triggers its hint.
        QTest::mouseMove(p.find(control));
        QCOMPARE(p.text("InfoFeld"), hint);
    }

    void backgroundAndTitleHints()
    {
        Program p;
        p.start(makeSet(3));
        // The bare window shows a credit line of its own.
        p.touchInfoFeld();
        // This point in twips lies on bare background between the controls, where the window shows
        // its own credit line.
        QTest::mouseMove(p.window->centralWidget(), twipsPoint(4900, 1300));
        const QString credit = p.text("InfoFeld");
        QVERIFY(credit != QStringLiteral("-") && credit.contains(QStringLiteral("zweiblick")));
        // The word fields put the title back after a step message.
        QTest::keyClick(p.window.get(), Qt::Key_F9);
        QCOMPARE(p.text("TitelText"), QStringLiteral("Vokabeln: Ende."));
        // F8 is pressed before each hover so that a step message stands in the title. Hovering a
        // word field then restores the set's title "Testkarten".
        for (const char* name : {"VokabelFeld(0)", "VokabelFeld(1)"}) {
            QTest::keyClick(p.window.get(), Qt::Key_F8);
            QTest::mouseMove(p.find(name));
            QCOMPARE(p.text("TitelText"), QStringLiteral("Testkarten"));
        }
        // A text field does not restore the title, so the F8 message "Vokabeln: Anfang." stays.
        QTest::keyClick(p.window.get(), Qt::Key_F8);
        QTest::mouseMove(p.find("TextFeld(0)"));
        QCOMPARE(p.text("TitelText"), QStringLiteral("Vokabeln: Anfang."));
    }

    void fonts_data()
    {
        // mode indexes the Schrift_setzen buttons and size the Schrift_Größe buttons. Word and
        // text fields get 12 + size points and the phonetic field 17 + size. For example size 3
        // gives 15 and 20 points. In the row names the first letter goes with the phonetic font
        // and the second with the word font, so LT means phonetic font and Times New Roman.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("phonetic");
        QTest::newRow("14 then AA") << 2 << 2 << "Arial" << "Arial";
        QTest::newRow("12 then LA") << 0 << 0 << "Arial" << platform::PhoneticFontName;
        QTest::newRow("15 then LT") << 1 << 3 << "Times New Roman" << platform::PhoneticFontName;
        QTest::newRow("13 then TT") << 3 << 1 << "Times New Roman" << "Times New Roman";
    }
    void fonts()
    {
        QFETCH(int, mode);
        QFETCH(int, size);
        QFETCH(QString, word);
        QFETCH(QString, phonetic);
        Program p;
        // "XY" matches none of the four buttons, so each row's button sets a new code.
        p.start(makeSet(3, "XY"));
        p.click(QStringLiteral("Schrift_Größe(%1)").arg(size));
        p.click(QStringLiteral("Schrift_setzen(%1)").arg(mode));
        QCOMPARE(p.text("InfoFeld"), QStringLiteral("Schrifttyp geändert"));
        // The set's font code becomes the caption of the button clicked, for example "LT".
        QCOMPARE(QString::fromStdU16String(p.state.set.fontCode),
                 p.find<QPushButton>(QStringLiteral("Schrift_setzen(%1)").arg(mode))->text());
        for (const char* name : {"VokabelFeld(0)", "VokabelFeld(1)", "TextFeld(0)", "TextFeld(1)"}) {
            QWidget* w = p.find(name);
            QCOMPARE(platform::fontFamilyName(w), word);
            QCOMPARE(w->font().pointSizeF(), 12.0 + size);
        }
        // Word fields are bold and text fields are not, whatever the mode.
        QVERIFY(p.find("VokabelFeld(0)")->font().bold());
        QVERIFY(!p.find("TextFeld(0)")->font().bold());
        QCOMPARE(platform::fontFamilyName(p.find("LautschriftFeld")), phonetic);
        QCOMPARE(p.find("LautschriftFeld")->font().pointSizeF(), 17.0 + size);
    }

    // A set with a font code none of the four keeps the fonts of the set before.
    void unknownFontCodeKeepsFonts()
    {
        Program p;
        p.start(makeSet(3, "LT"));
        // "ZZ" matches no button, so the fonts of the "LT" set stay. The load still reports the
        // usual reshuffle message.
        p.queueLoad(makeSet(3, "ZZ"));
        p.click("NeueVokabelnHolen");
        QCOMPARE(p.window->wordFont(), QStringLiteral("Times New Roman"));
        QCOMPARE(platform::fontFamilyName(p.find("LautschriftFeld")), platform::PhoneticFontName);
        QCOMPARE(p.text("InfoFeld"), QStringLiteral("Vokabeln neu gemischt. Neubeginn!"));
    }

    void helpFrame()
    {
        Program p;
        p.start(makeSet(3));
        // The frame exists and is only hidden before the first click.
        auto* help = p.find<QGroupBox>("HilfeSeite");
        QCOMPARE(help->title(), QStringLiteral(" HILFE "));
        p.click("HilfeTaste");
        QVERIFY(!help->isHidden());
        // At 120, 1200 twips the frame lies over both the text field and the Next button, as the
        // lies() checks show.
        QCOMPARE(help->pos(), twipsPoint(120, 1200));
        QVERIFY(lies(help, p.find("TextFeld(0)")));
        QVERIFY(lies(help, p.find("Taste(0)")));
        const QStringList texts = {
            "Hilfen gibt es zu jeder Taste indem man mit der Maus darüber fährt ohne zu drücken. ",
            "Kurz: Mit \"nächste\" kann man die nächste Vokabel (per Zufallsfaktor) auswähloen mit den gelben "
            "Pfeilen rauf und runter der Reihe nach. \"raus\" nimmt die angezeigte Vokabel für den Durchgang raus "
            "und \"alle\" lässt wieder alle Vokabeln zu.",
            "L und R ermöglichen das Abdecken der linken oder rechten Seite. Entweder per Klick, oder mit Strg L "
            "bzw. Strg R.",
            "\"Text\" schaltet lediglich die kleinen Infofelder ab, die als zusätzliche Hilfe dienen. Die "
            "Fenstertaste daneben und die der Kopfbalken dienen als Schaltfläche zum Holen neuer Vokabeln von der "
            "Festplatte. Der Globus bezieht sich auf Webseiten. Links sind die Tasten für die erste und die letzte "
            "Vokabel, bzw. Anfang und Ende.",
            "Über die Menü-Leiste erfährt man die Tastenkürzel. So kann man schnell lernen mit F1 - F4 (Vokabel "
            "weiter / Links abdecken / Rechts abdecken / Rausnehmen). F5 - wieder alle Vokabeln. F6 und F7 "
            "entsprechen den gelben Pfeilen. F8 zur ersten Vokabel und F9 zur letzten. ",
            "Die ?-Taste ruft diese Hilfe auf und die X-Taste verlässt das Programm. Die Funktionen sind aber auch "
            "über die Menüleiste möglich. ",
        };
        // The six labels Label2(0) to Label2(5) are matched word for word with the list above,
        // each at 12 points.
        for (int i = 0; i < 6; ++i) {
            auto* label = help->findChild<QLabel*>(QStringLiteral("Label2(%1)").arg(i));
            QVERIFY(label);
            QCOMPARE(label->text(), texts[i]);
            QCOMPARE(label->font().pointSizeF(), 12.0);
        }
        // Its button stays reachable; a second press hides it, as does Ctrl+H.
        QVERIFY(!lies(help, p.find("HilfeTaste")));
        p.click("HilfeTaste");
        QVERIFY(help->isHidden());
        // Ctrl+H toggles the frame like the button: the first press shows it and the second hides
        // it.
        QTest::keyClick(p.window.get(), Qt::Key_H, Qt::ControlModifier);
        QVERIFY(!help->isHidden());
        QTest::keyClick(p.window.get(), Qt::Key_H, Qt::ControlModifier);
        QVERIFY(help->isHidden());
    }

    void pressedPictures_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("pressed");
        // Each row names the picture a button shows normally and while pressed; Kopf uses its own
        // pair Kopf1 and Kopf2.
        const QList<std::array<const char*, 3>> rows = {
            {"Taste(0)", "nächste_normal", "nächste_gedrückt"},
            {"Taste(1)", "raus_normal", "raus_gedrückt"},
            {"Neu_mischen_Taste", "Alle_normal", "Alle_gedrückt"},
            {"Tasteho", "arrow_up_normal", "arrow_up_gedrückt"},
            {"Tasteun1", "arrow_down_normal", "arrow_down_gedrückt"},
            {"Tunten", "Schalter_Anfang_normal", "Schalter_Anfang_gedrückt"},
            {"Thoch", "Schalter_Ende_normal", "Schalter_Ende_gedrückt"},
            {"NeueVokabelnHolen", "Ein_Fenster_normal", "Ein_Fenster_gedrückt"},
            {"Kopf", "Kopf1", "Kopf2"},
            {"TextTaste", "Text_normal", "Text_gedrückt"},
            {"HilfeTaste", "Hilfe_normal", "Hilfe_gedrückt"},
            {"OK_Taste", "Abbrechen_normal", "Abbrechen_gedrückt"},
            {"MyWeb", "Web_normal", "Web_gedrückt"},
        };
        for (const auto& r : rows)
            QTest::newRow(r[0]) << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]) << QString::fromUtf8(r[2]);
    }
    void pressedPictures()
    {
        QFETCH(QString, button);
        QFETCH(QString, normal);
        QFETCH(QString, pressed);
        Program p;
        p.start(makeSet(3));
        const auto& store = shared_ui::ButtonImageStore::learners();
        auto* b = p.find<platform::ImageButton>(button);
        QCOMPARE(fixture::pictureOn(b), fixture::pictureOf(normal));
        // A right-button press also shows the pressed picture and the Hand3 pointer.
        QTest::mousePress(b, Qt::RightButton);
        QCOMPARE(fixture::pictureOn(b), fixture::pictureOf(pressed));
        QCOMPARE(b->cursor().pixmap().toImage(), store.cursor("Hand3").pixmap().toImage());
        // Released off the button: normal look, no command.
        QTest::mouseRelease(b, Qt::RightButton, {}, QPoint(-20, -20));
        QCOMPARE(fixture::pictureOn(b), fixture::pictureOf(normal));
        QCOMPARE(b->cursor().pixmap().toImage(), store.cursor("Hand2").pixmap().toImage());
        QCOMPARE(platform::ModalTest::shownCount(), 1);
    }

    // "alle" keeps its look on mouse down while no set is loaded.
    void readmitButtonWithoutSet()
    {
        Program p;
        p.startWithoutSet();
        const auto& store = shared_ui::ButtonImageStore::learners();
        auto* b = p.find<platform::ImageButton>("Neu_mischen_Taste");
        // Without a set the press shows neither the pressed picture nor Hand3.
        QTest::mousePress(b, Qt::LeftButton);
        QCOMPARE(fixture::pictureOn(b), fixture::pictureOf("Alle_normal"));
        QCOMPARE(b->cursor().pixmap().toImage(), store.cursor("Hand2").pixmap().toImage());
        p.touchInfoFeld();
        // The release still runs the command, which reshuffles and reports it.
        QTest::mouseRelease(b, Qt::LeftButton);
        QCOMPARE(fixture::pictureOn(b), fixture::pictureOf("Alle_normal"));
        QCOMPARE(p.text("InfoFeld"), QStringLiteral("Vokabeln neu gemischt. Neubeginn!"));
    }

    // Pressing the title presses the header bar, without pointer changes.
    void titlePressesHeader()
    {
        Program p;
        p.start(makeSet(3));
        auto* title = p.find<QLabel>("TitelText");
        auto* kopf = p.find<platform::ImageButton>("Kopf");
        const QImage titleCursor = title->cursor().pixmap().toImage();
        const QImage kopfCursor = kopf->cursor().pixmap().toImage();
        // A press on the title shows the header's pressed picture while both pointers stay as they
        // were.
        QTest::mousePress(title, Qt::LeftButton);
        QCOMPARE(fixture::pictureOn(kopf), fixture::pictureOf("Kopf2"));
        QCOMPARE(title->cursor().pixmap().toImage(), titleCursor);
        QCOMPARE(kopf->cursor().pixmap().toImage(), kopfCursor);
        QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(-30, -30));
        QCOMPARE(fixture::pictureOn(kopf), fixture::pictureOf("Kopf1"));
        QCOMPARE(platform::ModalTest::shownCount(), 1); // released elsewhere: no load
    }

    void exitAndWeb()
    {
        Program p;
        p.start(makeSet(3));
        QStringList seen;
        const auto closeWith = [&] {
            // The queued driver records the dialog's class, sets the hourglass as WebForm's exit
            // would, and rejects the dialog.
            platform::ModalTest::queueDriver([&seen](QDialog* d) {
                seen << QString::fromLatin1(d->metaObject()->className());
                // WebForm's exit button leaves the hourglass behind for its caller.
                platform::ScreenPointer::hourglass();
                d->reject();
            });
        };
        int ended = 0;
        // The handler stands in for ending the process and only counts, so the test keeps running
        // when the program would quit.
        platform::setEndProcessHandler([&ended] { ++ended; });

        closeWith();
        p.click("OK_Taste");
        // activate gives the window focus back after each dialog so the next key press reaches it.
        p.activate();
        closeWith();
        QTest::keyClick(p.window.get(), Qt::Key_F11);
        // F11 opens the dialog only after the key press has returned, so QTRY_ waits for the
        // second entry.
        QTRY_COMPARE(seen.size(), 2);
        p.activate();
        // The pointer is reset first, so the check after the web button shows that the window
        // clears the hourglass WebForm leaves.
        platform::ScreenPointer::normal();
        closeWith();
        p.click("MyWeb");
        QVERIFY(!platform::ScreenPointer::isHourglass());
        p.activate();
        closeWith();
        QTest::keyClick(p.window.get(), Qt::Key_W, Qt::ControlModifier);
        QTRY_COMPARE(seen.size(), 4);
        QVERIFY(!platform::ScreenPointer::isHourglass());
        p.activate();
        QCOMPARE(seen, (QStringList{"learners::EndeFrm", "learners::EndeFrm", "learners::WebForm",
                                    "learners::WebForm"}));
        // Rejecting the exit dialog never ends the program.
        QCOMPARE(ended, 0);
        // The window is still there with the same card.
        QCOMPARE(p.faces(), Program::facesOf(1));

        QTest::keyClick(p.window.get(), Qt::Key_F12);
        QTRY_COMPARE(ended, 1); // right after the key press has returned
        // 5 is the 1 from start plus the 4 dialogs above, so F12 ends the program without opening
        // a dialog.
        QCOMPARE(platform::ModalTest::shownCount(), 5); // no question asked
    }

    // A screen reader's press on a control or menu entry that opens a modal
    // window returns first; the window opens right after. A press that waited
    // for the window would hold the screen reader until the window closed.
    void screenReaderPressOpensModalAfterwards_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("window");
        QTest::newRow("NeueVokabelnHolen") << "NeueVokabelnHolen" << "oeffnen";
        QTest::newRow("Kopf") << "Kopf" << "oeffnen";
        QTest::newRow("OK_Taste") << "OK_Taste" << "EndeFrm";
        QTest::newRow("MyWeb") << "MyWeb" << "WebForm";
        QTest::newRow("mnu_Öffnen") << "mnu_Öffnen" << "oeffnen";
        QTest::newRow("mnu_Verlassen") << "mnu_Verlassen" << "EndeFrm";
        QTest::newRow("mnu_Web") << "mnu_Web" << "WebForm";
    }
    void screenReaderPressOpensModalAfterwards()
    {
        QFETCH(QString, control);
        QFETCH(QString, window);
        Program p;
        p.start(makeSet(3));
        QString opened;
        platform::ModalTest::queueDriver([&opened](QDialog* d) {
            opened = d->objectName();
            d->reject();
        });
        // Names of menu entries are triggered as actions; any other name is pressed through its
        // accessibility interface.
        if (QAction* entry = p.action(control)) {
            // What the accessible menu entry's press does.
            entry->trigger();
        } else {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(p.find(control));
            QVERIFY(iface && iface->actionInterface());
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        // Right after the press no new modal has opened yet, since the count is still the 1 from
        // start. QTRY_ then waits for it, and the count becomes 2.
        QCOMPARE(platform::ModalTest::shownCount(), 1);
        QTRY_COMPARE(opened, window);
        QCOMPARE(platform::ModalTest::shownCount(), 2);
    }

    void menuBar_data()
    {
        QTest::addColumn<QString>("menu");
        // Separators show as "-". Entries with a tab carry their hint in the caption and have no
        // shortcut, and PortableText writes shortcuts such as "Ctrl+Shift+V".
        QTest::addColumn<QStringList>("entries"); // objectName|caption|shortcut, in order; the keyboard's hints last
        QTest::newRow("mnu_Datei") << "mnu_Datei|&Datei"
                                   << QStringList{"mnu_Öffnen|Öffnen (Vokabeln)|", "mnu_Verlassen|&Verlassen|F11",
                                                  "mnu_Beenden|&Beenden|F12"};
        QTest::newRow("mnu_Lernen") << "mnu_Lernen|&Lernen"
                                    << QStringList{"mnu_nächste_Vokabel|&Nächste Vokabel|F1",
                                                   "mnu_Vokabel_raus|&Rausnehmen|F4",
                                                   "mnu_Alle_Vokabeln|&Alle Vokbeln|F5",
                                                   "mnu_Pausenstrich1|-|",
                                                   "mnu_eineRauf|Eine Vokabel rauf|F6",
                                                   "mnu_eineRunter|Eine Vokabel runter|F7",
                                                   "mnu_Stich_Abd|-|",
                                                   "mnu_Erste|Erste Vokabel|F8",
                                                   "mnu_Letzte|Letzte Vokabel|F9",
                                                   "mnu_Pausenstrich2|-|",
                                                   "mnu_Vorlesen|Vorlesen|Ctrl+Shift+V",
                                                   "mnu_Jede_Vorlesen|Jede neue Vokabel vorlesen|"};
        QTest::newRow("mnu_Abdeckung") << "mnu_Abdeckung|&Abdeckung"
                                       << QStringList{"mnu_Abdeckung_links|Links|F2",
                                                      "mnu_Abdeckung_rechts|Rechts|F3", "mnu_Strich_Tastatur|-|",
                                                      "mnu_Abdeckung_anheben|Unter die Abdeckung sehen\tLeertaste halten|"};
        QTest::newRow("mnu_Info") << "mnu_Info|&Info"
                                  << QStringList{"mnu_Hilfe|&Hilfe|Ctrl+H", "mnu_Web|&Webseite|Ctrl+W",
                                                 "mnu_Strich_Tasten|-|", "mnu_Taste_waehlen|Nächste Taste wählen\tTab|",
                                                 "mnu_Taste_druecken|Gewählte Taste drücken\tLeertaste / Eingabe|"};
    }
    void menuBar()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, entries);
        Program p;
        const QStringList head = menu.split(QLatin1Char('|'));
        // The menus are found as children of the menu bar by object name.
        auto* m = p.window->menuBar()->findChild<QMenu*>(head[0]);
        QVERIFY(m);
        QCOMPARE(m->title(), head[1]);
        QStringList got;
        for (QAction* a : m->actions()) {
            got << QStringLiteral("%1|%2|%3")
                       .arg(a->objectName(), a->isSeparator() ? QStringLiteral("-") : a->text(),
                            a->shortcut().toString(QKeySequence::PortableText));
        }
        QCOMPARE(got, entries);
        // The menus in their order along the bar.
        QStringList order;
        // The bar's actions, in order, give the menus' order from left to right.
        for (QAction* a : p.window->menuBar()->actions())
            order << a->menu()->objectName();
        QCOMPARE(order, (QStringList{"mnu_Datei", "mnu_Lernen", "mnu_Abdeckung", "mnu_Info"}));
    }

    // Every menu entry does what its control does.
    void menuEntriesActLikeControls()
    {
        Program p;
        p.start(makeSet(5));
        // With 0.9 queued, the next card is card 5 of 5.
        p.numbers = {0.9};
        p.action("mnu_nächste_Vokabel")->trigger();
        QCOMPARE(p.faces(), Program::facesOf(5));
        p.action("mnu_Vokabel_raus")->trigger();
        // Taking out the shown card leaves 4 of 5 cards to learn.
        QCOMPARE(p.text("MaxLernFeld"), QStringLiteral("4"));
        p.touchInfoFeld();
        p.action("mnu_Alle_Vokabeln")->trigger();
        QCOMPARE(p.text("InfoFeld"), QStringLiteral("Vokabeln neu gemischt. Neubeginn!"));
        p.action("mnu_Letzte")->trigger();
        QCOMPARE(p.text("TitelText"), QStringLiteral("Vokabeln: Ende."));
        // After Letzte shows card 5, "runter" goes to card 4 and "rauf" back to 5.
        p.action("mnu_eineRunter")->trigger();
        QCOMPARE(p.faces(), Program::facesOf(4));
        p.action("mnu_eineRauf")->trigger();
        QCOMPARE(p.faces(), Program::facesOf(5));
        p.action("mnu_Erste")->trigger();
        QCOMPARE(p.faces(), Program::facesOf(1));
        p.action("mnu_Abdeckung_links")->trigger();
        QVERIFY(p.shown("Abdeckung(0)"));
        // The right-cover entry replaces the left cover, as the R button does.
        p.action("mnu_Abdeckung_rechts")->trigger();
        QVERIFY(p.shown("Abdeckung(1)") && !p.shown("Abdeckung(0)"));
        p.action("mnu_Hilfe")->trigger();
        QVERIFY(p.shown("HilfeSeite"));
    }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
