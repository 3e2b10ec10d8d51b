#include "PlanSettings.h"

#include <algorithm>
#include <cmath>

namespace lernplan {

namespace {

const QString NewPerDayKey = QStringLiteral("newPerDay");
const QString RetentionKey = QStringLiteral("retention");

} // namespace

PlanSettings PlanSettings::clamped() const
{
    PlanSettings s = *this;
    s.newPerDay = std::clamp(newPerDay, MinNewPerDay, MaxNewPerDay);
    s.retention = std::isfinite(retention) ? std::clamp(retention, MinRetention, MaxRetention) : DefaultRetention;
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
    if (const auto value = store.setting(NewPerDayKey)) {
        const int n = value->toInt(&ok);
        if (ok)
            s.newPerDay = n;
    }
    if (const auto value = store.setting(RetentionKey)) {
        const double r = value->toDouble(&ok);
        if (ok)
            s.retention = r;
    }
    return s.clamped();
}

bool saveSettings(ReviewStore& store, const PlanSettings& settings)
{
    const PlanSettings s = settings.clamped();
    if (!store.setSetting(NewPerDayKey, s.newPerDay) || !store.setSetting(RetentionKey, s.retention))
        return false;
    store.setParameters(s.parameters());
    return true;
}

} // namespace lernplan
