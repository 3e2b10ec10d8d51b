/*
 * Reaches past Qt SQL to the sqlite3 handle that Qt's driver holds. rawHandle takes it out of the
 * driver's QVariant, and rawHandleProblem checks at open that the handle answers to the same
 * SQLite library this program links. keepFilesOnClose makes a later close leave the write-ahead
 * log and its index file in place. loadStates reads a set's card rows straight through that
 * handle. A prepare, bind or step error in loadStates goes to failed(), which marks the store
 * broken.
 */
#include "ReviewStoreRaw.h"
#include "ReviewStoreSql.h"

#include <QSqlDriver>

#include "sqlitewrap/Sqlite.h"

#include <sqlite3.h>

#include <algorithm>

namespace lernplan {

sqlite3* rawHandle(const QSqlDatabase& db)
{
    // Only a handle whose type name is exactly "sqlite3*" is used; a missing driver or any other
    // type gives nullptr.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
               ? *static_cast<sqlite3* const*>(handle.constData())
               : nullptr;
}

namespace {

// Ignores its arguments and returns 1; it is registered only for the moment of the check below.
void probeFunction(sqlite3_context* context, int, sqlite3_value**)
{
    sqlite3_result_int(context, 1);
}

constexpr const char* ProbeName = "lernplan_same_library";

} // namespace

QString rawHandleProblem(const QSqlDatabase& db)
{
    if (!rawHandle(db))
        return QStringLiteral("Qt SQL gibt keinen SQLite-Zugriff heraus");
    // Another build of SQLite inside Qt: its version or source differs, or
    // a function registered through this program's library is unknown to
    // the connection Qt runs.
    QSqlQuery query(db);
    const QString ours = QString::fromLatin1(sqlite3_sourceid());
    // Differing source ids mean another version or build; the message shows the first 19
    // characters of each id.
    if (!query.exec(QStringLiteral("SELECT sqlite_source_id()")) || !query.next()
        || query.value(0).toString() != ours)
        return QStringLiteral("Qt benutzt eine andere SQLite-Bibliothek (%1) als dieses Programm (%2)")
            .arg(query.value(0).toString().left(19), ours.left(19));
    query.finish();
    sqlite3* handle = rawHandle(db);
    // The function is registered through this program's library; a connection run by another copy
    // of SQLite does not know it, so the SELECT below fails or does not return 1.
    if (sqlite3_create_function_v2(handle, ProbeName, 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   probeFunction, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        return QStringLiteral("die SQLite-Verbindung von Qt lässt sich nicht prüfen");
    const bool same = query.exec(QStringLiteral("SELECT %1()").arg(QLatin1String(ProbeName))) && query.next()
                      && query.value(0).toInt() == 1;
    // The probe statement is finished before the function is removed, since SQLite will not change
    // a function while a statement on the connection is still active.
    query.finish();
    // Registering the same name with no callbacks removes the probe, so it does not stay on the
    // connection.
    sqlite3_create_function_v2(handle, ProbeName, 0, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!same)
        return QStringLiteral("Qt benutzt eine eigene SQLite-Bibliothek, nicht die dieses Programms");
    return {};
}

// Turns off the checkpoint on close and keeps the -wal file, so after close() the newest reviews
// stay in the log beside the database and can be moved aside with it; does nothing without a
// handle.
void keepFilesOnClose(const QSqlDatabase& db)
{
    sqlite3* handle = rawHandle(db);
    if (!handle)
        return;
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int persist = 1;
    sqlite3_file_control(handle, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
}

// Returns every card row of one set, with room reserved for expected entries; nullopt when broken,
// without a handle, or on any SQLite error.
std::optional<CardStates> ReviewStore::loadStates(qint64 setId, std::size_t expected)
{
    if (m_broken)
        return std::nullopt;
    // A large set has tens of thousands of rows; Qt SQL would make a QVariant
    // of every value, which costs more than the whole rest of a load. So this
    // one query runs on SQLite's own handle of the same connection, checked
    // at open to be the library this program links.
    sqlite3* db = rawHandle(QSqlDatabase::database(m_connection, false));
    if (!db)
        return std::nullopt;
    const QByteArray sql = QByteArrayLiteral("SELECT card, ") + cardrow::Columns
                           + QByteArrayLiteral(" FROM cards WHERE set_id = ?");
    sqlitewrap::Statement prepared(db, sql.constData());
    sqlite3_stmt* statement = prepared.get();
    // A failed prepare carries the connection's error code, so the loop is skipped and the code
    // reaches failed() below.
    int code = prepared ? SQLITE_OK : sqlite3_errcode(db);
    CardStates states;
    states.reserve(expected);
    if (code == SQLITE_OK)
        code = sqlite3_bind_int64(statement, 1, setId);
    // NULL gives an invalid QDate; any other value is read as a Julian day number.
    auto day = [&](int column) {
        return sqlite3_column_type(statement, column) == SQLITE_NULL
                   ? QDate()
                   : QDate::fromJulianDay(sqlite3_column_int64(statement, column));
    };
    // The first pass enters with SQLITE_OK; the loop ends on SQLITE_DONE after the last row or on
    // any error code.
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(statement);
        if (code != SQLITE_ROW)
            break;
        // The columns of cardrow::Columns, after the card.
        CardState state;
        state.memory.stability = sqlite3_column_double(statement, 1);
        state.memory.difficulty = sqlite3_column_double(statement, 2);
        state.interval = sqlite3_column_int(statement, 3);
        state.due = day(4);
        state.lastReview = day(5);
        state.firstReview = day(6);
        state.reps = sqlite3_column_int(statement, 7);
        state.lapses = sqlite3_column_int(statement, 8);
        // The stored phase is clamped to 0..3 before it becomes a Phase.
        state.phase = Phase(std::clamp(sqlite3_column_int(statement, 9), 0, 3));
        state.step = sqlite3_column_int(statement, 10);
        state.dueTime = sqlite3_column_int64(statement, 11);
        state.lastTime = sqlite3_column_int64(statement, 12);
        states.append(sqlite3_column_int64(statement, 0), state);
    }
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    if (code != SQLITE_DONE) {
        failed(QSqlError(QString(), message, QSqlError::StatementError, QString::number(code)));
        return std::nullopt;
    }
    states.finishLoad();
    return states;
}

} // namespace lernplan
