/*
 * Computes the FSRS-6 prediction loss over review items and its exact gradient by reverse-mode
 * differentiation, and fits the 21 weights with Adam. columnsOf folds the items of one card into
 * columns, so that one walk through a card's reviews scores every item that is a prefix of it.
 * walk feeds each predicted recall to binaryLoss, and columnsLoss records that walk on a
 * per-thread tape and sweeps it backwards. fitWeights prepares the items, fits the initial
 * stabilities, cuts the rest into batches with batchesOf, and runs epochs of shuffled Adam steps,
 * each followed by clipWeights. Columns hold pointers into the items' review vectors, so the items
 * must outlive them.
 */
#include "FsrsOptimizer.h"

#include "Fsrs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>

namespace lernplan {

namespace {

// Bounds that every model state is clamped to (stability in days, difficulty), and the range a
// probability is kept in before it enters the log loss.
constexpr double MinStability = 0.001;
constexpr double MaxStability = 36500.0;
constexpr double MinDifficulty = 1.0;
constexpr double MaxDifficulty = 10.0;
constexpr double MinProbability = 1e-7;
constexpr double MaxProbability = 1.0 - 1e-7;

// How far each weight strays across learners; the pull towards the
// starting weights is measured in these units.
constexpr Weights WeightSpread = {6.43, 9.66, 17.58, 27.85, 0.57, 0.28, 0.6,  0.12, 0.39, 0.18, 0.33,
                                  0.3,  0.09, 0.16,  0.57,  0.25, 1.03, 0.31, 0.32, 0.14, 0.27};

// Reverse mode: every operation on a Var is written to the tape with its
// local derivatives; one sweep backwards from the scored predictions gives
// the loss's derivative by each weight. The tape belongs to the thread.
struct Tape {
    // A node has at most two parents, a and b (-1 when absent), with the partial derivatives da
    // and db of the node's value by them. Parents always have lower indices than the node, so
    // sweeping the indices downwards reaches each node only after every node that uses it.
    struct Node {
        int a = -1;
        int b = -1;
        double da = 0;
        double db = 0;
    };
    std::vector<Node> nodes;
    // The loss's derivative by each node's value, indexed like nodes; columnsLoss sizes it before
    // each sweep.
    std::vector<double> adjoint;
};
// Set by columnsLoss for the length of one call; any Var operation with a non-constant operand
// pushes onto it, so Var arithmetic needs it set.
thread_local Tape* tape = nullptr;

struct Var {
    double v = 0;
    int i = -1; // node on the tape; -1 for a constant
    Var(double value = 0) : v(value) {}
    // With both parents constant the result stays a constant and nothing is written; otherwise the
    // new node's index is the tape's size before the push.
    Var(double value, int a, double da, int b = -1, double db = 0) : v(value)
    {
        if (a < 0 && b < 0)
            return;
        i = int(tape->nodes.size());
        tape->nodes.push_back({a, b, da, db});
    }
};

inline double value(double x) { return x; }
inline double value(const Var& x) { return x.v; }

// Each operator records its local derivatives: for a·b these are b and a, for a/b they are 1/b and
// −a/b². A double operand is a constant, so only the Var side becomes a parent.
inline Var operator+(const Var& a, const Var& b) { return Var(a.v + b.v, a.i, 1.0, b.i, 1.0); }
inline Var operator+(const Var& a, double b) { return Var(a.v + b, a.i, 1.0); }
inline Var operator+(double a, const Var& b) { return Var(a + b.v, b.i, 1.0); }
inline Var operator-(const Var& a) { return Var(-a.v, a.i, -1.0); }
inline Var operator-(const Var& a, const Var& b) { return Var(a.v - b.v, a.i, 1.0, b.i, -1.0); }
inline Var operator-(const Var& a, double b) { return Var(a.v - b, a.i, 1.0); }
inline Var operator-(double a, const Var& b) { return Var(a - b.v, b.i, -1.0); }
inline Var operator*(const Var& a, const Var& b) { return Var(a.v * b.v, a.i, b.v, b.i, a.v); }
inline Var operator*(const Var& a, double b) { return Var(a.v * b, a.i, b); }
inline Var operator*(double a, const Var& b) { return Var(a * b.v, b.i, a); }
inline Var operator/(const Var& a, const Var& b)
{
    const double r = a.v / b.v;
    return Var(r, a.i, 1.0 / b.v, b.i, -r / b.v);
}
inline Var operator/(const Var& a, double b) { return Var(a.v / b, a.i, 1.0 / b); }
inline Var operator/(double a, const Var& b)
{
    const double r = a / b.v;
    return Var(r, b.i, -r / b.v);
}
inline Var exp(const Var& a)
{
    const double r = std::exp(a.v);
    return Var(r, a.i, r);
}
inline Var log(const Var& a) { return Var(std::log(a.v), a.i, 1.0 / a.v); }
// base > 0
inline Var pow(const Var& base, const Var& exponent)
{
    const double r = std::pow(base.v, exponent.v);
    // r·exponent/base is exponent·base^(exponent−1) written with r; the derivative by the
    // exponent, r·ln(base), is only defined for a positive base.
    return Var(r, base.i, r * exponent.v / base.v, exponent.i, r * std::log(base.v));
}

// Outside the range the value is the bound and does not move with the
// weights; on the bound it still does.
template <class T>
T clampTo(const T& x, double low, double high)
{
    if (value(x) < low)
        return T(low);
    if (value(x) > high)
        return T(high);
    return x;
}

// FSRS-6 as the fit uses it: the same formulas as the scheduler, without
// its rounding, with the short-term formula for same-day reviews.
template <class T>
struct Model {
    // A reference: the weights array must outlive the model.
    const std::array<T, 21>& w;
    // Derived once from the weights; on a Var model they are nodes right after the 21 weights and
    // are shared by all columns.
    T decay, factor, expW8, failureDivisor, easyDifficulty;

    explicit Model(const std::array<T, 21>& weights) : w(weights)
    {
        using std::exp;
        using std::log;
        decay = -w[20];
        // factor is 0.9^(1/decay) − 1, so recall(t, s) is exactly 0.9 when t equals s: (1·factor +
        // 1)^decay = 0.9.
        factor = exp(std::log(0.9) / decay) - 1.0;
        expW8 = exp(w[8]);
        failureDivisor = exp(w[17] * w[18]);
        // Difficulty of a first Easy grade, the target that w7 pulls every later difficulty
        // towards.
        easyDifficulty = initDifficulty(4);
    }

    T initDifficulty(int grade) const
    {
        using std::exp;
        // Grade 1 gives w4 − 1 + 1 = w4; each higher grade subtracts exp(w5·(grade−1)) − 1 more.
        return w[4] - exp(w[5] * double(grade - 1)) + 1.0;
    }

    T recall(double t, const T& s) const
    {
        using std::pow;
        // The curve falls from 1 at t = 0 through 0.9 at t = s and keeps falling, because decay is
        // negative.
        return pow(T(t) / s * factor + 1.0, decay);
    }

    void first(int grade, T& s, T& d) const
    {
        // The first grade g picks stability w[g−1]; the grade must be in 1..4, since it indexes w
        // directly.
        s = clampTo(w[std::size_t(grade - 1)], MinStability, MaxStability);
        d = clampTo(initDifficulty(grade), MinDifficulty, MaxDifficulty);
    }

    void next(T& s, T& d, int deltaT, int grade) const
    {
        using std::exp;
        using std::pow;
        // The state is clamped again on entry, so a state passed in from outside through modelStep
        // is also brought into range.
        const T lastS = clampTo(s, MinStability, MaxStability);
        const T lastD = clampTo(d, MinDifficulty, MaxDifficulty);
        const double g = grade;
        T newS;
        if (deltaT == 0) {
            // Same-day review: the stability is multiplied by exp(w17·(g − 3 + w18))·S^(−w19), so
            // large stabilities grow less.
            T factorToday = exp(w[17] * (g - 3.0 + w[18])) * pow(lastS, -w[19]);
            if (grade >= 2 && value(factorToday) < 1.0)
                factorToday = T(1.0); // a same-day success never lowers the stability
            newS = lastS * factorToday;
        } else {
            const T r = recall(deltaT, lastS);
            if (grade == 1) {
                const T raw = w[11] * pow(lastD, -w[12]) * (pow(lastS + 1.0, w[13]) - 1.0) * exp((1.0 - r) * w[14]);
                // A lapse takes the smaller of the forgetting formula and S / exp(w17·w18). The
                // choice is made on values, so the gradient flows only through the chosen branch.
                const T floor = lastS / failureDivisor;
                newS = value(floor) < value(raw) ? floor : raw;
            } else {
                // A success grows the stability more when the difficulty is low (the factor 11 −
                // D), the stability is small, and recall at the review was low; the last factor is
                // zero when r is 1.
                T increase = expW8 * (11.0 - lastD) * pow(lastS, -w[9]) * (exp((1.0 - r) * w[10]) - 1.0);
                if (grade == 2)
                    increase = increase * w[15];
                else if (grade == 4)
                    increase = increase * w[16];
                newS = lastS * (increase + 1.0);
            }
        }
        // Good (g = 3) leaves the difficulty as it is; every step away adds −w6·(g−3)·(10 − D)/9,
        // so a difficulty near 10 moves little. w7 then blends the result towards the Easy
        // starting difficulty.
        const T nextD = lastD + (10.0 - lastD) * (-w[6] * (g - 3.0)) / 9.0;
        d = clampTo(w[7] * (easyDifficulty - nextD) + nextD, MinDifficulty, MaxDifficulty);
        s = clampTo(newS, MinStability, MaxStability);
    }
};

// One card's review sequence with the weight of the item ending at each
// review (0 where there is none).
struct Column {
    // Points into the review vector of the longest item merged here.
    const std::vector<FitReview>* reviews = nullptr;
    // Indexed by review position; only positions from 1 on can hold a weight, since every merged
    // item has at least two reviews.
    std::vector<double> weights;
    // Number of items merged into the column; batchesOf counts these against the batch size.
    std::size_t predictions = 0;
};

std::vector<Column> columnsOf(const std::vector<FitItem>& items, const std::vector<double>& itemWeights,
                              bool perCard = true)
{
    // Without perCard each item gets its own column, weighted only at its last position.
    if (!perCard) {
        std::vector<Column> columns;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // An item with fewer than two reviews has nothing to predict and is left out in both
            // branches.
            if (items[i].reviews.size() < 2)
                continue;
            Column column{&items[i].reviews, std::vector<double>(items[i].reviews.size(), 0.0), 1};
            column.weights.back() = itemWeights[i];
            columns.push_back(std::move(column));
        }
        return columns;
    }
    // The map orders the cards by id, so the same items always give the same column order.
    std::map<std::int64_t, std::vector<std::size_t>> byCard;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].reviews.size() >= 2)
            byCard[items[i].card].push_back(i);
    }
    std::vector<Column> columns;
    for (auto& [card, indices] : byCard) {
        std::stable_sort(indices.begin(), indices.end(), [&items](std::size_t a, std::size_t b) {
            return items[a].reviews.size() > items[b].reviews.size();
        });
        // Longest first: each shorter item joins a column it is a prefix of.
        const std::size_t firstColumn = columns.size();
        for (std::size_t i : indices) {
            const std::vector<FitReview>& reviews = items[i].reviews;
            Column* target = nullptr;
            for (std::size_t c = firstColumn; c < columns.size() && !target; ++c) {
                const auto& full = *columns[c].reviews;
                // std::equal compares over the item's length only; the candidate is never shorter,
                // because longer items came first. For example, items [a,b] and [a,b,c] of one
                // card share the column [a,b,c], weighted at positions 1 and 2.
                if (std::equal(reviews.begin(), reviews.end(), full.begin()))
                    target = &columns[c];
            }
            if (!target) {
                columns.push_back({&reviews, std::vector<double>(reviews.size(), 0.0), 0});
                // target is used before the next push_back, which could move the columns.
                target = &columns.back();
            }
            // Identical items of one card land on the same position, and their weights add up.
            target->weights[reviews.size() - 1] += itemWeights[i];
            target->predictions += 1;
        }
    }
    return columns;
}

// Walks a column's reviews; `score(position, recall)` for each item.
template <class T, class Score>
void walk(const Model<T>& model, const Column& column, Score&& score)
{
    const std::vector<FitReview>& reviews = *column.reviews;
    const std::size_t length = column.weights.size();
    // s and d hold the state after all reviews before pos; the recall for pos is read before
    // review pos is applied, with its deltaT as the elapsed days.
    T s, d;
    model.first(reviews[0].grade, s, d);
    for (std::size_t pos = 1; pos < length; ++pos) {
        if (column.weights[pos] != 0.0)
            score(pos, model.recall(reviews[pos].deltaT, s));
        // The last review's own update is skipped: nothing after it is predicted.
        if (pos + 1 < length)
            model.next(s, d, reviews[pos].deltaT, reviews[pos].grade);
    }
}

// Log loss of one prediction and its derivative by the prediction; the
// prediction is kept off 0 and 1, where the derivative stops.
std::pair<double, double> binaryLoss(double r, bool known, double weight)
{
    // Example: r = 0.9 on a known review with weight 1 gives a loss of −ln 0.9 ≈ 0.105 and a slope
    // of −1/0.9 ≈ −1.11.
    const double p = std::clamp(r, MinProbability, MaxProbability);
    const double loss = -(known ? std::log(p) : std::log(1.0 - p)) * weight;
    // Where r was clamped the loss no longer moves with r, so the slope is 0.
    const double slope = r > MinProbability && r < MaxProbability ? -weight * (known ? 1.0 / p : -1.0 / (1.0 - p)) : 0.0;
    return {loss, slope};
}

// Loss only, on a plain double model without a tape; fitWeights uses it to rank epochs.
double columnsLossOnly(const std::vector<Column>& columns, const Weights& w)
{
    const Model<double> model(w);
    double loss = 0.0;
    for (const Column& column : columns) {
        walk(model, column, [&](std::size_t pos, double r) {
            loss += binaryLoss(r, (*column.reviews)[pos].grade > 1, column.weights[pos]).first;
        });
    }
    return loss;
}

// Adds node k's adjoint, times each local derivative, onto its parents by the chain rule; a zero
// adjoint adds nothing and is skipped.
void propagate(Tape& t, std::size_t k)
{
    const double g = t.adjoint[k];
    if (g == 0.0)
        return;
    const Tape::Node& n = t.nodes[k];
    if (n.a >= 0)
        t.adjoint[std::size_t(n.a)] += n.da * g;
    if (n.b >= 0)
        t.adjoint[std::size_t(n.b)] += n.db * g;
}

LossGradient columnsLoss(const std::vector<Column>& columns, const Weights& w)
{
    // The tape in place before the call is put back at the end.
    Tape local;
    Tape* const previous = tape;
    tape = &local;
    std::array<Var, 21> vw;
    // The weights take nodes 0..20 with no parents, so adjoint[i] ends up as the derivative by
    // weight i; this needs the local tape to start empty.
    for (std::size_t i = 0; i < 21; ++i) {
        vw[i] = Var(w[i]);
        vw[i].i = int(i);
        local.nodes.push_back({});
    }
    LossGradient out;
    const Model<Var> model(vw);
    // The weights and the model's constants come first on the tape; each
    // column then gets its own part, swept back to them at once.
    const std::size_t shared = local.nodes.size();
    std::vector<double> sharedAdjoint(shared, 0.0);
    std::vector<std::pair<int, double>> seeds;
    for (const Column& column : columns) {
        // Dropping the previous column's nodes keeps the tape no longer than the shared constants
        // plus one column's walk.
        local.nodes.resize(shared);
        seeds.clear();
        walk(model, column, [&](std::size_t pos, const Var& r) {
            const auto [loss, slope] = binaryLoss(r.v, (*column.reviews)[pos].grade > 1, column.weights[pos]);
            out.loss += loss;
            // A constant recall has no node to seed, and a zero slope would add nothing.
            if (slope != 0.0 && r.i >= 0)
                seeds.emplace_back(r.i, slope);
        });
        if (seeds.empty())
            continue;
        local.adjoint.assign(local.nodes.size(), 0.0);
        for (const auto& [node, slope] : seeds)
            local.adjoint[std::size_t(node)] += slope;
        // The nodes from shared upwards belong to this column. The constants' adjoints are only
        // collected here and are swept once at the end, which gives the same sum by linearity.
        for (std::size_t k = local.nodes.size(); k-- > shared;)
            propagate(local, k);
        for (std::size_t k = 0; k < shared; ++k)
            sharedAdjoint[k] += local.adjoint[k];
    }
    local.nodes.resize(shared);
    local.adjoint = sharedAdjoint;
    // Only the model constants (21 to shared−1) still pass their adjoints on; the weights are the
    // roots and keep theirs.
    for (std::size_t k = shared; k-- > 21;)
        propagate(local, k);
    for (std::size_t i = 0; i < 21; ++i)
        out.gradient[i] = local.adjoint[i];
    tape = previous;
    return out;
}

} // namespace

// A non-finite weight is replaced by the default weight at its index; every other weight is
// clamped to its range.
void clipWeights(Weights& w)
{
    // Short-term formula on, one relearning step: the reference's ranges.
    constexpr std::array<std::array<double, 2>, 21> Ranges = {{
        {MinStability, 100.0}, {MinStability, 100.0}, {MinStability, 100.0}, {MinStability, 100.0},
        {MinDifficulty, MaxDifficulty}, {0.001, 4.0}, {0.001, 4.0}, {0.001, 0.75}, {0.0, 4.5}, {0.0, 0.8},
        {0.001, 3.5}, {0.001, 5.0}, {0.001, 0.25}, {0.001, 0.9}, {0.0, 4.0}, {0.0, 1.0},
        {1.0, 6.0}, {0.0, 2.0}, {0.0, 2.0}, {0.01, 0.8}, {0.1, 0.8},
    }};
    for (std::size_t i = 0; i < 21; ++i)
        w[i] = std::isfinite(w[i]) ? std::clamp(w[i], Ranges[i][0], Ranges[i][1]) : DefaultWeights[i];
}

std::vector<double> recencyWeights(std::size_t count)
{
    std::vector<double> weights(count);
    // last is at least 1, so a single item gets 0.25 without a division by zero. Five items get
    // 0.25, 0.262, 0.344, 0.566 and 1.0.
    const double last = std::max(double(count) - 1.0, 1.0);
    for (std::size_t i = 0; i < count; ++i)
        weights[i] = 0.25 + 0.75 * std::pow(double(i) / last, 3.0);
    return weights;
}

LossGradient weightedLoss(const std::vector<FitItem>& items, const std::vector<double>& itemWeights, const Weights& w)
{
    return columnsLoss(columnsOf(items, itemWeights), w);
}

double logLoss(const std::vector<FitItem>& items, const Weights& w)
{
    // Every item weighs 1, so count is the number of items with at least two reviews and the
    // result is their mean loss; it is 0 when there are none.
    const std::vector<Column> columns = columnsOf(items, std::vector<double>(items.size(), 1.0));
    const Model<double> model(w);
    double loss = 0.0;
    double count = 0.0;
    for (const Column& column : columns) {
        walk(model, column, [&](std::size_t pos, double r) {
            loss += binaryLoss(r, (*column.reviews)[pos].grade > 1, column.weights[pos]).first;
            count += column.weights[pos];
        });
    }
    return count > 0 ? loss / count : 0.0;
}

double predictedRecall(const std::vector<FitItem>& items, const Weights& w)
{
    // Weighted as in logLoss: the plain mean of the predicted recalls, 0 without items.
    const std::vector<Column> columns = columnsOf(items, std::vector<double>(items.size(), 1.0));
    const Model<double> model(w);
    double sum = 0.0;
    double count = 0.0;
    for (const Column& column : columns) {
        walk(model, column, [&](std::size_t pos, double r) {
            sum += r * column.weights[pos];
            count += column.weights[pos];
        });
    }
    return count > 0 ? sum / count : 0.0;
}

MemoryState modelStep(const Weights& w, const std::optional<MemoryState>& before, int deltaT, int grade)
{
    const Model<double> model(w);
    double s = 0;
    double d = 0;
    if (!before) {
        // Grades outside 1..4 are clamped before they index the weights, and a negative deltaT
        // counts as 0, which selects the same-day formula.
        model.first(std::clamp(grade, 1, 4), s, d);
    } else {
        s = before->stability;
        d = before->difficulty;
        model.next(s, d, std::max(deltaT, 0), std::clamp(grade, 1, 4));
    }
    return {s, d};
}

double modelRecall(const Weights& w, double elapsedDays, double stability)
{
    // Negative elapsed days count as 0 (recall 1), and the stability is kept at MinStability or
    // above so the division in recall stays finite.
    return Model<double>(w).recall(std::max(elapsedDays, 0.0), std::max(stability, MinStability));
}

namespace {

// A batch's columns and the number of items they score; that number sets the batch's share of the
// pull towards the starting weights.
struct Batch {
    std::vector<Column> columns;
    std::size_t items = 0;
    std::vector<FitItem> owned; // the items the columns point into, when not the caller's
};

// Items sorted by length (stable), batchSize items a batch; within a batch
// the items of one card are computed together, which gives the same sum.
// With `perCard`, whole cards go to a batch instead, shortest cards first.
std::vector<Batch> batchesOf(const std::vector<FitItem>& items, const std::vector<double>& weights,
                             std::size_t batchSize, bool perCard)
{
    std::vector<Batch> batches;
    if (perCard) {
        std::vector<Column> columns = columnsOf(items, weights);
        std::stable_sort(columns.begin(), columns.end(),
                         [](const Column& a, const Column& b) { return a.weights.size() < b.weights.size(); });
        Batch current;
        for (Column& column : columns) {
            // A new batch starts when the next column would push the count over batchSize, but a
            // batch is never left empty, so a card with more items than batchSize gets a batch of
            // its own. With batchSize 512, columns of 300 and 250 items go to two batches. These
            // columns point into the caller's items.
            if (!current.columns.empty() && current.items + column.predictions > batchSize) {
                batches.push_back(std::move(current));
                current = {};
            }
            current.items += column.predictions;
            current.columns.push_back(std::move(column));
        }
        if (!current.columns.empty())
            batches.push_back(std::move(current));
        return batches;
    }
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&items](std::size_t a, std::size_t b) {
        return items[a].reviews.size() < items[b].reviews.size();
    });
    for (std::size_t from = 0; from < order.size(); from += batchSize) {
        const std::size_t to = std::min(order.size(), from + batchSize);
        std::vector<FitItem> chunk;
        std::vector<double> chunkWeights;
        for (std::size_t k = from; k < to; ++k) {
            // Copies: the chunk owns its items, and columnsOf merges the items of one card only
            // inside the chunk.
            chunk.push_back(items[order[k]]);
            chunkWeights.push_back(weights[order[k]]);
        }
        Batch batch;
        batch.items = chunk.size();
        batch.columns = columnsOf(chunk, chunkWeights);
        batch.owned = std::move(chunk);
        // The columns point into the items; moving the vector keeps its buffer.
        batches.push_back(std::move(batch));
    }
    return batches;
}

// Adam with bias correction. The moments and the step count carry over from call to call, so one
// instance serves one fit.
class Adam {
public:
    void step(Weights& w, const Weights& gradient, double rate)
    {
        constexpr double Beta1 = 0.9;
        constexpr double Beta2 = 0.999;
        constexpr double Epsilon = 1e-8;
        ++m_t;
        // The bias terms make up for the moments starting at 0: at the first step m/bias1 is the
        // gradient and v/bias2 its square, so each weight moves by about the rate.
        const double bias1 = 1.0 - std::pow(Beta1, m_t);
        const double bias2 = 1.0 - std::pow(Beta2, m_t);
        for (std::size_t i = 0; i < 21; ++i) {
            m_m[i] = Beta1 * m_m[i] + (1.0 - Beta1) * gradient[i];
            m_v[i] = Beta2 * m_v[i] + (1.0 - Beta2) * gradient[i] * gradient[i];
            w[i] -= rate * (m_m[i] / bias1) / (std::sqrt(m_v[i] / bias2) + Epsilon);
        }
    }

private:
    Weights m_m{};
    Weights m_v{};
    int m_t = 0;
};

} // namespace

std::optional<FitResult> fitWeights(const std::vector<FitItem>& items, const FitProgress& progress,
                                    const TrainingOptions& options)
{
    FitResult result;
    std::copy(DefaultWeights.begin(), DefaultWeights.end(), result.weights.begin());
    const PreparedItems prepared = prepareItems(items);
    result.items = prepared.training.size();
    // Fewer than MinItemsToFit training items, or no first grade with data, leaves the default
    // weights.
    if (prepared.training.size() < MinItemsToFit)
        return result;
    const auto initial = fitInitialStability(prepared.initialization, averageRecall(prepared.training));
    if (!initial)
        return result;
    Weights start = result.weights;
    std::copy(initial->stability.begin(), initial->stability.end(), start.begin());
    result.weights = start;
    result.kind = FitKind::InitialStability;
    // Stops after w0..w3 when there are too few items to train, or when the training and
    // initialization sets are the same size.
    if (prepared.training.size() == prepared.initialization.size() || prepared.training.size() < MinItemsToTrain)
        return result;

    // The recency weights follow the training order, so an item keeps the weight of its position
    // even when items before it are dropped by maxSequence.
    const std::vector<double> recency = recencyWeights(prepared.training.size());
    std::vector<FitItem> kept;
    std::vector<double> keptWeights;
    for (std::size_t i = 0; i < prepared.training.size(); ++i) {
        if (prepared.training[i].reviews.size() <= options.maxSequence) {
            kept.push_back(prepared.training[i]);
            keptWeights.push_back(recency[i]);
        }
    }
    const std::size_t total = kept.size();
    const std::vector<Batch> batches = batchesOf(kept, keptWeights, std::max<std::size_t>(options.batchSize, 1), options.cardBatches);
    // Planned step count for the cosine schedule, total / batchSize + 1 per epoch. Example: 1000
    // items, batch size 512 and 5 epochs give 10 steps, and step 5 runs at half the learning rate.
    const double steps = double((total / std::max<std::size_t>(options.batchSize, 1) + 1) * std::size_t(std::max(options.epochs, 0)));
    constexpr double Pi = 3.14159265358979323846;

    Weights w = start;
    Adam adam;
    std::mt19937_64 random(options.seed);
    std::vector<std::size_t> order(batches.size());
    std::size_t step = 0;
    Weights best = w;
    double bestLoss = std::numeric_limits<double>::infinity();
    for (int epoch = 0; epoch < options.epochs; ++epoch) {
        // A Fisher–Yates shuffle of the batch order, restarted from the identity each epoch, so
        // the order depends only on the seed and the epoch.
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        for (std::size_t i = order.size(); i > 1; --i)
            std::swap(order[i - 1], order[std::size_t(random() % i)]);
        std::size_t done = 0;
        for (std::size_t b : order) {
            const Batch& batch = batches[b];
            const double rate = options.learningRate * (1.0 + std::cos(Pi * double(step) / steps)) / 2.0;
            ++step;
            LossGradient lg = columnsLoss(batch.columns, w);
            // Each batch carries its share batch.items/total of the pull gamma·Σ((w −
            // start)/spread)²; the added term is the derivative of that share.
            const double pull = options.gamma * double(batch.items) / double(total);
            for (std::size_t i = 0; i < 21; ++i)
                lg.gradient[i] += 2.0 * (w[i] - start[i]) / (WeightSpread[i] * WeightSpread[i]) * pull;
            adam.step(w, lg.gradient, rate);
            // Clipping after every step keeps the next batch's model inside the ranges.
            clipWeights(w);
            done += batch.items;
            // Progress counts items: epoch·total plus the items done this epoch, out of
            // epochs·total. A false answer ends the fit with nothing.
            if (progress && !progress(std::size_t(epoch) * total + std::min(done, total), std::size_t(options.epochs) * total))
                return std::nullopt;
        }
        // The weights of the epoch with the lowest loss on all items win.
        if (options.keepBestEpoch) {
            // The training objective over all batches, each with its share of the pull; the strict
            // comparison keeps the earlier epoch on a tie.
            double loss = 0.0;
            for (const Batch& batch : batches) {
                loss += columnsLossOnly(batch.columns, w);
                const double pull = options.gamma * double(batch.items) / double(total);
                for (std::size_t i = 0; i < 21; ++i)
                    loss += (w[i] - start[i]) * (w[i] - start[i]) / (WeightSpread[i] * WeightSpread[i]) * pull;
            }
            if (loss < bestLoss) {
                bestLoss = loss;
                best = w;
            }
        }
    }
    // A bestLoss that is still infinite means no epoch was ranked, and the last weights stay.
    if (options.keepBestEpoch && std::isfinite(bestLoss))
        w = best;

    std::map<int, double> fitted;
    // The trained w0..w3 go through smoothInitialStability with the first-grade counts; if it
    // returns nothing they stay as trained.
    for (int grade = 1; grade <= 4; ++grade)
        fitted[grade] = w[std::size_t(grade - 1)];
    if (const auto smoothed = smoothInitialStability(fitted, initial->ratingCounts))
        std::copy(smoothed->begin(), smoothed->end(), w.begin());
    if (!std::all_of(w.begin(), w.end(), [](double x) { return std::isfinite(x); }))
        return result; // the initial stabilities at least
    result.weights = w;
    result.kind = FitKind::Full;
    return result;
}

} // namespace lernplan
