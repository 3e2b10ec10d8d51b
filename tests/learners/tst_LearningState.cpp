// The card commands of both learners, checked through a view that records
// every visible change in order, with the generator scripted where it matters.

#include "common/TestCardSets.h"
#include "learners/LearningState.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QTest>

using learners::LearningState;
using learners::Random;
using learners::Variant;

namespace {

struct RecordingView : learners::LearningView {
    QStringList events;
    void setRestText(const QString& t) override { events << "rest " + t; }
    void setTotalText(const QString& t) override { events << "total " + t; }
    void setStepText(const QString& t) override { events << "step " + t; }
    void setTitleText(const QString& t) override { events << "title " + t; }
    void showCard(std::int16_t card) override { events << "show " + QString::number(card); }
    void readmitted() override { events << "readmitted"; }
    QStringList take()
    {
        QStringList e = events;
        events.clear();
        return e;
    }
    QList<int> shown() const
    {
        QList<int> cards;
        for (const QString& e : events)
            if (e.startsWith("show "))
                cards << e.mid(5).toInt();
        return cards;
    }
};

// A set of n cards as a good load leaves it, and the state after the load
// reset's readmit: a full pass, cursor on position 1.
struct Fixture {
    explicit Fixture(int n, Variant variant = Variant::Learn, bool loaded = true)
        : setLoaded(loaded)
        , state(variant, set, setLoaded, view, random)
    {
        set = testutil::makeCardSet(n, {"D%1"}, QStringLiteral("Titel"));
        state.restCount = std::int16_t(n);
        state.currentPos = 1;
        state.stepPos = 1;
    }
    // The generator answers with these numbers, then with 0.5.
    void script(QList<double> numbers)
    {
        queue = numbers;
        random.setSource([this] { return queue.isEmpty() ? 0.5 : queue.takeFirst(); });
    }
    QList<int> pass() const
    {
        QList<int> p;
        for (int i = 1; i <= state.restCount && i < int(set.cardOrder.size()); ++i)
            p << set.cardOrder[std::size_t(i)];
        return p;
    }

    cards::CardSet set;
    bool setLoaded;
    RecordingView view;
    Random random;
    QList<double> queue;
    LearningState state;
};

QList<int> range(int from, int to)
{
    QList<int> r;
    for (int i = from; i <= to; ++i)
        r << i;
    return r;
}

} // namespace

class TestLearningState : public QObject {
    Q_OBJECT
private slots:
    void randomIsFixedUniformAndReplaceable();

    void nextCardWritesRestBeforeReadmit();
    void twoCardsAlternateAndRemoveOnlyRestarts();
    void tenCardRemovalStory();
    void twoRemovesInARow();
    void removeAtTheLastPosition();
    void stepMessages_data();
    void stepMessages();
    void firstAndLastAfterRemoves();
    void firstOnAOneCardPass();
    void oneCardAndEmptySetsEnd();
    void noSetLoaded();
    void removeFromPositionZeroKeepsPositionZeroEmpty();
    void largestSetStaysInRange();

    void compareRemoveOnPassOfThree();
    void compareTwoCardSet();
    void compareNoSet();
    void compareFirstDrawAndPositionsBeyondTheSet();
};

void TestLearningState::randomIsFixedUniformAndReplaceable()
{
    Random a, b;
    int buckets[10] = {};
    for (int i = 0; i < 20000; ++i) {
        const double x = a.next();
        QCOMPARE(x, b.next()); // same seed, same sequence at every start
        QVERIFY(x >= 0.0 && x < 1.0);
        ++buckets[int(x * 10)];
    }
    for (int n : buckets)
        QVERIFY2(n > 1800 && n < 2200, qPrintable(QString::number(n)));

    Random c;
    const double first = Random().next();
    c.setSource([] { return 0.25; });
    QCOMPARE(c.next(), 0.25);
    c.setSource({});
    QCOMPARE(c.next(), first); // the generator continues where it was
}

void TestLearningState::nextCardWritesRestBeforeReadmit()
{
    Fixture f(10);
    f.state.restCount = 2;
    f.script({0.75});
    f.state.nextCard();
    QCOMPARE(f.view.take(), QStringList({"rest 2", "readmitted", "total 10", "show 8"}));
    QCOMPARE(f.state.restCount, 10);
    QCOMPARE(f.state.currentPos, 8);
    QCOMPARE(f.state.stepPos, 1); // the draw leaves the arrows' cursor alone
}

void TestLearningState::twoCardsAlternateAndRemoveOnlyRestarts()
{
    Fixture f(2);
    for (int i = 0; i < 6; ++i)
        f.state.nextCard();
    QCOMPARE(f.view.shown(), QList<int>({2, 1, 2, 1, 2, 1}));
    QCOMPARE(f.view.events.count("readmitted"), 6);

    f.view.take();
    f.state.remove();
    QCOMPARE(f.view.take(), QStringList({"readmitted", "total 2"}));
    QCOMPARE(f.pass(), QList<int>({1, 2}));
    QCOMPARE(f.state.currentPos, 1);
}

void TestLearningState::tenCardRemovalStory()
{
    Fixture f(10);
    QSet<int> removed;
    for (int round = 1; round <= 8; ++round) {
        f.view.take();
        f.state.nextCard();
        const QList<int> shown = f.view.shown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(!removed.contains(shown.first()));
        QCOMPARE(f.state.currentCard(), shown.first());
        f.state.remove();
        removed << shown.first();
        QVERIFY(!f.pass().contains(shown.first())); // the shown card left the pass
        QCOMPARE(f.view.events.last(), QString("rest %1").arg(10 - round));
        QCOMPARE(f.state.stepPos, f.state.currentPos);
    }
    QCOMPARE(f.state.restCount, 2);

    // New pass with all ten; MaxLernFeld still shows the old 2.
    f.view.take();
    f.state.nextCard();
    QCOMPARE(f.view.events.first(), QString("rest 2"));
    QVERIFY(f.view.events.contains("readmitted"));
    QCOMPARE(f.view.shown().size(), 1);
    QCOMPARE(f.pass(), range(1, 10));
    QVERIFY(!f.view.events.contains("rest 10"));

    f.view.take();
    f.state.nextCard();
    QCOMPARE(f.view.events.first(), QString("rest 10"));
    QVERIFY(!f.view.events.contains("readmitted"));
}

void TestLearningState::twoRemovesInARow()
{
    Fixture f(5);
    f.script({0.3}); // position 2
    f.state.nextCard();
    QCOMPARE(f.view.take(), QStringList({"rest 5", "show 2"}));
    f.state.remove();
    f.state.remove();
    // Card 2 (shown) and card 3 (moved into its place, never shown) are gone;
    // the screen was not touched.
    QCOMPARE(f.view.take(), QStringList({"rest 4", "rest 3"}));
    QCOMPARE(f.pass(), QList<int>({1, 4, 5}));
    QCOMPARE(f.state.currentPos, 2);
    QCOMPARE(f.state.currentCard(), 4);
}

void TestLearningState::removeAtTheLastPosition()
{
    Fixture f(5);
    f.script({0.9}); // position 5
    f.state.nextCard();
    QCOMPARE(f.state.currentPos, 5);
    f.state.remove();
    QCOMPARE(f.pass(), QList<int>({1, 2, 3, 4}));
    QCOMPARE(f.state.currentPos, 5); // now beyond the end of the pass
    QCOMPARE(f.set.cardOrder[5], 5); // the removed card is still stored there
    QCOMPARE(f.state.stepPos, 5);

    f.state.remove(); // takes the new last card out, though it was never shown
    QCOMPARE(f.pass(), QList<int>({1, 2, 3}));
    QCOMPARE(f.view.events.last(), QString("rest 3"));

    // Stepping up from beyond the end is clamped to the last position.
    f.view.take();
    f.state.stepUp();
    QCOMPARE(f.view.take(), QStringList({"title Titel", "step 3", "show 3"}));
}

void TestLearningState::stepMessages_data()
{
    QTest::addColumn<int>("stepPos");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("up in the middle") << 2 << true << QStringList({"title Titel", "step 3", "show 3"});
    QTest::newRow("up to the top") << 4 << true
                                   << QStringList({"title Titel", "title Oben angekommen.", "step 5", "show 5"});
    QTest::newRow("up on the top") << 5 << true
                                   << QStringList({"title Titel", "title Oben angekommen.", "step 5", "show 5"});
    QTest::newRow("down in the middle") << 3 << false << QStringList({"title Titel", "step 2", "show 2"});
    QTest::newRow("down on position 1") << 1 << false << QStringList({"title Titel", "step 1", "show 1"});
    // Position 0 holds no card: the window gets card 0.
    QTest::newRow("down on position 0") << 0 << false
                                        << QStringList({"title Titel", "title unten angekommen.", "step 0", "show 0"});
}

void TestLearningState::stepMessages()
{
    QFETCH(int, stepPos);
    QFETCH(bool, up);
    QFETCH(QStringList, events);
    Fixture f(5);
    f.state.stepPos = std::int16_t(stepPos);
    f.state.currentPos = 2;
    up ? f.state.stepUp() : f.state.stepDown();
    QCOMPARE(f.view.take(), events);
    QCOMPARE(f.state.currentPos, f.state.stepPos);
}

void TestLearningState::firstAndLastAfterRemoves()
{
    Fixture f(6);
    f.state.currentPos = 2;
    f.state.remove(); // card 2
    f.state.currentPos = 5;
    f.state.remove(); // card 6
    QCOMPARE(f.pass(), QList<int>({1, 3, 4, 5}));

    f.view.take();
    f.state.last();
    // The last position of the pass (card 5), not the highest card number;
    // the clamp from CardCount - 1 down to RestCount writes no message.
    QCOMPARE(f.view.take(), QStringList({"title Titel", "step 4", "show 5", "title Vokabeln: Ende."}));
    QCOMPARE(f.state.stepPos, 4);

    f.state.first();
    QCOMPARE(f.view.take(), QStringList({"title Titel", "step 1", "show 1", "title Vokabeln: Anfang."}));
    QCOMPARE(f.state.currentPos, 1);

    f.state.stepUp(); // stepping walks the pass in order
    QCOMPARE(f.view.shown(), QList<int>({3}));
}

void TestLearningState::firstOnAOneCardPass()
{
    Fixture f(1);
    f.state.first();
    QCOMPARE(f.view.take(), QStringList({"title Titel", "title Oben angekommen.", "step 1", "show 1",
                                         "title Vokabeln: Anfang."}));
}

void TestLearningState::oneCardAndEmptySetsEnd()
{
    {
        Fixture f(1); // current position 1 is the only candidate
        f.state.nextCard();
        f.state.nextCard();
        QCOMPARE(f.view.shown(), QList<int>({1, 1}));
        QCOMPARE(f.state.currentPos, 1);
    }
    {
        Fixture f(0);
        f.state.currentPos = 0;
        f.state.nextCard(); // position 1 of an empty set holds no card
        f.state.nextCard();
        QCOMPARE(f.view.shown(), QList<int>({0, 0}));
        f.view.take();
        f.state.remove();
        QCOMPARE(f.view.take(), QStringList({"readmitted", "total 0"}));
        f.state.last();
        QCOMPARE(f.view.take(), QStringList({"title Titel", "title Oben angekommen.", "step 0", "show 0",
                                             "title Vokabeln: Ende."}));
    }
    {
        Fixture f(3); // a source stuck on the current position cannot hang the draw
        f.random.setSource([] { return 0.0; });
        f.state.nextCard();
        QCOMPARE(f.state.currentPos, 2);
    }
}

void TestLearningState::noSetLoaded()
{
    Fixture f(4, Variant::Learn, false);
    const auto order = f.set.cardOrder;
    f.state.nextCard();
    f.state.remove();
    f.state.stepUp();
    f.state.stepDown();
    f.state.first();
    f.state.last();
    QVERIFY(f.view.events.isEmpty());
    QCOMPARE(f.set.cardOrder, order);
    QCOMPARE(f.state.currentPos, 1);

    f.state.restCount = 1;
    f.state.readmitAll(); // the one command that works without a set
    QCOMPARE(f.view.take(), QStringList({"readmitted", "total 4"}));
    QCOMPARE(f.state.restCount, 4);
}

void TestLearningState::removeFromPositionZeroKeepsPositionZeroEmpty()
{
    // Right after program start a step down stands on position 0.
    Fixture f(4);
    f.state.currentPos = 0;
    f.state.remove();
    QCOMPARE(f.set.cardOrder[0], 0);
    QCOMPARE(f.pass(), QList<int>({2, 3, 4}));
    QCOMPARE(f.state.currentCard(), 0);
}

void TestLearningState::largestSetStaysInRange()
{
    Fixture f(32767);
    f.state.last();
    QCOMPARE(f.state.stepPos, 32767);
    QCOMPARE(f.view.shown(), QList<int>({32767}));
    f.state.stepUp();
    QCOMPARE(f.state.stepPos, 32767);
    f.script({0.999999999999, 0.0}); // the top position is the current one: drawn again
    f.state.nextCard();
    QCOMPARE(f.state.currentPos, 1);
    QCOMPARE(f.queue.size(), 0);
}

void TestLearningState::compareRemoveOnPassOfThree()
{
    Fixture f(6, Variant::Compare);
    f.state.restCount = 3;
    f.state.currentPos = 2;
    f.state.remove();
    // Removes, then readmits at once; MaxLernFeld keeps showing 2.
    QCOMPARE(f.view.take(), QStringList({"rest 3", "rest 2", "readmitted", "total 6"}));
    QCOMPARE(f.state.restCount, 6);
    QCOMPARE(f.pass(), range(1, 6));
    QCOMPARE(f.state.stepPos, 2);
}

void TestLearningState::compareTwoCardSet()
{
    Fixture f(2, Variant::Compare);
    for (int i = 0; i < 4; ++i)
        f.state.nextCard();
    QCOMPARE(f.view.shown(), QList<int>({2, 1, 2, 1}));
    QCOMPARE(f.view.events.mid(0, 4), QStringList({"rest 2", "show 2", "readmitted", "total 2"}));
    QCOMPARE(f.view.events.count("readmitted"), 4);

    f.view.take();
    f.state.remove(); // always removes, then readmits
    QCOMPARE(f.view.take(), QStringList({"rest 2", "rest 1", "readmitted", "total 2"}));
}

void TestLearningState::compareNoSet()
{
    Fixture f(5, Variant::Compare, false);
    f.state.nextCard();
    f.state.remove();
    QCOMPARE(f.view.take(), QStringList({"rest 5", "rest 5"}));
    f.state.stepUp();
    f.state.stepDown();
    f.state.first();
    f.state.last();
    QVERIFY(f.view.events.isEmpty());
    f.set.resize(0);
    f.state.readmitAll();
    QCOMPARE(f.view.take(), QStringList({"readmitted", "total 0"}));
}

void TestLearningState::compareFirstDrawAndPositionsBeyondTheSet()
{
    // zweiblick's first load reset draws with RestCount 0 and CurrentPos 0:
    // that always gives position 1.
    Fixture f(4, Variant::Compare);
    f.state.restCount = 0;
    f.state.currentPos = 0;
    f.script({0.7});
    f.state.nextCard();
    QCOMPARE(f.view.take(), QStringList({"rest 0", "show 1", "readmitted", "total 4"}));

    // A later load of a smaller set still draws from the old pass of 10.
    f.state.restCount = 10;
    f.state.currentPos = 1;
    f.script({0.95});
    f.state.nextCard();
    QCOMPARE(f.state.currentPos, 10);
    QCOMPARE(f.view.shown(), QList<int>({0}));
    QCOMPARE(f.state.currentCard(), 0);
    f.view.take();
    f.state.remove(); // nothing to shift, nothing out of bounds
    QCOMPARE(f.state.restCount, 9);
    QCOMPARE(f.set.cardOrder, std::vector<std::int16_t>({0, 1, 2, 3, 4}));
}

QTEST_GUILESS_MAIN(TestLearningState)
#include "tst_LearningState.moc"
