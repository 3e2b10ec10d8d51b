/*
 * Holds the card states in one vector of key and state pairs kept sorted by key, so single lookups
 * use binary search and batch queries walk both sorted sequences in step. Single inserts go
 * through operator[], batches through addNew, which appends only unknown keys and merges them in.
 * After the vector has been filled out of order, finishLoad restores the order the lookups rely
 * on.
 */
#include "CardStates.h"

#include <algorithm>
#include <stdexcept>

namespace lernplan {

std::vector<CardKey> sortedUnique(std::vector<CardKey> keys)
{
    // Sorts, then drops neighbouring repeats: {5,2,5} becomes {2,5}.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

namespace {
bool keyLess(const CardStates::value_type& item, CardKey key)
{
    return item.first < key;
}
} // namespace

CardStates::const_iterator CardStates::find(CardKey key) const
{
    const auto found = std::lower_bound(m_items.begin(), m_items.end(), key, keyLess);
    // lower_bound gives the first entry not below key, so only an exact match counts as found.
    return found != m_items.end() && found->first == key ? found : m_items.end();
}

const CardState& CardStates::at(CardKey key) const
{
    const auto found = find(key);
    if (found == end())
        throw std::out_of_range("lernplan::CardStates::at");
    return found->second;
}

CardState& CardStates::operator[](CardKey key)
{
    auto found = std::lower_bound(m_items.begin(), m_items.end(), key, keyLess);
    // Inserting at the lower bound keeps the vector sorted; an existing key's state is returned
    // untouched.
    if (found == m_items.end() || found->first != key)
        found = m_items.insert(found, {key, CardState{}});
    return found->second;
}

void CardStates::addNew(std::vector<CardKey> keys)
{
    keys = sortedUnique(std::move(keys));
    const std::size_t before = m_items.size();
    for (CardKey key : keys) {
        // Searches only the entries from before the call; the appended tail is itself sorted,
        // since keys are sorted and unique. With [1,4] and keys {2,4,6}, 2 and 6 are appended and
        // the merge gives [1,2,4,6].
        const auto known = m_items.begin() + std::ptrdiff_t(before);
        const auto at = std::lower_bound(m_items.begin(), known, key, keyLess);
        if (at == known || at->first != key)
            m_items.emplace_back(key, CardState{});
    }
    std::inplace_merge(m_items.begin(), m_items.begin() + std::ptrdiff_t(before), m_items.end(),
                       [](const value_type& a, const value_type& b) { return a.first < b.first; });
}

std::vector<std::size_t> CardStates::positions(const std::vector<CardKey>& sortedKeys) const
{
    // Each slot starts at m_items.size(), meaning absent. sortedKeys must be ascending; at never
    // moves back, so one pass covers both.
    std::vector<std::size_t> found(sortedKeys.size(), m_items.size());
    std::size_t at = 0;
    for (std::size_t i = 0; i < sortedKeys.size(); ++i) {
        while (at < m_items.size() && m_items[at].first < sortedKeys[i])
            ++at;
        if (at < m_items.size() && m_items[at].first == sortedKeys[i])
            found[i] = at;
    }
    return found;
}

std::vector<CardKey> CardStates::missing(const std::vector<CardKey>& sortedKeys) const
{
    std::vector<CardKey> absent;
    const std::vector<std::size_t> found = positions(sortedKeys);
    for (std::size_t i = 0; i < sortedKeys.size(); ++i) {
        if (found[i] == m_items.size())
            absent.push_back(sortedKeys[i]);
    }
    return absent;
}

void CardStates::finishLoad()
{
    auto byKey = [](const value_type& a, const value_type& b) { return a.first < b.first; };
    // Only sorts; duplicate keys stay.
    if (!std::is_sorted(m_items.begin(), m_items.end(), byKey))
        std::sort(m_items.begin(), m_items.end(), byKey);
}

} // namespace lernplan
