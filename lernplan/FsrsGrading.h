#pragma once
// One grade applied to a card's state: the store, its rebuild from the log
// and cardtool's replay all take these.
//
// gradeWithSteps() is how the plan schedules: FSRS-6's short-term form with
// learning steps, as ts-fsrs computes it (enable_short_term = true, no
// fuzz). A new card goes through the learning steps, a lapse through the
// relearning steps, before it is due days apart. applyGrade() is the
// long-term form on whole days, for logs that hold no times.

#include "CardStates.h"
#include "Fsrs.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

#include <vector>

namespace lernplan {

// Minutes between the reviews of a card in its steps (Anki's defaults).
struct LearningSteps {
    static constexpr int MaxMinutes = 30 * 24 * 60;
    std::vector<int> learning{1, 10};
    std::vector<int> relearning{10};

    bool operator==(const LearningSteps&) const = default;
};

// Steps as the learner writes them: minutes separated by spaces ("1 10").
// Nothing for a text that is not such a list (empty is no steps).
std::optional<std::vector<int>> stepsFrom(const QString& text);
QString stepsText(const std::vector<int>& minutes);

// One grade as stored in the review log.
enum class ReviewKind {
    First = 0,  // a new card's first grade
    Review = 1, // a grade on a card in review
    Repeat = 2  // a grade in a learning or relearning step, or on the day of the last one
};

// Whole days from the card's last review to `day`; 0 for a new card and
// for a day before the last review.
int elapsedDays(const CardState& before, QDate day);

// A card's state after one more grade at `now`; `day` is the learner's day
// then (now.date() where the time is the learner's).
CardState gradeWithSteps(const Fsrs& fsrs, const LearningSteps& steps, const CardState& before, Grade grade,
                         const QDateTime& now, QDate day);
inline CardState gradeWithSteps(const Fsrs& fsrs, const LearningSteps& steps, const CardState& before,
                                Grade grade, const QDateTime& now)
{
    return gradeWithSteps(fsrs, steps, before, grade, now, now.date());
}
ReviewKind reviewKind(const CardState& before);

// The long-term form: a card's state after one more grade on `day`.
CardState applyGrade(const Fsrs& fsrs, const CardState& before, Grade grade, QDate day);

} // namespace lernplan
