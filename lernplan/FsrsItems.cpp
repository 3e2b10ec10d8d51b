/*
 * Turns a time-ordered review log into fitting items and estimates FSRS initial stabilities from
 * them. formItems() cuts each card's history into items, one per review on a later day.
 * prepareItems() groups the items whose only later-day review is their last by first grade and
 * first interval, keeps the groups fit for the initial-stability fit and drops outlying first
 * intervals from training. fitInitialStability() minimises a log loss per first grade with a
 * ternary search, and smoothInitialStability() orders the four results and fills in grades without
 * data.
 */
#include "FsrsItems.h"

#include "Fsrs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_map>

namespace lernplan {

namespace {

constexpr double MinStability = 0.001;
constexpr double MaxInitialStability = 100.0;

} // namespace

int FitItem::longTermCount() const
{
    // Counts the reviews on a later day than the one before; the first review has deltaT 0 and
    // never counts.
    return int(std::count_if(reviews.begin(), reviews.end(), [](const FitReview& r) { return r.deltaT > 0; }));
}

const FitReview& FitItem::firstLongTerm() const
{
    // Every item ends on a later day than the review before, so there is one.
    const auto found = std::find_if(reviews.begin(), reviews.end(), [](const FitReview& r) { return r.deltaT > 0; });
    // back() is reached only for an item that has no such review.
    return found != reviews.end() ? *found : reviews.back();
}

std::vector<FitItem> formItems(const std::vector<LoggedGrade>& log)
{
    struct CardReviews {
        std::vector<FitReview> reviews;
        std::int64_t lastDay = 0;
    };
    std::unordered_map<std::int64_t, CardReviews> cards;
    // The log is in time order, so items come out in the order of their last review.
    std::vector<FitItem> items;
    for (const LoggedGrade& entry : log) {
        // A card seen for the first time gets an empty record here.
        CardReviews& card = cards[entry.card];
        // For example, days 10, 10, 13 give deltaT 0, 0, 3; a day before the previous one counts
        // as 0.
        const int deltaT = card.reviews.empty() ? 0 : int(std::max<std::int64_t>(entry.day - card.lastDay, 0));
        card.reviews.push_back({std::clamp(entry.grade, 1, 4), deltaT});
        card.lastDay = entry.day;
        // An item is the card's history up to and including a review on a later day, copied whole.
        // Same-day reviews and the first review form no item, so days 10, 10, 13 yield one item of
        // three reviews.
        if (card.reviews.size() > 1 && deltaT > 0)
            items.push_back({entry.card, card.reviews});
    }
    return items;
}

PreparedItems prepareItems(const std::vector<FitItem>& items)
{
    // first grade -> first interval -> indices of the items predicting it
    std::map<int, std::map<int, std::vector<std::size_t>>> groups;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Only items with exactly one later-day review go into groups, keyed by their first grade
        // and by the deltaT of current().
        if (items[i].longTermCount() == 1)
            groups[items[i].reviews.front().grade][items[i].current().deltaT].push_back(i);
    }
    // Indexed by grades 1 to 4; slot 0 stays unused.
    std::array<std::set<int>, 5> removed;
    std::vector<std::size_t> kept;
    for (const auto& [grade, byInterval] : groups) {
        std::vector<std::pair<int, const std::vector<std::size_t>*>> subGroups;
        std::size_t total = 0;
        for (const auto& [interval, indices] : byInterval) {
            subGroups.emplace_back(interval, &indices);
            total += indices.size();
        }
        // Smallest groups first, the shorter interval first among equals.
        std::sort(subGroups.begin(), subGroups.end(), [](const auto& a, const auto& b) {
            return a.second->size() != b.second->size() ? a.second->size() < b.second->size() : a.first < b.first;
        });
        // At least 20 items, or 5 %, go in the smallest groups; of the rest a
        // group stays when it has six items and a plausible first interval.
        const std::size_t toRemove = std::max<std::size_t>(20, total / 20);
        // A plausible first interval is up to 100 days, or up to 365 after Easy.
        const int longest = grade != 4 ? 100 : 365;
        std::size_t removedCount = 0;
        for (const auto& [interval, indices] : subGroups) {
            // Groups are removed whole until the next one would reach the quota; after that
            // removedCount stops growing and each remaining group is judged on its own. With sizes
            // 3, 8, 15, 40 and a quota of 20, the groups of 3 and 8 are removed, and the groups of
            // 15 and 40 are kept if their intervals are plausible.
            if (removedCount + indices->size() >= toRemove) {
                if (indices->size() >= 6 && interval <= longest)
                    kept.insert(kept.end(), indices->begin(), indices->end());
                else
                    removed[std::size_t(grade)].insert(interval);
            } else {
                removedCount += indices->size();
                removed[std::size_t(grade)].insert(interval);
            }
        }
    }
    PreparedItems prepared;
    // Back into item order, which comes from the time order of the log.
    std::sort(kept.begin(), kept.end());
    for (std::size_t i : kept)
        prepared.initialization.push_back(items[i]);
    for (const FitItem& item : items) {
        // Training takes every item, with any number of later-day reviews, unless its first grade
        // and first later-day interval were removed above.
        if (!removed[std::size_t(item.reviews.front().grade)].count(item.firstLongTerm().deltaT))
            prepared.training.push_back(item);
    }
    return prepared;
}

double averageRecall(const std::vector<FitItem>& items)
{
    if (items.empty())
        return 0.0;
    // The share of items whose current() grade is above Again; it is 0 when there are no items.
    const auto known = std::count_if(items.begin(), items.end(), [](const FitItem& i) { return i.current().grade > 1; });
    return double(known) / double(items.size());
}

namespace {

struct RecallAt {
    double deltaT;
    double recall;
    double count;
};

// Log loss of one initial stability over a grade's first intervals, with a
// small pull towards the default; the forgetting curve has the default decay.
double initialLoss(const std::vector<RecallAt>& data, double s0, double defaultS0)
{
    const double decay = -DefaultWeights[20];
    // Chosen so that p = 0.9 when deltaT equals s0.
    const double factor = std::pow(0.9, 1.0 / decay) - 1.0;
    double loss = 0.0;
    for (const RecallAt& d : data) {
        const double p = std::pow(d.deltaT / s0 * factor + 1.0, decay);
        // Binary cross-entropy, with each interval weighted by its item count.
        loss -= (d.recall * std::log(p) + (1.0 - d.recall) * std::log(1.0 - p)) * d.count;
    }
    // The pull towards the default: each day of distance from it adds 1/16 to the loss.
    return loss + std::abs(s0 - defaultS0) / 16.0;
}

} // namespace

std::optional<InitialStability> fitInitialStability(const std::vector<FitItem>& initialization, double averageRecall)
{
    std::map<int, std::map<int, std::pair<int, int>>> groups; // grade -> interval -> (known, count)
    for (const FitItem& item : initialization) {
        // Items with more than one later-day review are skipped, as in prepareItems().
        if (item.longTermCount() != 1)
            continue;
        const FitReview& first = item.firstLongTerm();
        auto& cell = groups[item.reviews.front().grade][first.deltaT];
        cell.first += first.grade > 1 ? 1 : 0;
        cell.second += 1;
    }
    std::map<int, double> byGrade;
    std::map<int, int> counts;
    for (const auto& [grade, byInterval] : groups) {
        std::vector<RecallAt> data;
        int total = 0;
        for (const auto& [interval, cell] : byInterval) {
            // For example, 3 recalled out of 4 with an average recall of 0.9 give (3 + 0.9) / 5 =
            // 0.78.
            const double n = cell.second;
            // Laplace smoothing towards the average recall.
            data.push_back({double(interval), (double(cell.first) + averageRecall) / (n + 1.0), n});
            total += cell.second;
        }
        counts[grade] = total;
        const double defaultS0 = DefaultWeights[std::size_t(grade - 1)];
        // Ternary search: the loss has one minimum in the allowed range.
        double low = MinStability;
        double high = MaxInitialStability;
        double best = defaultS0;
        // Each round keeps two thirds of the range; the loop stops after 1000 rounds or once the
        // width falls below epsilon.
        for (int i = 0; i < 1000 && high - low > std::numeric_limits<double>::epsilon(); ++i) {
            const double mid1 = low + (high - low) / 3.0;
            const double mid2 = high - (high - low) / 3.0;
            // Keeps the side with the lower loss.
            if (initialLoss(data, mid1, defaultS0) < initialLoss(data, mid2, defaultS0))
                high = mid2;
            else
                low = mid1;
            best = (high + low) / 2.0;
        }
        byGrade[grade] = best;
    }
    // Gives nothing when no grade had any items.
    const auto smoothed = smoothInitialStability(byGrade, counts);
    if (!smoothed)
        return std::nullopt;
    return InitialStability{*smoothed, counts};
}

std::optional<std::array<double, 4>> smoothInitialStability(std::map<int, double> s, const std::map<int, int>& counts)
{
    // Grades without a count are dropped, because the ordering below reads counts.at().
    for (auto it = s.begin(); it != s.end();)
        it = counts.count(it->first) ? std::next(it) : s.erase(it);
    // A lower grade never starts with a higher stability: the grade with
    // more data decides.
    for (const auto& [small, big] : {std::pair{1, 2}, {2, 3}, {3, 4}, {1, 3}, {2, 4}, {1, 4}}) {
        // Adjacent pairs are checked first, then wider ones. With s1 = 3, s2 = 2 and counts of 50
        // and 10, s2 becomes 3; when the counts are equal, the lower grade takes the higher
        // grade's value.
        if (s.count(small) && s.count(big) && s[small] > s[big]) {
            if (counts.at(small) > counts.at(big))
                s[big] = s[small];
            else
                s[small] = s[big];
        }
    }
    // The exponents of the weighted geometric means that fill in missing grades.
    constexpr double w1 = 0.41;
    constexpr double w2 = 0.54;
    // Indexed by grades 1 to 4; slot 0 stays empty.
    std::array<std::optional<double>, 5> r;
    for (const auto& [grade, value] : s)
        r[std::size_t(grade)] = value;
    const auto has = [&r](int g) { return r[std::size_t(g)].has_value(); };
    const auto v = [&r](int g) { return *r[std::size_t(g)]; };
    std::array<double, 4> out{};
    switch (s.size()) {
    case 0:
        return std::nullopt;
    case 1: {
        const auto& [grade, value] = *s.begin();
        // With one grade known, every default is scaled by that grade's ratio and then sorted.
        // Good alone at 4.613 doubles them to 0.424, 2.5862, 4.613 and 16.5912.
        const double factor = value / DefaultWeights[std::size_t(grade - 1)];
        for (std::size_t i = 0; i < 4; ++i)
            out[i] = DefaultWeights[i] * factor;
        std::sort(out.begin(), out.end());
        break;
    }
    case 2: {
        const double mixed = w1 / (w1 + w2 - w1 * w2);
        const double mixed2 = w2 / (w1 + w2 - w1 * w2);
        // With two grades missing, the branch fills them in the order written, and the second
        // formula may read the first one's result. For example, when only grades 3 and 4 are
        // known, r[1] reads the r[2] that was just set.
        if (!has(1) && !has(2)) {
            r[2] = std::pow(v(3), 1.0 / (1.0 - w2)) * std::pow(v(4), 1.0 - 1.0 / (1.0 - w2));
            r[1] = std::pow(v(2), 1.0 / w1) * std::pow(v(3), 1.0 - 1.0 / w1);
        } else if (!has(1) && !has(3)) {
            r[3] = std::pow(v(2), 1.0 - w2) * std::pow(v(4), w2);
            r[1] = std::pow(v(2), 1.0 / w1) * std::pow(v(3), 1.0 - 1.0 / w1);
        } else if (!has(1) && !has(4)) {
            r[4] = std::pow(v(2), 1.0 - 1.0 / w2) * std::pow(v(3), 1.0 / w2);
            r[1] = std::pow(v(2), 1.0 / w1) * std::pow(v(3), 1.0 - 1.0 / w1);
        } else if (!has(2) && !has(3)) {
            r[2] = std::pow(v(1), mixed) * std::pow(v(4), 1.0 - mixed);
            r[3] = std::pow(v(1), 1.0 - mixed2) * std::pow(v(4), mixed2);
        } else if (!has(2) && !has(4)) {
            r[2] = std::pow(v(1), w1) * std::pow(v(3), 1.0 - w1);
            r[4] = std::pow(v(2), 1.0 - 1.0 / w2) * std::pow(v(3), 1.0 / w2);
        } else if (!has(3) && !has(4)) {
            r[3] = std::pow(v(1), 1.0 - 1.0 / (1.0 - w1)) * std::pow(v(2), 1.0 / (1.0 - w1));
            r[4] = std::pow(v(2), 1.0 - 1.0 / w2) * std::pow(v(3), 1.0 / w2);
        }
        for (std::size_t i = 0; i < 4; ++i)
            out[i] = v(int(i) + 1);
        break;
    }
    case 3:
        // With three grades known, the one missing grade is filled from the others.
        if (!has(1))
            r[1] = std::pow(v(2), 1.0 / w1) * std::pow(v(3), 1.0 - 1.0 / w1);
        else if (!has(2))
            r[2] = std::pow(v(1), w1) * std::pow(v(3), 1.0 - w1);
        else if (!has(3))
            r[3] = std::pow(v(2), 1.0 - w2) * std::pow(v(4), w2);
        else
            r[4] = std::pow(v(2), 1.0 - 1.0 / w2) * std::pow(v(3), 1.0 / w2);
        for (std::size_t i = 0; i < 4; ++i)
            out[i] = v(int(i) + 1);
        break;
    default:
        // With all four grades known, the values are taken as they are.
        for (std::size_t i = 0; i < 4; ++i)
            out[i] = v(int(i) + 1);
        break;
    }
    // Every result, whether fitted, filled or scaled, is held within 0.001 to 100.
    for (double& value : out)
        value = std::clamp(value, MinStability, MaxInitialStability);
    return out;
}

} // namespace lernplan
