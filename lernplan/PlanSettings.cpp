#include "PlanSettings.h"

#include <algorithm>
#include <cmath>

#include <QStringList>

namespace lernplan {

namespace {

const QString NewPerDayKey = QStringLiteral("newPerDay");
const QString RetentionKey = QStringLiteral("retention");
const QString WeightsKey = QStringLiteral("weights");

// The weights as text: 21 numbers separated by spaces; "" for the defaults.
QString weightsText(const std::optional<std::array<double, 21>>& weights)
{
    QStringList numbers;
    if (weights) {
        for (double w : *weights)
            numbers << QString::number(w, 'g', 17);
    }
    return numbers.join(QLatin1Char(' '));
}

std::optional<std::array<double, 21>> weightsOf(const QString& text)
{
    std::vector<double> numbers;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        numbers.push_back(part.toDouble(&ok));
        if (!ok)
            return std::nullopt;
    }
    return numbers.size() == 21 ? Fsrs::weightsFrom(numbers) : std::nullopt;
}

} // namespace

PlanSettings PlanSettings::clamped() const
{
    PlanSettings s = *this;
    s.newPerDay = std::clamp(newPerDay, MinNewPerDay, MaxNewPerDay);
    s.retention = std::isfinite(retention) ? std::clamp(retention, MinRetention, MaxRetention) : DefaultRetention;
    if (weights)
        s.weights = Fsrs::weightsFrom(std::vector<double>(weights->begin(), weights->end()));
    return s;
}

Parameters PlanSettings::parameters() const
{
    Parameters p;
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
    if (const auto value = store.setting(WeightsKey))
        s.weights = weightsOf(value->toString());
    return s.clamped();
}

bool saveSettings(ReviewStore& store, const PlanSettings& settings)
{
    const PlanSettings s = settings.clamped();
    if (!store.setSetting(NewPerDayKey, s.newPerDay) || !store.setSetting(RetentionKey, s.retention)
        || !store.setSetting(WeightsKey, weightsText(s.weights)))
        return false;
    store.setParameters(s.parameters());
    return true;
}

} // namespace lernplan
