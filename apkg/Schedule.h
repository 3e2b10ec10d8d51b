#pragma once
// A collection's learning progress as Anki keeps it: each note's GUID and
// tags, the scheduling columns of its first card, and the review log
// (`revlog`), read from a package and written into one. Anki's own units:
// `due` of a review card counts days from the collection's creation
// (`col.crt`), that of a card in learning steps is a time in seconds, that of
// a new card its place in the queue.

#include <QtGlobal>

#include <cstddef>
#include <string>
#include <vector>

struct sqlite3;

namespace apkg {

// One row of Anki's review log.
struct RevlogRow {
    qint64 time = 0; // the row's id: ms since 1970 (UTC)
    int ease = 0;    // 1 again, 2 hard, 3 good, 4 easy
    int ivl = 0;     // days (negative: seconds, in learning)
    int lastIvl = 0;
    int type = 0;    // 0 learn, 1 review, 2 relearn, 3 filtered
};

enum CardType { TypeNew = 0, TypeLearning = 1, TypeReview = 2, TypeRelearning = 3 };
enum CardQueue { QueueSuspended = -1, QueueNew = 0, QueueLearning = 1, QueueReview = 2, QueueDayLearning = 3 };

// A note with its first card, in Anki's units.
struct NoteProgress {
    std::string guid;
    std::string tags; // as Anki keeps them: separated and framed by spaces
    int type = TypeNew;
    int queue = QueueNew;
    qint64 due = 0;    // read: Anki's value; written: see dueDay
    qint64 dueDay = 0; // written: the Julian day due, counted from col.crt (0: `due` as it is)
    int ivl = 0;
    int factor = 0;
    int reps = 0;
    int lapses = 0;
    std::vector<RevlogRow> reviews; // in time order
};

struct Progress {
    qint64 created = 0;              // col.crt, seconds since 1970
    std::vector<NoteProgress> notes; // by note id, as the notes become cards
    std::size_t reviews = 0;         // rows of notes' first cards with an ease of 1 to 4
};

// The most review rows a package may bring.
inline constexpr std::size_t MostReviews = std::size_t(20) << 20;

// The progress of a collection SQLite has open. A collection without a
// review log or with tables of another shape brings none (an empty result,
// true); false only where the log holds more than MostReviews rows.
bool readProgress(sqlite3* db, Progress& progress);

// The progress into a collection being built: the notes and cards with ids
// firstId + 1 .. (one per note), `created` its col.crt. Where `guid` is
// empty the note keeps the one it has. SQLite's code.
int writeProgress(sqlite3* db, qint64 firstId, qint64 created, const std::vector<NoteProgress>& notes);

// Days as Anki counts them from `created` to the Julian day `day`, and back.
qint64 ankiDays(qint64 created, qint64 julianDay);
qint64 julianDayOf(qint64 created, qint64 ankiDays);
// The Julian day of a time in seconds, on the learner's calendar.
qint64 julianDayAt(qint64 seconds);

} // namespace apkg
