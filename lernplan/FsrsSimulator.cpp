/*
 * Simulates a learner whose recall and memory follow modelRecall and modelStep with the given
 * weights, logging every grade. Each day reviews due cards up to the cap, adds new cards, then, an
 * hour on, reviews again the cards forgotten that day. One generator seeded by the learner drives
 * every random choice, so a seed always gives the same log.
 */
#include "FsrsSimulator.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace lernplan {

namespace {

struct SimCard {
    MemoryState state;
    std::int64_t lastDay = 0;
    std::int64_t due = 0;
};

} // namespace

std::vector<SimulatedGrade> simulateLearner(const SimulatedLearner& learner)
{
    std::mt19937_64 random(learner.seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    const double decay = -learner.weights[20];
    const double factor = std::pow(0.9, 1.0 / decay) - 1.0;
    // Days per unit of stability at which recall falls to the retention; a retention of 0.9 gives
    // exactly 1.
    const double intervalFactor = (std::pow(learner.retention, 1.0 / decay) - 1.0) / factor;
    std::vector<SimCard> cards;
    std::vector<SimulatedGrade> log;

    const auto schedule = [&](SimCard& card, std::int64_t day) {
        // A little spread, as a learner who does not always come on time.
        const double days = card.state.stability * intervalFactor * (0.9 + 0.25 * uniform(random));
        // Held to 1..36500 days, so a card always waits at least until the next day.
        card.due = day + std::clamp<std::int64_t>(std::llround(days), 1, 36500);
    };
    const auto successGrade = [&]() {
        const double u = uniform(random);
        return u < 0.15 ? 2 : (u < 0.9 ? 3 : 4);
    };

    for (int day = 0; day < learner.days; ++day) {
        // Reviews start at 08:00 and take one minute each, capped at 23:59.
        int minute = 8 * 60;
        const auto record = [&](std::size_t card, int grade) {
            log.push_back({{std::int64_t(card), day, grade}, std::min(minute, 23 * 60 + 59)});
            minute += 1;
        };
        std::vector<std::size_t> relearn;
        int reviews = 0;
        // The loop stops at the cap; the remaining due cards stay due for the next day.
        for (std::size_t c = 0; c < cards.size() && reviews < learner.maxReviewsPerDay; ++c) {
            SimCard& card = cards[c];
            if (card.due > day)
                continue;
            ++reviews;
            const int elapsed = int(day - card.lastDay);
            const bool known = uniform(random) < modelRecall(learner.weights, elapsed, card.state.stability);
            const int grade = known ? successGrade() : 1;
            card.state = modelStep(learner.weights, card.state, elapsed, grade);
            card.lastDay = day;
            record(c, grade);
            if (grade == 1 && learner.sameDaySteps)
                relearn.push_back(c);
            else
                schedule(card, day);
        }
        // New cards do not count against maxReviewsPerDay, and the due loop has already run, so
        // they are not reviewed again the next way today.
        for (int n = 0; n < learner.newPerDay; ++n) {
            const double u = uniform(random);
            const int grade = u < 0.25 ? 1 : (u < 0.35 ? 2 : (u < 0.9 ? 3 : 4));
            SimCard card;
            card.state = modelStep(learner.weights, std::nullopt, 0, grade);
            card.lastDay = day;
            cards.push_back(card);
            record(cards.size() - 1, grade);
            if (grade == 1 && learner.sameDaySteps)
                relearn.push_back(cards.size() - 1);
            else
                schedule(cards.back(), day);
        }
        // Later that day: the forgotten cards once more, mostly known now.
        minute += 60;
        for (std::size_t c : relearn) {
            SimCard& card = cards[c];
            // Same-day review with deltaT 0: Good with probability 0.85, else Again; the card is
            // scheduled either way.
            const int grade = uniform(random) < 0.85 ? 3 : 1;
            card.state = modelStep(learner.weights, card.state, 0, grade);
            record(c, grade);
            schedule(card, day);
        }
    }
    return log;
}

std::vector<LoggedGrade> gradesOf(const std::vector<SimulatedGrade>& log)
{
    std::vector<LoggedGrade> grades;
    grades.reserve(log.size());
    // Drops the minutes, keeping the log's order.
    for (const SimulatedGrade& g : log)
        grades.push_back(g.grade);
    return grades;
}

} // namespace lernplan
