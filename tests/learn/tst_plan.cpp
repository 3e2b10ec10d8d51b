// merkzug with the learning plan, driven with keys as a learner would:
// Ctrl+P turns it on for the set, F1 ("nächste") and F4 ("raus") grade the
// card on screen, the end of the day's session asks whether to go on freely,
// a damaged database is told and put aside, and "Lernstatistik …" shows the
// numbers and keeps the settings.

#include "AlleTestProgram.h"
#include "common/KeyboardUser.h"
#include "common/RenderToPng.h"
#include "learn/Lernstatistik.h"
#include "lernplan/ReviewStore.h"
#include "lernplan/Session.h"
#include "platform/Speech.h"

#include <QAction>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace testing;

namespace {

bool planTicked(TestProgram& p)
{
    return p.window->findChild<QAction*>("mnu_Lernplan")->isChecked();
}

qint64 reviewsIn(const QString& folder)
{
    auto opened = lernplan::ReviewStore::open(folder);
    return opened.store ? opened.store->reviewCount().value_or(-1) : -1;
}

} // namespace

class TestPlan : public QObject {
    Q_OBJECT
private slots:
    void offUntilTurnedOn();
    void keysGrade();
    void choiceStaysWithTheSet();
    void firstCardShownAtStart();
    void damagedDatabaseAtStart();
    void statisticsWindow();
    void eachCardOfThePlanSpoken();
};

void TestPlan::offUntilTurnedOn()
{
    TestProgram p;
    const QString path = p.planDir.filePath("lektion.vkd");
    QVERIFY(p.start(p.loadsFrom(makeSet(5), path)));
    QVERIFY(!planTicked(p));
    QCOMPARE(p.text("TitelText"), "Englisch Lektion 1");
    p.key(Qt::Key_F4);
    QCOMPARE(p.text("MaxLernFeld"), "4"); // the set's own pass
    QVERIFY(!QFileInfo::exists(p.planDir.filePath(lernplan::ReviewStore::fileName())));
}

void TestPlan::keysGrade()
{
    TestProgram p;
    const QString path = p.planDir.filePath("lektion.vkd");
    QVERIFY(p.start(p.loadsFrom(makeSet(3), path)));
    p.key(Qt::Key_P, Qt::ControlModifier);
    QVERIFY(planTicked(p));
    QCOMPARE(p.text("TitelText"), "Lernplan: 0 fällig, 3 neu");
    QCOMPARE(p.text("MaxLernFeld"), "3");
    testutil::renderToPng(p.window.get(), "merkzug_lernplan");
    QString first = p.face();

    testutil::ScreenReaderLog reader;
    p.key(Qt::Key_F4); // known: on to its ten-minute step
    QCOMPARE(p.text("TitelText"), "Lernplan: 1 fällig, 2 neu");
    // A screen reader hears the grade, the rest and the next card.
    QTRY_COMPARE(reader.texts().size(), 1);
    QVERIFY2(reader.texts().first().startsWith("Gewusst. Noch 3. Deutsch: Haus "), qPrintable(reader.texts().first()));
    QCOMPARE(p.text("MaxLernFeld"), "3");
    QVERIFY(p.face() != first);
    // Moving over the card puts the title line back: the plan's line.
    QTest::mouseMove(p.w("VokabelFeld"));
    QTest::mouseMove(p.w("VokabelFeld"), QPoint(5, 5));
    QCOMPARE(p.text("TitelText"), "Lernplan: 1 fällig, 2 neu");
    const QString notKnown = p.face();

    reader.clear();
    p.click("Taste"); // "nächste": not known, back after a minute
    QCOMPARE(p.text("TitelText"), "Lernplan: 2 fällig, 1 neu");
    QTRY_COMPARE(reader.texts().size(), 1);
    QVERIFY2(reader.texts().first().startsWith("Nicht gewusst. Noch 3. Deutsch: Haus "), qPrintable(reader.texts().first()));
    QCOMPARE(p.text("MaxLernFeld"), "3");
    p.key(Qt::Key_F4);
    QCOMPARE(p.face(), notKnown); // only cards in steps are left: the soonest comes at once
    QCOMPARE(p.text("MaxLernFeld"), "3");

    // Holding the turn button shows the plan's card from the other side.
    QTest::mousePress(p.w("DrehTaste"), Qt::LeftButton);
    QVERIFY(p.face().startsWith("house "));
    QCOMPARE(p.face().section(' ', 1, 1), notKnown.section(' ', 1, 1));
    QTest::mouseRelease(p.w("DrehTaste"), Qt::LeftButton);

    // Each card known in its last step leaves for days.
    for (int left : {3, 3, 2}) {
        QCOMPARE(p.text("MaxLernFeld"), QString::number(left));
        p.key(Qt::Key_F4);
    }
    QCOMPARE(p.text("MaxLernFeld"), "1");
    QCOMPARE(platform::MessageBoxTest::shown().size(), 0);
    platform::MessageBoxTest::queueAnswer(platform::MsgAnswer::Yes);
    p.key(Qt::Key_F4);
    const auto boxes = platform::MessageBoxTest::shown();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].text.startsWith("Für heute ist alles gelernt: 3 Karten wiederholt. Die nächsten Karten sind am "),
             qPrintable(boxes[0].text));
    QVERIFY(boxes[0].text.endsWith("\n\nOhne Lernplan weiterlernen?"));
    QCOMPARE(boxes[0].buttons, platform::MsgButtons::YesNo);
    // Going on freely: the set's own pass over all cards.
    QCOMPARE(p.text("TitelText"), "Englisch Lektion 1");
    QCOMPARE(p.text("MaxLernFeld"), "3");
    QVERIFY(p.face().startsWith("Haus "));
    QVERIFY(planTicked(p));
    p.key(Qt::Key_F4);
    QCOMPARE(p.text("MaxLernFeld"), "2");
    QCOMPARE(reviewsIn(p.planDir.path()), 7);
}

void TestPlan::choiceStaysWithTheSet()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("lektion.vkd");
    {
        TestProgram p(folder.path());
        QVERIFY(p.start(p.loadsFrom(makeSet(4), path)));
        p.key(Qt::Key_P, Qt::ControlModifier);
        QVERIFY(planTicked(p));
        p.key(Qt::Key_F4);
        QCOMPARE(reviewsIn(folder.path()), 1);
    }
    {
        // The next start, and the set moved: its progress comes along.
        TestProgram p(folder.path());
        QVERIFY(p.start(p.loadsFrom(makeSet(4), folder.filePath("umbenannt.vkd"))));
        QVERIFY(planTicked(p));
        QCOMPARE(p.text("TitelText"), "Lernplan: 1 fällig, 3 neu");
        p.key(Qt::Key_P, Qt::ControlModifier); // off
        QVERIFY(!planTicked(p));
        QCOMPARE(p.text("TitelText"), "Englisch Lektion 1");
        QCOMPARE(p.text("MaxLernFeld"), "4");
    }
    TestProgram p(folder.path());
    QVERIFY(p.start(p.loadsFrom(makeSet(4), path)));
    QVERIFY(!planTicked(p));
    QCOMPARE(p.text("TitelText"), "Englisch Lektion 1");
}

void TestPlan::firstCardShownAtStart()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("lektion.vkd");
    {
        TestProgram p(folder.path());
        QVERIFY(p.start(p.loadsFrom(makeSet(3), path)));
        p.key(Qt::Key_P, Qt::ControlModifier);
        QVERIFY(p.face().startsWith("Haus ")); // on screen at once
        p.key(Qt::Key_F1);
        QCOMPARE(reviewsIn(folder.path()), 1);
    }
    // The next start with the plan on: the session's card is on screen before any key.
    TestProgram p(folder.path());
    QVERIFY(p.start(p.loadsFrom(makeSet(3), path)));
    QVERIFY(planTicked(p));
    const QString shown = p.face();
    QVERIFY2(shown.startsWith("Haus "), qPrintable(shown));
    p.key(Qt::Key_F1); // grades the card the learner sees
    QCOMPARE(reviewsIn(folder.path()), 2);
    auto opened = lernplan::ReviewStore::open(folder.path());
    QVERIFY(opened.store);
    const auto keys = lernplan::keysOf(makeSet(3));
    const int card = shown.section(' ', 1, 1).toInt();
    const auto set = opened.store->find(path, {keys.begin() + 1, keys.end()});
    QVERIFY(set && set->id);
    QVERIFY(!set->states.at(keys[std::size_t(card)]).isNew());
}

void TestPlan::damagedDatabaseAtStart()
{
    TestProgram p;
    QFile file(p.planDir.filePath(lernplan::ReviewStore::fileName()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, '\x5a'));
    file.close();
    QVERIFY(p.start(p.loadsFrom(makeSet(5), p.planDir.filePath("lektion.vkd"))));
    const auto boxes = platform::MessageBoxTest::shown();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].text.startsWith("Die Lernplan-Datei „"), qPrintable(boxes[0].text));
    QVERIFY(boxes[0].text.contains("beschädigt oder nicht lesbar"));
    QVERIFY(!planTicked(p));
    // The damaged file lies beside, under another name; merkzug learns as without a plan.
    const QStringList files = QDir(p.planDir.path()).entryList({"lernplan*"}, QDir::Files);
    QVERIFY2(files.size() == 1 && files[0] != lernplan::ReviewStore::fileName(), qPrintable(files.join(", ")));
    QCOMPARE(p.text("TitelText"), "Englisch Lektion 1");
    p.key(Qt::Key_F4);
    QCOMPARE(p.text("MaxLernFeld"), "4");
}

void TestPlan::statisticsWindow()
{
    TestProgram p;
    QVERIFY(p.start(p.loadsFrom(makeSet(6), p.planDir.filePath("lektion.vkd"))));
    p.key(Qt::Key_P, Qt::ControlModifier);
    p.key(Qt::Key_F4);
    p.key(Qt::Key_F4);
    p.key(Qt::Key_F1);

    QString summary;
    platform::ModalTest::queueDriver([&](QDialog* d) {
        testutil::renderToPng(d, "merkzug_lernstatistik");
        summary = d->findChild<QPlainTextEdit*>("Zusammenfassung")->toPlainText();
        auto* newPerDay = d->findChild<QSpinBox*>("NeueProTag");
        newPerDay->setFocus();
        QTest::keyClick(newPerDay, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(newPerDay, "7");
        QTest::mouseClick(d->findChild<QPushButton*>("Schliessen"), Qt::LeftButton);
    });
    p.window->findChild<QAction*>("mnu_Lernstatistik")->trigger();
    QTRY_COMPARE(platform::ModalTest::shownCount(), 2); // the open dialog, then the statistics
    // The three cards in their learning steps are due again today.
    QVERIFY2(summary.startsWith("Karten nach Stand: 3 neu, 3 im Lernen, 0 gekonnt.\nFällig heute: 3 Karten. "
                                "Morgen: 0 Karten. "),
             qPrintable(summary));
    QVERIFY2(summary.contains("Behalten in den letzten 30 Tagen: noch keine Wiederholung einer gelernten Karte; "
                              "bisher 3 Bewertungen in den Lernschritten."),
             qPrintable(summary));
    QCOMPARE(p.window->plan().settings().newPerDay, 7);
}

// "Jede neue Vokabel vorlesen" follows the plan's cards, not the set's pass.
void TestPlan::eachCardOfThePlanSpoken()
{
    platform::SpeechTest::enable();
    TestProgram p;
    QVERIFY(p.start(p.loadsFrom(makeSet(3), p.planDir.filePath("lektion.vkd"))));
    p.window->findChild<QAction*>("mnu_Jede_Vorlesen")->trigger();
    p.key(Qt::Key_P, Qt::ControlModifier);
    QTest::qWait(0);
    const QString first = p.face().section(" | ", 0, 0);
    p.key(Qt::Key_F4);
    QTest::qWait(0);
    const QString second = p.face().section(" | ", 0, 0);
    QVERIFY(first != second);
    const auto spoken = platform::SpeechTest::spoken();
    platform::SpeechTest::reset();
    QVERIFY(spoken.size() >= 2);
    QVERIFY2(spoken[spoken.size() - 2].text.startsWith(first + "."), qPrintable(spoken[spoken.size() - 2].text));
    QVERIFY2(spoken.last().text.startsWith(second + "."), qPrintable(spoken.last().text));
}

QTEST_MAIN(TestPlan)
#include "tst_plan.moc"
