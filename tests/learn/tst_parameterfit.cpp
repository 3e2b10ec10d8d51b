// "Parameter anpassen" in the Lernstatistik window: the steps behind it with
// a recording view, and the window in merkzug as a learner uses it.

#include "AlleTestProgram.h"
#include "common/RenderToPng.h"
#include "learn/Lernstatistik.h"
#include "learn/ParameterFit.h"
#include "lernplan/FsrsSimulator.h"
#include "lernplan/ReviewStore.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace learn;
using namespace testing;

// QTest runs each private slot as one test case, in the order they are declared.
class TestParameterFit : public QObject {
    Q_OBJECT

private slots:
    void tooFewReviews();
    void fitKeepsWeightsAndSaysWhatChanged();
    void scopeChoosesTheReviews();
    void defaultsAgain();
    void failedKeepChangesNothing();
    void closedWhileFitting();
    void inMerkzug();
};

namespace {

// Keeps every call ParameterFit makes on its view, so a test can read the latest text, the whole
// run of progress values and the commands last allowed.
struct RecordingView : ParameterFitView {
    QStringList texts;
    QList<int> progress;
    // Only the most recent fitCommands call is kept, and the empty braces zero it, so before any
    // call all three read false.
    struct Commands {
        bool fit, defaults, scope;
    } commands{};

    void fitText(const QString& text) override { texts << text; }
    void fitProgress(int percent) override { progress << percent; }
    void fitCommands(bool fit, bool defaults, bool scope) override { commands = {fit, defaults, scope}; }
};

// Builds a review log from a simulated learner whose weights are the defaults except index 2, so
// the log does not come from the weights the planner starts with; days and newPerDay set how long
// the log is.
std::vector<lernplan::LoggedGrade> learnerLog(int days, int newPerDay)
{
    lernplan::SimulatedLearner learner;
    std::copy(lernplan::DefaultWeights.begin(), lernplan::DefaultWeights.end(), learner.weights.begin());
    learner.weights[2] = 4.0; // remembers a little better than the average learner
    learner.days = days;
    learner.newPerDay = newPerDay;
    return lernplan::gradesOf(lernplan::simulateLearner(learner));
}

// Records what the plan was asked to keep.
struct Kept {
    // Each value handed to the plan, in order; std::nullopt means going back to the default
    // weights, as defaultsAgain shows.
    QList<std::optional<lernplan::Weights>> calls;
    // Returned to ParameterFit as the result of keeping; false makes it leave its weights as they
    // were.
    bool ok = true;
    ParameterFit::Keep keep()
    {
        // The lambda captures this, so the Kept must outlive the ParameterFit holding it; each
        // test declares kept before fit, so fit is destroyed first.
        return [this](const std::optional<lernplan::Weights>& w) {
            calls << w;
            return ok;
        };
    }
};

} // namespace

// Each log entry reads as card, day, grade; only a review on a later day than the card's previous
// one counts, so this log has 2 of the 8 needed, and the second log (other sets) is empty.
void TestParameterFit::tooFewReviews()
{
    RecordingView view;
    Kept kept;
    // Two cards seen twice: two reviews on a later day.
    ParameterFit fit(view, std::nullopt, {{{1, 0, 3}, {2, 0, 3}, {1, 2, 3}, {2, 2, 1}}, {}}, kept.keep());
    // The constructor has already reported to the view, so fitting and defaults are off before any
    // call.
    QVERIFY(!view.commands.fit);
    QVERIFY(!view.commands.defaults);
    QVERIFY2(view.texts.last().contains("mindestens 8 Wiederholungen an einem späteren Tag als die vorige der Karte; "
                                        "diese Kartei hat erst 2."),
             qPrintable(view.texts.last()));
    // fit() checks the count itself, not only the view's command state.
    fit.fit(); // a click the window would not allow does nothing
    QVERIFY(!fit.running());
    QVERIFY(view.progress.isEmpty());
    QVERIFY(kept.calls.isEmpty());
}

void TestParameterFit::fitKeepsWeightsAndSaysWhatChanged()
{
    RecordingView view;
    Kept kept;
    ParameterFit fit(view, std::nullopt, {learnerLog(120, 6), {}}, kept.keep());
    QVERIFY(view.commands.fit);
    QVERIFY(view.texts.last().startsWith("Der Planer rechnet mit den Standardparametern von FSRS-6."));
    fit.fit();
    // While it runs nothing else can be started.
    QCOMPARE(view.progress.value(0), 0);
    QVERIFY(!view.commands.fit && !view.commands.defaults && !view.commands.scope);
    QVERIFY(view.texts.last().startsWith("Die Parameter werden an "));
    // QTRY_VERIFY_WITH_TIMEOUT spins the event loop for up to 60 s, which lets the fit's reports
    // reach the view.
    QTRY_VERIFY_WITH_TIMEOUT(!fit.running(), 60000);
    // -1 is the closing progress report; in the window it goes with a hidden bar, as inMerkzug
    // checks.
    QTRY_COMPARE(view.progress.last(), -1);
    // Either 100 was reported or at least one step lay between the opening 0 and the closing -1.
    QVERIFY(view.progress.contains(100) || view.progress.size() > 2);
    // All values except the trailing -1 must never go down.
    QVERIFY(std::is_sorted(view.progress.begin(), view.progress.end() - 1));

    QVERIFY(fit.weights());
    QCOMPARE(kept.calls.size(), 1);
    // What the plan was asked to keep is exactly what the fit now holds.
    QCOMPARE(kept.calls.first(), fit.weights());
    QVERIFY(view.commands.fit && view.commands.defaults && view.commands.scope);
    const QString text = view.texts.last();
    QVERIFY2(text.startsWith("Angepasst an ") && text.contains(" Wiederholungen dieser Kartei. Log-Verlust vorher 0,")
                 && text.contains(", nachher 0,") && text.contains("Vorhergesagtes Behalten ")
                 && text.endsWith("Der Planer rechnet von jetzt an damit."),
             qPrintable(text));
    // The loss before and after, as the text gives them: the fit made it smaller.
    const double before = text.section("vorher ", 1).section(',', 0, 1).replace(',', '.').toDouble();
    const double after = text.section("nachher ", 1).section(' ', 0, 0).replace(',', '.').toDouble();
    QVERIFY2(after < before, qPrintable(text));
}

void TestParameterFit::scopeChoosesTheReviews()
{
    RecordingView view;
    Kept kept;
    // The own set has just one later-day review, too few, while the other sets bring 60 days at 4
    // new cards a day.
    ParameterFit fit(view, std::nullopt, {{{1, 0, 3}, {1, 2, 3}}, learnerLog(60, 4)}, kept.keep());
    QVERIFY(!view.commands.fit);
    // Counting all sets lifts the review count over the minimum, so fitting is allowed.
    fit.setAllSets(true);
    QVERIFY(view.commands.fit);
    QVERIFY2(view.texts.last().contains("Wiederholungen aller Karteien an."), qPrintable(view.texts.last()));
    fit.fit();
    QTRY_VERIFY_WITH_TIMEOUT(!fit.running(), 60000);
    QVERIFY2(view.texts.last().contains(" Wiederholungen aller Karteien. Log-Verlust"), qPrintable(view.texts.last()));
    // Back to this set alone, the count is too low again and fitting is off.
    fit.setAllSets(false);
    QVERIFY(!view.commands.fit);
    QVERIFY(view.commands.defaults); // the fitted weights stay until the learner goes back
}

// The second constructor argument is the weights the plan holds now; changing index 0 makes them
// differ from the defaults.
void TestParameterFit::defaultsAgain()
{
    RecordingView view;
    Kept kept;
    lernplan::Weights fitted{};
    std::copy(lernplan::DefaultWeights.begin(), lernplan::DefaultWeights.end(), fitted.begin());
    fitted[0] = 1.0;
    ParameterFit fit(view, fitted, {learnerLog(30, 3), {}}, kept.keep());
    QVERIFY(view.commands.defaults);
    QVERIFY(view.texts.last().startsWith("Der Planer rechnet mit Parametern, die an deine Wiederholungen angepasst sind."));
    // Going back keeps std::nullopt exactly once and turns defaults off again.
    fit.useDefaults();
    QCOMPARE(fit.weights(), std::nullopt);
    QCOMPARE(kept.calls, QList<std::optional<lernplan::Weights>>{std::nullopt});
    QVERIFY(!view.commands.defaults);
    QVERIFY(view.texts.last().startsWith("Der Planer rechnet mit den Standardparametern von FSRS-6."));
}

// With ok false the plan is asked once, yet the fit drops its result: weights, text and commands
// stay as they were.
void TestParameterFit::failedKeepChangesNothing()
{
    // The database failed to keep them (the plan has said so): the weights stay as they were.
    RecordingView view;
    Kept kept;
    kept.ok = false;
    ParameterFit fit(view, std::nullopt, {learnerLog(60, 4), {}}, kept.keep());
    fit.fit();
    QTRY_VERIFY_WITH_TIMEOUT(!fit.running(), 60000);
    QCOMPARE(kept.calls.size(), 1);
    QCOMPARE(fit.weights(), std::nullopt);
    QVERIFY(view.texts.last().startsWith("Der Planer rechnet mit den Standardparametern von FSRS-6."));
    QVERIFY(view.commands.fit);
}

// The inner block destroys the ParameterFit while its fit is still running.
void TestParameterFit::closedWhileFitting()
{
    // The window closes during a fit: it stops, and nothing is kept.
    RecordingView view;
    Kept kept;
    {
        ParameterFit fit(view, std::nullopt, {learnerLog(200, 10), {}}, kept.keep());
        fit.fit();
        QVERIFY(fit.running());
    }
    // The 50 ms event loop delivers any queued reports; view and kept are still alive, so an empty
    // calls list means nothing was kept.
    QTest::qWait(50); // reports still on their way find nobody
    QVERIFY(kept.calls.isEmpty());
}

void TestParameterFit::inMerkzug()
{
    // A plan with six weeks of reviews of a set of 150 cards.
    const cards::CardSet set = makeSet(150);
    TestProgram p;
    const QString path = p.planDir.filePath("lektion.vkd");
    {
        // The store is opened in its own block so it is closed before the program opens the same
        // folder.
        auto opened = lernplan::ReviewStore::open(p.planDir.path());
        QVERIFY(opened.store);
        const auto keys = lernplan::keysOf(set);
        const auto known = lernplan::choosePlan(*opened.store, path, keys, true);
        QVERIFY(known);
        lernplan::SimulatedLearner learner;
        std::copy(lernplan::DefaultWeights.begin(), lernplan::DefaultWeights.end(), learner.weights.begin());
        learner.days = 42;
        learner.newPerDay = 3;
        // Each simulated grade is written at its day after this start plus its minute, all in UTC.
        const QDateTime first(QDate::currentDate().addDays(-43), QTime(0, 0), Qt::UTC);
        for (const lernplan::SimulatedGrade& g : lernplan::simulateLearner(learner)) {
            // keysOf puts one key before the cards' keys, as find with keys.begin() + 1 elsewhere
            // shows, so simulated card n maps to keys[n + 1].
            const auto graded = opened.store->grade(known->id, keys[std::size_t(g.grade.card + 1)],
                                                    lernplan::Grade(g.grade.grade),
                                                    first.addDays(g.grade.day).addSecs(g.minute * 60));
            QVERIFY(graded.ok);
        }
    }
    QVERIFY(p.start(p.loadsFrom(set, path)));

    QString before, after;
    bool doneShown = false;
    // The driver runs in the next modal dialog; the statistics dialog is the second one shown,
    // after the open dialog.
    platform::ModalTest::queueDriver([&](QDialog* d) {
        auto* text = d->findChild<QLabel*>("AnpassenText");
        auto* fitButton = d->findChild<QPushButton*>("Anpassen");
        before = text->text();
        testutil::renderToPng(d, "merkzug_lernstatistik_anpassen");
        QVERIFY(fitButton->isEnabled());
        QVERIFY(!d->findChild<QPushButton*>("Standardwerte")->isEnabled());
        QTest::mouseClick(fitButton, Qt::LeftButton);
        QVERIFY(!fitButton->isEnabled());
        testutil::renderToPng(d, "merkzug_lernstatistik_anpassen_laeuft");
        QTRY_VERIFY_WITH_TIMEOUT(text->text().startsWith("Angepasst an "), 60000);
        // Kept as a flag and checked after the dialog closes; a failing check inside the lambda
        // would only leave the lambda.
        doneShown = !d->findChild<QProgressBar*>("AnpassenFortschritt")->isVisible()
                    && d->findChild<QPushButton*>("Standardwerte")->isEnabled();
        after = text->text();
        testutil::renderToPng(d, "merkzug_lernstatistik_angepasst");
        QTest::mouseClick(d->findChild<QPushButton*>("Schliessen"), Qt::LeftButton);
    });
    p.window->findChild<QAction*>("mnu_Lernstatistik")->trigger();
    QTRY_COMPARE(platform::ModalTest::shownCount(), 2); // the open dialog, then the statistics
    QVERIFY2(before.contains("Wiederholungen dieser Kartei an."), qPrintable(before));
    QVERIFY2(after.contains("Log-Verlust vorher"), qPrintable(after));
    QVERIFY(doneShown);
    // Kept in the plan's settings.
    const auto weights = p.window->plan().settings().weights;
    // The fitted weights reach the plan's settings.
    QVERIFY(weights);

    // Next time the window says so, and "Standardwerte" goes back.
    platform::ModalTest::queueDriver([&](QDialog* d) {
        // The text is read before the click, so it shows how the window opens with fitted weights.
        before = d->findChild<QLabel*>("AnpassenText")->text();
        QTest::mouseClick(d->findChild<QPushButton*>("Standardwerte"), Qt::LeftButton);
        QTest::mouseClick(d->findChild<QPushButton*>("Schliessen"), Qt::LeftButton);
    });
    p.window->findChild<QAction*>("mnu_Lernstatistik")->trigger();
    QTRY_COMPARE(platform::ModalTest::shownCount(), 3);
    QVERIFY2(before.startsWith("Der Planer rechnet mit Parametern, die an deine Wiederholungen angepasst sind."),
             qPrintable(before));
    // "Standardwerte" clears the weights in the plan's settings.
    QCOMPARE(p.window->plan().settings().weights, std::nullopt);
}

// QTEST_MAIN supplies main, which makes the application object and runs the slots.
QTEST_MAIN(TestParameterFit)
#include "tst_parameterfit.moc"
