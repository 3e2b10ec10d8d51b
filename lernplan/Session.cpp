/*
 * Runs one day's plan session over a ReviewStore: keysOf maps card numbers to keys, and choosePlan
 * and sessionFor go through the store's remember, find, update and setPlanOn before a Session
 * exists. A Session reduces the set to one plan card per distinct key, finds each card's stored
 * state, and sorts cards into three queues: learning steps, reviews due today or earlier, and
 * today's allowance of new cards. next() reloads states when the store's data version moved, then
 * picks from those queues. gradeCurrent writes the grade through the store, updates the in-memory
 * state and moves the card between queues; the counting methods walk the plan cards through
 * stateOf.
 */
#include "Session.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace lernplan {

std::optional<double> Statistics::retention() const
{
    // Without grades of cards in review there is no ratio, which also keeps the division from
    // dividing by zero.
    if (reviewsLast30 <= 0)
        return std::nullopt;
    return double(knownLast30) / double(reviewsLast30);
}

QString helpText(int newPerDay)
{
    return QStringLiteral(
        "Lernplan: merkzug merkt sich für jede Kartei, welche Karten du kannst, und fragt sie "
        "wieder ab, kurz bevor du sie vergessen würdest. Eine neue Karte, die du mit „raus“ (F4) "
        "herausnimmst, kommt nach ihrem nächsten Lernschritt (anfangs 10 Minuten) noch einmal, dann "
        "nach Tagen, später nach Wochen und Monaten. Gehst du mit „nächste“ (F1) weiter, nachdem sie "
        "gezeigt wurde, hast du sie nicht gewusst: sie kommt nach dem ersten Lernschritt (1 Minute) wieder, oder gleich, "
        "wenn sonst nichts mehr dran ist. Jeden Tag kommen die fälligen Karten und bis zu %1 neue. "
        "Sind alle gelernt, kannst du frei weiterlernen wie ohne Lernplan.")
        .arg(newPerDay);
}

std::vector<CardKey> keysOf(const cards::CardSet& set)
{
    const int count = std::max<int>(set.cardCount, 0);
    // Element 0 stays 0 so card numbers index the vector directly: a cardCount of 3 gives four
    // entries, and a card number the cards vector does not reach keeps key 0.
    std::vector<CardKey> keys(std::size_t(count) + 1, 0);
    for (int card = 1; card <= count && std::size_t(card) < set.cards.size(); ++card)
        keys[std::size_t(card)] = cardKey(set.cards[std::size_t(card)]);
    return keys;
}

std::optional<KnownSet> choosePlan(ReviewStore& store, const QString& path, const std::vector<CardKey>& keys,
                                   bool on)
{
    // Element 0 is the placeholder for no card and is dropped before the store sees the keys; an
    // empty vector is passed on empty.
    const std::vector<CardKey> cards(keys.begin() + (keys.empty() ? 0 : 1), keys.end());
    std::optional<KnownSet> set = store.remember(path, cards);
    // planOn is set on the returned set only after the store accepted the choice; any failure
    // gives nothing.
    if (!set || !store.setPlanOn(set->id, on))
        return std::nullopt;
    set->planOn = on;
    return set;
}

std::optional<Session> sessionFor(ReviewStore& store, const QString& path, const cards::CardSet& set, QDate today,
                                  SessionSettings settings, std::function<double()> random)
{
    std::vector<CardKey> keys = keysOf(set);
    // keysOf always yields at least element 0, so skipping it needs no check here.
    const std::vector<CardKey> cards(keys.begin() + 1, keys.end());
    std::optional<KnownSet> known = store.find(path, cards);
    if (!known || !known->planOn || !store.update(*known, path, cards))
        return std::nullopt;
    return std::optional<Session>(std::in_place, store, std::move(*known), std::move(keys), today, settings,
                                  std::move(random));
}

Session::Session(ReviewStore& store, KnownSet known, std::vector<CardKey> keys, QDate today,
                 SessionSettings settings, std::function<double()> random)
    : m_store(store)
    , m_set(std::move(known))
    , m_keys(std::move(keys))
    , m_today(today)
    , m_random(std::move(random))
    , m_newPerDay(settings.newPerDay)
    , m_now(today.startOfDay())
{
    // planCards must run before fillQueues, since it fills m_position, which stateOf reads.
    // Recording the version afterwards means the first next() reloads only after another commit.
    m_cards = planCards();
    fillQueues();
    m_dataVersion = m_store.dataVersion();
}

void Session::fillQueues()
{
    m_due.clear();
    m_again.clear();
    int introducedToday = 0;
    std::vector<std::int16_t> fresh;
    for (std::int16_t card : m_cards) {
        const CardState& state = stateOf(card);
        // Each plan card lands in at most one queue: new, in a step (whatever its day), or a
        // review due on or before today; reviews due later wait in none.
        if (state.isNew())
            fresh.push_back(card);
        else if (state.inSteps())
            m_again.push_back({card, state.dueTime});
        else if (state.due.isValid() && state.due <= m_today)
            m_due.push_back({card, state.due});
        // Cards already graded today count too, so an earlier session's new cards use up the
        // allowance: 20 per day with 5 introduced today leaves 15.
        if (state.firstReview == m_today)
            ++introducedToday;
    }
    // Oldest due day first; the stable sort keeps set order within one day, which next() relies on
    // when it draws among a day's cards.
    std::stable_sort(m_due.begin(), m_due.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
    std::stable_sort(m_again.begin(), m_again.end(),
                     [](const Again& a, const Again& b) { return a.dueTime < b.dueTime; });
    // New cards come in the order the set holds them, as many as today still allows.
    const int allowed = std::max(0, m_newPerDay - introducedToday);
    fresh.resize(std::min<std::size_t>(fresh.size(), std::size_t(allowed)));
    m_new = std::move(fresh);
}

void Session::takeInOthers()
{
    // Another program committed: the set's states as they are now.
    const std::optional<qint64> version = m_store.dataVersion();
    // No version from the store, or the same one as last time, means nothing to reload.
    if (!version || version == m_dataVersion)
        return;
    m_dataVersion = version;
    std::optional<CardStates> states = m_store.states(m_set.id);
    // The version is already taken, so a failed read leaves the old queues and is not retried
    // until the next change.
    if (!states)
        return;
    m_set.states = std::move(*states);
    m_cards = planCards();
    fillQueues();
}

std::vector<std::int16_t> Session::planCards()
{
    // Sorted by key, card number second: the first card of equal words
    // stands for them all, and one pass along the states finds each card's.
    std::vector<std::pair<CardKey, std::int16_t>> byKey;
    byKey.reserve(m_keys.size());
    for (std::size_t card = 1; card < m_keys.size(); ++card)
        byKey.emplace_back(m_keys[card], std::int16_t(card));
    // Pairs sort by key, then by card number, so the lowest card number of equal keys stands for
    // them: with cards 3 and 7 sharing a key, 3 is planned and 7 only gets the same state
    // position.
    std::sort(byKey.begin(), byKey.end());
    std::vector<CardKey> sortedKeys;
    sortedKeys.reserve(byKey.size());
    for (const auto& [key, card] : byKey)
        sortedKeys.push_back(key);
    const std::vector<std::size_t> found = m_set.states.positions(sortedKeys);
    // states.size() marks no stored state; stateOf then answers with a default state. Index 0
    // keeps this mark.
    m_position.assign(m_keys.size(), m_set.states.size());
    std::vector<char> stands(m_keys.size(), 0);
    for (std::size_t i = 0; i < byKey.size(); ++i) {
        // found is read in step with byKey, one entry per sorted key.
        m_position[std::size_t(byKey[i].second)] = found[i];
        if (i == 0 || byKey[i].first != byKey[i - 1].first)
            stands[std::size_t(byKey[i].second)] = 1;
    }
    std::vector<std::int16_t> cards;
    cards.reserve(byKey.size());
    for (std::size_t card = 1; card < m_keys.size(); ++card) {
        if (stands[card])
            cards.push_back(std::int16_t(card));
    }
    return cards;
}

const CardState& Session::stateOf(std::int16_t card) const
{
    static const CardState fresh;
    const std::size_t position = m_position[std::size_t(card)];
    return position < m_set.states.size() ? m_set.states.item(position) : fresh;
}

std::size_t Session::draw(std::size_t count)
{
    // One candidate or no generator takes the first.
    if (count <= 1 || !m_random)
        return 0;
    // Int(r * count), as the learners draw; a number outside [0, 1) stays in range.
    const double r = m_random();
    // With count 3 and r 0.5 the index is floor(1.5) = 1; a negative r counts as 0 and r of 1 or
    // more is clamped to count - 1.
    const double index = std::floor((r >= 0.0 ? r : 0.0) * double(count));
    return std::min(std::size_t(index), count - 1);
}

std::int16_t Session::next(const QDateTime& now)
{
    if (now.isValid())
        m_now = now;
    takeInOthers();
    const qint64 at = m_now.toMSecsSinceEpoch();
    m_finished = false;
    // Only a step whose time has come goes before reviews and new cards.
    if (!m_again.empty() && m_again.front().dueTime <= at) {
        // A learning step that is due comes first.
        m_current = m_again.front().card;
    } else if (!m_due.empty()) {
        // The most overdue cards, drawn among those due on the same day.
        const auto sameDay = std::find_if(m_due.begin(), m_due.end(),
                                          [&](const Pending& p) { return p.due != m_due.front().due; });
        // m_due is sorted by day, so the draw covers only the most overdue day: with days 3, 3, 5
        // it picks between the first two.
        m_current = m_due[draw(std::size_t(sameDay - m_due.begin()))].card;
    } else if (!m_new.empty()) {
        m_current = m_new[draw(m_new.size())];
    } else if (!m_again.empty() && m_again.front().dueTime <= at + LearnAheadMinutes * 60 * 1000) {
        // Nothing else is left: the next step comes at once.
        m_current = m_again.front().card;
    } else {
        // m_finished is only set here; any pick leaves it false from the reset above.
        m_current = 0;
        m_finished = true;
    }
    return m_current;
}

Graded Session::gradeCurrent(Grade grade, const QDateTime& now)
{
    // No card was picked, or it was already graded.
    if (m_current <= 0 || std::size_t(m_current) >= m_keys.size()) {
        Graded none;
        return none;
    }
    const CardKey key = m_keys[std::size_t(m_current)];
    // The store grades by key, so cards with equal words share the new state.
    Graded graded = m_store.grade(m_set.id, key, grade, now);
    if (!graded.ok)
        return graded;
    if (now.isValid())
        m_now = now;
    const std::size_t before = m_set.states.size();
    // operator[] may add a state for a key the set lacked; the size change shifts positions, so
    // planCards runs again.
    m_set.states[key] = graded.state;
    if (m_set.states.size() != before)
        m_cards = planCards(); // a card the set did not know yet moved the others
    const std::int16_t card = m_current;
    // The card is removed from every queue, since it may have come from any of them; a card still
    // in steps goes back into m_again after others with the same time.
    std::erase_if(m_due, [&](const Pending& p) { return p.card == card; });
    std::erase(m_new, card);
    std::erase_if(m_again, [&](const Again& a) { return a.card == card; });
    if (graded.state.inSteps()) {
        const Again step{card, graded.state.dueTime};
        m_again.insert(std::upper_bound(m_again.begin(), m_again.end(), step,
                                        [](const Again& a, const Again& b) { return a.dueTime < b.dueTime; }),
                       step);
    }
    // Our own commit is no news from another program.
    if (m_dataVersion)
        m_dataVersion = m_store.dataVersion();
    // Cleared so a second grade without next() returns a failed Graded.
    m_current = 0;
    return graded;
}

Graded Session::known(const QDateTime& now)
{
    return gradeCurrent(Grade::Good, now);
}

Graded Session::notKnown(const QDateTime& now)
{
    return gradeCurrent(Grade::Again, now);
}

int Session::againLeft() const
{
    // Counts step cards whose review day is today or earlier.
    return int(std::count_if(m_again.begin(), m_again.end(),
                             [&](const Again& a) { return stateOf(a.card).due <= m_today; }));
}

int Session::reviewed() const
{
    int graded = 0;
    // Walks the plan cards only, so cards with equal words count once.
    for (std::int16_t card : m_cards)
        graded += stateOf(card).lastReview == m_today ? 1 : 0;
    return graded;
}

QDate Session::nextDue() const
{
    QDate next;
    for (std::int16_t card : m_cards) {
        const CardState& state = stateOf(card);
        if (!state.isNew() && state.due > m_today && (!next.isValid() || state.due < next))
            next = state.due;
    }
    // Waiting new cards make tomorrow the latest next day.
    if (newWaiting() > 0 && (!next.isValid() || next > m_today.addDays(1)))
        next = m_today.addDays(1);
    return next;
}

int Session::newWaiting() const
{
    // The session's new cards are all still new: a graded one has left m_new.
    int fresh = 0;
    for (std::int16_t card : m_cards)
        fresh += stateOf(card).isNew() ? 1 : 0;
    // Every card in m_new is still new, so the difference is new cards outside today's allowance:
    // 50 new with 15 queued gives 35.
    return fresh - int(m_new.size());
}

QString Session::titleText() const
{
    // Reviews and step cards both count as due in the title.
    return QStringLiteral("Lernplan: %1 fällig, %2 neu").arg(dueLeft() + againLeft()).arg(newLeft());
}

QString Session::finishedText() const
{
    const QString reviewedText = reviewed() == 1 ? QStringLiteral("1 Karte")
                                                 : QStringLiteral("%1 Karten").arg(reviewed());
    QString text = QStringLiteral("Für heute ist alles gelernt: %1 wiederholt.").arg(reviewedText);
    const QDate next = nextDue();
    if (next.isValid())
        text += QStringLiteral(" Die nächsten Karten sind am %1 dran.").arg(next.toString(QStringLiteral("dd.MM.yyyy")));
    return text;
}

Statistics Session::statistics()
{
    Statistics stats;
    for (std::int16_t card : m_cards) {
        const CardState& state = stateOf(card);
        if (state.isNew()) {
            ++stats.newCards;
            continue;
        }
        if (state.interval >= KnownInterval)
            ++stats.known;
        else
            ++stats.learning;
        // Overdue cards count in day 0; cards due 30 or more days ahead are left out.
        const qint64 day = std::max<qint64>(m_today.daysTo(state.due), 0);
        if (day < StatisticsDays)
            ++stats.duePerDay[std::size_t(day)];
    }
    // addDays(1 - 30) is 29 days back, so the window covers 30 days including today.
    if (const auto retention = m_store.retention(m_set.id, m_today.addDays(1 - StatisticsDays), m_today)) {
        stats.gradesLast30 = retention->grades;
        stats.reviewsLast30 = retention->reviews;
        stats.knownLast30 = retention->known;
    }
    return stats;
}

} // namespace lernplan
