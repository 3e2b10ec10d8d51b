// The parameter fit: items as the reference optimizer forms them, the
// gradient against finite differences, a fit on a simulated learner, the
// rules for small logs, the fitted weights kept in the plan's settings and
// used by the scheduler, and cardtool lernplan --optimieren.

#include "PlanFixture.h"
#include "tools/CardtoolRun.h"

#include "lernplan/FsrsOptimizer.h"
#include "lernplan/FsrsSimulator.h"
#include "lernplan/PlanSettings.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>

using namespace lernplan;
using cardtooltest::cardtool;

// Weights and FitKind columns in the data tables need these declarations for QTest::addColumn and
// QFETCH.
Q_DECLARE_METATYPE(lernplan::Weights)
Q_DECLARE_METATYPE(lernplan::FitKind)

class TestOptimizer : public QObject {
    Q_OBJECT

private slots:
    void items_data();
    void items();
    void gradient_data();
    void gradient();
    void recoversSimulatedLearner();
    void smallLogs_data();
    void smallLogs();
    void stopped();
    void settingsKeptAndUsed();
    void cardtoolOptimizes_data();
    void cardtoolOptimizes();
    void cardtoolRejectsBadLog_data();
    void cardtoolRejectsBadLog();
};

namespace {

// DefaultWeights as the Weights type the fit returns, so results can be compared with == or
// element by element; w{} starts every entry at zero before the copy.
Weights defaults()
{
    Weights w{};
    std::copy(DefaultWeights.begin(), DefaultWeights.end(), w.begin());
    return w;
}

// A learner unlike the average one: easy material, long first stabilities.
const Weights LearnerWeights = {0.40, 1.18, 3.13, 15.47, 7.21, 0.53, 1.07, 0.02, 1.62, 0.15, 1.08,
                                1.98, 0.10, 0.30, 2.20, 0.24, 2.95, 0.50, 0.66, 0.10, 0.20};

// A simulated learner with the given true weights, days of study, new cards per day and seed,
// returned as a grade log; each slot passes its own fixed seed.
std::vector<LoggedGrade> simulated(const Weights& w, int days, int newPerDay, std::uint64_t seed)
{
    SimulatedLearner learner;
    learner.weights = w;
    learner.days = days;
    learner.newPerDay = newPerDay;
    learner.seed = seed;
    return gradesOf(simulateLearner(learner));
}

// "card day grade; ..." to a log.
std::vector<LoggedGrade> logOf(const QString& text)
{
    std::vector<LoggedGrade> log;
    for (const QString& entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = entry.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The card is the UTF-16 code of the entry's first character, so "a" becomes 97, and day
        // and grade are read as numbers; each entry needs three fields, as f[1] and f[2] are read
        // unchecked.
        log.push_back({f[0].at(0).unicode(), f[1].toLongLong(), f[2].toInt()});
    }
    return log;
}

// Items as "card: grade/deltaT grade/deltaT | ...".
QString itemsText(const std::vector<FitItem>& items)
{
    QStringList parts;
    for (const FitItem& item : items) {
        QStringList reviews;
        for (const FitReview& r : item.reviews)
            reviews << QStringLiteral("%1/%2").arg(r.grade).arg(r.deltaT);
        // The card code turns back into its character, so card 97 prints as "a" and the expected
        // strings can use letters.
        parts << QStringLiteral("%1: %2").arg(QChar(char16_t(item.card))).arg(reviews.join(QLatin1Char(' ')));
    }
    return parts.join(QStringLiteral(" | "));
}

// `cards` cards, each reviewed on the given days with grade 3 (every fifth
// card forgotten at its second review).
std::vector<LoggedGrade> regularLog(int cards, const std::vector<int>& days)
{
    std::vector<LoggedGrade> log;
    for (int day : days) {
        // The log is in day order, cards in index order within a day; only on days[1] do cards 0,
        // 5, 10 and so on get grade 1. regularLog(5, {0, 3}) is five grade 3 entries on day 0,
        // then card 0 with grade 1 and cards 1 to 4 with grade 3 on day 3.
        for (int c = 0; c < cards; ++c)
            log.push_back({c, day, day != days.front() && c % 5 == 0 && day == days[1] ? 1 : 3});
    }
    return log;
}

} // namespace

// Each expected item is one card's history up to and including the review it predicts, written
// grade/deltaT, where deltaT is the whole days since that card's previous review and 0 for its
// first.
void TestOptimizer::items_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a first review alone predicts nothing") << "a 10 3" << "";
    // Reviews on days 10, 13 and 14 make two items: the day 13 review predicted from the first,
    // and the day 14 one from both, with gaps of 3 and 1 days.
    QTest::newRow("whole days between reviews") << "a 10 3; a 13 1; a 14 3" << "a: 3/0 1/3 | a: 3/0 1/3 3/1";
    // The second day 10 review and the second day 12 review have deltaT 0 and form no item, yet
    // both stay in the day 20 item's history, whose gap counts 8 days from day 12.
    QTest::newRow("a same-day review is no item but stays in later ones")
        << "a 10 1; a 10 3; a 12 3; a 12 2; a 20 4" << "a: 1/0 3/0 3/2 | a: 1/0 3/0 3/2 2/0 4/8";
    // a and b both end on day 4; a comes first, as in the log.
    QTest::newRow("ordered by the time of their last review")
        << "a 1 3; b 1 1; b 2 3; a 4 3; b 4 3" << "b: 1/0 3/1 | a: 3/0 3/3 | b: 1/0 3/1 3/2";
    // 0 becomes 1 and 7 becomes 4.
    QTest::newRow("grades outside 1..4 are brought into range") << "a 1 0; a 3 7" << "a: 1/0 4/2";
}

void TestOptimizer::items()
{
    QFETCH(QString, log);
    QFETCH(QString, expected);
    QCOMPARE(itemsText(formItems(logOf(log))), expected);
}

// Every row is checked against the same items, simulated from LearnerWeights; only the weights at
// which loss and gradient are evaluated change.
void TestOptimizer::gradient_data()
{
    QTest::addColumn<Weights>("w");
    QTest::newRow("default weights") << defaults();
    QTest::newRow("a learner's weights") << LearnerWeights;
    Weights steep = LearnerWeights;
    steep[20] = 0.6; // a steep forgetting curve
    steep[19] = 0.5;
    QTest::newRow("steep curve, strong short-term decay") << steep;
}

// Compares the analytic gradient of weightedLoss with central differences for all 21 weights. The
// step is relative: for w3 = 15.47 it is about 1.55e-5, for weights of magnitude below 1 it is
// 1e-6; the tolerance is 1e-4 of the numeric value, or 1e-4 absolute when that value is below 1.
void TestOptimizer::gradient()
{
    QFETCH(Weights, w);
    // Same-day steps, lapses and all four grades: every branch of the model.
    const std::vector<FitItem> items = formItems(simulated(LearnerWeights, 60, 5, 7));
    QVERIFY(items.size() > 150);
    // One recency weight per item; the same vector serves the analytic and the numeric losses, so
    // both measure one function.
    const std::vector<double> weights = recencyWeights(items.size());
    const LossGradient analytic = weightedLoss(items, weights, w);
    for (std::size_t i = 0; i < 21; ++i) {
        const double h = 1e-6 * std::max(1.0, std::abs(w[i]));
        Weights up = w, down = w;
        up[i] += h;
        down[i] -= h;
        const double numeric = (weightedLoss(items, weights, up).loss - weightedLoss(items, weights, down).loss) / (2 * h);
        const double tolerance = 1e-4 * std::max(1.0, std::abs(numeric));
        QVERIFY2(std::abs(analytic.gradient[i] - numeric) <= tolerance,
                 qPrintable(QStringLiteral("w%1: %2, numeric %3").arg(i).arg(analytic.gradient[i]).arg(numeric)));
    }
}

// A full fit on a large simulated log must come within 1% of the log loss the true weights give
// and beat the defaults, and its mean predicted recall must lie within 0.01 of the recall observed
// in the items.
void TestOptimizer::recoversSimulatedLearner()
{
    // About 10,000 reviews of a learner with known weights.
    const std::vector<FitItem> items = formItems(simulated(LearnerWeights, 240, 8, 3));
    QVERIFY(items.size() > 5000);
    const auto fit = fitWeights(items);
    QVERIFY(fit);
    QCOMPARE(fit->kind, FitKind::Full);
    const double truth = logLoss(items, LearnerWeights);
    const double fitted = logLoss(items, fit->weights);
    const double standard = logLoss(items, defaults());
    QVERIFY2(fitted <= truth * 1.01, qPrintable(QStringLiteral("fitted %1, true weights %2").arg(fitted).arg(truth)));
    QVERIFY2(fitted < standard, qPrintable(QStringLiteral("fitted %1, defaults %2").arg(fitted).arg(standard)));
    // What the learner remembers is predicted as well as the truth does it.
    QVERIFY(std::abs(predictedRecall(items, fit->weights) - averageRecall(items)) < 0.01);
}

// Item counts follow from regularLog: each card gives one item per day after the first, so 5 cards
// on two days give 5 items, 20 on three give 40 and 32 on three give 64. The 100-card row shows
// that many items alone do not give a full fit when all are first intervals.
void TestOptimizer::smallLogs_data()
{
    QTest::addColumn<std::vector<LoggedGrade>>("log");
    QTest::addColumn<FitKind>("kind");
    // Fewer than 20 first intervals alike count as unusual and are left out.
    QTest::newRow("5 items: the defaults") << regularLog(5, {0, 3}) << FitKind::Defaults;
    QTest::newRow("15 alike first intervals are filtered: the defaults") << regularLog(15, {0, 3})
                                                                          << FitKind::Defaults;
    QTest::newRow("40 items: the initial stabilities only") << regularLog(20, {0, 3, 10})
                                                              << FitKind::InitialStability;
    QTest::newRow("100 first intervals and nothing else: the initial stabilities only")
        << regularLog(100, {0, 3}) << FitKind::InitialStability;
    QTest::newRow("64 items: all weights") << regularLog(32, {0, 3, 10}) << FitKind::Full;
}

// Each kind has its own rule: Defaults returns the defaults exactly; InitialStability changes only
// w0 to w3 and keeps them ascending; Full changes at least one of w4 to w20.
void TestOptimizer::smallLogs()
{
    QFETCH(std::vector<LoggedGrade>, log);
    QFETCH(FitKind, kind);
    const auto fit = fitWeights(formItems(log));
    QVERIFY(fit);
    QCOMPARE(fit->kind, kind);
    const Weights standard = defaults();
    if (kind == FitKind::Defaults)
        QCOMPARE(fit->weights, standard);
    if (kind == FitKind::InitialStability) {
        QVERIFY(!std::equal(standard.begin(), standard.begin() + 4, fit->weights.begin()));
        QVERIFY(std::equal(standard.begin() + 4, standard.end(), fit->weights.begin() + 4));
        // Still in the order of their grades.
        QVERIFY(std::is_sorted(fit->weights.begin(), fit->weights.begin() + 4));
    }
    if (kind == FitKind::Full)
        QVERIFY(!std::equal(standard.begin() + 4, standard.end(), fit->weights.begin() + 4));
}

// The first callback returns true on calls 1 and 2 and false on call 3; the fit must then return
// nothing and not call again, so calls ends at 3. The second lets the fit finish and checks that
// done never decreases and ends equal to the total.
void TestOptimizer::stopped()
{
    // The progress report stops the fit: nothing comes back; it counts up to the end otherwise.
    const std::vector<FitItem> items = formItems(simulated(LearnerWeights, 100, 5, 5));
    std::size_t calls = 0;
    QVERIFY(!fitWeights(items, [&](std::size_t, std::size_t) { return ++calls < 3; }));
    QCOMPARE(calls, std::size_t(3));
    std::size_t last = 0, total = 0;
    bool backwards = false;
    QVERIFY(fitWeights(items, [&](std::size_t done, std::size_t all) -> bool {
        backwards = backwards || done < last;
        last = done;
        total = all;
        return true;
    }));
    QVERIFY(!backwards);
    QCOMPARE(last, total);
}

void TestOptimizer::settingsKeptAndUsed()
{
    // plantest::Plan gives a store in the temporary folder plan.dir, whose database outlives the
    // store handle.
    plantest::Plan plan;
    QVERIFY(plan.store);
    PlanSettings settings;
    settings.retention = 0.85;
    settings.weights = LearnerWeights;
    // saveSettings takes effect on the running scheduler at once, before any reopen.
    QVERIFY(saveSettings(*plan.store, settings));
    // The scheduler uses them at once: a new card known starts at w2.
    QCOMPARE(plan.store->scheduler().review(std::nullopt, 0, Grade::Good).state.stability, LearnerWeights[2]);
    // Dropping the store closes the database, so the next open starts from what was saved.
    plan.store.reset();

    // Kept in the database: a new start finds them and schedules with them.
    auto reopened = ReviewStore::open(plan.dir.path());
    QVERIFY(reopened.store);
    const PlanSettings loaded = loadSettings(*reopened.store);
    // Loading returns the clamped form of the saved settings, not necessarily the values handed to
    // saveSettings.
    QCOMPARE(loaded, settings.clamped());
    QVERIFY(loaded.weights);
    // After a reopen the test hands the loaded parameters to the store itself before asking the
    // scheduler; Easy on a new card then starts at w3 = 15.47.
    reopened.store->setParameters(loaded.parameters());
    QCOMPARE(reopened.store->scheduler().review(std::nullopt, 0, Grade::Easy).state.stability, LearnerWeights[3]);

    // "Standardwerte": back to the defaults, kept too.
    PlanSettings standard = loaded;
    standard.weights.reset();
    // Saving with no weights clears them in the database too, and a new card known starts at
    // DefaultWeights[2] again.
    QVERIFY(saveSettings(*reopened.store, standard));
    QCOMPARE(loadSettings(*reopened.store).weights, std::nullopt);
    QCOMPARE(reopened.store->scheduler().review(std::nullopt, 0, Grade::Good).state.stability, DefaultWeights[2]);

    // Weights the database holds damaged count as none.
    QVERIFY(reopened.store->setSetting(QStringLiteral("weights"), QStringLiteral("1 2 drei")));
    QCOMPARE(loadSettings(*reopened.store).weights, std::nullopt);
}

// The first row writes a simulated 90-day log with card names "Karte N" and dates counted from a
// fixed start; the other two are too small to fit and expect the defaults with a message.
void TestOptimizer::cardtoolOptimizes_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<bool>("fitted");
    QTest::addColumn<QByteArray>("message");
    QByteArray simulatedLog;
    for (const SimulatedGrade& g : simulateLearner([] {
             SimulatedLearner l;
             l.weights = LearnerWeights;
             l.days = 90;
             l.newPerDay = 6;
             return l;
         }())) {
        // g.grade.day is the offset from the start date; odd cards get the date alone, even ones a
        // time from g.minute, minutes after midnight, so 545 becomes 09:05.
        const QDate day = QDate(2025, 3, 1).addDays(g.grade.day);
        // Half the lines with their time, half without: both forms are read.
        const QString when = g.grade.card % 2 ? day.toString(Qt::ISODate)
                                              : QStringLiteral("%1 %2:%3")
                                                    .arg(day.toString(Qt::ISODate))
                                                    .arg(g.minute / 60, 2, 10, QLatin1Char('0'))
                                                    .arg(g.minute % 60, 2, 10, QLatin1Char('0'));
        // One tab-separated line per simulated grade, in the order simulateLearner returns them.
        simulatedLog += QStringLiteral("Karte %1\t%2\t%3\n").arg(g.grade.card).arg(when).arg(g.grade.grade).toUtf8();
    }
    QTest::newRow("a learner's log") << simulatedLog << true << QByteArray();
    // The last line ends in CR LF, which this log must accept as a line end.
    QTest::newRow("too few reviews") << QByteArray("a\t2025-01-01 08:00\t3\na\t2025-01-04 09:30\t4\r\n") << false
                                     << QByteArray("Zu wenige Wiederholungen für eine Anpassung");
    QTest::newRow("an empty log") << QByteArray() << false << QByteArray("Zu wenige Wiederholungen");
}

// Every row must exit with 0 and put 21 tab-separated numbers with at least four decimals on the
// first output line; a fit leaves standard error empty and changes the weights, while a log too
// small prints the defaults and names the reason on standard error.
void TestOptimizer::cardtoolOptimizes()
{
    QFETCH(QByteArray, log);
    QFETCH(bool, fitted);
    QFETCH(QByteArray, message);
    cardtooltest::Folder folder;
    const auto run = cardtool({QStringLiteral("lernplan"), QStringLiteral("--optimieren"), folder.put("log.tsv", log)});
    QCOMPARE(run.code, 0);
    const QList<QByteArray> fields = run.out.split('\n').first().split('\t');
    QCOMPARE(fields.size(), 21);
    Weights w{};
    for (std::size_t i = 0; i < 21; ++i) {
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d{4,}$")).match(QString::fromUtf8(fields[int(i)])).hasMatch(),
                 fields[int(i)].constData());
        w[i] = fields[int(i)].toDouble();
    }
    if (fitted) {
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        QVERIFY(w != defaults());
    } else {
        for (std::size_t i = 0; i < 21; ++i)
            QCOMPARE(w[i], std::round(DefaultWeights[i] * 1e4) / 1e4);
        QVERIFY2(run.err.contains(message), run.err.constData());
    }
}

// Unlike the replay, grades 2 and 4 are accepted here and only 5 is refused; a time may follow the
// date in the same field.
void TestOptimizer::cardtoolRejectsBadLog_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("grade 5") << QByteArray("a\t2023-01-01\t3\na\t2023-01-05\t5\n")
                             << QByteArray("Zeile 2: die Note ist 1, 2, 3 oder 4, nicht „5“.");
    // 24 is no hour, so the whole date field is refused and quoted.
    QTest::newRow("no such hour") << QByteArray("a\t2023-01-01 24:10\t3\n")
                                  << QByteArray("Zeile 1: „2023-01-01 24:10“ ist kein Datum");
    QTest::newRow("earlier time on the same day")
        << QByteArray("a\t2023-01-05 10:00\t3\nb\t2023-01-05\t3\nc\t2023-01-05 09:59\t3\n")
        << QByteArray("Zeile 3: die Wiederholungen stehen nicht in zeitlicher Reihenfolge.");
    QTest::newRow("two columns") << QByteArray("a\t2023-01-05\n") << QByteArray("Zeile 1: erwartet drei Spalten");
}

// A bad line gives exit code 1 and no weights at all, unlike a log too small to fit, which still
// prints the defaults with code 0.
void TestOptimizer::cardtoolRejectsBadLog()
{
    QFETCH(QByteArray, log);
    QFETCH(QByteArray, message);
    cardtooltest::Folder folder;
    const auto run = cardtool({QStringLiteral("lernplan"), QStringLiteral("--optimieren"), folder.put("log.tsv", log)});
    QCOMPARE(run.code, 1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains(message), run.err.constData());
}

// Expands to a main that runs TestOptimizer under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestOptimizer)
#include "tst_optimizer.moc"
