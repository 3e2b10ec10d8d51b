#pragma once
// What a learner may change: new cards a day, the desired retention and
// the minutes of the learning and relearning steps; and the scheduler's weights once fitted
// to his reviews. They are kept in the plan's database, beside the progress they
// shape, so a copied database keeps them too.

#include "ReviewStore.h"
#include "Session.h"

namespace lernplan {

struct PlanSettings {
    static constexpr int MinNewPerDay = 0;
    static constexpr int MaxNewPerDay = 999;
    // Below 70 % a learner forgets most of what he sees; above 99 % the
    // reviews grow without end. Anki's optimizer keeps to the same range.
    static constexpr double MinRetention = 0.70;
    static constexpr double MaxRetention = 0.99;

    static constexpr std::size_t MaxSteps = 10;

    int newPerDay = SessionSettings::DefaultNewPerDay;
    double retention = DefaultRetention;
    // FSRS-6's weights fitted to the learner's reviews; empty: the defaults.
    std::optional<std::array<double, 21>> weights{};
    LearningSteps steps;

    // Out of range values are brought into range.
    PlanSettings clamped() const;
    SessionSettings session() const { return {newPerDay}; }
    Parameters parameters() const;
    bool operator==(const PlanSettings&) const = default;
};

// The settings the database holds; the defaults for what it does not hold.
PlanSettings loadSettings(ReviewStore& store);
// Stores them (clamped) and lets the store's scheduler use the retention.
bool saveSettings(ReviewStore& store, const PlanSettings& settings);

} // namespace lernplan
