#include "PlanSettings.h"

#include <algorithm>
#include <cmath>

namespace lernplan {

namespace {

std::vector<int> clampedSteps(std::vector<int> minutes)
{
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
    s.retention = std::isfinite(retention) ? std::clamp(retention, MinRetention, MaxRetention) : DefaultRetention;
    s.steps.learning = clampedSteps(steps.learning);
    s.steps.relearning = clampedSteps(steps.relearning);
    return s;
}

Parameters PlanSettings::parameters() const
{
    Parameters p;
    p.desiredRetention = clamped().retention;
    return p;
}

PlanSettings loadSettings(ReviewStore& store)
{
    PlanSettings s;
    bool ok = false;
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
    s.steps = store.stepsFromSettings();
    return s.clamped();
}

bool saveSettings(ReviewStore& store, const PlanSettings& settings)
{
    const PlanSettings s = settings.clamped();
    if (!store.setSetting(settingkey::NewPerDay, s.newPerDay) || !store.setSetting(settingkey::Retention, s.retention)
        || !store.setSetting(settingkey::LearningSteps, stepsText(s.steps.learning))
        || !store.setSetting(settingkey::RelearningSteps, stepsText(s.steps.relearning)))
        return false;
    store.setParameters(s.parameters());
    store.setSteps(s.steps);
    return true;
}

} // namespace lernplan
