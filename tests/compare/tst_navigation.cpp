// zweiblick's start, its loads and its card commands, as the learner sees them.

#include "AlleFixture.h"

#include "platform/FileLists.h"
#include "platform/Twips.h"

#include <QPushButton>

using fixture::Program;
using fixture::makeSet;

namespace {

const QString Readmit = QStringLiteral("Vokabeln neu gemischt. Neubeginn!");
const QString FontChanged = QStringLiteral("Schrifttyp geändert");

} // namespace

class TestNavigation : public QObject {
    Q_OBJECT

private slots:
    void startWithGoodFile_data()
    {
        QTest::addColumn<QString>("fontCode");
        QTest::addColumn<QString>("info");
        QTest::newRow("font code of the four") << "LT" << FontChanged;
        QTest::newRow("other font code") << "XY" << Readmit;
    }
    void startWithGoodFile()
    {
        QFETCH(QString, fontCode);
        QFETCH(QString, info);
        Program p;
        p.start(makeSet(5, fontCode));
        QCOMPARE(p.faces(), Program::facesOf(1));
        QCOMPARE(p.text("VokNr"), QStringLiteral("1"));
        QCOMPARE(p.text("MaxLernFeld"), QStringLiteral("0"));
        QCOMPARE(p.text("MaxVokFeld"), QStringLiteral("5"));
        QCOMPARE(p.text("TitelText"), QStringLiteral("Testkarten"));
        QCOMPARE(p.text("InfoFeld"), info);
        QVERIFY(!p.shown("Abdeckung(0)") && !p.shown("Abdeckung(1)"));
        // "@" became a carriage return in the set itself; the label breaks the line there.
        QCOMPARE(p.state.set.cards[1].germanText, fixture::u("Text 1\rzweite Zeile"));
        QCOMPARE(p.state.set.cards[1].foreignText, fixture::u("text 1\rline two"));
        QCOMPARE(p.state.set.cards[2].germanText, fixture::u("Text 2@zweite Zeile")); // never shown
        QCOMPARE(platform::ModalTest::shownCount(), 1);
    }

    // The dialog closed at program start: the initial texts stay and every
    // card command but readmit all leaves the screen alone.
    void noSetLoaded()
    {
        Program p;
        p.startWithoutSet();
        const QStringList initial = {"FREMDSPRACHE", "let's tO:k", "Textfeld zur Fremdsprache", "DEUTSCH",
                                     "Textfeld zu Deutsch"};
        QCOMPARE(p.faces(), initial);
        QCOMPARE(p.text("VokNr"), QStringLiteral("0"));
        QCOMPARE(p.text("MaxLernFeld"), QStringLiteral("0"));
        QCOMPARE(p.text("MaxVokFeld"), QStringLiteral("0"));
        QCOMPARE(p.text("InfoFeld"), Readmit);

        p.find<QLabel>("TitelText")->setText(QStringLiteral("unverändert"));
        for (const char* button : {"Tasteho", "Tasteun1", "Tunten", "Thoch", "Taste(0)", "Taste(1)"})
            p.click(QString::fromLatin1(button));
        for (Qt::Key key : {Qt::Key_F1, Qt::Key_F4, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9})
            QTest::keyClick(p.window.get(), key);
        QCOMPARE(p.faces(), initial);
        QCOMPARE(p.text("VokNr"), QStringLiteral("0"));
        QCOMPARE(p.text("TitelText"), QStringLiteral("unverändert"));

        // Readmit all still runs: its message, and the card count 0.
        auto* maxVok = p.find<QLineEdit>("MaxVokFeld");
        maxVok->clear();
        QTest::keyClicks(maxVok, QStringLiteral("17"));
        p.touchInfoFeld();
        p.click("Neu_mischen_Taste");
        QCOMPARE(p.text("InfoFeld"), Readmit);
        QCOMPARE(maxVok->text(), QStringLiteral("0"));
        QCOMPARE(p.faces(), initial);
    }

    // Remove on a pass of three: the card goes, MaxLernFeld shows 2, and all
    // cards come back at once with the message.
    void passOfThreeAndRemove()
    {
        Program p;
        p.start(makeSet(3));
        p.numbers = {0.5}; // position 2
        p.click("Taste(0)");
        QCOMPARE(p.faces(), Program::facesOf(2));
        QCOMPARE(p.text("MaxLernFeld"), QStringLiteral("3"));

        p.touchInfoFeld();
        p.click("Taste(1)");
        QCOMPARE(p.faces(), Program::facesOf(2)); // the removed card stays on screen
        QCOMPARE(p.text("MaxLernFeld"), QStringLiteral("2"));
        QCOMPARE(p.text("InfoFeld"), Readmit);
        QCOMPARE(p.window->learning().restCount, std::int16_t(3));
        QCOMPARE(p.state.set.cardOrder, (std::vector<std::int16_t>{0, 1, 2, 3}));

        p.click("Taste(0)");
        QCOMPARE(p.text("MaxLernFeld"), QStringLiteral("3"));
    }

    // Remove on a longer pass takes the shown card out and nothing more.
    void removeFromLongerPass()
    {
        Program p;
        p.start(makeSet(5));
        p.numbers = {0.5}; // position 3
        QTest::keyClick(p.window.get(), Qt::Key_F1);
        p.touchInfoFeld();
        QTest::keyClick(p.window.get(), Qt::Key_F4);
        QCOMPARE(p.faces(), Program::facesOf(3));
        QCOMPARE(p.text("MaxLernFeld"), QStringLiteral("4"));
        QCOMPARE(p.text("InfoFeld"), QStringLiteral("-"));
        QCOMPARE(std::vector<std::int16_t>(p.state.set.cardOrder.begin() + 1, p.state.set.cardOrder.begin() + 5),
                 (std::vector<std::int16_t>{1, 2, 4, 5}));
        // Stepping goes on from the removed card's place.
        p.click("Tasteun1");
        QCOMPARE(p.faces(), Program::facesOf(2));
    }

    // Two cards: every next card readmits, and the draw alternates.
    void twoCardSet()
    {
        Program p;
        p.start(makeSet(2));
        int expected = 2; // card 1 is on screen after the start
        for (int i = 0; i < 6; ++i) {
            p.touchInfoFeld();
            p.click("Taste(0)");
            QCOMPARE(p.faces(), Program::facesOf(expected));
            QCOMPARE(p.text("InfoFeld"), Readmit);
            QCOMPARE(p.text("MaxLernFeld"), QStringLiteral("2"));
            expected = 3 - expected;
        }
        // Remove never leaves a pass of two behind.
        p.click("Taste(1)");
        QCOMPARE(p.text("MaxLernFeld"), QStringLiteral("1"));
        QCOMPARE(p.window->learning().restCount, std::int16_t(2));
    }

    // Sets of one card or none: start, draws, removes, steps and a reload all end.
    void tinySets_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("faces");
        QTest::addColumn<QString>("vokNr");
        QTest::newRow("one card") << 1 << Program::facesOf(1) << "1";
        QTest::newRow("no card") << 0 << Program::emptyFaces() << "0";
    }
    void tinySets()
    {
        QFETCH(int, count);
        QFETCH(QStringList, faces);
        QFETCH(QString, vokNr);
        Program p;
        p.start(makeSet(count));
        QCOMPARE(p.faces(), faces);
        QCOMPARE(p.text("VokNr"), vokNr);
        QCOMPARE(p.text("MaxVokFeld"), QString::number(count));
        for (Qt::Key key : {Qt::Key_F1, Qt::Key_F1, Qt::Key_F4, Qt::Key_F1, Qt::Key_F4, Qt::Key_F4, Qt::Key_F6,
                            Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F1}) {
            QTest::keyClick(p.window.get(), key);
            QCOMPARE(p.faces(), faces);
        }
        // A reload whose draw still works on the tiny pass.
        p.queueLoad(makeSet(count));
        p.click("Kopf");
        QCOMPARE(p.faces(), faces);
        QCOMPARE(p.text("TitelText"), QStringLiteral("Vokabeln: Anfang."));
    }

    // The load reset's own draw still uses the previous pass; after a larger set
    // it may land beyond the new one. The load goes on and shows card 1.
    void loadAfterLargerSet()
    {
        Program p;
        p.start(makeSet(10, "LA", "Groß"));
        p.numbers = {0.95}; // position 10
        p.click("Taste(0)");
        QCOMPARE(p.faces(), Program::facesOf(10));

        p.queueLoad(makeSet(3, "TT", "Klein", "B "));
        p.numbers = {0.75}; // position 8 of the old pass: no card of the new set
        p.click("NeueVokabelnHolen");
        QVERIFY(p.numbers.empty());
        QCOMPARE(p.faces(), Program::facesOf(1, "B "));
        QCOMPARE(p.text("VokNr"), QStringLiteral("1"));
        QCOMPARE(p.text("MaxVokFeld"), QStringLiteral("3"));
        QCOMPARE(p.text("MaxLernFeld"), QStringLiteral("10")); // written by the old pass's draw
        QCOMPARE(p.text("TitelText"), QStringLiteral("Klein"));
        QCOMPARE(p.window->learning().restCount, std::int16_t(3));
        QCOMPARE(p.window->wordFont(), QStringLiteral("Times New Roman"));

        // The new pass works as usual.
        p.numbers = {0.9};
        p.click("Taste(0)");
        QCOMPARE(p.faces(), Program::facesOf(3, "B "));
    }

    // Every way of loading, after a while of learning on another set.
    void loadKinds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("title");
        QTest::newRow("NeueVokabelnHolen") << "NeueVokabelnHolen" << "Zweiter Satz";
        QTest::newRow("mnu_Öffnen") << "mnu_Öffnen" << "Zweiter Satz";
        QTest::newRow("Kopf") << "Kopf" << "Vokabeln: Anfang.";
        QTest::newRow("TitelText") << "TitelText" << "Vokabeln: Anfang.";
    }
    void loadKinds()
    {
        QFETCH(QString, how);
        QFETCH(QString, title);
        Program p;
        p.start(makeSet(6));
        p.numbers = {0.6}; // position 4
        QTest::keyClick(p.window.get(), Qt::Key_F1);
        QTest::keyClick(p.window.get(), Qt::Key_F4); // a pass of 5 now
        QTest::keyClick(p.window.get(), Qt::Key_F6);
        QTest::keyClick(p.window.get(), Qt::Key_F6);
        QCOMPARE(p.text("VokNr"), QStringLiteral("5"));

        p.queueLoad(makeSet(4, "AA", "Zweiter Satz", "B "));
        if (how.startsWith(QStringLiteral("mnu_")))
            p.action(how)->trigger(); // opens the dialog right after the trigger
        else if (how == QStringLiteral("TitelText"))
            QTest::mouseClick(p.find<QLabel>(how), Qt::LeftButton);
        else
            p.click(how);
        QTRY_COMPARE(platform::ModalTest::shownCount(), 2);
        QCOMPARE(p.faces(), Program::facesOf(1, "B "));
        QCOMPARE(p.text("VokNr"), QStringLiteral("1"));
        QCOMPARE(p.text("MaxVokFeld"), QStringLiteral("4"));
        QCOMPARE(p.text("MaxLernFeld"), QStringLiteral("5"));
        QCOMPARE(p.text("TitelText"), title);
        QCOMPARE(p.text("InfoFeld"), FontChanged);
        QCOMPARE(p.window->wordFont(), QStringLiteral("Arial"));
        QCOMPARE(p.window->phoneticFont(), QStringLiteral("Arial"));
    }

    // A file the dialog rejects leaves SetLoaded false: the load reset runs
    // its steps, the card commands do nothing.
    void rejectedFile()
    {
        Program p;
        p.start(makeSet(4));
        p.numbers = {0.9};
        p.click("Taste(0)");
        platform::ModalTest::queueDriver([&p](QDialog* d) {
            p.state.setLoaded = false;
            d->reject();
        });
        p.click("NeueVokabelnHolen");
        QVERIFY(!p.state.setLoaded);
        QCOMPARE(p.faces(), Program::facesOf(4));
        QCOMPARE(p.text("TitelText"), QStringLiteral("Testkarten"));
        p.click("Taste(0)");
        p.click("Tunten");
        QCOMPARE(p.faces(), Program::facesOf(4));
    }

    // Steps, first and last through their buttons and keys, with their messages.
    void steps_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("vokNr");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("card");
        // Each row starts on position 1 of a fresh pass of five.
        QTest::newRow("Thoch") << "Thoch" << "5" << "Vokabeln: Ende." << 5;
        QTest::newRow("F9") << "F9" << "5" << "Vokabeln: Ende." << 5;
        QTest::newRow("Tunten") << "Tunten" << "1" << "Vokabeln: Anfang." << 1;
        QTest::newRow("F8") << "F8" << "1" << "Vokabeln: Anfang." << 1;
        QTest::newRow("Tasteho") << "Tasteho" << "2" << "Testkarten" << 2;
        QTest::newRow("F6") << "F6" << "2" << "Testkarten" << 2;
        QTest::newRow("Tasteun1 on 1") << "Tasteun1" << "1" << "Testkarten" << 1;
        QTest::newRow("F7 on 1") << "F7" << "1" << "Testkarten" << 1;
        QTest::newRow("F9 then F6") << "F9 F6" << "5" << "Oben angekommen." << 5;
    }
    void steps()
    {
        QFETCH(QString, command);
        QFETCH(QString, vokNr);
        QFETCH(QString, title);
        QFETCH(int, card);
        Program p;
        p.start(makeSet(5));
        for (const QString& c : command.split(QLatin1Char(' '))) {
            if (c.startsWith(QLatin1Char('F')) && c.size() == 2)
                QTest::keyClick(p.window.get(), Qt::Key(Qt::Key_F1 + c.mid(1).toInt() - 1));
            else
                p.click(c);
        }
        QCOMPARE(p.text("VokNr"), vokNr);
        QCOMPARE(p.text("TitelText"), title);
        QCOMPARE(p.faces(), Program::facesOf(card));
    }

    // The real open dialog of zweiblick on a real card file.
    void sampleFileThroughDialog()
    {
        Program p;
        p.state.startFolder = QStringLiteral(VOKABEL_SOURCE_DIR "/samples");
        QString hint = QStringLiteral("<not seen>");
        int progVerzTop = -1;
        platform::ModalTest::queueDriver([&](QDialog* d) {
            hint = d->findChild<QLabel*>(QStringLiteral("TextAnzeigeFeld"))->text();
            progVerzTop = d->findChild<QPushButton*>(QStringLiteral("ProgVerz"))->y();
            auto* list = d->findChild<platform::FileList*>(QStringLiteral("DateienFeld"));
            const auto items = list->findItems(QStringLiteral("Englisch01.vkd"), Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            const QPoint at = list->visualItemRect(items.first()).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        });
        p.startShown();
        QVERIFY(p.state.setLoaded);
        QCOMPARE(hint, QString());
        QCOMPARE(progVerzTop, platform::twips(8880));
        const cards::Card& first = p.state.set.cards[1];
        QCOMPARE(p.text("VokabelFeld(0)"), QString::fromStdU16String(first.germanWord));
        QCOMPARE(p.text("VokabelFeld(1)"), QString::fromStdU16String(first.foreignWord));
        QCOMPARE(p.text("LautschriftFeld"), QString::fromStdU16String(first.phonetic));
        QCOMPARE(p.text("TitelText"), QString::fromStdU16String(p.state.set.title));
        QCOMPARE(p.text("MaxVokFeld"), QString::number(p.state.set.cardCount));
        QCOMPARE(p.text("VokNr"), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
