#pragma once
// Fits FSRS-6's 21 weights to a learner's own review log, as the reference
// optimizer fsrs-rs does: items and filter from FsrsItems, the initial
// stabilities first, then Adam over batches of whole cards with a learning
// rate on a cosine curve, a pull towards the starting weights and the
// weights kept in their ranges after every step. Same-day reviews go
// through the short-term formula (w17..w19). The gradient comes from the
// model itself, carried forward through each card's reviews.
// Plain C++, no Qt: it runs on any thread.

#include "Fsrs.h"
#include "FsrsItems.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace lernplan {

using Weights = std::array<double, 21>;

struct TrainingOptions {
    int epochs = 5;
    std::size_t batchSize = 512;
    double learningRate = 0.04;
    double gamma = 1.0; // strength of the pull towards the starting weights
    std::size_t maxSequence = 256;
    std::uint64_t seed = 2023;
    bool cardBatches = false; // whole cards to a batch instead of items by length
    bool keepBestEpoch = true; // else the last epoch's weights
};

// Below this many items the defaults stay; below the second only the
// initial stabilities are fitted.
inline constexpr std::size_t MinItemsToFit = 8;
inline constexpr std::size_t MinItemsToTrain = 64;

// The weights brought into the ranges the fit allows.
void clipWeights(Weights& w);

// The item weights the reference uses: later items count up to four times
// as much as the first ones.
std::vector<double> recencyWeights(std::size_t count);

struct LossGradient {
    double loss = 0;    // sum over the items of weight × log loss
    Weights gradient{}; // its derivative by each weight
};
// Items of one card (prefixes of one review sequence) are computed together.
LossGradient weightedLoss(const std::vector<FitItem>& items, const std::vector<double>& itemWeights,
                          const Weights& w);
// Mean log loss of the items' last reviews (each item counts once).
double logLoss(const std::vector<FitItem>& items, const Weights& w);
// Mean predicted probability of recall at the items' last reviews.
double predictedRecall(const std::vector<FitItem>& items, const Weights& w);

// The fit's model of one review, the short-term formula on a same-day
// review (deltaT 0) included; `before` is empty for a card's first review.
MemoryState modelStep(const Weights& w, const std::optional<MemoryState>& before, int deltaT, int grade);
// Probability of recall after `elapsedDays` at this stability.
double modelRecall(const Weights& w, double elapsedDays, double stability);

enum class FitKind {
    Defaults,         // too few items: the default weights
    InitialStability, // few items: w0..w3 fitted, the others default
    Full
};

struct FitResult {
    Weights weights{};
    FitKind kind = FitKind::Defaults;
    std::size_t items = 0; // items the fit learnt from
};

// Reports items done of items in all epochs; returning false stops the fit.
using FitProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Nothing only when the progress report stopped it.
std::optional<FitResult> fitWeights(const std::vector<FitItem>& items, const FitProgress& progress = {},
                                    const TrainingOptions& options = {});

} // namespace lernplan
