// The compare window with the keyboard only: Space held lifts a cover for as
// long as it is held (auto-repeat does not flicker it), Tab visits every
// button a mouse can press, the help frame cuts no button in two, and screen
// readers hear the faces in view as cards change and covers come and go.

#include "AlleFixture.h"

#include "common/KeyboardUser.h"
#include "compare/AlleTable.h"

#include <QAccessible>
#include <QGroupBox>

using fixture::Program;
using fixture::makeSet;
using namespace testutil;

namespace {

// The card: the control screen readers hear and the keyboard rests on.
QWidget* cardControl(Program& p)
{
    return p.window->findChild<QWidget*>(QStringLiteral("Karte"));
}

bool cardHasKeyboard(Program& p)
{
    return keyboardOwner() == cardControl(p);
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void spaceLiftsTheCoverWhileHeld_data()
    {
        QTest::addColumn<QString>("coverButton");
        QTest::addColumn<QString>("cover");
        QTest::newRow("left") << "Abdeckung_Button(1)" << "Abdeckung(0)";
        QTest::newRow("right") << "Abdeckung_Button(0)" << "Abdeckung(1)";
    }
    void spaceLiftsTheCoverWhileHeld()
    {
        QFETCH(QString, coverButton);
        QFETCH(QString, cover);
        Program p;
        p.start(makeSet(5));
        p.click(coverButton);
        QVERIFY(p.shown(cover));
        QVERIFY(cardHasKeyboard(p));
        const bool left = p.window->coverLeft();
        const bool right = p.window->coverRight();

        press(Qt::Key_Space);
        QVERIFY(!p.shown(cover));
        for (int i = 0; i < 20; ++i) {
            repeat(Qt::Key_Space, i % 2 == 0);
            QVERIFY(!p.shown(cover));
        }
        QTest::qWait(100);
        QVERIFY(!p.shown(cover));
        // Peeking changes no state: the flags stay, and the card too.
        QCOMPARE(p.window->coverLeft(), left);
        QCOMPARE(p.window->coverRight(), right);
        QCOMPARE(p.faces(), Program::facesOf(1));
        release(Qt::Key_Space);
        QVERIFY(p.shown(cover));

        // Without a cover Space shows nothing new.
        p.click(coverButton);
        QVERIFY(!p.shown(QStringLiteral("Abdeckung(0)")) && !p.shown(QStringLiteral("Abdeckung(1)")));
        p.window->centralWidget()->setFocus();
        press(Qt::Key_Space);
        release(Qt::Key_Space);
        QVERIFY(!p.shown(QStringLiteral("Abdeckung(0)")) && !p.shown(QStringLiteral("Abdeckung(1)")));
    }

    // The cover comes back when the keyboard goes while Space is down.
    void coverReturnsWhenTheKeyboardGoes()
    {
        Program p;
        p.start(makeSet(5));
        p.click(QStringLiteral("Abdeckung_Button(1)"));
        press(Qt::Key_Space);
        QVERIFY(!p.shown(QStringLiteral("Abdeckung(0)")));
        bool coveredUnderTheQuestion = false;
        platform::ModalTest::queueDriver([&](QDialog* d) {
            coveredUnderTheQuestion = p.shown(QStringLiteral("Abdeckung(0)"));
            d->reject();
        });
        QTest::keyClick(p.window.get(), Qt::Key_F11);
        QTRY_COMPARE(platform::ModalTest::shownCount(), 2);
        QVERIFY(coveredUnderTheQuestion);
    }

    void tabVisitsEveryButton()
    {
        Program p;
        p.start(makeSet(5));
        QVERIFY(cardHasKeyboard(p));
        const QStringList visited = tabRound(cardControl(p));
        QCOMPARE(visited, compare::alleTabOrder());
        for (auto* b : p.window->centralWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if (b->isEnabled() && !b->isHidden())
                QVERIFY2(visited.contains(b->objectName()), qPrintable(b->objectName()));

        // A cover button with the keyboard: Space presses it, Enter too.
        p.find(QStringLiteral("Abdeckung_Button(1)"))->setFocus(Qt::TabFocusReason);
        tap(Qt::Key_Space);
        QVERIFY(p.window->coverLeft());
        tap(Qt::Key_Return);
        QVERIFY(!p.window->coverLeft());
        // Next by Enter on the picture button.
        p.find(QStringLiteral("Taste(0)"))->setFocus(Qt::TabFocusReason);
        const QStringList before = p.faces();
        tap(Qt::Key_Return);
        QVERIFY(p.faces() != before);
    }

    // The help frame's lower edge covers or clears every button: none shows
    // in part below it, and what shows can be pressed; Tab reaches only those.
    void helpFrameCutsNoButton()
    {
        Program p;
        p.start(makeSet(5));
        p.click(QStringLiteral("HilfeTaste"));
        auto* help = p.find<QGroupBox>(QStringLiteral("HilfeSeite"));
        QVERIFY(help->isVisible());
        QWidget* client = p.window->centralWidget();
        QStringList reachable;
        for (auto* b : client->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
            if (b->isHidden())
                continue;
            const QRect g = b->geometry();
            // Every pixel of the button is either the button's own or the frame's.
            int own = 0, frameOver = 0;
            for (int y = g.top(); y <= g.bottom(); ++y)
                for (int x = g.left(); x <= g.right(); ++x) {
                    QWidget* top = client->childAt(x, y);
                    if (top == b)
                        ++own;
                    else if (top == help || help->isAncestorOf(top))
                        ++frameOver;
                }
            // Seen in part beside the frame lying over the rest: cut in two.
            QVERIFY2(own == 0 || frameOver == 0, qPrintable(b->objectName()));
            // Not under the frame: whole, and pressable (the title over the header acts for it).
            if (frameOver == 0) {
                QVERIFY2(own > 0, qPrintable(b->objectName()));
                reachable << b->objectName();
            }
        }
        QVERIFY(!reachable.contains(QStringLiteral("Neu_mischen_Taste")));
        QVERIFY(reachable.contains(QStringLiteral("HilfeTaste")));

        const QStringList visited = tabRound(cardControl(p));
        QVERIFY(!visited.contains(QStringLiteral("<not back>")));
        for (const QString& name : visited)
            QVERIFY2(reachable.contains(name), qPrintable(name));

        // Hidden again, "alle" is whole and pressable.
        p.click(QStringLiteral("HilfeTaste"));
        QWidget* alle = p.find(QStringLiteral("Neu_mischen_Taste"));
        QCOMPARE(client->childAt(alle->geometry().bottomLeft() + QPoint(2, -2)), alle);
        p.touchInfoFeld();
        p.click(QStringLiteral("Neu_mischen_Taste"));
        QCOMPARE(p.text(QStringLiteral("InfoFeld")), compare::Alle::ReadmitMessage);
    }

    void helpNamesTheKeys()
    {
        Program p;
        p.start(makeSet(3));
        p.click(QStringLiteral("HilfeTaste"));
        auto* frame = p.find<QGroupBox>(QStringLiteral("HilfeSeite"));
        auto* last = frame->findChild<QLabel*>(QStringLiteral("Label2(5)"));
        auto* keys = frame->findChild<QLabel*>(QStringLiteral("Label2(6)"));
        QVERIFY(keys);
        QVERIFY(keys->geometry().top() >= last->geometry().bottom());
        QVERIFY(frame->rect().contains(keys->geometry()));
        QVERIFY(keys->text().contains(QStringLiteral("Abdeckung")) && keys->text().contains(QStringLiteral("Leertaste")));
        const QRect needed = keys->fontMetrics().boundingRect(QRect(0, 0, keys->width(), 10000), Qt::TextWordWrap,
                                                               keys->text());
        QVERIFY(needed.height() <= keys->height());
    }

    void screenReaderHearsTheFacesInView()
    {
        Program p;
        p.start(makeSet(5));
        ScreenReaderLog reader;
        const QString both = QStringLiteral("Fremdsprache: word %1, Lautschrift fon %2. text %1 line two. "
                                            "Deutsch: Wort %1. Text %1 zweite Zeile.");
        QTest::keyClick(p.window.get(), Qt::Key_F6); // card 2
        QTRY_COMPARE(reader.texts(), QStringList({both.arg(2).arg(QStringLiteral("ø"))}));
        QCOMPARE(reader.controls(), QStringList({"Karte"}));

        reader.clear();
        QTest::keyClick(p.window.get(), Qt::Key_F2); // cover the left side
        QTRY_COMPARE(reader.texts(),
                     QStringList({"Fremdsprache abgedeckt. Deutsch: Wort 2. Text 2 zweite Zeile."}));
        QCOMPARE(reader.controls(), QStringList({"Karte"}));
        reader.clear();
        press(Qt::Key_Space);
        repeat(Qt::Key_Space);
        QTRY_COMPARE(reader.texts(), QStringList({both.arg(2).arg(QStringLiteral("ø"))}));
        release(Qt::Key_Space);
        QTRY_COMPARE(reader.texts().size(), 2);
        QCOMPARE(reader.texts().last(), QStringLiteral("Fremdsprache abgedeckt. Deutsch: Wort 2. Text 2 zweite Zeile."));

        // The counters and the title are read by name, with their text as value.
        const QList<QPair<QString, QString>> named = {
            {"MaxVokFeld", "Gesamt"}, {"MaxLernFeld", "Rest"}, {"VokNr", "Laufende Vokabelnummer"}, {"TitelText", "Titel"}};
        for (const auto& [control, name] : named) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(p.find(control));
            QVERIFY(iface && iface->textInterface());
            QCOMPARE(iface->text(QAccessible::Name), name);
            QCOMPARE(iface->text(QAccessible::Value), p.text(control));
            QCOMPARE(iface->textInterface()->text(0, iface->textInterface()->characterCount()), p.text(control));
        }
        QCOMPARE(p.text(QStringLiteral("VokNr")), QStringLiteral("2"));
    }

    // Ctrl+L and Ctrl+R cover as L and R do; L and R are read as toggles
    // that are pressed while their side is covered.
    void coverKeysAndTheirToggles()
    {
        Program p;
        p.start(makeSet(5));
        ScreenReaderLog reader;
        const auto pressed = [&](const char* button) {
            return QAccessible::queryAccessibleInterface(p.find(QString::fromLatin1(button)))->state().checked;
        };
        const auto* left = QAccessible::queryAccessibleInterface(p.find(QStringLiteral("Abdeckung_Button(1)")));
        QCOMPARE(left->text(QAccessible::Name), QStringLiteral("L"));
        QVERIFY(left->state().checkable && !left->state().checked);

        QTest::keyClick(p.window.get(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(p.window->coverLeft() && p.shown(QStringLiteral("Abdeckung(0)")));
        QVERIFY(pressed("Abdeckung_Button(1)") && !pressed("Abdeckung_Button(0)"));
        QTRY_COMPARE(reader.texts().size(), 1);
        QVERIFY2(reader.texts().first().startsWith("Fremdsprache abgedeckt. Deutsch: "), qPrintable(reader.texts().first()));

        QTest::keyClick(p.window.get(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(!p.window->coverLeft() && p.window->coverRight() && p.shown(QStringLiteral("Abdeckung(1)")));
        QVERIFY(!pressed("Abdeckung_Button(1)") && pressed("Abdeckung_Button(0)"));
        QTest::keyClick(p.window.get(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(!p.window->coverRight() && !pressed("Abdeckung_Button(0)"));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
