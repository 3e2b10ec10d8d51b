#pragma once
// What the plan knows of each card: its state as its reviews leave it, and
// the states of a set's cards in key order.

#include "CardKey.h"
#include "Fsrs.h"

#include <QDate>

#include <utility>
#include <vector>

namespace lernplan {

// The keys sorted, each once: the form every comparison of card lists takes.
std::vector<CardKey> sortedUnique(std::vector<CardKey> keys);

// Where a card stands, as ts-fsrs names the states: new, in its learning
// steps, in review (days apart), or relearning after a lapse.
enum class Phase { New = 0, Learning = 1, Review = 2, Relearning = 3 };

// A card's state as its reviews leave it. A card never graded is new.
struct CardState {
    MemoryState memory;
    int interval = 0; // days, as the last review scheduled; 0 in a step
    QDate due;        // the learner's day it is due on; invalid while new
    QDate lastReview;
    QDate firstReview;
    int reps = 0;
    int lapses = 0;
    Phase phase = Phase::New;
    int step = 0;        // the learning step it is in
    qint64 dueTime = 0;  // when it is due: ms since 1970 (UTC); 0 while new
    qint64 lastTime = 0; // its last review, ms since 1970 (UTC)

    bool isNew() const { return reps == 0; }
    // In a learning or relearning step: due at a time, not on a day.
    bool inSteps() const { return !isNew() && (phase == Phase::Learning || phase == Phase::Relearning); }
    bool operator==(const CardState&) const = default;
};

// The states of a set's cards, sorted by key. A set of tens of thousands of
// cards comes from the database in key order, so it loads without a hash
// table and its thousands of small allocations.
class CardStates {
public:
    using value_type = std::pair<CardKey, CardState>;
    using const_iterator = std::vector<value_type>::const_iterator;

    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    const_iterator find(CardKey key) const;
    std::size_t count(CardKey key) const { return find(key) != end() ? 1 : 0; }
    const CardState& at(CardKey key) const; // std::out_of_range when missing
    CardState& operator[](CardKey key);     // a new card is added in its place
    // New cards for these keys, where there are none yet.
    void addNew(std::vector<CardKey> keys);
    // Of these keys (sorted, no repeats) the ones not here, in one pass
    // instead of a search for each.
    std::vector<CardKey> missing(const std::vector<CardKey>& sortedKeys) const;
    // The position of each of these keys (sorted) in begin()..end(), or
    // size() for one not here; the state at a position is item(position).
    std::vector<std::size_t> positions(const std::vector<CardKey>& sortedKeys) const;
    const CardState& item(std::size_t position) const { return m_items[position].second; }
    // For a load: any order, then sorted by finishLoad().
    void reserve(std::size_t count) { m_items.reserve(count); }
    void append(CardKey key, const CardState& state) { m_items.emplace_back(key, state); }
    void finishLoad();

    bool operator==(const CardStates&) const = default;

private:
    std::vector<value_type> m_items;
};

} // namespace lernplan
