/*
 * Brings reviews made in another program into one card set of the store, and reads back what the
 * store keeps for the way back. import() works on SQLite's own handle beneath the store's Qt
 * connection, inside one write transaction. It loads the set's existing log and merges each card's
 * incoming reviews by time. It then replays the whole history through gradeWithSteps and inserts
 * only the reviews not logged yet. Unless the card is new, it overwrites the card row with the
 * card's own schedule, and it records the card's note in anki_cards. Raw wraps each prepared
 * statement, Days caches local dates per quarter hour, and a failure rolls the whole import back.
 */
#include "ReviewImport.h"

#include "ReviewStoreRaw.h"
#include "ReviewStoreSql.h"

#include <sqlite3.h>

#include <algorithm>
#include <unordered_set>

namespace lernplan {

namespace {

// The note each card came from, beside the store's own tables.
constexpr const char* AnkiTable =
    "CREATE TABLE IF NOT EXISTS anki_cards(set_id INTEGER NOT NULL, card INTEGER NOT NULL, guid TEXT NOT NULL,"
    " tags TEXT NOT NULL, suspended INTEGER NOT NULL, type INTEGER NOT NULL, queue INTEGER NOT NULL,"
    " due INTEGER NOT NULL, last_time INTEGER NOT NULL, PRIMARY KEY(set_id, card)) WITHOUT ROWID";

// A prepared statement on SQLite's own handle, finalized when it goes.
class Raw {
public:
    // A failed prepare leaves m_statement null, which operator bool reports; every caller checks
    // it before use.
    Raw(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr); }
    ~Raw() { sqlite3_finalize(m_statement); }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    explicit operator bool() const { return m_statement != nullptr; }
    sqlite3_stmt* get() const { return m_statement; }
    // Binds the values in order from the first placeholder on.
    void bind(std::initializer_list<QVariant> values)
    {
        int i = 0;
        for (const QVariant& v : values) {
            ++i;
            // The QVariant's type picks the binding: null gives NULL, a double gives REAL, a
            // string gives UTF-8 text, and anything else (int, qint64, bool) gives a 64-bit
            // integer.
            if (v.isNull())
                sqlite3_bind_null(m_statement, i);
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(m_statement, i, v.toDouble());
            else if (v.typeId() == QMetaType::QString) {
                const QByteArray text = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, because text is destroyed at the
                // end of this block.
                sqlite3_bind_text(m_statement, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            } else
                sqlite3_bind_int64(m_statement, i, v.toLongLong());
        }
    }
    // Runs a statement that returns no rows; false on failure.
    bool run()
    {
        const int code = sqlite3_step(m_statement);
        // The reset readies the statement to run again. Its bindings stay until they are rebound,
        // which is why import() binds every placeholder anew for each row.
        sqlite3_reset(m_statement);
        return code == SQLITE_DONE;
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// True only when the note table exists. This lets a store that never imported give an empty result
// instead of a prepare error.
bool hasAnkiTable(sqlite3* db)
{
    Raw s(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'anki_cards'");
    return s && sqlite3_step(s.get()) == SQLITE_ROW && sqlite3_column_int(s.get(), 0) > 0;
}

// The learner's date of a time, with the date of each quarter hour looked
// up once: every time zone's offset is a whole number of quarter hours.
class Days {
public:
    QDate of(qint64 ms)
    {
        // Floor division, so times before 1970 fall into the quarter below. For example, -1 ms
        // gives (-1 - 899999) / 900000 = -1, and 1,800,000 ms gives 2.
        const qint64 quarter = ms >= 0 ? ms / 900000 : (ms - 899999) / 900000;
        auto [at, added] = m_days.try_emplace(quarter);
        if (added)
            at->second = QDateTime::fromMSecsSinceEpoch(quarter * 900000).date();
        return at->second;
    }

private:
    std::unordered_map<qint64, QDate> m_days;
};

// One logged or incoming review of a card, identified within the card by its time in ms.
struct Known {
    qint64 time;
    Grade grade;
};

} // namespace

std::optional<qint64> ReviewImport::import(ReviewStore& store, qint64 setId, const std::vector<ImportedCard>& cards)
{
    // The write lock is taken before the log is read, so no other program can add reviews between
    // that read and the inserts.
    if (!store.begin())
        return std::nullopt;
    sqlite3* db = rawHandle(QSqlDatabase::database(store.m_connection, false));
    // Reads SQLite's code and message before rolling back, because the rollback would replace
    // them. It then reports them through the store and yields no count.
    const auto fail = [&]() -> std::optional<qint64> {
        const int code = db ? sqlite3_errcode(db) : SQLITE_ERROR;
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        store.rollback();
        store.failed(QSqlError(QString(), message, QSqlError::StatementError, QString::number(code)));
        return std::nullopt;
    };
    // The note table is created inside the transaction, so a failed import leaves no trace of it
    // either.
    if (!db || sqlite3_exec(db, AnkiTable, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail();
    // A year of reviews is tens of megabytes of pages: held in memory until
    // the commit instead of spilled to the log and read back.
    sqlite3_exec(db, "PRAGMA cache_size = -131072", nullptr, nullptr, nullptr);

    // What the log holds already, so a package brought in twice adds nothing.
    std::unordered_map<CardKey, std::vector<Known>> logged;
    {
        Raw s(db, "SELECT card, time, grade FROM reviews WHERE set_id = ? ORDER BY time, id");
        if (!s)
            return fail();
        s.bind({setId});
        int code;
        // Grades outside 1..4 are clamped, so a damaged row cannot yield an invalid Grade.
        while ((code = sqlite3_step(s.get())) == SQLITE_ROW)
            logged[sqlite3_column_int64(s.get(), 0)].push_back(
                {sqlite3_column_int64(s.get(), 1), Grade(std::clamp(sqlite3_column_int(s.get(), 2), 1, 4))});
        if (code != SQLITE_DONE)
            return fail();
    }

    Raw insert(db, "INSERT INTO reviews(set_id, card, time, day, grade, elapsed_days, kind, stability, difficulty,"
                   " interval, due) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Raw write(db, "INSERT OR REPLACE INTO cards(set_id, card, stability, difficulty, interval, due, last_review,"
                  " first_review, reps, lapses, phase, step, due_time, last_time)"
                  " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Raw note(db, "INSERT OR REPLACE INTO anki_cards VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert || !write || !note)
        return fail();
    const Fsrs& fsrs = store.m_fsrs;
    Days days;
    qint64 added = 0;
    std::vector<Known> merged;
    std::unordered_set<qint64> times;
    for (const ImportedCard& card : cards) {
        // operator[] gives an empty history to a card the log does not hold yet.
        std::vector<Known>& before = logged[card.key];
        times.clear();
        for (const Known& k : before)
            times.insert(k.time);
        merged = before;
        const std::size_t old = merged.size();
        // A review whose millisecond time is already present is dropped, and the logged grade
        // wins. For example, with t=1000 Good in the log and t=1000 Again plus t=2000 Good in the
        // package, only t=2000 is added.
        for (const ImportedReview& r : card.reviews)
            if (times.insert(r.time).second)
                merged.push_back({r.time, r.grade});
        // The card's reviews in time order, the new ones marked by their time.
        std::unordered_set<qint64> fresh;
        // Times are unique within merged, so after sorting the time alone tells which entries are
        // new.
        for (std::size_t i = old; i < merged.size(); ++i)
            fresh.insert(merged[i].time);
        std::stable_sort(merged.begin(), merged.end(), [](const Known& a, const Known& b) { return a.time < b.time; });

        CardState state;
        // Every review, old and new, is replayed from an empty state in time order. A new review
        // that falls between logged ones is therefore stored with the memory state its real
        // predecessors give. Logged rows themselves are not rewritten.
        for (const Known& k : merged) {
            const QDate day = days.of(k.time);
            // The same steps and scheduler a grade in merkzug takes.
            const CardState after = gradeWithSteps(fsrs, store.m_steps, state, k.grade,
                                                   QDateTime::fromMSecsSinceEpoch(k.time), day);
            if (fresh.count(k.time)) {
                sqlite3_stmt* s = insert.get();
                sqlite3_bind_int64(s, 1, setId);
                sqlite3_bind_int64(s, 2, card.key);
                sqlite3_bind_int64(s, 3, k.time);
                sqlite3_bind_int64(s, 4, day.toJulianDay());
                sqlite3_bind_int(s, 5, int(k.grade));
                // Elapsed days and review kind come from the state before this grade, and the
                // memory state and schedule from the state after it, as in ReviewStore::grade.
                sqlite3_bind_int(s, 6, elapsedDays(state, day));
                sqlite3_bind_int(s, 7, int(reviewKind(state)));
                sqlite3_bind_double(s, 8, after.memory.stability);
                sqlite3_bind_double(s, 9, after.memory.difficulty);
                sqlite3_bind_int(s, 10, after.interval);
                sqlite3_bind_int64(s, 11, after.due.toJulianDay());
                if (!insert.run())
                    return fail();
                // Only inserted rows are counted, and this sum is the result.
                ++added;
            }
            state = after;
        }
        // Because merged is written back, a card listed twice in cards treats its first entry's
        // reviews as already logged.
        before = merged;

        // A card Anki has as new stays new; the reviews before its reset stay in the log.
        if (!card.isNew) {
            // With no review at all, the memory state is that of a first Good, with its stability
            // replaced by the imported interval when that is positive. Last and first review lie
            // interval days before due, so due day D with interval 12 gives D−12; a negative
            // interval counts as 0.
            if (merged.empty()) {
                // Scheduled without a log: the state a first "good" gives, as
                // stable as the interval Anki chose.
                state.memory = fsrs.review(std::nullopt, 0, Grade::Good).state;
                if (card.interval > 0)
                    state.memory.stability = card.interval;
                state.lastReview = card.due.addDays(-std::max(card.interval, 0));
                state.firstReview = state.lastReview;
            }
            state.due = card.due;
            state.interval = card.interval;
            // Positive imported reps win. Otherwise the card gets at least 1, so reps 0 with no
            // replayed reps gives 1.
            state.reps = card.reps > 0 ? card.reps : std::max(state.reps, 1);
            state.lapses = card.lapses;
            // Anki's phase: in its (re)learning steps a card is due at a time
            // (queue 1 or 3, seconds), in review on a day.
            state.phase = card.type == 1 ? Phase::Learning : card.type == 3 ? Phase::Relearning : Phase::Review;
            state.step = 0;
            // Outside Review, a due value of at least 1,000,000,000 is read as seconds and turned
            // into ms, so 1,234,567,890 gives 1,234,567,890,000. Otherwise the card is due at
            // local midnight of its due date.
            state.dueTime = state.phase != Phase::Review && card.dueValue >= 1'000'000'000
                                ? card.dueValue * 1000
                                : QDateTime(state.due, QTime(0, 0)).toMSecsSinceEpoch();
            // Without reviews, lastTime keeps the value of the replayed state.
            if (!merged.empty())
                state.lastTime = merged.back().time;
            // The values follow the cards columns listed in the statement, the same order
            // cardrow::bind uses.
            write.bind({setId, card.key, state.memory.stability, state.memory.difficulty, state.interval,
                        dayValue(state.due), dayValue(state.lastReview), dayValue(state.firstReview), state.reps,
                        state.lapses, int(state.phase), state.step, state.dueTime, state.lastTime});
            if (!write.run())
                return fail();
        }
        // A note row is written for every card, new or not. Its last_time is the newest merged
        // review time, or 0 when there is none.
        note.bind({setId, card.key, card.guid, card.tags, int(card.suspended), card.type, card.queue, card.dueValue,
                   merged.empty() ? qint64(0) : merged.back().time});
        if (!note.run())
            return fail();
    }
    // The store has already rolled back a failed commit and recorded its message.
    if (!store.commit())
        return std::nullopt;
    return added;
}

std::optional<std::unordered_map<CardKey, AnkiNote>> ReviewImport::ankiNotes(ReviewStore& store, qint64 setId)
{
    // A broken store gives nothing, and its handle is not touched.
    if (store.m_broken)
        return std::nullopt;
    sqlite3* db = rawHandle(QSqlDatabase::database(store.m_connection, false));
    if (!db)
        return std::nullopt;
    std::unordered_map<CardKey, AnkiNote> notes;
    // Without the note table there are no notes, which gives an empty map rather than a failure.
    if (!hasAnkiTable(db))
        return notes;
    Raw s(db, "SELECT card, guid, tags, suspended, type, queue, due, last_time FROM anki_cards WHERE set_id = ?");
    if (!s)
        return std::nullopt;
    s.bind({setId});
    int code;
    // Builds the string from the column's byte count, taken after the text so both refer to the
    // same UTF-8 form. A NULL column yields an empty string.
    const auto text = [&](int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), column)),
                                 sqlite3_column_bytes(s.get(), column));
    };
    // A later row for the same card would replace an earlier one, but the table's key (set_id,
    // card) allows only one per card.
    while ((code = sqlite3_step(s.get())) == SQLITE_ROW)
        notes[sqlite3_column_int64(s.get(), 0)] = {text(1),
                                                   text(2),
                                                   sqlite3_column_int(s.get(), 3) != 0,
                                                   sqlite3_column_int(s.get(), 4),
                                                   sqlite3_column_int(s.get(), 5),
                                                   sqlite3_column_int64(s.get(), 6),
                                                   sqlite3_column_int64(s.get(), 7)};
    if (code != SQLITE_DONE)
        return std::nullopt;
    return notes;
}

std::optional<std::unordered_map<CardKey, std::vector<LoggedReview>>> ReviewImport::log(ReviewStore& store,
                                                                                        qint64 setId)
{
    if (store.m_broken)
        return std::nullopt;
    sqlite3* db = rawHandle(QSqlDatabase::database(store.m_connection, false));
    if (!db)
        return std::nullopt;
    // Rows come in time order, with the insertion id breaking ties.
    Raw s(db, "SELECT card, time, grade, kind, interval FROM reviews WHERE set_id = ? ORDER BY time, id");
    if (!s)
        return std::nullopt;
    s.bind({setId});
    std::unordered_map<CardKey, std::vector<LoggedReview>> reviews;
    int code;
    // Grade is clamped to 1..4 and kind to 0..2, so damaged rows still map onto the enums.
    while ((code = sqlite3_step(s.get())) == SQLITE_ROW)
        reviews[sqlite3_column_int64(s.get(), 0)].push_back(
            {sqlite3_column_int64(s.get(), 1), Grade(std::clamp(sqlite3_column_int(s.get(), 2), 1, 4)),
             ReviewKind(std::clamp(sqlite3_column_int(s.get(), 3), 0, 2)), sqlite3_column_int(s.get(), 4)});
    if (code != SQLITE_DONE)
        return std::nullopt;
    return reviews;
}

} // namespace lernplan
