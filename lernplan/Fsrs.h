#pragma once
// FSRS-6, the scheduler Anki uses by default, no fuzz. review() is its
// long-term form (whole days, ts-fsrs with enable_short_term = false);
// memoryAfter() its short-term form, on which the plan's learning steps
// (FsrsSteps.h) build. Both follow the reference implementation ts-fsrs
// number for number, including its rounding to eight decimals and its rule
// that keeps the grades' intervals in order, so its published values hold
// here too.

#include <array>
#include <optional>
#include <vector>

namespace lernplan {

enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

// The published default weights of FSRS-6.
inline constexpr std::array<double, 21> DefaultWeights = {
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

inline constexpr double DefaultRetention = 0.9;

struct MemoryState {
    double stability = 0; // days until recall falls to 90 %
    double difficulty = 0; // 1 .. 10

    bool operator==(const MemoryState&) const = default;
};

struct Parameters {
    std::array<double, 21> weights = DefaultWeights;
    double desiredRetention = DefaultRetention;
    int maximumInterval = 36500;
};

// What one review leads to.
struct Scheduled {
    MemoryState state;
    int interval = 0; // whole days until the next review
};

class Fsrs {
public:
    // A desired retention outside (0, 1) has no meaning; the default is used then.
    explicit Fsrs(const Parameters& parameters = {});

    // Weights in the form the scheduler works with: 21 weights clipped to
    // their allowed ranges; 19 (FSRS-5) are filled up as ts-fsrs does.
    // Nothing for any other count or a weight that is not a number.
    static std::optional<std::array<double, 21>> weightsFrom(const std::vector<double>& weights);

    // `before` is empty for a card never reviewed; elapsedDays counts from
    // its last review (negative counts as 0).
    Scheduled review(const std::optional<MemoryState>& before, int elapsedDays, Grade grade) const;

    // Short-term form (ts-fsrs, enable_short_term = true): the memory state
    // after a grade `elapsedDays` after the last one. A review on the same
    // day changes the stability by the short-term formula; a lapse keeps at
    // most S / e^(w17 * w18). `before` empty: a new card.
    MemoryState memoryAfter(const std::optional<MemoryState>& before, int elapsedDays, Grade grade) const;
    // Whole days until a review at this stability (at least 1).
    int interval(double stability) const;

    // Probability of recall after `elapsedDays` at this stability.
    double retrievability(double elapsedDays, double stability) const;
    double desiredRetention() const { return m_retention; }

private:
    std::array<double, 21> m_w;
    double m_retention;
    int m_maximumInterval;
    double m_decay;
    double m_factor;
    double m_intervalModifier;

    MemoryState initial(Grade grade) const;
    MemoryState next(const MemoryState& s, double r, Grade grade, bool shortTerm = false) const;
    double initDifficulty(int grade) const;
    static bool fresh(const std::optional<MemoryState>& before);
};

} // namespace lernplan
