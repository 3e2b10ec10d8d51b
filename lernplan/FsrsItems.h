#pragma once
// What the parameter fit learns from: a review log cut into items as the
// reference optimizer fsrs-rs cuts it, its filter of unusual first intervals,
// and its first estimate of the four initial stabilities (w0..w3) from how
// often each first grade was still known at the first review on a later day.
// Plain C++, no Qt, so the fit can run on any thread.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace lernplan {

// One grade of the log. `day` counts whole UTC days (any fixed origin);
// the log is in time order.
struct LoggedGrade {
    std::int64_t card = 0;
    std::int64_t day = 0;
    int grade = 3; // 1..4
};

struct FitReview {
    int grade = 3;
    int deltaT = 0; // whole days since the card's review before (0 for its first)
    bool operator==(const FitReview&) const = default;
};

// One review to predict: the card's reviews up to and including it.
struct FitItem {
    std::int64_t card = 0;
    std::vector<FitReview> reviews;

    const FitReview& current() const { return reviews.back(); }
    // Reviews on a later day than the one before.
    int longTermCount() const;
    const FitReview& firstLongTerm() const;
    bool operator==(const FitItem&) const = default;
};

// One item per review after a card's first, unless it falls on the day of
// the review before (same-day reviews stay inside later items), ordered by
// the time of their last review.
std::vector<FitItem> formItems(const std::vector<LoggedGrade>& log);

// The items split as the reference does before a fit: those that predict
// the first review on a later day, from groups of first grade and first
// interval large and common enough (for the initial stabilities), and all
// items whose card's first interval was not filtered out (for training),
// in their order.
struct PreparedItems {
    std::vector<FitItem> initialization;
    std::vector<FitItem> training;
};
PreparedItems prepareItems(const std::vector<FitItem>& items);

// Share of items whose last grade was not "again".
double averageRecall(const std::vector<FitItem>& items);

// Initial stabilities fitted per first grade, grades without data filled in
// from the others; nothing when no first grade has data. `ratingCounts`
// (grade -> count) is what smoothInitialStability() needs later.
struct InitialStability {
    std::array<double, 4> stability{};
    std::map<int, int> ratingCounts;
};
std::optional<InitialStability> fitInitialStability(const std::vector<FitItem>& initialization,
                                                    double averageRecall);

// Keeps the four stabilities in the order of their grades and fills those
// of grades without data; nothing when no grade has data.
std::optional<std::array<double, 4>> smoothInitialStability(std::map<int, double> byGrade,
                                                            const std::map<int, int>& ratingCounts);

} // namespace lernplan
