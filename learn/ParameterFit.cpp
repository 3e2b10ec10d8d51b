/*
 * Fits the planner's weights to logged reviews on a worker thread and reports every step through
 * the ParameterFitView. The constructor and setAllSets count the fit items of the chosen log,
 * either the set's or all plans', and showState turns that count into enabled commands and text.
 * fit copies the chosen log into a std::thread, which posts progress and, last of all, finished
 * through m_context, so the view is only touched on the thread that built this object. m_cancel is
 * the one flag the worker reads; m_finished, set by finished, keeps running() true until that last
 * report has arrived.
 */
#include "learn/ParameterFit.h"

#include <QLocale>
#include <QObject>
#include <QPointer>

#include <algorithm>

namespace learn {

using lernplan::FitKind;

struct ParameterFit::Outcome {
    std::optional<lernplan::FitResult> result; // empty: stopped
    // Both losses and both recalls are filled only when a result came back; predicted and actual
    // are fractions that the text multiplies by 100.
    double lossBefore = 0;
    double lossAfter = 0;
    double predicted = 0;
    double actual = 0;
};

namespace {

QString decimal(double value, int places)
{
    // German formatting uses a decimal comma and groups thousands, e.g. 1234.5 with 1 place gives
    // "1.234,5".
    return QLocale(QLocale::German).toString(value, 'f', places);
}

QString whose(bool allSets)
{
    return allSets ? QStringLiteral("aller Karteien") : QStringLiteral("dieser Kartei");
}

// Reviews on a later day than the card's review before: what the fit predicts.
std::size_t itemCount(const std::vector<lernplan::LoggedGrade>& log)
{
    return lernplan::formItems(log).size();
}

} // namespace

ParameterFit::ParameterFit(ParameterFitView& view, const std::optional<lernplan::Weights>& weights, FitLogs logs,
                           Keep keep)
    : m_view(view)
    , m_weights(weights)
    , m_logs(std::move(logs))
    , m_keep(std::move(keep))
    , m_context(std::make_unique<QObject>())
{
    // showState reads m_items, so the count comes first; the scope starts as the set's own log.
    m_items = itemCount(chosenLog());
    showState();
}

ParameterFit::~ParameterFit()
{
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

const std::vector<lernplan::LoggedGrade>& ParameterFit::chosenLog() const
{
    return m_allSets ? m_logs.all : m_logs.set;
}

void ParameterFit::setAllSets(bool all)
{
    // The running fit's text and item count belong to the scope it started with, so the scope
    // stays fixed until it ends.
    if (running() || all == m_allSets)
        return;
    m_allSets = all;
    m_items = itemCount(chosenLog());
    showState();
}

void ParameterFit::showState()
{
    // The fit command needs enough items, and "Standardwerte" needs weights of its own to drop;
    // the scope choice stays enabled.
    const bool enough = m_items >= lernplan::MinItemsToFit;
    m_view.fitCommands(enough, m_weights.has_value(), true);
    QString text = m_weights ? QStringLiteral("Der Planer rechnet mit Parametern, die an deine Wiederholungen angepasst sind.")
                             : QStringLiteral("Der Planer rechnet mit den Standardparametern von FSRS-6.");
    if (enough)
        text += QStringLiteral(" „Parameter anpassen“ passt sie an %1 Wiederholungen %2 an.")
                    .arg(QLocale(QLocale::German).toString(qulonglong(m_items)), whose(m_allSets));
    else
        text += QStringLiteral(" Für eine Anpassung braucht es mindestens %1 Wiederholungen an einem späteren Tag "
                               "als die vorige der Karte; %2 hat erst %3.")
                    .arg(lernplan::MinItemsToFit)
                    .arg(m_allSets ? QStringLiteral("der Lernplan") : QStringLiteral("diese Kartei"))
                    .arg(m_items);
    m_view.fitText(text);
}

void ParameterFit::fit()
{
    if (running() || m_items < lernplan::MinItemsToFit)
        return;
    // running() is false here, so the old thread has already posted finished; it still has to be
    // joined, because assigning to a joinable std::thread calls std::terminate.
    if (m_worker.joinable())
        m_worker.join(); // the one before, finished
    m_finished = false;
    m_cancel = false;
    m_view.fitCommands(false, false, false);
    m_view.fitProgress(0);
    m_view.fitText(QStringLiteral("Die Parameter werden an %1 Wiederholungen %2 angepasst …")
                       .arg(QLocale(QLocale::German).toString(qulonglong(m_items)), whose(m_allSets)));
    // The baseline for "Log-Verlust vorher": the weights in use, or DefaultWeights copied into a
    // Weights array.
    const lernplan::Weights before = m_weights.value_or([] {
        lernplan::Weights w{};
        std::copy(lernplan::DefaultWeights.begin(), lernplan::DefaultWeights.end(), w.begin());
        return w;
    }());
    QObject* context = m_context.get();
    // The worker owns a copy of the log: the window may go on meanwhile.
    m_worker = std::thread([this, context, before, log = chosenLog()] {
        const std::vector<lernplan::FitItem> items = lernplan::formItems(log);
        int shown = 0;
        Outcome outcome;
        outcome.result = lernplan::fitWeights(items, [&](std::size_t done, std::size_t total) {
            // With 37 of 200 items done, percent is 18; an empty total counts as complete. Only
            // changes are posted, so there are at most 101 reports.
            const int percent = total ? int(done * 100 / total) : 100;
            if (percent != shown) {
                shown = percent;
                QMetaObject::invokeMethod(context, [this, percent] { m_view.fitProgress(percent); }, Qt::QueuedConnection);
            }
            // Returning false once the destructor sets m_cancel asks fitWeights to stop, which
            // leaves the result empty.
            return !m_cancel.load();
        });
        // A stopped fit skips the comparisons.
        if (outcome.result) {
            outcome.lossBefore = lernplan::logLoss(items, before);
            outcome.lossAfter = lernplan::logLoss(items, outcome.result->weights);
            outcome.predicted = lernplan::predictedRecall(items, outcome.result->weights);
            outcome.actual = lernplan::averageRecall(items);
        }
        // The outcome is copied into the lambda, so it outlives the worker's locals.
        QMetaObject::invokeMethod(context, [this, outcome] { finished(outcome); }, Qt::QueuedConnection);
    });
}

void ParameterFit::finished(const Outcome& outcome)
{
    // From here running() is false, and the next fit may join this thread.
    m_finished = true;
    m_view.fitProgress(-1);
    if (!outcome.result) {
        showState();
        return;
    }
    const lernplan::FitResult& result = *outcome.result;
    // A Defaults result is not adopted, and neither are weights that m_keep could not store; the
    // old weights and state text stay.
    if (result.kind == FitKind::Defaults || (m_keep && !m_keep(result.weights))) {
        showState();
        return;
    }
    m_weights = result.weights;
    // Custom weights now exist, so "Standardwerte" becomes usable.
    m_view.fitCommands(true, true, true);
    QString text = QStringLiteral("Angepasst an %1 Wiederholungen %2. Log-Verlust vorher %3, nachher %4 "
                                  "(kleiner heißt: der Planer sagt besser voraus, was du behältst). "
                                  "Vorhergesagtes Behalten %5 %, tatsächlich %6 %.")
                       .arg(QLocale(QLocale::German).toString(qulonglong(m_items)), whose(m_allSets),
                            decimal(outcome.lossBefore, 4), decimal(outcome.lossAfter, 4),
                            decimal(outcome.predicted * 100.0, 1), decimal(outcome.actual * 100.0, 1));
    if (result.kind == FitKind::InitialStability)
        text += QStringLiteral(" Bei so wenigen Wiederholungen sind nur die Anfangsstabilitäten angepasst.");
    text += QStringLiteral(" Der Planer rechnet von jetzt an damit.");
    m_view.fitText(text);
}

void ParameterFit::useDefaults()
{
    // Nothing to do while a fit runs or with the defaults already in use. When m_keep cannot store
    // the empty choice, the custom weights stay.
    if (running() || !m_weights || (m_keep && !m_keep(std::nullopt)))
        return;
    m_weights.reset();
    showState();
}

} // namespace learn
