#include "ReviewStoreSql.h"

#include <QFileInfo>

#include <algorithm>

namespace lernplan {

QVariant dayValue(QDate date)
{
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
    return ok ? code & 0xFF : -1;
}

QSqlError withCode(const QSqlError& error, int code)
{
    return QSqlError(error.driverText(), error.databaseText(), error.type(), QString::number(code));
}

QString normalPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

CardState cardrow::read(const QSqlQuery& query, int first)
{
    CardState state;
    state.memory = {query.value(first).toDouble(), query.value(first + 1).toDouble()};
    state.interval = query.value(first + 2).toInt();
    state.due = dayFrom(query.value(first + 3));
    state.lastReview = dayFrom(query.value(first + 4));
    state.firstReview = dayFrom(query.value(first + 5));
    state.reps = query.value(first + 6).toInt();
    state.lapses = query.value(first + 7).toInt();
    return state;
}

void cardrow::bind(QSqlQuery& query, int first, const CardState& state)
{
    const QVariant values[Count] = {state.memory.stability,       state.memory.difficulty, state.interval,
                                    dayValue(state.due),          dayValue(state.lastReview),
                                    dayValue(state.firstReview), state.reps,              state.lapses};
    for (int i = 0; i < Count; ++i)
        query.bindValue(first + i, values[i]);
}

bool ReviewStore::exec(QSqlQuery& query)
{
    if (m_broken)
        return false;
    if (query.exec())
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
    if (exec(QStringLiteral("COMMIT")))
        return true;
    rollback();
    return false;
}

void ReviewStore::rollback()
{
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
    query.bindValue(0, QStringLiteral("setting.") + key);
    if (!exec(query) || !query.next())
        return std::nullopt;
    return query.value(0);
}

bool ReviewStore::setSetting(const QString& key, const QVariant& value)
{
    if (m_broken)
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)"));
    query.bindValue(0, QStringLiteral("setting.") + key);
    query.bindValue(1, value);
    return exec(query);
}

Graded ReviewStore::grade(qint64 setId, CardKey card, Grade grade, const QDateTime& now)
{
    Graded graded;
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
    if (q.selectCard.next())
        before = cardrow::read(q.selectCard, 0);
    q.selectCard.finish();

    const QDate day = now.date();
    const CardState after = applyGrade(m_fsrs, before, grade, day);
    QSqlQuery& log = q.insertReview;
    const QVariantList logValues = {setId,
                                    card,
                                    now.toMSecsSinceEpoch(),
                                    dayValue(day),
                                    int(grade),
                                    elapsedDays(before, day),
                                    int(reviewKind(before, day)),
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
    if (!begin())
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery reviews(db);
    reviews.setForwardOnly(true);
    reviews.prepare(QStringLiteral("SELECT card, day, grade FROM reviews WHERE set_id = ? ORDER BY id"));
    reviews.bindValue(0, setId);
    if (!exec(reviews)) {
        rollback();
        return false;
    }
    std::unordered_map<CardKey, CardState> states;
    while (reviews.next()) {
        CardState& state = states[reviews.value(0).toLongLong()];
        const int grade = std::clamp(reviews.value(2).toInt(), 1, 4);
        state = applyGrade(m_fsrs, state, Grade(grade), dayFrom(reviews.value(1)));
    }
    reviews.finish();
    QSqlQuery reset(db);
    reset.prepare(QStringLiteral("UPDATE cards SET stability = 0, difficulty = 0, interval = 0, due = NULL,"
                                 " last_review = NULL, first_review = NULL, reps = 0, lapses = 0 WHERE set_id = ?"));
    reset.bindValue(0, setId);
    if (!exec(reset)) {
        rollback();
        return false;
    }
    QSqlQuery& write = m_queries->writeCard;
    for (const auto& [card, state] : states) {
        write.bindValue(0, setId);
        write.bindValue(1, card);
        cardrow::bind(write, 2, state);
        if (!exec(write)) {
            rollback();
            return false;
        }
    }
    return commit();
}

std::optional<std::pair<int, int>> ReviewStore::retention(qint64 setId, QDate from, QDate to)
{
    if (m_broken)
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT count(*), coalesce(sum(grade > 1), 0) FROM reviews"
                                 " WHERE set_id = ? AND kind = ? AND day BETWEEN ? AND ?"));
    query.bindValue(0, setId);
    query.bindValue(1, int(ReviewKind::Review));
    query.bindValue(2, dayValue(from));
    query.bindValue(3, dayValue(to));
    if (!exec(query) || !query.next())
        return std::nullopt;
    return std::make_pair(query.value(0).toInt(), query.value(1).toInt());
}

std::optional<qint64> ReviewStore::reviewCount(qint64 setId)
{
    if (m_broken)
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(setId ? QStringLiteral("SELECT count(*) FROM reviews WHERE set_id = ?")
                        : QStringLiteral("SELECT count(*) FROM reviews"));
    if (setId)
        query.bindValue(0, setId);
    if (!exec(query) || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

} // namespace lernplan
