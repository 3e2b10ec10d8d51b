#include "FsrsGrading.h"

#include <algorithm>

namespace lernplan {

int elapsedDays(const CardState& before, QDate day)
{
    if (before.isNew() || !before.lastReview.isValid())
        return 0;
    return int(std::max<qint64>(before.lastReview.daysTo(day), 0));
}

ReviewKind reviewKind(const CardState& before, QDate day)
{
    if (before.isNew())
        return ReviewKind::First;
    return elapsedDays(before, day) > 0 ? ReviewKind::Review : ReviewKind::Repeat;
}

CardState applyGrade(const Fsrs& fsrs, const CardState& before, Grade grade, QDate day)
{
    const Scheduled next = fsrs.review(before.isNew() ? std::nullopt : std::optional<MemoryState>(before.memory),
                                       elapsedDays(before, day), grade);
    CardState after = before;
    after.memory = next.state;
    after.interval = next.interval;
    after.due = day.addDays(next.interval);
    after.lastReview = day;
    if (before.isNew())
        after.firstReview = day;
    after.reps = before.reps + 1;
    if (grade == Grade::Again && !before.isNew())
        ++after.lapses;
    return after;
}

} // namespace lernplan
