#pragma once
// One day's learning with the plan: the cards due today, most overdue first,
// then up to a daily number of new cards, drawn as the learners draw. A card
// in a learning step (new, or not known) comes back when its step is due,
// before anything else; when nothing else is left it comes at once, as Anki
// learns ahead. The day ends when no card is due within LearnAhead. Every
// grade is in the database before the next card is picked, and what
// another program grades on the same set counts here before the next card.
//
// The window builds a Session after a load, asks next() for the card to
// show and forwards the learner's answer to known() or notKnown(). A grade
// that could not be stored comes back with a German message; the window
// then goes on without the plan.

#include "ReviewStore.h"

#include "cards/CardSet.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

namespace lernplan {

struct SessionSettings {
    static constexpr int DefaultNewPerDay = 20;
    int newPerDay = DefaultNewPerDay; // new cards a set introduces per day
};

// A card counts as known from this interval on (Anki calls such cards mature).
inline constexpr int KnownInterval = 21;
inline constexpr int StatisticsDays = 30;

// What the statistics window shows, for the cards of one set.
struct Statistics {
    std::array<int, StatisticsDays> duePerDay{}; // [0] today, overdue cards included
    int newCards = 0;
    int learning = 0; // reviewed, interval below KnownInterval
    int known = 0;
    int gradesLast30 = 0;  // every grade of the last 30 days
    int reviewsLast30 = 0; // grades of cards in review (learnt, not in a step), last 30 days
    int knownLast30 = 0;   // of those, known
    // knownLast30 / reviewsLast30; nothing without such reviews.
    std::optional<double> retention() const;
};

// How the plan works, in the learner's words, for the help frame.
QString helpText(int newPerDay = SessionSettings::DefaultNewPerDay);

// The key of every card, indexed by card number (element 0 is no card).
std::vector<CardKey> keysOf(const cards::CardSet& set);

// Turns the plan on or off for a set and remembers the choice; the set as
// the database now knows it, or nothing when the database failed (see the
// store's lastMessage()).
std::optional<KnownSet> choosePlan(ReviewStore& store, const QString& path, const std::vector<CardKey>& keys,
                                   bool on);

class Session;
// The day's session for a set just loaded, when the plan is on for it.
// Nothing when it is off, or when the database failed: then the store is
// broken() and its lastMessage() says why.
std::optional<Session> sessionFor(ReviewStore& store, const QString& path, const cards::CardSet& set, QDate today,
                                  SessionSettings settings = {}, std::function<double()> random = {});

class Session {
public:
    // How far ahead a card in a learning step is shown when nothing else is left.
    static constexpr qint64 LearnAheadMinutes = 20;

    // `known` is the set as find()/update() or choosePlan() gave it, with a
    // state for each of `keys`. `random` gives numbers in [0, 1) for the
    // draw (the learners' generator); empty takes the first candidate.
    Session(ReviewStore& store, KnownSet known, std::vector<CardKey> keys, QDate today,
            SessionSettings settings = {}, std::function<double()> random = {});

    // Picks the next card at `now` (invalid: the time of the last grade,
    // or the session's day's start) and returns its number; 0 when the day
    // is over. Takes in first what another program graded on the set.
    std::int16_t next(const QDateTime& now = {});
    std::int16_t current() const { return m_current; }

    // The learner's answer for the current card; ok is false without a
    // current card or when the store failed (message then says why).
    Graded known(const QDateTime& now);
    Graded notKnown(const QDateTime& now);

    // The session's rest, the current card included until it is graded.
    int dueLeft() const { return int(m_due.size()); }
    int newLeft() const { return int(m_new.size()); }
    // Cards in a learning step, due today.
    int againLeft() const;
    int rest() const { return dueLeft() + newLeft() + againLeft(); }
    // No card left that is due within LearnAhead of the last next().
    bool finished() const { return m_finished; }

    // Cards of the set graded today (each counted once), also in another
    // program or an earlier session.
    int reviewed() const;
    // The first day after today on which cards of the set are due: a review,
    // or tomorrow when new cards are waiting. Invalid when nothing ever is.
    QDate nextDue() const;
    // New cards of the set not in today's session.
    int newWaiting() const;

    // "Lernplan: 12 fällig, 20 neu", for the title line.
    QString titleText() const;
    // The message when nothing is left for today.
    QString finishedText() const;

    Statistics statistics();
    const KnownSet& set() const { return m_set; }
    QDate today() const { return m_today; }

private:
    struct Pending {
        std::int16_t card;
        QDate due;
    };
    struct Again {
        std::int16_t card;
        qint64 dueTime; // ms since 1970 (UTC)
    };

    ReviewStore& m_store;
    KnownSet m_set;
    std::vector<CardKey> m_keys;
    QDate m_today;
    std::function<double()> m_random;

    std::vector<std::int16_t> m_cards;      // the cards that stand for a plan card
    std::vector<std::size_t> m_position;    // by card number: where its state is in m_set.states
    std::vector<Pending> m_due;         // most overdue first
    std::vector<std::int16_t> m_new;
    std::vector<Again> m_again;         // in a learning step, soonest first
    std::int16_t m_current = 0;
    int m_newPerDay = SessionSettings::DefaultNewPerDay;
    QDateTime m_now;                    // the last time the session was told
    bool m_finished = false;
    std::optional<qint64> m_dataVersion;

    void fillQueues();
    void takeInOthers();
    std::size_t draw(std::size_t count);
    Graded gradeCurrent(Grade grade, const QDateTime& now);
    const CardState& stateOf(std::int16_t card) const;
    // Card numbers of the set that stand for a plan card (first of equal
    // words); finds each card's state on the way.
    std::vector<std::int16_t> planCards();
};

} // namespace lernplan
