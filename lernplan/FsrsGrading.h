#pragma once
// One grade applied to a card's state: the scheduler's step as the store,
// its rebuild from the log and cardtool's replay all take it.

#include "CardStates.h"
#include "Fsrs.h"

#include <QDate>

namespace lernplan {

// One grade as stored in the review log.
enum class ReviewKind {
    First = 0,  // a new card's first grade
    Review = 1, // a grade on a later day
    Repeat = 2  // another grade on the day of the last one
};

// A card's state after one more grade on `day`, as grade() and rebuild() compute it.
CardState applyGrade(const Fsrs& fsrs, const CardState& before, Grade grade, QDate day);
ReviewKind reviewKind(const CardState& before, QDate day);

// Whole days from the card's last review to `day`; 0 for a new card and
// for a day before the last review.
int elapsedDays(const CardState& before, QDate day);

} // namespace lernplan
