/*
 * Runs the store's SQL. Helpers turn dates, error codes, paths and card rows into and out of
 * database values; around them sit the exec wrappers, transactions, settings, grading and
 * recomputation. Every exec checks the broken flag and hands errors to failed(), so once the store
 * is broken nothing further runs. grade(), rebuild() and recomputeOnce() each open a BEGIN
 * IMMEDIATE transaction and end in commit() or rollback(). recompute() opens none and relies on
 * its caller's.
 */
#include "ReviewStoreSql.h"

#include <QFileInfo>

#include <algorithm>

namespace lernplan {

QVariant dayValue(QDate date)
{
    // An invalid date is stored as NULL, and dayFrom turns NULL back into an invalid date, so a
    // missing day survives the round trip.
    return date.isValid() ? QVariant(qint64(date.toJulianDay())) : QVariant();
}

QDate dayFrom(const QVariant& value)
{
    return value.isNull() ? QDate() : QDate::fromJulianDay(value.toLongLong());
}

int codeOf(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // ForeignFile is passed on whole. Any other extended SQLite code is cut to its primary code,
    // e.g. 2067 & 0xFF = 19, and a code that is not a number gives -1.
    if (ok && code == ForeignFile)
        return code;
    return ok ? code & 0xFF : -1;
}

QSqlError withCode(const QSqlError& error, int code)
{
    // Keeps both texts and the type, and replaces only the native code.
    return QSqlError(error.driverText(), error.databaseText(), error.type(), QString::number(code));
}

QString normalPath(const QString& path)
{
    // Empty stays empty without asking the file system. canonicalFilePath resolves links but is
    // empty for a file that does not exist yet, which then gets its absolute path instead.
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

CardState cardrow::read(const QSqlQuery& query, int first)
{
    // Reads twelve columns from first onward, in the order cardrow::bind writes them. A phase
    // outside 0..3 is clamped.
    CardState state;
    state.memory = {query.value(first).toDouble(), query.value(first + 1).toDouble()};
    state.interval = query.value(first + 2).toInt();
    state.due = dayFrom(query.value(first + 3));
    state.lastReview = dayFrom(query.value(first + 4));
    state.firstReview = dayFrom(query.value(first + 5));
    state.reps = query.value(first + 6).toInt();
    state.lapses = query.value(first + 7).toInt();
    state.phase = Phase(std::clamp(query.value(first + 8).toInt(), 0, 3));
    state.step = query.value(first + 9).toInt();
    state.dueTime = query.value(first + 10).toLongLong();
    state.lastTime = query.value(first + 11).toLongLong();
    return state;
}

void cardrow::bind(QSqlQuery& query, int first, const CardState& state)
{
    // Binds positions first to first + Count − 1. grade() and recompute() start at 2, after set_id
    // and card.
    const QVariant values[Count] = {state.memory.stability, state.memory.difficulty, state.interval,
                                    dayValue(state.due),    dayValue(state.lastReview), dayValue(state.firstReview),
                                    state.reps,             state.lapses,            int(state.phase),
                                    state.step,             state.dueTime,           state.lastTime};
    for (int i = 0; i < Count; ++i)
        query.bindValue(first + i, values[i]);
}

bool ReviewStore::exec(QSqlQuery& query)
{
    // Once the store is broken, nothing is run. After a failure, the result is whatever failed()
    // returns.
    if (m_broken)
        return false;
    if (query.exec())
        return true;
    return failed(query.lastError());
}

bool ReviewStore::exec(QSqlQuery& query, const QString& statement)
{
    if (m_broken)
        return false;
    if (query.exec(statement))
        return true;
    return failed(query.lastError());
}

bool ReviewStore::exec(const QString& statement)
{
    if (m_broken)
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (query.exec(statement))
        return true;
    return failed(query.lastError());
}

bool ReviewStore::begin()
{
    // IMMEDIATE takes the write lock at once: the one writer is decided here,
    // and a read inside the transaction sees what the last writer committed.
    return exec(QStringLiteral("BEGIN IMMEDIATE"));
}

bool ReviewStore::commit()
{
    // A failed commit is rolled back here, so the connection does not stay inside the transaction.
    if (exec(QStringLiteral("COMMIT")))
        return true;
    rollback();
    return false;
}

void ReviewStore::rollback()
{
    // Runs even when the store is broken and ignores the result, so it can follow any failure. A
    // connection that has been removed is skipped.
    if (!QSqlDatabase::contains(m_connection))
        return;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.exec(QStringLiteral("ROLLBACK"));
}

std::optional<QVariant> ReviewStore::setting(const QString& key)
{
    if (m_broken)
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT value FROM meta WHERE key = ?"));
    // Settings share the meta table under a "setting." prefix, so the key weights is stored as
    // setting.weights.
    query.bindValue(0, QStringLiteral("setting.") + key);
    // A missing row and a failed query both give nullopt.
    if (!exec(query) || !query.next())
        return std::nullopt;
    return query.value(0);
}

bool ReviewStore::setSetting(const QString& key, const QVariant& value)
{
    if (m_broken)
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // INSERT OR REPLACE overwrites an earlier value stored under the same key.
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)"));
    query.bindValue(0, QStringLiteral("setting.") + key);
    query.bindValue(1, value);
    return exec(query);
}

Graded ReviewStore::grade(qint64 setId, CardKey card, Grade grade, const QDateTime& now)
{
    Graded graded;
    // The card is read inside the write transaction, so another program cannot change it between
    // this read and the write.
    if (!begin()) {
        graded.message = m_message;
        return graded;
    }
    Queries& q = *m_queries;
    q.selectCard.bindValue(0, setId);
    q.selectCard.bindValue(1, card);
    if (!exec(q.selectCard)) {
        rollback();
        graded.message = m_message;
        return graded;
    }
    CardState before;
    // A card without a row starts from a default CardState.
    if (q.selectCard.next())
        before = cardrow::read(q.selectCard, 0);
    // finish() releases the read before the writes on the same connection.
    q.selectCard.finish();

    // The review's day is the local date of now.
    const QDate day = now.date();
    const CardState after = gradeWithSteps(m_fsrs, m_steps, before, grade, now, day);
    QSqlQuery& log = q.insertReview;
    // Elapsed days and kind describe the state before the grade. Stability, difficulty, interval
    // and due come from the state after it.
    const QVariantList logValues = {setId,
                                    card,
                                    now.toMSecsSinceEpoch(),
                                    dayValue(day),
                                    int(grade),
                                    elapsedDays(before, day),
                                    int(reviewKind(before)),
                                    after.memory.stability,
                                    after.memory.difficulty,
                                    after.interval,
                                    dayValue(after.due)};
    for (int i = 0; i < logValues.size(); ++i)
        log.bindValue(i, logValues[i]);
    QSqlQuery& write = q.writeCard;
    write.bindValue(0, setId);
    write.bindValue(1, card);
    cardrow::bind(write, 2, after);
    // The log row goes first, then the card row. A failure at any point discards both, so neither
    // is kept without the other.
    if (!exec(log) || !exec(write) || !commit()) {
        rollback();
        graded.message = m_message;
        return graded;
    }
    graded.ok = true;
    graded.state = after;
    return graded;
}

bool ReviewStore::rebuild(qint64 setId)
{
    // recompute() opens no transaction of its own, so this wraps it in one.
    if (!begin())
        return false;
    if (!recompute(setId) || !commit()) {
        rollback();
        return false;
    }
    return true;
}

bool ReviewStore::recompute(qint64 setId)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery reviews(db);
    // Forward-only lets the rows stream through without being cached.
    reviews.setForwardOnly(true);
    // Reviews are replayed in the order their rows were inserted, each card's starting from an
    // empty state.
    reviews.prepare(QStringLiteral("SELECT card, time, day, grade FROM reviews WHERE set_id = ? ORDER BY id"));
    reviews.bindValue(0, setId);
    if (!exec(reviews))
        return false;
    std::unordered_map<CardKey, CardState> states;
    while (reviews.next()) {
        CardState& state = states[reviews.value(0).toLongLong()];
        const int grade = std::clamp(reviews.value(3).toInt(), 1, 4);
        state = gradeWithSteps(m_fsrs, m_steps, state, Grade(grade),
                               QDateTime::fromMSecsSinceEpoch(reviews.value(1).toLongLong()),
                               dayFrom(reviews.value(2)));
    }
    reviews.finish();
    QSqlQuery reset(db);
    // Every card of the set is reset first, so a card with no review left keeps no old state.
    // Cards with reviews are then rewritten.
    reset.prepare(QStringLiteral("UPDATE cards SET stability = 0, difficulty = 0, interval = 0, due = NULL,"
                                 " last_review = NULL, first_review = NULL, reps = 0, lapses = 0, phase = 0,"
                                 " step = 0, due_time = 0, last_time = 0 WHERE set_id = ?"));
    reset.bindValue(0, setId);
    if (!exec(reset))
        return false;
    QSqlQuery& write = m_queries->writeCard;
    for (const auto& [card, state] : states) {
        write.bindValue(0, setId);
        write.bindValue(1, card);
        cardrow::bind(write, 2, state);
        if (!exec(write))
            return false;
    }
    return true;
}

bool ReviewStore::recomputeOnce()
{
    // The first program that opens a plan of the older layout recomputes
    // every set's states from the log, with the learner's settings.
    if (!begin())
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A "recompute" row in meta marks pending work. It is deleted in the same transaction, so once
    // this commits, later opens find no marker.
    bool ok = exec(query, QStringLiteral("SELECT 1 FROM meta WHERE key = 'recompute'"));
    const bool pending = ok && query.next();
    query.finish();
    if (ok && pending) {
        // During the recomputation, parameters and steps are swapped for the learner's stored
        // retention and steps. They are restored afterwards, whether or not the recomputation
        // succeeded.
        const Parameters before = m_parameters;
        Parameters parameters = before;
        if (const auto retention = setting(settingkey::Retention))
            parameters.desiredRetention = retention->toDouble();
        setParameters(parameters);
        const LearningSteps stepsBefore = m_steps;
        m_steps = stepsFromSettings();
        std::vector<qint64> sets;
        ok = exec(query, QStringLiteral("SELECT id FROM sets"));
        while (ok && query.next())
            sets.push_back(query.value(0).toLongLong());
        query.finish();
        // After the first failure the remaining sets are skipped and the transaction is rolled
        // back, so the marker stays for the next open.
        for (qint64 id : sets) {
            if (ok)
                ok = recompute(id);
        }
        if (ok)
            ok = exec(query, QStringLiteral("DELETE FROM meta WHERE key = 'recompute'"));
        setParameters(before);
        m_steps = stepsBefore;
    }
    if (!ok || !commit()) {
        rollback();
        return false;
    }
    return true;
}

LearningSteps ReviewStore::stepsFromSettings()
{
    LearningSteps steps;
    // Each list falls back to its default on its own when the setting is missing or unparsable.
    if (const auto value = setting(settingkey::LearningSteps))
        steps.learning = stepsFrom(value->toString()).value_or(steps.learning);
    if (const auto value = setting(settingkey::RelearningSteps))
        steps.relearning = stepsFrom(value->toString()).value_or(steps.relearning);
    return steps;
}

std::optional<qint64> ReviewStore::dataVersion()
{
    if (m_broken)
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!exec(query, QStringLiteral("PRAGMA data_version")) || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

std::optional<ReviewStore::GradeCounts> ReviewStore::retention(qint64 setId, QDate from, QDate to)
{
    if (m_broken)
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // Counts all reviews on the days, those of kind Review, and those of kind Review graded above
    // 1. coalesce turns the NULL sum over no rows into 0. For example, 10 reviews, 6 of kind
    // Review, 5 of them graded above 1 give {10, 6, 5}.
    query.prepare(QStringLiteral("SELECT count(*), coalesce(sum(kind = ?), 0), coalesce(sum(kind = ? AND grade > 1), 0)"
                                 " FROM reviews WHERE set_id = ? AND day BETWEEN ? AND ?"));
    // BETWEEN includes both ends. An invalid date binds NULL, and then no row matches.
    const QVariant values[] = {int(ReviewKind::Review), int(ReviewKind::Review), setId, dayValue(from), dayValue(to)};
    for (int i = 0; i < 5; ++i)
        query.bindValue(i, values[i]);
    if (!exec(query) || !query.next())
        return std::nullopt;
    return GradeCounts{query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt()};
}

std::optional<qint64> ReviewStore::reviewCount(qint64 setId)
{
    if (m_broken)
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // A setId of 0 counts the reviews of every set.
    query.prepare(setId ? QStringLiteral("SELECT count(*) FROM reviews WHERE set_id = ?")
                        : QStringLiteral("SELECT count(*) FROM reviews"));
    if (setId)
        query.bindValue(0, setId);
    if (!exec(query) || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

} // namespace lernplan
