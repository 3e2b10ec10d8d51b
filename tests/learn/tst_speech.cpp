// merkzug speaks a card: "Vorlesen" says the face in view in its language,
// "Jede neue Vokabel vorlesen" says each new card once, turning the card
// says nothing, and the phonetic line is never handed to the voice.

#include "AlleTestProgram.h"

#include "common/KeyboardUser.h"
#include "common/SpokenText.h"
#include "platform/MessageBox.h"
#include "platform/Speech.h"

#include <QAction>
#include <QMenu>

using platform::SpeechTest::spoken;
using testing::TestProgram;
using testing::makeSet;
using namespace testutil;

namespace {

QAction* entry(TestProgram& p, const char* name)
{
    return p.window->findChild<QAction*>(QString::fromUtf8(name));
}

} // namespace

class TestSpeech : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        platform::SpeechTest::enable();
        platform::MessageBoxTest::enable();
    }
    void cleanup()
    {
        platform::SpeechTest::reset();
        platform::MessageBoxTest::reset();
    }

    void entriesInTheLearnMenu()
    {
        TestProgram p;
        auto* learn = p.window->findChild<QMenu*>("mnu_lernen");
        QVERIFY(learn->actions().contains(entry(p, "mnu_Vorlesen")));
        QVERIFY(learn->actions().contains(entry(p, "mnu_Jede_Vorlesen")));
        QVERIFY(entry(p, "mnu_Jede_Vorlesen")->isCheckable());
    }

    void speaksTheFaceInView_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("foreignLeading");
        QTest::addColumn<QString>("expected");
        QTest::newRow("German face") << "Englisch" << false << "Haus 1. Das Haus 1. steht hier. @de_DE";
        QTest::newRow("English face") << "Englisch" << true << "house 1. The house 1 stands here. @en_GB";
        QTest::newRow("French face") << "Französisch" << true << "house 1. The house 1 stands here. @fr_FR";
        QTest::newRow("Swedish face") << "Schwedisch" << true << "house 1. The house 1 stands here. @sv_SE";
        QTest::newRow("unknown language") << "Latein" << true << "house 1. The house 1 stands here. @default";
    }
    void speaksTheFaceInView()
    {
        QFETCH(QString, language);
        QFETCH(bool, foreignLeading);
        QFETCH(QString, expected);
        TestProgram p;
        cards::CardSet set = makeSet(1);
        set.language = language.toStdU16String();
        QVERIFY(p.start(p.loads(set)));
        if (foreignLeading)
            p.window->sideSwitch();
        p.key(Qt::Key_F1);
        p.key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(allSaid(), QStringList{expected});
        // A language none of the known ones names is told once, in words.
        QCOMPARE(platform::MessageBoxTest::shown().size(), language == "Latein" ? 1 : 0);
    }

    void eachNewCardOnceNotOnTurning()
    {
        TestProgram p;
        QVERIFY(p.start(p.loads(makeSet(10))));
        p.key(Qt::Key_F1);
        QVERIFY(spoken().isEmpty()); // off unless asked for
        entry(p, "mnu_Jede_Vorlesen")->trigger();
        p.key(Qt::Key_F1);
        QTest::qWait(0);
        QCOMPARE(spoken().size(), 1);
        QCOMPARE(said(spoken()[0]), said(shared_ui_germanOf(p.currentCard())));
        // Holding Space turns the card: nothing more is said, however long it repeats.
        press(Qt::Key_Space);
        for (int i = 0; i < 10; ++i)
            repeat(Qt::Key_Space);
        release(Qt::Key_Space);
        QCOMPARE(spoken().size(), 1);
        p.key(Qt::Key_F6); // another card comes up
        QTest::qWait(0);
        QCOMPARE(spoken().size(), 2);
    }

private:
    static platform::Utterance shared_ui_germanOf(int card)
    {
        return {QStringLiteral("Haus %1. Das Haus %1. steht hier.").arg(card), QLocale(QLocale::German, QLocale::Germany)};
    }
};

QTEST_MAIN(TestSpeech)
#include "tst_speech.moc"
