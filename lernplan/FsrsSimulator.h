#pragma once
// A simulated learner whose memory follows FSRS-6 with known weights: the
// fit's benchmark and tests learn from its log and can compare with the
// weights that made it. Plain C++, no Qt.

#include "FsrsOptimizer.h"

#include <cstdint>
#include <vector>

namespace lernplan {

struct SimulatedLearner {
    Weights weights{};
    int days = 365;
    int newPerDay = 20;
    int maxReviewsPerDay = 200; // the rest waits for the next day
    double retention = 0.9;     // the scheduler's goal
    bool sameDaySteps = true;   // a forgotten card comes back the same day
    std::uint64_t seed = 1;
};

struct SimulatedGrade {
    LoggedGrade grade;
    int minute = 0; // of the day, UTC
};

// The learner's reviews in time order.
std::vector<SimulatedGrade> simulateLearner(const SimulatedLearner& learner);
std::vector<LoggedGrade> gradesOf(const std::vector<SimulatedGrade>& log);

} // namespace lernplan
