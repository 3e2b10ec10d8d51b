/*
 * Applies one grade to a CardState. gradeWithSteps() updates the counters and times and takes the
 * new memory state from Fsrs::memoryAfter(). It then either routes the card through its steps via
 * applySteps() and stepFor(), or, for a card in review, picks its interval from the ordered
 * intervals of Hard, Good and Easy; the due time is mapped onto the learner's day last.
 * applyGrade() is the whole-day form built on Fsrs::review().
 */
#include "FsrsGrading.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace lernplan {

namespace {

constexpr qint64 MsPerMinute = 60 * 1000;
constexpr qint64 MsPerDay = 24 * 60 * MsPerMinute;
constexpr int MinutesPerDay = 24 * 60;

// What the steps give a grade: minutes until the next review (0: the card
// leaves its steps for review) and the step it is in then. ts-fsrs's
// basic learning-steps strategy.
struct StepInfo {
    int minutes = 0;
    int next = 0;
};

StepInfo stepFor(const LearningSteps& steps, Phase phase, int current, Grade grade)
{
    // Review and Relearning cards use the relearning steps, while New and Learning cards use the
    // learning steps.
    const std::vector<int>& list =
        phase == Phase::Relearning || phase == Phase::Review ? steps.relearning : steps.learning;
    const int count = int(list.size());
    // An empty list, or a step past its end, gives 0 minutes, which means the card leaves its
    // steps.
    if (count == 0 || current >= count)
        return {};
    const int at = std::max(0, current);
    // From review only Again enters a step; the other grades keep the card in review.
    if (phase == Phase::Review)
        return grade == Grade::Again ? StepInfo{list[std::size_t(at)], 0} : StepInfo{};
    switch (grade) {
    case Grade::Again:
        return {list[0], 0};
    // lround rounds halves away from zero, so steps 1 10 give lround(5.5) = 6 minutes and a single
    // step of 10 gives 15. Either way the card stays in its current step.
    case Grade::Hard:
        // Halfway between the first two steps, or half as long again as the only one.
        return {count == 1 ? int(std::lround(list[0] * 1.5)) : int(std::lround((list[0] + list[1]) / 2.0)),
                current};
    case Grade::Good:
        // With steps 1 10, Good in step 0 waits 10 minutes in step 1, and Good in step 1 leaves
        // the steps.
        return current + 1 < count ? StepInfo{list[std::size_t(current + 1)], current + 1} : StepInfo{};
    case Grade::Easy:
        // Easy always leaves the steps.
        break;
    }
    return {};
}

// The step a grade leads to, or review when the steps are done.
void applySteps(const Fsrs& fsrs, const LearningSteps& steps, const CardState& before, Phase stepPhase,
                Grade grade, CardState& after)
{
    const Phase stateForSteps = before.isNew() ? Phase::New : before.phase;
    const StepInfo info = stepFor(steps, stateForSteps, before.isNew() ? 0 : before.step, grade);
    // A step shorter than a day keeps the card in its steps, due to the minute; stepPhase decides
    // whether that is Learning or Relearning.
    if (info.minutes > 0 && info.minutes < MinutesPerDay) {
        after.phase = stepPhase;
        after.step = info.next;
        after.interval = 0;
        after.dueTime = after.lastTime + info.minutes * MsPerMinute;
        return;
    }
    after.phase = Phase::Review;
    if (info.minutes >= MinutesPerDay) {
        after.step = info.next;
        // A step of a day or more ends the steps, with its whole days as the interval, while
        // dueTime keeps the exact minutes. For example, 2160 minutes give interval 1 and a due
        // time 36 hours later.
        after.interval = info.minutes / MinutesPerDay;
        after.dueTime = after.lastTime + info.minutes * MsPerMinute;
    } else {
        after.step = 0;
        // No step is left, so the interval is the FSRS interval of the stability that
        // memoryAfter() just gave.
        after.interval = fsrs.interval(after.memory.stability);
        after.dueTime = after.lastTime + after.interval * MsPerDay;
    }
}

} // namespace

std::optional<std::vector<int>> stepsFrom(const QString& text)
{
    std::vector<int> minutes;
    // Runs of spaces are skipped, so an empty or blank text gives an empty list. A single part
    // that is not a whole number from 1 to MaxMinutes rejects the whole text.
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok || value < 1 || value > LearningSteps::MaxMinutes)
            return std::nullopt;
        minutes.push_back(value);
    }
    return minutes;
}

QString stepsText(const std::vector<int>& minutes)
{
    QStringList parts;
    for (int value : minutes)
        parts << QString::number(value);
    return parts.join(QLatin1Char(' '));
}

int elapsedDays(const CardState& before, QDate day)
{
    if (before.isNew() || !before.lastReview.isValid())
        return 0;
    // daysTo counts calendar days and may be negative; a day before the last review is held at 0.
    return int(std::max<qint64>(before.lastReview.daysTo(day), 0));
}

ReviewKind reviewKind(const CardState& before)
{
    if (before.isNew())
        return ReviewKind::First;
    return before.phase == Phase::Review ? ReviewKind::Review : ReviewKind::Repeat;
}

CardState gradeWithSteps(const Fsrs& fsrs, const LearningSteps& steps, const CardState& before, Grade grade,
                         const QDateTime& now, QDate day)
{
    const int elapsed = elapsedDays(before, day);
    CardState after = before;
    after.reps = before.reps + 1;
    after.lastReview = day;
    after.lastTime = now.toMSecsSinceEpoch();
    if (before.isNew())
        after.firstReview = day;
    // A new card passes no memory, so memoryAfter() starts it from the grade's initial state.
    const std::optional<MemoryState> memory =
        before.isNew() ? std::nullopt : std::optional<MemoryState>(before.memory);
    after.memory = fsrs.memoryAfter(memory, elapsed, grade);

    if (before.isNew() || before.inSteps()) {
        // A new card enters Learning, and a card already in its steps keeps its phase.
        applySteps(fsrs, steps, before, before.isNew() ? Phase::Learning : before.phase, grade, after);
    } else if (grade == Grade::Again) {
        applySteps(fsrs, steps, before, Phase::Relearning, grade, after);
        // A lapse is counted only from review; Again inside the steps adds none. With no
        // relearning steps the card goes straight back to review.
        ++after.lapses;
    } else {
        // In review: Hard, Good and Easy keep their intervals in order.
        int days[3];
        // Each of the three grades is scored with the same memoryAfter() call as the real grade,
        // so the chosen interval matches the state stored above. int(grade) - 2 maps Hard, Good
        // and Easy to 0, 1 and 2.
        for (int g = 2; g <= 4; ++g)
            days[g - 2] = fsrs.interval(fsrs.memoryAfter(memory, elapsed, Grade(g)).stability);
        days[0] = std::min(days[0], days[1]);
        days[1] = std::max(days[1], days[0] + 1);
        days[2] = std::max(days[2], days[1] + 1);
        after.phase = Phase::Review;
        after.step = 0;
        after.interval = days[int(grade) - 2];
        after.dueTime = after.lastTime + after.interval * MsPerDay;
    }
    // The learner's day it falls on: as many days after `day` as the time is after `now`.
    const QDateTime due = now.addMSecs(after.dueTime - after.lastTime);
    // Only the calendar offset between now and the due time is kept. A 10-minute step at 23:55
    // falls on the next date, so due is day + 1, even when `day` differs from now.date().
    after.due = day.addDays(now.date().daysTo(due.date()));
    return after;
}

CardState applyGrade(const Fsrs& fsrs, const CardState& before, Grade grade, QDate day)
{
    const Scheduled next = fsrs.review(before.isNew() ? std::nullopt : std::optional<MemoryState>(before.memory),
                                       elapsedDays(before, day), grade);
    // Phase, step and both millisecond times are carried over from before; only the days and the
    // memory state change.
    CardState after = before;
    after.memory = next.state;
    after.interval = next.interval;
    after.due = day.addDays(next.interval);
    after.lastReview = day;
    if (before.isNew())
        after.firstReview = day;
    after.reps = before.reps + 1;
    // A new card's first Again is not a lapse.
    if (grade == Grade::Again && !before.isNew())
        ++after.lapses;
    return after;
}

} // namespace lernplan
