#pragma once
// Reviews another program made (Anki), brought into a set's plan, and what
// the plan holds of a card for the way back: its log and the note it came
// from. The store's own tables stay the record; the note a card came from
// lies beside them in a table of its own (anki_cards).

#include "ReviewStore.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace lernplan {

struct ImportedReview {
    qint64 time = 0; // ms since 1970 (UTC)
    Grade grade = Grade::Good;
};

// A card as the other program left it.
struct ImportedCard {
    CardKey key = 0;
    QString guid; // the note's, kept for the way back
    QString tags;
    bool isNew = true; // never reviewed there, or set back to new: it stays new
    bool suspended = false;
    QDate due;        // where not new
    int interval = 0; // days, where not new (0 in learning steps)
    int reps = 0;
    int lapses = 0;
    // The other program's own scheduling, given back while the card has no
    // review of ours: its type, queue and due value.
    int type = 0;
    int queue = 0;
    qint64 dueValue = 0;
    std::vector<ImportedReview> reviews; // in time order
};

// What the plan keeps of a card that came from Anki.
struct AnkiNote {
    QString guid;
    QString tags;
    bool suspended = false;
    int type = 0;
    int queue = 0;
    qint64 dueValue = 0;
    qint64 lastTime = 0; // the card's last review when it came in; 0: none
};

struct LoggedReview {
    qint64 time = 0;
    Grade grade = Grade::Good;
    ReviewKind kind = ReviewKind::First;
    int interval = 0; // days, as the review scheduled
};

class ReviewImport {
public:
    // The cards into the set's plan, in one transaction: each review the log
    // does not hold yet (same card, same time) with the state it leads to,
    // each card's memory state from replaying its reviews, its due date, reps
    // and lapses as the card brings them, and the note it came from. How many
    // reviews came in; nothing after a failure (the store's message says it).
    static std::optional<qint64> import(ReviewStore& store, qint64 setId, const std::vector<ImportedCard>& cards);

    // The notes the set's cards came from; empty for a set that never came from Anki.
    static std::optional<std::unordered_map<CardKey, AnkiNote>> ankiNotes(ReviewStore& store, qint64 setId);
    // The set's review log by card, each card's in time order.
    static std::optional<std::unordered_map<CardKey, std::vector<LoggedReview>>> log(ReviewStore& store,
                                                                                     qint64 setId);
};

} // namespace lernplan
