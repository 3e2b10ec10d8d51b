// The learning plan behind merkzug's learn window, driven through a
// recording view: what the window adds to the day's session (counters,
// title, the question at the end, grades only for the card on screen).

#include "learn/Lernstatistik.h"
#include "learn/PlanLearning.h"
#include "lernplan/PlanFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace plantest;

namespace {

struct Recorder : learn::PlanView {
    QList<int> shown;
    QString rest;
    QString title;
    QStringList asked;
    QStringList messages;
    bool checked = false;
    int freely = 0;
    bool answerFreely = false;
    bool faceShows = true; // false: the window could not show a face yet

    bool planShowCard(std::int16_t card) override
    {
        shown << card;
        return card != 0 && faceShows;
    }
    void planRestText(const QString& text) override { rest = text; }
    void planTitleText(const QString& text) override { title = text; }
    bool planAskLearnFreely(const QString& text) override
    {
        asked << text;
        return answerFreely;
    }
    void planMessage(const QString& text) override { messages << text; }
    void planChecked(bool on) override { checked = on; }
    void planLearnFreely() override { ++freely; }
    void planNews(const QString& text) override { news << text; }
    QStringList news;
};

// Press "K" (raus: known) and "N" (nächste: not known).
void press(learn::PlanLearning& plan, const QString& keys)
{
    for (QChar key : keys) {
        if (key == u'K')
            plan.known();
        else if (key == u'N')
            plan.notKnown();
    }
}

} // namespace

class TestPlanLearning : public QObject {
    Q_OBJECT
private slots:
    void sessions_data();
    void sessions();
    void planOffLeavesNoDatabase();
    void turnedOnAndOff();
    void goOnFreely();
    void steppedAwayCardIsNotGraded();
    void cardNotOnScreenIsShownFirst();
    void setLearntElsewhereIsTold();
    void damagedDatabase();
    void settingsStayInTheDatabase();
    void reviewsFromAnotherComputer();
    void summary_data();
    void summary();
};

void TestPlanLearning::sessions_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<QList<int>>("history"); // triples: card, day relative to today, grade
    QTest::addColumn<int>("editedCard");     // its German word changed after the history (0: none)
    QTest::addColumn<int>("newPerDay");
    QTest::addColumn<QString>("title");      // after the load
    QTest::addColumn<int>("firstCard");      // 0: nothing to show
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("rest");       // after the keys
    QTest::addColumn<int>("asked");          // times the end of the session was told

    QTest::newRow("nothing due") << 2 << QList<int>{1, -1, 3, 2, -1, 3} << 0 << 20
                                 << "Lernplan: 0 fällig, 0 neu" << 0 << "" << "0" << 1;
    // Known at first sight, a new card comes back once more after its ten-minute step.
    QTest::newRow("only new") << 3 << QList<int>{} << 0 << 20 << "Lernplan: 0 fällig, 3 neu" << 1 << "KKK"
                              << "3" << 0;
    QTest::newRow("only new, each through its steps") << 3 << QList<int>{} << 0 << 20
                                                      << "Lernplan: 0 fällig, 3 neu" << 1 << "KKKKKK" << "0" << 1;
    QTest::newRow("overdue first") << 3 << QList<int>{3, -10, 3, 2, -40, 3} << 0 << 20
                                   << "Lernplan: 2 fällig, 1 neu" << 2 << "K" << "2" << 0;
    QTest::newRow("not known twice") << 1 << QList<int>{} << 0 << 20 << "Lernplan: 0 fällig, 1 neu" << 1
                                     << "NN" << "1" << 0;
    QTest::newRow("not known twice, then known") << 1 << QList<int>{} << 0 << 20 << "Lernplan: 0 fällig, 1 neu"
                                                 << 1 << "NNKK" << "0" << 1;
    QTest::newRow("daily new limit") << 5 << QList<int>{} << 0 << 2 << "Lernplan: 0 fällig, 2 neu" << 1 << "KKKK"
                                     << "0" << 1;
    QTest::newRow("new cards of today count") << 5 << QList<int>{1, 0, 3} << 0 << 2
                                              << "Lernplan: 0 fällig, 1 neu" << 2 << "" << "1" << 0;
    QTest::newRow("set edited between sessions") << 2 << QList<int>{1, -40, 3, 2, -40, 3} << 1 << 20
                                                 << "Lernplan: 1 fällig, 1 neu" << 2 << "" << "2" << 0;
}

void TestPlanLearning::sessions()
{
    QFETCH(int, cards);
    QFETCH(QList<int>, history);
    QFETCH(int, editedCard);
    QFETCH(int, newPerDay);
    QFETCH(QString, title);
    QFETCH(int, firstCard);
    QFETCH(QString, keys);
    QFETCH(QString, rest);
    QFETCH(int, asked);

    Plan plan;
    cards::CardSet set = numberedSet(cards);
    std::vector<Review> reviews;
    for (qsizetype i = 0; i + 2 < history.size(); i += 3)
        reviews.push_back({history[i], history[i + 1], history[i + 2]});
    QVERIFY(plan.prepare(set, reviews, plan.setPath()).id != 0);
    lernplan::PlanSettings settings;
    settings.newPerDay = newPerDay;
    QVERIFY(lernplan::saveSettings(*plan.store, settings));
    if (editedCard)
        set.cards[std::size_t(editedCard)].germanWord = u"geändert";

    Recorder view;
    learn::PlanLearning learning(view, plan.dir.path(), {}, [] { return at(0, 15); });
    learning.loaded(plan.setPath(), set, true);
    QVERIFY(view.checked);
    QCOMPARE(view.title, title);
    QCOMPARE(view.shown.value(0), firstCard);
    press(learning, keys);
    QCOMPARE(view.rest, rest);
    QCOMPARE(view.asked.size(), asked);
    QVERIFY(view.messages.isEmpty());
}

void TestPlanLearning::planOffLeavesNoDatabase()
{
    QTemporaryDir dir;
    Recorder view;
    learn::PlanLearning learning(view, dir.path(), {}, [] { return at(0); });
    const cards::CardSet set = numberedSet(3);
    learning.loaded(dir.filePath("a.vkd"), set, true);
    QVERIFY(!learning.running());
    QVERIFY(!view.checked);
    QVERIFY(view.shown.isEmpty());
    learning.notKnown(); // the window's own learning: nothing here
    QVERIFY(view.shown.isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath(lernplan::ReviewStore::fileName())));
}

void TestPlanLearning::turnedOnAndOff()
{
    QTemporaryDir dir;
    Recorder view;
    const cards::CardSet set = numberedSet(3);
    const QString path = dir.filePath("a.vkd");
    {
        learn::PlanLearning learning(view, dir.path(), {}, [] { return at(0); });
        learning.setPlanOn(true); // no set yet: the tick goes away again
        QVERIFY(!view.checked);
        learning.loaded(path, set, true);
        learning.setPlanOn(true);
        QVERIFY(learning.running());
        QVERIFY(view.checked);
        QCOMPARE(view.title, "Lernplan: 0 fällig, 3 neu");
        learning.known();
        QCOMPARE(view.rest, "3"); // two new, and the one known in its second step
    }
    // The choice belongs to the set: the next program's load takes it up.
    Recorder again;
    learn::PlanLearning learning(again, dir.path(), {}, [] { return at(0); });
    learning.loaded(path, set, true);
    QVERIFY(learning.running());
    QCOMPARE(again.title, "Lernplan: 1 fällig, 2 neu");
    learning.setPlanOn(false);
    QVERIFY(!learning.running());
    QVERIFY(!again.checked);
    QCOMPARE(again.freely, 1);
    learning.loaded(path, set, true);
    QVERIFY(!learning.running());
}

void TestPlanLearning::goOnFreely()
{
    Plan plan;
    const cards::CardSet set = numberedSet(1);
    plan.prepare(set, {}, plan.setPath());
    Recorder view;
    learn::PlanLearning learning(view, plan.dir.path(), {}, [] { return at(0); });
    learning.loaded(plan.setPath(), set, true);
    learning.known();
    QCOMPARE(view.asked.size(), 0); // once more after its step
    learning.known();
    QCOMPARE(view.asked.size(), 1);
    // A new card known in both steps is next due in two days.
    QCOMPARE(view.asked[0], "Für heute ist alles gelernt: 1 Karte wiederholt. Die nächsten Karten sind am "
                            + at(0).date().addDays(2).toString("dd.MM.yyyy")
                            + " dran.\n\nOhne Lernplan weiterlernen?");
    QCOMPARE(view.shown.last(), 0);
    QVERIFY(learning.running()); // "nein": the empty card stays, and asks again
    learning.notKnown();
    QCOMPARE(view.asked.size(), 2);
    QCOMPARE(view.freely, 0);
    view.answerFreely = true;
    learning.known();
    QCOMPARE(view.freely, 1);
    QVERIFY(!learning.running());
    QVERIFY(learning.planOn());
    QVERIFY(view.checked);
    QCOMPARE(*plan.store->reviewCount(), 2);
}

void TestPlanLearning::steppedAwayCardIsNotGraded()
{
    Plan plan;
    const cards::CardSet set = numberedSet(3);
    plan.prepare(set, {}, plan.setPath());
    Recorder view;
    learn::PlanLearning learning(view, plan.dir.path(), {}, [] { return at(0); });
    learning.loaded(plan.setPath(), set, true);
    const int card = view.shown.last();
    learning.windowShowed(std::int16_t(card == 3 ? 2 : 3)); // the learner stepped to another card
    learning.known();
    QCOMPARE(view.shown.last(), card); // shown again, not graded
    QCOMPARE(*plan.store->reviewCount(), 0);
    learning.known();
    QCOMPARE(*plan.store->reviewCount(), 1);
    QCOMPARE(view.rest, "3"); // two new, and the one known in its second step
}

void TestPlanLearning::cardNotOnScreenIsShownFirst()
{
    // The window could not show the face (the start, before a side is set):
    // the first key shows it, the second grades it.
    Plan plan;
    const cards::CardSet set = numberedSet(3);
    plan.prepare(set, {}, plan.setPath());
    Recorder view;
    view.faceShows = false;
    learn::PlanLearning learning(view, plan.dir.path(), {}, [] { return at(0); });
    learning.loaded(plan.setPath(), set, true);
    QCOMPARE(view.shown, QList<int>{1});
    view.faceShows = true;
    QVERIFY(!learning.notKnown());
    QCOMPARE(view.shown, (QList<int>{1, 1}));
    QCOMPARE(*plan.store->reviewCount(), 0);
    QVERIFY(learning.notKnown());
    QCOMPARE(*plan.store->reviewCount(), 1);
}

void TestPlanLearning::setLearntElsewhereIsTold()
{
    Plan plan;
    const cards::CardSet set = numberedSet(3);
    plan.prepare(set, {}, plan.setPath());
    Recorder firstView;
    auto first = std::make_unique<learn::PlanLearning>(firstView, plan.dir.path(), std::function<double()>{},
                                                       [] { return at(0); });
    first->loaded(plan.setPath(), set, true);
    QVERIFY(first->running());
    QVERIFY(firstView.messages.isEmpty());
    // A second program takes up the same set: it says so once.
    Recorder secondView;
    learn::PlanLearning second(secondView, plan.dir.path(), {}, [] { return at(0); });
    second.loaded(plan.setPath(), set, true);
    QVERIFY(second.running());
    QCOMPARE(secondView.messages.size(), 1);
    QVERIFY2(secondView.messages[0].startsWith("Diese Kartei wird gerade auch in einem anderen Programm"),
             qPrintable(secondView.messages[0]));
    second.loaded(plan.setPath(), set, true);
    QCOMPARE(secondView.messages.size(), 1);
    // Once the first has ended, a third is alone with it.
    first.reset();
    Recorder thirdView;
    learn::PlanLearning third(thirdView, plan.dir.path(), {}, [] { return at(0); });
    third.loaded(plan.setPath(), set, true);
    QVERIFY(thirdView.messages.isEmpty());
}

void TestPlanLearning::damagedDatabase()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(lernplan::ReviewStore::fileName()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, 'x'));
    file.close();
    Recorder view;
    learn::PlanLearning learning(view, dir.path(), {}, [] { return at(0); });
    const cards::CardSet set = numberedSet(3);
    learning.loaded(dir.filePath("a.vkd"), set, true);
    QVERIFY(!learning.running());
    QCOMPARE(view.messages.size(), 1);
    QVERIFY2(view.messages[0].contains("beschädigt oder nicht lesbar"), qPrintable(view.messages[0]));
    QVERIFY(view.messages[0].endsWith("Es geht ohne Lernplan weiter."));
    // Once told, the next load stays quiet.
    learning.loaded(dir.filePath("a.vkd"), set, true);
    QCOMPARE(view.messages.size(), 1);
    // The learner asks for the plan again: a fresh database.
    learning.setPlanOn(true);
    QVERIFY(learning.running());
    QCOMPARE(view.messages.size(), 1);
}

void TestPlanLearning::settingsStayInTheDatabase()
{
    QTemporaryDir dir;
    Recorder view;
    {
        learn::PlanLearning learning(view, dir.path(), {}, [] { return at(0); });
        QCOMPARE(learning.settings(), lernplan::PlanSettings{});
        QVERIFY(learning.setSettings({5, 0.85}));
    }
    learn::PlanLearning learning(view, dir.path(), {}, [] { return at(0); });
    QCOMPARE(learning.settings().newPerDay, 5);
    QCOMPARE(learning.settings().retention, 0.85);
    // Out of range values come back in range.
    QVERIFY(learning.setSettings({-3, 0.2}));
    QCOMPARE(learning.settings(), (lernplan::PlanSettings{0, lernplan::PlanSettings::MinRetention}));
}

void TestPlanLearning::summary_data()
{
    QTest::addColumn<QList<int>>("due"); // day, count
    QTest::addColumn<int>("reviews");
    QTest::addColumn<int>("known");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing learnt yet")
        << QList<int>{} << 0 << 0 << "–"
        << "Karten nach Stand: 4 neu, 2 im Lernen, 1 gekonnt.\n"
           "Fällig heute: 0 Karten. Morgen: 0 Karten. In den nächsten 7 Tagen: 0 Karten. "
           "In den nächsten 30 Tagen: 0 Karten.\n"
           "Behalten in den letzten 30 Tagen: noch keine Wiederholungen.";
    QTest::newRow("due and retention")
        << QList<int>{0, 3, 1, 1, 6, 2, 29, 5} << 52 << 45 << "87 %"
        << "Karten nach Stand: 4 neu, 2 im Lernen, 1 gekonnt.\n"
           "Fällig heute: 3 Karten. Morgen: 1 Karte. In den nächsten 7 Tagen: 6 Karten. "
           "In den nächsten 30 Tagen: 11 Karten.\n"
           "Fällig je Tag: heute: 3, 18.12.: 1, 23.12.: 2, 15.01.: 5.\n"
           "Behalten in den letzten 30 Tagen: 87 % (45 von 52 Wiederholungen gewusst).";
}

void TestPlanLearning::summary()
{
    QFETCH(QList<int>, due);
    QFETCH(int, reviews);
    QFETCH(int, known);
    QFETCH(QString, figure);
    QFETCH(QString, text);
    lernplan::Statistics stats;
    stats.newCards = 4;
    stats.learning = 2;
    stats.known = 1;
    for (qsizetype i = 0; i + 1 < due.size(); i += 2)
        stats.duePerDay[std::size_t(due[i])] = due[i + 1];
    stats.reviewsLast30 = reviews;
    stats.knownLast30 = known;
    QCOMPARE(learn::retentionFigure(stats), figure);
    QCOMPARE(learn::statisticsSummary(stats, Today), text);
    QCOMPARE(learn::statisticsSummary(std::nullopt, Today),
             "Keine Kartei geladen: der Lernplan hat nichts zu zeigen.");
}

// Two computers (two data folders) and one sync folder: what one learns,
// the other's next load takes up, says once, and schedules alike.
void TestPlanLearning::reviewsFromAnotherComputer()
{
    QTemporaryDir desktopData, laptopData, folder;
    const cards::CardSet set = numberedSet(3);
    Recorder desktopView, laptopView;
    learn::PlanLearning desktop(desktopView, desktopData.path(), {}, [] { return at(0, 9); });
    learn::PlanLearning laptop(laptopView, laptopData.path(), {}, [] { return at(0, 18); });
    QVERIFY(desktop.setSyncChoice({folder.path(), QStringLiteral("Desktop")}));
    QCOMPARE(desktop.syncChoice().name, QStringLiteral("Desktop"));
    desktop.loaded(desktopData.filePath("lektion.vkd"), set, true);
    desktop.setPlanOn(true);
    press(desktop, "KN");
    QVERIFY(desktopView.news.isEmpty());

    // The laptop's copy of the set lies elsewhere; it is found by its cards.
    QVERIFY(laptop.setSyncChoice({folder.path(), QStringLiteral("Laptop")}));
    QCOMPARE(laptopView.news, QStringList{"2 Wiederholungen vom Desktop"});
    laptop.loaded(laptopData.filePath("Kopie.vkd"), set, true);
    QVERIFY(laptop.running()); // the plan was on where it was learnt
    desktop.loaded(desktopData.filePath("lektion.vkd"), set, true);
    QCOMPARE(laptopView.title, desktopView.title);
    QCOMPARE(laptop.statistics()->learning, 2);
    press(laptop, "K");
    laptop.loaded(laptopData.filePath("Kopie.vkd"), set, true);
    QCOMPARE(laptopView.news.size(), 1); // told once

    desktop.loaded(desktopData.filePath("lektion.vkd"), set, true);
    QCOMPARE(desktopView.news, QStringList{"1 Wiederholung vom Laptop"});
    // The laptop's grade came in: both computers show one plan.
    QCOMPARE(desktop.statistics()->learning, laptop.statistics()->learning);
    QVERIFY(desktopView.messages.isEmpty() && laptopView.messages.isEmpty());

    // A damaged file in the folder is told once a run, whatever the loads.
    QFile bad(QDir(folder.path()).filePath(QStringLiteral("lernplan-%1.protokoll").arg(QString(32, u'9'))));
    QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("1 I kaputt 00000000\n") > 0);
    bad.close();
    desktop.loaded(desktopData.filePath("lektion.vkd"), set, true);
    desktop.loaded(desktopData.filePath("lektion.vkd"), set, true);
    QCOMPARE(desktopView.messages.size(), 1);
    QVERIFY2(desktopView.messages[0].contains("wird übergangen"), qPrintable(desktopView.messages[0]));
    QVERIFY(desktop.running());

    // An empty folder turns it off: a grade then writes nothing there.
    QVERIFY(desktop.setSyncChoice({QString(), QStringLiteral("Desktop")}));
    const QStringList before = QDir(folder.path()).entryList(QDir::Files);
    press(desktop, "K");
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), before);
}

QTEST_GUILESS_MAIN(TestPlanLearning)
#include "tst_planlearning.moc"
