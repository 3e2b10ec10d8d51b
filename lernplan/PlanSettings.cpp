/*
 * Brings the learner's plan settings into range and carries them between the store's settings and
 * the scheduler. clamped() is where every limit is applied, and parameters(), loadSettings() and
 * saveSettings() all go through it. Weights travel as text of 21 numbers, and steps as text
 * through stepsText and stepsFromSettings.
 */
#include "PlanSettings.h"

#include <algorithm>
#include <cmath>

#include <QStringList>

namespace lernplan {

namespace {

const QString WeightsKey = QStringLiteral("weights");

// The weights as text: 21 numbers separated by spaces; "" for the defaults.
QString weightsText(const std::optional<std::array<double, 21>>& weights)
{
    QStringList numbers;
    if (weights) {
        // The 'g' format with 17 significant digits lets each double read back unchanged in
        // weightsOf.
        for (double w : *weights)
            numbers << QString::number(w, 'g', 17);
    }
    return numbers.join(QLatin1Char(' '));
}

std::optional<std::array<double, 21>> weightsOf(const QString& text)
{
    std::vector<double> numbers;
    // Runs of spaces are skipped. Any token that is not a number rejects the whole text, and so
    // does a count other than 21; either way the defaults are used.
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        numbers.push_back(part.toDouble(&ok));
        if (!ok)
            return std::nullopt;
    }
    return numbers.size() == 21 ? Fsrs::weightsFrom(numbers) : std::nullopt;
}

std::vector<int> clampedSteps(std::vector<int> minutes)
{
    // At most MaxSteps (10) steps are kept, so 12 steps lose the last two. Each value is then held
    // between 1 and LearningSteps::MaxMinutes, so {0, 10} becomes {1, 10}.
    if (minutes.size() > PlanSettings::MaxSteps)
        minutes.resize(PlanSettings::MaxSteps);
    for (int& value : minutes)
        value = std::clamp(value, 1, LearningSteps::MaxMinutes);
    return minutes;
}

} // namespace

PlanSettings PlanSettings::clamped() const
{
    PlanSettings s = *this;
    s.newPerDay = std::clamp(newPerDay, MinNewPerDay, MaxNewPerDay);
    // A NaN or infinite retention falls back to the default instead of being clamped, while 0.5
    // becomes 0.70.
    s.retention = std::isfinite(retention) ? std::clamp(retention, MinRetention, MaxRetention) : DefaultRetention;
    // Stored weights go back through Fsrs::weightsFrom, and its result replaces them.
    if (weights)
        s.weights = Fsrs::weightsFrom(std::vector<double>(weights->begin(), weights->end()));
    s.steps.learning = clampedSteps(steps.learning);
    s.steps.relearning = clampedSteps(steps.relearning);
    return s;
}

Parameters PlanSettings::parameters() const
{
    Parameters p;
    // Clamping first means the scheduler only ever gets a retention inside
    // MinRetention..MaxRetention.
    const PlanSettings s = clamped();
    p.desiredRetention = s.retention;
    if (s.weights)
        p.weights = *s.weights;
    return p;
}

PlanSettings loadSettings(ReviewStore& store)
{
    PlanSettings s;
    bool ok = false;
    // A stored value that does not parse leaves its field at the default. The result is clamped
    // last.
    if (const auto value = store.setting(settingkey::NewPerDay)) {
        const int n = value->toInt(&ok);
        if (ok)
            s.newPerDay = n;
    }
    if (const auto value = store.setting(settingkey::Retention)) {
        const double r = value->toDouble(&ok);
        if (ok)
            s.retention = r;
    }
    if (const auto value = store.setting(WeightsKey))
        s.weights = weightsOf(value->toString());
    s.steps = store.stepsFromSettings();
    return s.clamped();
}

bool saveSettings(ReviewStore& store, const PlanSettings& settings)
{
    const PlanSettings s = settings.clamped();
    // Stops at the first failed write and returns false before the store's parameters and steps
    // are changed.
    if (!store.setSetting(settingkey::NewPerDay, s.newPerDay) || !store.setSetting(settingkey::Retention, s.retention)
        || !store.setSetting(settingkey::LearningSteps, stepsText(s.steps.learning))
        || !store.setSetting(settingkey::RelearningSteps, stepsText(s.steps.relearning))
        || !store.setSetting(WeightsKey, weightsText(s.weights)))
        return false;
    // The store's scheduler and steps change only after every setting has been written.
    store.setParameters(s.parameters());
    store.setSteps(s.steps);
    return true;
}

} // namespace lernplan
