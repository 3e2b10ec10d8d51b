// The scheduler against the values the reference implementation ts-fsrs
// publishes in its own tests (packages/fsrs/__tests__/, commit cdec8d2).

#include "lernplan/Fsrs.h"
#include "lernplan/FsrsGrading.h"

#include <QTest>

using namespace lernplan;

// Lets std::vector<int> and std::vector<double> serve as data-table columns for QTest::addColumn
// and QFETCH.
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::vector<double>)

class TestFsrs : public QObject {
    Q_OBJECT

private slots:
    void longTermHistory_data();
    void longTermHistory();
    void defaultWeightsMemoryState();
    void lapseNeverRaisesStability();
    void retentionSetting();
    void shortTermMemoryState();
    void shortTermIntervalHistory();
};

namespace {

// impl/long-term_scheduler.test.ts: FSRS-5 weights, filled up to 21 as ts-fsrs does.
const std::vector<double> LongTermWeights = {0.4197, 1.1869, 3.0412, 15.2441, 7.1434, 0.6477, 1.0007,
                                             0.0674, 1.6597, 0.1712, 1.1178, 2.0225, 0.0904, 0.3025,
                                             2.1214, 0.2498, 2.9466, 0.4891, 0.6468};

} // namespace

// Each column holds one value per review: the grade, the expected interval in days, and the
// stability and difficulty after that review; all four vectors must be as long as grades, since
// longTermHistory reads them at the same index.
void TestFsrs::longTermHistory_data()
{
    // Each review happens on the day the one before scheduled it.
    QTest::addColumn<std::vector<int>>("grades");
    QTest::addColumn<std::vector<int>>("intervals");
    QTest::addColumn<std::vector<double>>("stability");
    QTest::addColumn<std::vector<double>>("difficulty");
    // Only grades 1 and 3; the first Good gives stability w2 = 3.0412 and a three-day interval,
    // and the first lapse at review 7 drops stability from about 1158 to about 16.6.
    QTest::newRow("test1: known and not known, as merkzug grades")
        << std::vector<int>{3, 3, 3, 3, 3, 3, 1, 1, 3, 3, 3, 3, 3}
        << std::vector<int>{3, 13, 48, 155, 445, 1158, 17, 3, 11, 37, 112, 307, 773}
        << std::vector<double>{3.0412, 13.09130698, 48.15848988, 154.93732625, 445.05562739,
                               1158.07779739, 16.63063166, 3.01732209, 11.42247264, 37.37521902,
                               111.8752758, 306.5974569, 772.94026648}
        << std::vector<double>{4.49094334, 4.26664289, 4.05746029, 3.86237659, 3.68044154, 3.51076891,
                               4.69833071, 5.55956298, 5.26323756, 4.98688448, 4.72915759, 4.4888015,
                               4.26464541};
    // Begins with Again: stability w0 = 0.4197 and difficulty w4 = 7.1434, yet the interval is one
    // day, since intervals are whole days and here not below one.
    QTest::newRow("test2: starts not known")
        << std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4} << std::vector<int>{1, 2, 6, 41, 4, 7, 21, 133}
        << std::vector<double>{0.4197, 1.0344317, 5.5356759, 41.0033667, 4.46605519, 6.67743292,
                               20.88868155, 132.81849454}
        << std::vector<double>{7.1434, 7.03653841, 6.64066485, 5.92312772, 6.44779861, 6.45995078,
                               6.10293922, 5.36588547};
    // Starts with Hard, so the first stability is w1 = 1.1869; in every row the first stability is
    // the weight at index grade minus one.
    QTest::newRow("test3") << std::vector<int>{2, 3, 4, 1, 2, 3, 4, 1}
                           << std::vector<int>{2, 7, 54, 5, 8, 26, 171, 8}
                           << std::vector<double>{1.1869, 6.59167572, 53.76078737, 5.0853693,
                                                  8.09786749, 25.52991279, 171.16195166, 8.11072373}
                           << std::vector<double>{6.23225985, 5.89059466, 5.14583392, 5.884097,
                                                  5.99269555, 5.667177, 4.91430736, 5.71619151};
    // A Good then an Easy: stability jumps from 3.04 to 32.65 and difficulty falls from 4.49 to
    // 3.70.
    QTest::newRow("test4") << std::vector<int>{3, 4, 1, 2, 3, 4, 1, 2}
                           << std::vector<int>{3, 33, 4, 7, 26, 193, 9, 14}
                           << std::vector<double>{3.0412, 32.65484522, 4.22256838, 7.2325009,
                                                  25.52681746, 193.36618775, 8.63899847, 14.31323867}
                           << std::vector<double>{4.49094334, 3.69538259, 4.83221448, 5.12078462,
                                                  4.85403286, 4.07165035, 5.1050878, 5.34697075};
    // Easy first gives w3 = 15.2441 and difficulty 1.163, the lowest start among the rows.
    QTest::newRow("test5: the order rule lifts the interval after a lapse")
        << std::vector<int>{4, 1, 2, 3, 4, 1, 2, 3} << std::vector<int>{15, 3, 6, 27, 240, 10, 17, 60}
        << std::vector<double>{15.2441, 3.25621013, 6.32684549, 26.56339029, 239.70462771, 9.75621519,
                               17.06035531, 59.59547542}
        << std::vector<double>{1.16304343, 2.99573557, 3.59851762, 3.43436666, 2.60045771, 4.03816348,
                               4.46259158, 4.24020203};
}

// Replays each row as a learner who reviews exactly when due: the first call has no state and zero
// elapsed days, and each later call gets the previous state with its interval as elapsed days.
void TestFsrs::longTermHistory()
{
    QFETCH(std::vector<int>, grades);
    QFETCH(std::vector<int>, intervals);
    QFETCH(std::vector<double>, stability);
    QFETCH(std::vector<double>, difficulty);
    // weightsFrom gives an empty result for weights it cannot take; QVERIFY stops the row before
    // *weights is read.
    const auto weights = Fsrs::weightsFrom(LongTermWeights);
    QVERIFY(weights);
    const Fsrs fsrs(Parameters{*weights});
    std::optional<MemoryState> state;
    int elapsed = 0;
    for (std::size_t i = 0; i < grades.size(); ++i) {
        const Scheduled next = fsrs.review(state, elapsed, Grade(grades[i]));
        const QByteArray at = "review " + QByteArray::number(int(i) + 1);
        // Intervals must match exactly, stability and difficulty within 5e-9, half a unit in the
        // eighth decimal the expected values carry; the message gives the 1-based review number
        // and the actual value.
        QVERIFY2(next.interval == intervals[i], at + ": interval " + QByteArray::number(next.interval));
        QVERIFY2(qAbs(next.state.stability - stability[i]) < 5e-9,
                 at + ": stability " + QByteArray::number(next.state.stability, 'f', 8));
        QVERIFY2(qAbs(next.state.difficulty - difficulty[i]) < 5e-9,
                 at + ": difficulty " + QByteArray::number(next.state.difficulty, 'f', 8));
        state = next.state;
        elapsed = next.interval;
    }
}

// A default-constructed Fsrs uses the default weights; only the memory state is compared, to four
// decimals through qRound of the value times 1e4, as far as the reference digits allow.
void TestFsrs::defaultWeightsMemoryState()
{
    // FSRS-6.test.ts, "memory state[long-term]": the 21 default weights,
    // Again then Good five times, 0, 0, 1, 3, 8 and 21 days apart.
    const Fsrs fsrs;
    std::optional<MemoryState> state;
    const int days[] = {0, 0, 1, 3, 8, 21};
    const Grade grades[] = {Grade::Again, Grade::Good, Grade::Good, Grade::Good, Grade::Good, Grade::Good};
    // days holds the days since the previous review, so the second zero is a second review on the
    // first day, taken here through review rather than the same-day path.
    for (int i = 0; i < 6; ++i)
        state = fsrs.review(state, days[i], grades[i]).state;
    QCOMPARE(qRound(state->stability * 1e4), qRound(53.335106 * 1e4));
    QCOMPARE(qRound(state->difficulty * 1e4), qRound(6.3574867 * 1e4));
}

// A lapse after one day on a card with stability 10 must lower it; a second lapse on the same day
// must not raise it again and still gives one day.
void TestFsrs::lapseNeverRaisesStability()
{
    // algorithm.test.ts: "next_state with enable_short_term = false, g=Again".
    const Fsrs fsrs;
    const Scheduled next = fsrs.review(MemoryState{10.0, 4.0}, 1, Grade::Again);
    QVERIFY(next.state.stability < 10.0);
    // Not known twice on one day: the second lapse may not raise it either.
    const Scheduled again = fsrs.review(next.state, 0, Grade::Again);
    QVERIFY(again.state.stability <= next.state.stability);
    QCOMPARE(again.interval, 1);
}

void TestFsrs::retentionSetting()
{
    // A higher desired retention asks sooner; one without meaning falls back to 0.9.
    const MemoryState state{30.0, 5.0};
    // The same state and 30 elapsed days go into all three calls, so only the retention setting
    // differs between the schedulers.
    const int standard = Fsrs().review(state, 30, Grade::Good).interval;
    QVERIFY(Fsrs(Parameters{DefaultWeights, 0.95}).review(state, 30, Grade::Good).interval < standard);
    // 1.5 is no probability; the interval equals the default one, so the fallback reaches the
    // schedule and not only the getter on the next line.
    QCOMPARE(Fsrs(Parameters{DefaultWeights, 1.5}).review(state, 30, Grade::Good).interval, standard);
    QCOMPARE(Fsrs(Parameters{DefaultWeights, 1.5}).desiredRetention(), 0.9);
}

void TestFsrs::shortTermMemoryState()
{
    // FSRS-6.test.ts, "memory state[short-term]": the same reviews as the
    // long-term case, with the same-day formula for the second one.
    const Fsrs fsrs;
    std::optional<MemoryState> state;
    const int days[] = {0, 0, 1, 3, 8, 21};
    const Grade grades[] = {Grade::Again, Grade::Good, Grade::Good, Grade::Good, Grade::Good, Grade::Good};
    for (int i = 0; i < 6; ++i)
        state = fsrs.memoryAfter(state, days[i], grades[i]);
    QCOMPARE(qRound(state->stability * 1e4), qRound(53.62691 * 1e4));
    QCOMPARE(qRound(state->difficulty * 1e4), qRound(6.3574867 * 1e4));
}

// Default LearningSteps and default weights; each grade is given at the card's dueTime, so an
// interval of 0 means the card is due again within the day, as after the first Good and after both
// lapses.
void TestFsrs::shortTermIntervalHistory()
{
    // FSRS-6.test.ts, "ivl_history" with the default learning steps: each
    // grade given when the one before made the card due.
    const Fsrs fsrs;
    const LearningSteps steps;
    const int grades[] = {3, 3, 3, 3, 3, 3, 1, 1, 3, 3, 3, 3, 3};
    const int expected[] = {0, 2, 11, 46, 163, 498, 0, 0, 2, 4, 7, 12, 21};
    // UTC on both sides keeps the clock consistent across the conversion from dueTime, which is in
    // milliseconds since the epoch.
    QDateTime now(QDate(2022, 12, 29), QTime(12, 30), Qt::UTC);
    CardState state;
    for (int i = 0; i < 13; ++i) {
        state = gradeWithSteps(fsrs, steps, state, Grade(grades[i]), now);
        QVERIFY2(state.interval == expected[i],
                 qPrintable(QStringLiteral("review %1: %2 days").arg(i + 1).arg(state.interval)));
        now = QDateTime::fromMSecsSinceEpoch(state.dueTime, Qt::UTC);
    }
    // 13 grades give 13 reps, but the two Again grades in a row count as one lapse; the second
    // adds none.
    QCOMPARE(state.reps, 13);
    QCOMPARE(state.lapses, 1);
}

// Expands to a main that runs TestFsrs under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestFsrs)
#include "tst_fsrs.moc"
