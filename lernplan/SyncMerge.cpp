// The database side of a merge: another computer's reviews into the log,
// and the state of each card they touch replayed from its whole log in time
// order. A first merge brings a year of reviews at once, so this runs on
// SQLite's own handle of the store's connection: Qt SQL would make a
// QVariant of every value of some 300,000 statements.

#include "SyncFolder.h"

#include "sqlitewrap/Sqlite.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

#include <algorithm>
#include <limits>

namespace lernplan {

namespace {

// A statement of the merge: values bound in a chain, the first failure kept.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
        : m_handle(db, sql)
        , m_code(m_handle ? SQLITE_OK : db ? sqlite3_errcode(db) : SQLITE_MISUSE)
    {
    }

    bool ok() const { return bool(m_handle) && m_code == SQLITE_OK; }
    int code() const { return m_code; }
    Statement& bind(int at, qint64 value)
    {
        if (m_code == SQLITE_OK)
            m_code = sqlite3_bind_int64(m_handle.get(), at, value);
        return *this;
    }
    Statement& bind(int at, double value)
    {
        if (m_code == SQLITE_OK)
            m_code = sqlite3_bind_double(m_handle.get(), at, value);
        return *this;
    }
    Statement& bindDay(int at, QDate day)
    {
        if (m_code == SQLITE_OK)
            m_code = day.isValid() ? sqlite3_bind_int64(m_handle.get(), at, day.toJulianDay())
                                   : sqlite3_bind_null(m_handle.get(), at);
        return *this;
    }
    // One row more (true), or the end or a failure (false; see ok()).
    bool row()
    {
        if (m_code != SQLITE_OK && m_code != SQLITE_ROW)
            return false;
        m_code = m_handle.step();
        if (m_code == SQLITE_ROW)
            return true;
        if (m_code == SQLITE_DONE)
            m_code = SQLITE_OK;
        return false;
    }
    // Runs a statement that gives no rows.
    bool run()
    {
        row();
        return done();
    }
    // Ready for the next use; false when the last use failed.
    bool done()
    {
        const bool fine = m_code == SQLITE_OK || m_code == SQLITE_ROW;
        m_handle.reset();
        sqlite3_clear_bindings(m_handle.get());
        if (fine)
            m_code = SQLITE_OK;
        return fine;
    }
    qint64 integer(int column) const { return sqlite3_column_int64(m_handle.get(), column); }

private:
    sqlitewrap::Statement m_handle;
    int m_code;
};

// The learner's local day of a moment. The offset from UTC is asked once an
// hour of reviews: asking for each review made the C library look at the
// time zone file 100,000 times in a first merge. (Zones change their offset
// on whole hours of UTC.)
class LocalDays {
public:
    qint64 of(qint64 ms)
    {
        const qint64 hour = ms >= 0 ? ms / HourMs : (ms - HourMs + 1) / HourMs;
        if (hour != m_hour) {
            m_hour = hour;
            m_offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(hour * HourMs).offsetFromUtc()) * 1000;
        }
        const qint64 local = ms + m_offsetMs;
        const qint64 days = local >= 0 ? local / DayMs : (local - DayMs + 1) / DayMs;
        return UnixEpochJulianDay + days;
    }

private:
    static constexpr qint64 HourMs = 3600 * 1000;
    static constexpr qint64 DayMs = 24 * HourMs;
    static constexpr qint64 UnixEpochJulianDay = 2440588;
    qint64 m_hour = std::numeric_limits<qint64>::min();
    qint64 m_offsetMs = 0;
};

} // namespace

std::optional<int> SyncFolder::addReviews(const std::vector<Arriving>& reviews)
{
    QSqlDatabase connection = QSqlDatabase::database(m_store.m_connection, false);
    const QVariant handle = connection.driver()->handle();
    sqlite3* db = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                      ? *static_cast<sqlite3* const*>(handle.constData())
                      : nullptr;
    Statement seen(db, "SELECT 1 FROM reviews WHERE set_id = ?1 AND card = ?2 AND time = ?3");
    Statement add(db, "INSERT INTO reviews(set_id, card, time, day, grade, elapsed_days, kind, stability,"
                      " difficulty, interval, due) VALUES(?1, ?2, ?3, ?4, ?5, 0, 0, 0, 0, 0, 0)");
    Statement foreign(db, "INSERT INTO sync_foreign(review_id) VALUES(?1)");
    Statement log(db, "SELECT id, day, grade FROM reviews WHERE set_id = ?1 AND card = ?2 ORDER BY time, id");
    Statement update(db, "UPDATE reviews SET elapsed_days = ?1, kind = ?2, stability = ?3, difficulty = ?4,"
                         " interval = ?5, due = ?6 WHERE id = ?7");
    Statement write(db, "INSERT OR REPLACE INTO cards(set_id, card, stability, difficulty, interval, due,"
                        " last_review, first_review, reps, lapses) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    auto failed = [&](int code) -> std::optional<int> {
        m_store.failed(QSqlError(QString(), QString::fromUtf8(db ? sqlite3_errmsg(db) : "no handle"),
                                 QSqlError::StatementError, QString::number(code)));
        return std::nullopt;
    };
    for (Statement* s : {&seen, &add, &foreign, &log, &update, &write}) {
        if (!s->ok())
            return failed(s->code());
    }

    int added = 0;
    LocalDays days;
    std::vector<std::pair<qint64, CardKey>> touched;
    for (const Arriving& review : reviews) {
        // The same review reached us before (another way, another file): once only.
        seen.bind(1, review.set).bind(2, review.card).bind(3, review.timeMs);
        const bool known = seen.row();
        if (!seen.done())
            return failed(seen.code());
        if (known)
            continue;
        // The learner's day where this plan is used.
        const qint64 day = days.of(review.timeMs);
        if (!add.bind(1, review.set).bind(2, review.card).bind(3, review.timeMs).bind(4, day)
                 .bind(5, qint64(review.grade)).run())
            return failed(add.code());
        if (!foreign.bind(1, qint64(sqlite3_last_insert_rowid(db))).run())
            return failed(foreign.code());
        touched.emplace_back(review.set, review.card);
        ++added;
    }
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());

    // Each touched card's reviews replayed in time order: the state after
    // each one into the log, the card's state from the last.
    struct Step {
        qint64 id;
        QDate day;
        Grade grade;
    };
    std::vector<Step> steps;
    for (const auto& [set, card] : touched) {
        steps.clear();
        log.bind(1, set).bind(2, card);
        while (log.row())
            steps.push_back({log.integer(0), QDate::fromJulianDay(log.integer(1)),
                             Grade(std::clamp(int(log.integer(2)), 1, 4))});
        if (!log.done())
            return failed(log.code());
        CardState state;
        for (const Step& step : steps) {
            const ReviewKind kind = reviewKind(state, step.day);
            const qint64 elapsed = state.isNew() ? 0 : std::max<qint64>(state.lastReview.daysTo(step.day), 0);
            state = applyGrade(m_store.m_fsrs, state, step.grade, step.day);
            if (!update.bind(1, elapsed).bind(2, qint64(kind)).bind(3, state.memory.stability)
                     .bind(4, state.memory.difficulty).bind(5, qint64(state.interval)).bindDay(6, state.due)
                     .bind(7, step.id).run())
                return failed(update.code());
        }
        if (!write.bind(1, set).bind(2, card).bind(3, state.memory.stability).bind(4, state.memory.difficulty)
                 .bind(5, qint64(state.interval)).bindDay(6, state.due).bindDay(7, state.lastReview)
                 .bindDay(8, state.firstReview).bind(9, qint64(state.reps)).bind(10, qint64(state.lapses)).run())
            return failed(write.code());
    }
    return added;
}

} // namespace lernplan
