/*
 * Computes FSRS-6 memory states and intervals. The constructor turns the weights and desired
 * retention into the curve's decay, its factor and the interval modifier that every later call
 * reads. weightsFrom() checks and fills a weight list before it reaches Parameters. review() runs
 * next() for all four grades on whole days and puts their intervals in order. memoryAfter() is the
 * short-term form, with its own same-day rule for stability. Nearly every intermediate value
 * passes through roundTo8().
 */
#include "Fsrs.h"

#include <algorithm>
#include <cmath>

namespace lernplan {

namespace {

constexpr double MinStability = 0.001;
constexpr double MaxStability = 36500.0;
// The decay that is filled in as w20 when only 19 weights are given.
constexpr double Fsrs5Decay = 0.5;

// ts-fsrs rounds most intermediate values to eight decimals (JavaScript's
// Math.round: halves go up); doing the same keeps every published value.
double roundTo8(double value)
{
    constexpr double Scale = 1e8;
    // Adding 0.5 before the floor sends halves towards +infinity for negative values too, as
    // Math.round does.
    return std::floor(value * Scale + 0.5) / Scale;
}

double clampTo(double value, double low, double high)
{
    return std::min(std::max(value, low), high);
}

// The allowed range of each weight, long-term form (w19 may be 0 then).
constexpr std::array<std::array<double, 2>, 21> WeightRanges = {{
    {MinStability, 100.0}, {MinStability, 100.0}, {MinStability, 100.0}, {MinStability, 100.0},
    {1.0, 10.0}, {0.001, 4.0}, {0.001, 4.0}, {0.001, 0.75}, {0.0, 4.5}, {0.0, 0.8},
    {0.001, 3.5}, {0.001, 5.0}, {0.001, 0.25}, {0.001, 0.9}, {0.0, 4.0}, {0.0, 1.0},
    {1.0, 6.0}, {0.0, 2.0}, {0.0, 2.0}, {0.0, 0.8}, {0.1, 0.8},
}};

} // namespace

std::optional<std::array<double, 21>> Fsrs::weightsFrom(const std::vector<double>& weights)
{
    if (weights.size() != 19 && weights.size() != 21)
        return std::nullopt;
    std::array<double, 21> w{};
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // A NaN would pass through clampTo unchanged, because both of its comparisons are false,
        // so the whole list is rejected instead.
        if (!std::isfinite(weights[i]))
            return std::nullopt;
        w[i] = clampTo(weights[i], WeightRanges[i][0], WeightRanges[i][1]);
    }
    if (weights.size() == 19) {
        // w19 = 0 turns off the S^-w19 damping of same-day reviews, and w20 gets the fixed FSRS-5
        // decay.
        w[19] = 0.0;
        w[20] = Fsrs5Decay;
    }
    return w;
}

Fsrs::Fsrs(const Parameters& parameters)
    : m_w(parameters.weights)
    , m_retention(parameters.desiredRetention > 0.0 && parameters.desiredRetention < 1.0
                      ? parameters.desiredRetention
                      : DefaultRetention)
    , m_maximumInterval(std::max(parameters.maximumInterval, 1))
{
    // The curve's exponent is negative: the default w20 of 0.1542 gives -0.1542.
    m_decay = -m_w[20];
    // The factor makes retrievability exactly 0.9 after `stability` days, since (1 + f)^decay =
    // 0.9. With decay -0.5 that is 1/0.81 - 1, which rounds to 0.2345679.
    m_factor = roundTo8(std::exp(std::log(0.9) / m_decay) - 1.0);
    // Solves retrievability(t, S) = retention for t / S, so an interval is the stability times
    // this modifier. At retention 0.9 it comes out at about 1; a lower retention gives a larger
    // one.
    m_intervalModifier = roundTo8((std::pow(m_retention, 1.0 / m_decay) - 1.0) / m_factor);
}

double Fsrs::retrievability(double elapsedDays, double stability) const
{
    // At zero elapsed days this is 1, and it falls below 0.9 once elapsedDays passes the
    // stability.
    return roundTo8(std::pow(1.0 + m_factor * elapsedDays / stability, m_decay));
}

double Fsrs::initDifficulty(int grade) const
{
    // The result is not clamped here, because next() reverts towards the unclamped
    // initDifficulty(4). For Again the exponent is 0, so the result is w4 (6.4133 by default).
    return roundTo8(m_w[4] - std::exp((grade - 1) * m_w[5]) + 1.0);
}

MemoryState Fsrs::initial(Grade grade) const
{
    const int g = int(grade);
    // A new card's stability is its grade's own weight, w0 to w3, and never below 0.1; with the
    // defaults Good starts at 2.3065.
    return {std::max(m_w[std::size_t(g - 1)], 0.1), clampTo(initDifficulty(g), 1.0, 10.0)};
}

MemoryState Fsrs::next(const MemoryState& before, double r, Grade grade, bool shortTerm) const
{
    const double s = before.stability;
    const double d = before.difficulty;
    const int g = int(grade);
    double stability;
    if (grade == Grade::Again) {
        const double afterFail = roundTo8(clampTo(m_w[11] * std::pow(d, -m_w[12])
                                                      * (std::pow(s + 1.0, m_w[13]) - 1.0)
                                                      * std::exp((1.0 - r) * m_w[14]),
                                                  MinStability, MaxStability));
        // A lapse never raises the stability; with same-day steps it keeps
        // at most what those steps would take back.
        const double ceiling = shortTerm ? s / std::exp(m_w[17] * m_w[18]) : s;
        // afterFail is already at least MinStability, so the result is the smaller of afterFail
        // and the ceiling, and never below MinStability.
        stability = clampTo(roundTo8(ceiling), MinStability, afterFail);
    } else {
        const double hardPenalty = grade == Grade::Hard ? m_w[15] : 1.0;
        const double easyBonus = grade == Grade::Easy ? m_w[16] : 1.0;
        // The growth term is zero when r is 1 (e^0 - 1), so a review where nothing was forgotten
        // keeps S. It grows more the lower r is, the easier the card and the smaller S.
        stability = roundTo8(clampTo(
            s * (1.0 + std::exp(m_w[8]) * (11.0 - d) * std::pow(s, -m_w[9])
                           * (std::exp((1.0 - r) * m_w[10]) - 1.0) * hardPenalty * easyBonus),
            MinStability, MaxStability));
    }
    // Good leaves this change at 0; Again adds 2 w6 and Easy subtracts w6.
    const double delta = -m_w[6] * (g - 3);
    // The change shrinks as d nears 10, so at d = 10 no grade raises it further.
    const double damped = d + roundTo8(delta * (10.0 - d) / 9.0);
    // Mean reversion moves the difficulty w7 of the way towards Easy's initial difficulty (0.1 %
    // with the defaults).
    const double reverted = roundTo8(m_w[7] * initDifficulty(4) + (1.0 - m_w[7]) * damped);
    return {stability, clampTo(reverted, 1.0, 10.0)};
}

int Fsrs::interval(double stability) const
{
    // The days are rounded half up and then held between 1 and the maximum interval. For example,
    // a stability of 2.3065 at retention 0.9 gives 2 days.
    const double days = std::floor(stability * m_intervalModifier + 0.5);
    return int(std::min(std::max(1.0, days), double(m_maximumInterval)));
}

bool Fsrs::fresh(const std::optional<MemoryState>& before)
{
    // A stored state out of range (never written by this scheduler) starts over.
    return !before || before->difficulty < 1.0 || before->stability < MinStability
           || !std::isfinite(before->difficulty) || !std::isfinite(before->stability);
}

MemoryState Fsrs::memoryAfter(const std::optional<MemoryState>& before, int elapsedDays, Grade grade) const
{
    if (fresh(before))
        return initial(grade);
    const int t = std::max(elapsedDays, 0);
    if (t > 0)
        return next(*before, retrievability(t, before->stability), grade, true);
    // The same day: S * e^(w17 (G - 3 + w18)) * S^-w19, never lower for a grade above Again.
    const double s = before->stability;
    const int g = int(grade);
    const double increase = std::pow(s, -m_w[19]) * std::exp(m_w[17] * (g - 3 + m_w[18]));
    // Hard, Good and Easy never lower the stability on the same day; Again is left unmasked and
    // may lower it.
    const double masked = grade >= Grade::Hard ? std::max(increase, 1.0) : increase;
    const double stability = roundTo8(clampTo(s * masked, MinStability, MaxStability));
    // Difficulty does not depend on r, so 1.0 only fills the argument, and the stability that
    // next() computes is discarded.
    return {stability, next(*before, 1.0, grade, true).difficulty};
}

Scheduled Fsrs::review(const std::optional<MemoryState>& before, int elapsedDays, Grade grade) const
{
    const int t = std::max(elapsedDays, 0);
    const bool fresh = Fsrs::fresh(before);
    std::array<MemoryState, 4> states;
    // A fresh card's states come from initial(), so its r is never read.
    const double r = fresh ? 1.0 : retrievability(t, before->stability);
    // shortTerm is off here, so a lapse keeps at most the old stability.
    for (int g = 1; g <= 4; ++g)
        states[std::size_t(g - 1)] = fresh ? initial(Grade(g)) : next(*before, r, Grade(g));

    // The four grades' intervals stay in order: Again < Hard < Good < Easy.
    std::array<int, 4> days;
    for (std::size_t i = 0; i < 4; ++i)
        days[i] = interval(states[i].stability);
    // For example, raw days 3, 3, 3, 5 become 3, 4, 5, 6: Again is capped by Hard, and each later
    // grade is at least one day past the one before.
    days[0] = std::min(days[0], days[1]);
    days[1] = std::max(days[1], days[0] + 1);
    days[2] = std::max(days[2], days[1] + 1);
    days[3] = std::max(days[3], days[2] + 1);

    const std::size_t chosen = std::size_t(int(grade) - 1);
    return {states[chosen], days[chosen]};
}

} // namespace lernplan
