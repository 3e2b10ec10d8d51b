/*
 * Reads and writes the learning progress of an Anki collection that SQLite has open. readProgress
 * walks the notes by id, then each note's first card, then the review log. Two maps link them: one
 * from note id and one from card id, each to the note's index in progress.notes. writeProgress
 * expects notes and cards with ids firstId + 1 onward, one per note and in that same order. It
 * updates those rows and then appends every review in time order. Day counts pass through Julian
 * days of the local calendar, measured from col.crt.
 */
#include "apkg/Schedule.h"

#include "sqlitewrap/Sqlite.h"

#include <QDateTime>

#include <algorithm>
#include <unordered_map>

namespace apkg {

namespace {

using sqlitewrap::Statement;

// A statement that cannot be prepared counts as no table, so readProgress then returns an empty,
// successful result.
bool isTable(sqlite3* db, const char* name)
{
    Statement s(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
    if (!s)
        return false;
    sqlite3_bind_text(s.get(), 1, name, -1, SQLITE_STATIC);
    return s.step() == SQLITE_ROW && sqlite3_column_int(s.get(), 0) > 0;
}

} // namespace

// QDateTime::fromSecsSinceEpoch gives local time here, so the day is the learner's calendar day,
// not the UTC day.
qint64 julianDayAt(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).date().toJulianDay();
}

// For example, a collection created on Julian day 2460000 and a due day of 2460010 gives 10.
qint64 ankiDays(qint64 created, qint64 julianDay)
{
    return julianDay - julianDayAt(created);
}

qint64 julianDayOf(qint64 created, qint64 days)
{
    return julianDayAt(created) + days;
}

bool readProgress(sqlite3* db, Progress& progress)
{
    // Cleared first, so every early return of true leaves a consistent, possibly empty result.
    progress = {};
    if (!isTable(db, "notes") || !isTable(db, "cards"))
        return true;
    {
        Statement col(db, "SELECT crt FROM col");
        if (col && col.step() == SQLITE_ROW)
            progress.created = sqlite3_column_int64(col.get(), 0);
    }
    // The notes in the order the reader makes cards of them.
    std::unordered_map<qint64, std::size_t> noteOf;
    {
        Statement s(db, "SELECT id, guid, tags FROM notes ORDER BY id");
        if (!s)
            return true;
        while (s.step() == SQLITE_ROW) {
            // The index is the size before the append, so it is the position of the note added on
            // the next line.
            noteOf.emplace(sqlite3_column_int64(s.get(), 0), progress.notes.size());
            NoteProgress& note = progress.notes.emplace_back();
            note.guid = s.text(1);
            note.tags = s.text(2);
        }
    }
    // Each note's first card stands for it.
    std::unordered_map<qint64, std::size_t> cardOf;
    {
        Statement s(db, "SELECT id, nid, type, queue, due, ivl, factor, reps, lapses FROM cards ORDER BY nid, ord, id");
        if (!s)
            return true;
        // Rows come sorted by nid and then ord, so the first row of each nid is its lowest ord
        // card, and later rows of that nid are skipped; `any` keeps a real note id of 0 from
        // matching the initial lastNote.
        qint64 lastNote = 0;
        bool any = false;
        while (s.step() == SQLITE_ROW) {
            const qint64 nid = sqlite3_column_int64(s.get(), 1);
            if (any && nid == lastNote)
                continue;
            any = true;
            lastNote = nid;
            const auto found = noteOf.find(nid);
            // A card whose note is not in notes is left out of cardOf, so its reviews are dropped
            // too.
            if (found == noteOf.end())
                continue;
            cardOf.emplace(sqlite3_column_int64(s.get(), 0), found->second);
            NoteProgress& note = progress.notes[found->second];
            note.type = sqlite3_column_int(s.get(), 2);
            note.queue = sqlite3_column_int(s.get(), 3);
            note.due = sqlite3_column_int64(s.get(), 4);
            note.ivl = sqlite3_column_int(s.get(), 5);
            note.factor = sqlite3_column_int(s.get(), 6);
            note.reps = sqlite3_column_int(s.get(), 7);
            note.lapses = sqlite3_column_int(s.get(), 8);
        }
    }
    if (!isTable(db, "revlog"))
        return true;
    // Rows without an ease (a card rescheduled or reset by hand) are no reviews.
    Statement s(db, "SELECT id, cid, ease, ivl, lastIvl, type FROM revlog WHERE ease BETWEEN 1 AND 4 ORDER BY id");
    if (!s)
        return true;
    std::size_t rows = 0;
    while (s.step() == SQLITE_ROW) {
        // Every row with an ease counts toward the limit, even rows of cards that are later
        // skipped; past MostReviews (the 20971521st row) the result stays partly filled.
        if (++rows > MostReviews)
            return false;
        const auto found = cardOf.find(sqlite3_column_int64(s.get(), 1));
        if (found == cardOf.end())
            continue;
        progress.notes[found->second].reviews.push_back(
            {sqlite3_column_int64(s.get(), 0), sqlite3_column_int(s.get(), 2), sqlite3_column_int(s.get(), 3),
             sqlite3_column_int(s.get(), 4), sqlite3_column_int(s.get(), 5)});
        ++progress.reviews;
    }
    return true;
}

int writeProgress(sqlite3* db, qint64 firstId, qint64 created, const std::vector<NoteProgress>& notes)
{
    // sqlite3_errcode may report SQLITE_OK, and taking the max with SQLITE_ERROR keeps a failure
    // from ever returning 0.
    const auto failed = [db] { return std::max(sqlite3_errcode(db), int(SQLITE_ERROR)); };
    // A null guid leaves the stored one through coalesce.
    Statement note(db, "UPDATE notes SET guid = coalesce(?, guid), tags = ? WHERE id = ?");
    Statement card(db, "UPDATE cards SET type = ?, queue = ?, due = ?, ivl = ?, factor = ?, reps = ?, lapses = ?"
                       " WHERE id = ?");
    // The usn column is fixed at -1 and the eighth column at 0; the seven placeholders are bound
    // per row below.
    Statement log(db, "INSERT INTO revlog VALUES (?, ?, -1, ?, ?, ?, ?, 0, ?)");
    if (!note || !card || !log)
        return failed();
    qint64 lastTime = 0;
    std::vector<const RevlogRow*> rows;
    std::vector<qint64> cardOfRow;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const NoteProgress& p = notes[i];
        // For example, with firstId 1000 the third note (i = 2) and its card get id 1003.
        const qint64 id = firstId + qint64(i) + 1;
        if (!p.guid.empty())
            sqlite3_bind_text(note.get(), 1, p.guid.data(), int(p.guid.size()), SQLITE_STATIC);
        else
            sqlite3_bind_null(note.get(), 1);
        sqlite3_bind_text(note.get(), 2, p.tags.data(), int(p.tags.size()), SQLITE_STATIC);
        sqlite3_bind_int64(note.get(), 3, id);
        if (note.step() != SQLITE_DONE)
            return failed();
        note.reset();
        // A new card keeps the values the card row already has.
        if (p.type != TypeNew || p.queue != QueueNew) {
            // A dueDay that is set is turned into days since col.crt; otherwise `due` is written
            // as given.
            const qint64 due = p.dueDay != 0 ? ankiDays(created, p.dueDay) : p.due;
            const qint64 values[] = {p.type, p.queue, due, p.ivl, p.factor, p.reps, p.lapses, id};
            for (int k = 0; k < 8; ++k)
                sqlite3_bind_int64(card.get(), k + 1, values[k]);
            if (card.step() != SQLITE_DONE)
                return failed();
            card.reset();
        }
        for (const RevlogRow& r : p.reviews) {
            // These point into notes' own vectors, which stay unchanged while `notes` is held as a
            // const reference.
            rows.push_back(&r);
            cardOfRow.push_back(id);
        }
    }
    // The log by time; its ids are the times, so two reviews in one
    // millisecond are a millisecond apart.
    std::vector<std::size_t> order(rows.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    // The sort is stable, so reviews with equal times keep note order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rows[a]->time < rows[b]->time; });
    for (std::size_t k : order) {
        const RevlogRow& r = *rows[k];
        // Sorted times 4999, 5000, 5000 become ids 4999, 5000, 5001, so each revlog id is unique.
        const qint64 time = std::max(r.time, lastTime + 1);
        lastTime = time;
        // The factor is 2500 only for a review-type row with an ease, and 0 otherwise.
        const qint64 values[] = {time, cardOfRow[k], r.ease, r.ivl, r.lastIvl, r.ease > 0 && r.type == 1 ? 2500 : 0,
                                 r.type};
        for (int c = 0; c < 7; ++c)
            sqlite3_bind_int64(log.get(), c + 1, values[c]);
        if (log.step() != SQLITE_DONE)
            return failed();
        log.reset();
    }
    return SQLITE_OK;
}

} // namespace apkg
