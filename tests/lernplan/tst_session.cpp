// A day's session with the plan: which cards come, in which order, and what
// a grade does to the rest.

#include "PlanFixture.h"

using namespace lernplan;
using namespace plantest;

Q_DECLARE_METATYPE(std::vector<plantest::Review>)
Q_DECLARE_METATYPE(std::vector<int>)

class TestSession : public QObject {
    Q_OBJECT

private slots:
    void session_data();
    void session();
    void notKnownTwice();
    void dayEnds_data();
    void dayEnds();
    void gradesReachTheDatabase();
    void anotherProgramsGradesCount();
    void recognisedSet_data();
    void recognisedSet();
    void finishedMessage();
    void planChoiceStaysWithTheSet();
    void statistics();
};

void TestSession::session_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<std::vector<Review>>("history");
    QTest::addColumn<int>("newPerDay");
    QTest::addColumn<int>("due");
    QTest::addColumn<int>("fresh");
    QTest::addColumn<std::vector<int>>("order"); // first cards drawn, with the first candidate always taken

    // A new card known goes to its second learning step: it comes back
    // once nothing else is left, then waits two days.
    QTest::newRow("nothing due") << 3 << std::vector<Review>{{1, -1, 3}, {2, -1, 3}, {3, -1, 3}} << 20 << 0
                                 << 0 << std::vector<int>{0};
    QTest::newRow("only new") << 4 << std::vector<Review>{} << 20 << 0 << 4
                              << std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4, 0};
    QTest::newRow("overdue, most overdue first")
        << 4 << std::vector<Review>{{1, -10, 3}, {2, -5, 3}, {3, -20, 3}} << 20 << 3 << 1
        << std::vector<int>{3, 1, 2, 4, 4, 0};
    QTest::newRow("daily new limit") << 30 << std::vector<Review>{} << 20 << 0 << 20
                                     << std::vector<int>{1, 2, 3};
    QTest::newRow("new cards learnt earlier today count")
        << 30 << std::vector<Review>{{1, 0, 3}, {2, 0, 3}, {3, 0, 1}, {4, 0, 3}, {5, 0, 3}} << 20 << 0 << 15
        << std::vector<int>{6, 7};
    QTest::newRow("a day of more new cards than the limit") << 5 << std::vector<Review>{} << 0 << 0 << 0
                                                            << std::vector<int>{0};
}

void TestSession::session()
{
    QFETCH(int, cards);
    QFETCH(std::vector<Review>, history);
    QFETCH(int, newPerDay);
    QFETCH(int, due);
    QFETCH(int, fresh);
    QFETCH(std::vector<int>, order);
    Plan plan;
    QVERIFY(plan.store);
    const cards::CardSet set = numberedSet(cards);
    KnownSet known = plan.prepare(set, history, plan.setPath());
    QVERIFY(known.id);
    Session session(*plan.store, known, keysOf(set), Today, SessionSettings{newPerDay});
    QCOMPARE(session.dueLeft(), due);
    QCOMPARE(session.newLeft(), fresh);
    QCOMPARE(session.rest(), due + fresh);
    for (int expected : order) {
        QCOMPARE(int(session.next()), expected);
        if (expected)
            QVERIFY(session.known(at(0, 18)).ok);
    }
    if (order.back() == 0)
        QVERIFY(session.finished());
}

void TestSession::notKnownTwice()
{
    Plan plan;
    const cards::CardSet set = numberedSet(5);
    Session session(*plan.store, plan.prepare(set, {}, plan.setPath()), keysOf(set), Today);
    auto minute = [](int m, int s = 0) { return QDateTime(Today, QTime(12, m, s)); };
    QCOMPARE(session.next(minute(0)), 1);
    QVERIFY(session.notKnown(minute(0)).ok);
    QCOMPARE(session.rest(), 5); // still to learn today
    QCOMPARE(session.next(minute(0, 30)), 2);
    QVERIFY(session.known(minute(0, 30)).ok);
    // Its one-minute step is due: it comes before the new cards ...
    QCOMPARE(session.next(minute(1, 10)), 1);
    QVERIFY(session.notKnown(minute(1, 10)).ok);
    for (int card : {3, 4, 5}) {
        QCOMPARE(int(session.next(minute(1, 20))), card);
        QVERIFY(session.known(minute(1, 20)).ok);
    }
    // ... and at once when nothing else is left, the soonest step first.
    QCOMPARE(session.next(minute(1, 30)), 1);
    QVERIFY(session.known(minute(1, 30)).ok); // to its ten-minute step
    QCOMPARE(session.next(minute(2)), 2);
    const Graded second = session.known(minute(2));
    QVERIFY(second.ok);
    QCOMPARE(second.state.phase, Phase::Review); // known in both steps
    QCOMPARE(second.state.interval, 2);
    for (int card : {3, 4, 5, 1}) {
        QCOMPARE(int(session.next(minute(3))), card);
        QVERIFY(session.known(minute(3)).ok);
    }
    QCOMPARE(session.next(minute(4)), 0);
    QVERIFY(session.finished());
    QCOMPARE(session.reviewed(), 5);
    QCOMPARE(*plan.store->reviewCount(session.set().id), 12);
    // Card 1, not known twice and then known twice, is relearnt sooner than a card known at once.
    const CardState once = session.set().states.at(keysOf(set)[2]);
    const CardState twice = session.set().states.at(keysOf(set)[1]);
    QCOMPARE(twice.reps, 4);
    QCOMPARE(twice.lapses, 0); // lapses count only cards in review
    QCOMPARE(twice.interval, 1);
    QVERIFY(twice.memory.stability < once.memory.stability);
    QCOMPARE(twice.due, Today.addDays(1));
}

void TestSession::dayEnds_data()
{
    // A card in a learning step comes back when nothing else is left only
    // when its step is due within LearnAhead; otherwise the day is over.
    QTest::addColumn<int>("step");  // minutes of the only learning step
    QTest::addColumn<int>("later"); // minutes after the grade the learner asks again
    QTest::addColumn<int>("card");  // what comes then
    QTest::newRow("step due at once") << 10 << 0 << 1;
    QTest::newRow("due in 20 minutes") << 30 << 10 << 1;
    QTest::newRow("due in 21 minutes") << 30 << 9 << 0;
    QTest::newRow("an hour: over for now") << 60 << 0 << 0;
    QTest::newRow("an hour, later that day") << 60 << 60 << 1;
}

void TestSession::dayEnds()
{
    QFETCH(int, step);
    QFETCH(int, later);
    QFETCH(int, card);
    Plan plan;
    plan.store->setSteps(LearningSteps{{step}, {step}});
    const cards::CardSet set = numberedSet(1);
    Session session(*plan.store, plan.prepare(set, {}, plan.setPath()), keysOf(set), Today);
    const QDateTime noon(Today, QTime(12, 0));
    QCOMPARE(session.next(noon), 1);
    QVERIFY(session.notKnown(noon).ok);
    QCOMPARE(int(session.next(noon.addSecs(60 * later))), card);
    QCOMPARE(session.finished(), card == 0);
    QCOMPARE(session.againLeft(), 1);
}

void TestSession::gradesReachTheDatabase()
{
    // What one session graded, the next session of the same day knows.
    Plan plan;
    const cards::CardSet set = numberedSet(3);
    const auto keys = keysOf(set);
    {
        Session first(*plan.store, plan.prepare(set, {}, plan.setPath()), keys, Today);
        QCOMPARE(first.next(), 1);
        QVERIFY(first.known(at(0)).ok);
    }
    auto again = ReviewStore::open(plan.dir.path());
    QVERIFY(again.store);
    std::optional<Session> second = sessionFor(*again.store, plan.setPath(), set, Today);
    QVERIFY(second);
    QCOMPARE(second->newLeft(), 2);
    QCOMPARE(second->dueLeft(), 0);
    QCOMPARE(second->next(), 2);
    // With the plan off, a load has no session.
    QVERIFY(choosePlan(*again.store, plan.setPath(), keys, false));
    QVERIFY(!sessionFor(*again.store, plan.setPath(), set, Today));
    QVERIFY(!again.store->broken());
}

void TestSession::anotherProgramsGradesCount()
{
    // A second program on the same database learns three of the set's new cards.
    Plan plan;
    const cards::CardSet set = numberedSet(6);
    const auto keys = keysOf(set);
    Session here(*plan.store, plan.prepare(set, {}, plan.setPath()), keys, Today);
    auto other = ReviewStore::open(plan.dir.path());
    QVERIFY(other.store);
    std::optional<Session> there = sessionFor(*other.store, plan.setPath(), set, Today);
    QVERIFY(there);
    for (int card : {1, 2, 3}) {
        QCOMPARE(int(there->next(at(0))), card);
        QVERIFY(there->known(at(0)).ok);
    }
    // Here they are no longer new: the next card is the fourth, and the count follows.
    QCOMPARE(here.next(at(0)), 4);
    QCOMPARE(here.newLeft(), 3);
    QCOMPARE(here.againLeft(), 3);
    QCOMPARE(here.reviewed(), 3);
    // Their grade here builds on what the other program left.
    const Graded graded = here.known(at(0));
    QVERIFY(graded.ok);
    QCOMPARE(here.next(at(0)), 5);
    QVERIFY(here.known(at(0)).ok);
    QCOMPARE(here.next(at(0)), 6);
    QVERIFY(here.known(at(0)).ok);
    QCOMPARE(here.next(at(0)), 1); // learnt ahead: its step was set by the other program
    const Graded second = here.known(at(0));
    QCOMPARE(second.state.reps, 2);
    QCOMPARE(second.state.phase, Phase::Review);
}

enum class Edit { None, Moved, MovedAndEdited, Shrunk, OtherSetSamePath };
Q_DECLARE_METATYPE(Edit)

void TestSession::recognisedSet_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("sameSet");
    QTest::newRow("loaded again") << Edit::None << true;
    QTest::newRow("moved and renamed") << Edit::Moved << true;
    QTest::newRow("edited in the editor, then moved") << Edit::MovedAndEdited << true;
    QTest::newRow("most cards deleted") << Edit::Shrunk << true;
    QTest::newRow("another set saved under its name") << Edit::OtherSetSamePath << false;
}

void TestSession::recognisedSet()
{
    QFETCH(Edit, edit);
    QFETCH(bool, sameSet);
    Plan plan;
    const cards::CardSet set = numberedSet(10);
    const KnownSet before = plan.prepare(set, {{1, -3, 3}, {2, -3, 1}, {3, -3, 3}}, plan.setPath());
    QVERIFY(before.id);

    cards::CardSet edited = set;
    QString path = plan.setPath();
    switch (edit) {
    case Edit::None:
        break;
    case Edit::Moved:
        path = plan.dir.filePath(QStringLiteral("anderswo/lektion-neu.vkd"));
        break;
    case Edit::MovedAndEdited:
        path = plan.dir.filePath(QStringLiteral("kopie.vkd"));
        edited.cards[2].germanWord = u"Wort zwei";           // a new card now
        edited.cards[3].foreignText = u"a sentence with it"; // words unchanged
        std::swap(edited.cards[1], edited.cards[9]);         // order does not matter
        break;
    case Edit::Shrunk:
        edited.resize(2);
        edited.cards[1] = set.cards[3];
        edited.cards[2] = set.cards[10];
        break;
    case Edit::OtherSetSamePath:
        edited = numberedSet(10);
        for (int i = 1; i <= 10; ++i)
            edited.cards[std::size_t(i)].foreignWord = QStringLiteral("mot %1").arg(i).toStdU16String();
        break;
    }
    const auto keys = keysOf(edited);
    std::optional<KnownSet> found = plan.store->find(path, {keys.begin() + 1, keys.end()});
    QVERIFY(found);
    QCOMPARE(found->id == before.id, sameSet);
    QCOMPARE(found->planOn, sameSet);
    if (!sameSet)
        return;
    QVERIFY(plan.store->update(*found, path, {keys.begin() + 1, keys.end()}));
    const Session session(*plan.store, *found, keys, Today);
    auto stateOf = [&](const cards::Card& card) { return found->states.at(cardKey(card)); };
    if (edit == Edit::MovedAndEdited) {
        QCOMPARE(stateOf(edited.cards[9]), before.states.at(cardKey(set.cards[1])));
        QVERIFY(stateOf(edited.cards[2]).isNew());
        QCOMPARE(stateOf(edited.cards[3]), before.states.at(cardKey(set.cards[3])));
        // The next load from the new place finds it by its path.
        QCOMPARE(plan.store->find(path, {})->id, before.id);
    }
    // Known three days ago is due today again, as is not known; an edited card is new.
    const int due = edit == Edit::Shrunk ? 1 : edit == Edit::MovedAndEdited ? 2 : 3;
    QCOMPARE(session.dueLeft(), due);
}

void TestSession::finishedMessage()
{
    Plan plan;
    const cards::CardSet set = numberedSet(2);
    Session session(*plan.store, plan.prepare(set, {{1, -30, 3}}, plan.setPath()), keysOf(set), Today,
                    SessionSettings{0});
    QCOMPARE(session.titleText(), QStringLiteral("Lernplan: 1 fällig, 0 neu"));
    QCOMPARE(session.next(), 1);
    QVERIFY(session.known(at(0)).ok);
    QCOMPARE(session.next(), 0);
    // Card 2 waits as a new card: tomorrow, before card 1's next review.
    QCOMPARE(session.nextDue(), Today.addDays(1));
    QCOMPARE(session.finishedText(),
             QStringLiteral("Für heute ist alles gelernt: 1 Karte wiederholt. Die nächsten Karten sind am "
                            "18.12.2026 dran."));
}

void TestSession::planChoiceStaysWithTheSet()
{
    Plan plan;
    const cards::CardSet set = numberedSet(3);
    const auto keys = keysOf(set);
    const std::vector<CardKey> cards(keys.begin() + 1, keys.end());
    QCOMPARE(plan.store->find(plan.setPath(), cards)->id, 0); // never chosen: off
    const KnownSet on = plan.prepare(set, {{1, -2, 3}}, plan.setPath());
    QVERIFY(on.planOn);
    const auto off = choosePlan(*plan.store, plan.setPath(), keys, false);
    QVERIFY(off && !off->planOn && off->id == on.id);
    // Off keeps the progress for the day it is turned on again.
    const auto found = plan.store->find(plan.setPath(), cards);
    QVERIFY(!found->planOn);
    QCOMPARE(found->states, on.states);
    // Another set keeps its own choice.
    cards::CardSet other = numberedSet(3);
    for (int i = 1; i <= 3; ++i)
        other.cards[std::size_t(i)].germanWord = QStringLiteral("Satz %1").arg(i).toStdU16String();
    QVERIFY(plan.prepare(other, {}, plan.setPath(QStringLiteral("andere.vkd"))).planOn);
    QVERIFY(!plan.store->find(plan.setPath(), cards)->planOn);
}

void TestSession::statistics()
{
    Plan plan;
    const cards::CardSet set = numberedSet(6);
    // Card 1 learnt long ago and known ever since; card 2 forgotten on its
    // review last week; card 3 reviewed once; 4 to 6 new.
    std::vector<Review> history{{1, -120, 3}, {1, -117, 3}, {1, -104, 3}, {1, -60, 3}, {1, -10, 3},
                                {2, -20, 3},  {2, -7, 1},   {3, -1, 3}};
    Session session(*plan.store, plan.prepare(set, history, plan.setPath()), keysOf(set), Today);
    const Statistics stats = session.statistics();
    QCOMPARE(stats.newCards, 3);
    QCOMPARE(stats.known, 1);
    QCOMPARE(stats.learning, 2);
    int due = 0;
    for (int n : stats.duePerDay)
        due += n;
    QCOMPARE(due, 2); // card 1 is due months from now
    QCOMPARE(stats.duePerDay[0], 1); // card 2, overdue
    QCOMPARE(stats.reviewsLast30, 2);   // days -10 and -7
    QCOMPARE(stats.knownLast30, 1);
    QCOMPARE(*stats.retention(), 0.5);
}

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
