// Opening the learner's database: the folder, Qt's SQLite driver, the
// switch to the write-ahead log, the tables, and the statements every grade
// uses. A file that is not ours is reported as damaged (see failed()).

#include "ReviewStoreRaw.h"
#include "ReviewStoreSql.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <sqlite3.h>

#include <atomic>

namespace lernplan {

namespace {

// 2: cards in learning steps (phase, step, times).
constexpr int SchemaVersion = 2;

const char* const Schema[] = {
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS sets(id INTEGER PRIMARY KEY, path TEXT NOT NULL DEFAULT '',"
    " plan INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS sets_by_path ON sets(path)",
    // The state each card's reviews leave; days are Julian day numbers,
    // times ms since 1970 (UTC).
    "CREATE TABLE IF NOT EXISTS cards(set_id INTEGER NOT NULL, card INTEGER NOT NULL,"
    " stability REAL NOT NULL DEFAULT 0, difficulty REAL NOT NULL DEFAULT 0,"
    " interval INTEGER NOT NULL DEFAULT 0, due INTEGER, last_review INTEGER, first_review INTEGER,"
    " reps INTEGER NOT NULL DEFAULT 0, lapses INTEGER NOT NULL DEFAULT 0,"
    " phase INTEGER NOT NULL DEFAULT 0, step INTEGER NOT NULL DEFAULT 0,"
    " due_time INTEGER NOT NULL DEFAULT 0, last_time INTEGER NOT NULL DEFAULT 0,"
    " PRIMARY KEY(set_id, card)) WITHOUT ROWID",
    "CREATE INDEX IF NOT EXISTS cards_by_card ON cards(card)",
    // Every grade, with the state after it: time in ms since 1970 (UTC), day
    // the learner's local date.
    "CREATE TABLE IF NOT EXISTS reviews(id INTEGER PRIMARY KEY, set_id INTEGER NOT NULL,"
    " card INTEGER NOT NULL, time INTEGER NOT NULL, day INTEGER NOT NULL, grade INTEGER NOT NULL,"
    " elapsed_days INTEGER NOT NULL, kind INTEGER NOT NULL, stability REAL NOT NULL,"
    " difficulty REAL NOT NULL, interval INTEGER NOT NULL, due INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS reviews_by_day ON reviews(set_id, day)",
};

// Marks the plan's files in SQLite's header ("MZLP"), so a file of another
// program is never taken for one and written into.
constexpr qint64 ApplicationId = 0x4D5A4C50;

// The tables a plan of ours holds (a plan made before the mark has them too).
bool hasPlanTables(QSqlQuery& query)
{
    return query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                                     " AND name IN ('meta', 'sets', 'cards', 'reviews')"))
           && query.next() && query.value(0).toInt() == 4;
}

// Whether the file is a plan of ours, or empty (then it becomes one). A
// file of another program is left as it is. Reads only.
QSqlError checkOwner(QSqlDatabase& db, bool& empty)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA application_id")) || !query.next())
        return query.lastError();
    const qint64 id = query.value(0).toLongLong();
    query.finish();
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
        return query.lastError();
    empty = query.value(0).toInt() == 0;
    query.finish();
    if (empty || id == ApplicationId || (id == 0 && hasPlanTables(query)))
        return {};
    return QSqlError(QString(), QStringLiteral("die Datenbank eines anderen Programms"), QSqlError::StatementError,
                     QString::number(ForeignFile));
}

QString uniqueConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("lernplan-%1").arg(++counter);
}

QSqlError foreignFormat()
{
    return QSqlError(QString(), QStringLiteral("fremdes Datenformat"), QSqlError::StatementError,
                     QString::number(ForeignFile));
}

// A plan of the first layout, whole days only: the columns of the learning
// steps, and a mark that its states are to be recomputed from the log.
bool upgradeFromFirstLayout(QSqlQuery& query)
{
    for (const char* column : {"phase", "step", "due_time", "last_time"}) {
        if (!query.exec(QStringLiteral("ALTER TABLE cards ADD COLUMN %1 INTEGER NOT NULL DEFAULT 0")
                            .arg(QLatin1String(column))))
            return false;
    }
    return query.exec(QStringLiteral("UPDATE meta SET value = %1 WHERE key = 'schema'").arg(SchemaVersion))
           && query.exec(QStringLiteral("INSERT OR REPLACE INTO meta(key, value) VALUES('recompute', 1)"));
}

// For a look only: the database must be a plan of this layout; nothing is written.
QSqlError checkLayout(QSqlDatabase& db)
{
    bool empty = false;
    if (QSqlError owner = checkOwner(db, empty); owner.type() != QSqlError::NoError)
        return owner;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'schema'"))) {
        const QSqlError error = query.lastError();
        return codeOf(error) == SQLITE_ERROR ? withCode(error, ForeignFile) : error;
    }
    if (!query.next())
        return foreignFormat();
    const int version = query.value(0).toInt();
    if (version == 1)
        return QSqlError(QString(),
                         QStringLiteral("ein Lernplan der älteren Form; merkzug bringt ihn beim nächsten Start "
                                        "auf den neuen Stand"),
                         QSqlError::StatementError, QStringLiteral("-1"));
    return version == SchemaVersion ? QSqlError() : foreignFormat();
}

// The log, then the tables in one transaction. No error when all went well.
QSqlError setUp(QSqlDatabase& db)
{
    bool empty = false;
    if (QSqlError owner = checkOwner(db, empty); owner.type() != QSqlError::NoError)
        return owner;
    QSqlQuery query(db);
    // busy_timeout first: the switch to WAL itself may wait for another program.
    bool ok = query.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(ReviewStore::BusyTimeoutMs))
              && query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && query.next()
              && query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0
              // With the log, NORMAL writes every commit into the file before
              // the commit returns: a killed or crashed program loses nothing
              // committed, and the file is never damaged. Only a power cut may
              // take back the last grades; FULL would add an fsync to every
              // grade, milliseconds on a busy disk.
              && query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    QSqlError error;
    if (ok) {
        ok = query.exec(QStringLiteral("BEGIN IMMEDIATE"))
             && query.exec(QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId));
        for (const char* statement : Schema) {
            if (ok)
                ok = query.exec(QString::fromLatin1(statement));
        }
        if (ok)
            ok = query.exec(QStringLiteral("INSERT OR IGNORE INTO meta(key, value) VALUES('schema', %1)")
                                .arg(SchemaVersion))
                 && query.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'schema'")) && query.next();
        const int version = ok ? query.value(0).toInt() : 0;
        query.finish();
        if (ok && version == 1)
            ok = upgradeFromFirstLayout(query);
        else if (ok)
            ok = version == SchemaVersion;
        if (ok)
            ok = query.exec(QStringLiteral("COMMIT"));
        else if (query.lastError().type() == QSqlError::NoError)
            // Tables of another layout: not a database this program can use.
            error = foreignFormat();
    }
    if (!ok && error.type() == QSqlError::NoError) {
        error = query.lastError();
        // Our own statements fail on a file only when its tables are not ours.
        if (codeOf(error) == SQLITE_ERROR)
            error = withCode(error, ForeignFile);
    }
    if (!ok)
        query.exec(QStringLiteral("ROLLBACK"));
    return error;
}

// Two programs that make the file at the same moment: the switch to the log
// and the first tables may find the other one half way, and SQLite then
// answers "busy" at once instead of waiting. The set-up is tried again until
// the busy timeout has passed.
QSqlError setUpWhileBusy(QSqlDatabase& db)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const QSqlError error = setUp(db);
        const int code = codeOf(error);
        if (error.type() == QSqlError::NoError || (code != SQLITE_BUSY && code != SQLITE_LOCKED)
            || waited.elapsed() > ReviewStore::BusyTimeoutMs)
            return error;
        QThread::msleep(20);
    }
}

// What keeps the plan's path from being opened, before SQLite tries: a
// folder, a link to nothing, a file this user may not read or write.
QString unusablePath(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("ein Verweis auf eine Datei, die es nicht gibt");
    if (!info.exists())
        return {};
    if (info.isDir())
        return QStringLiteral("ein Ordner, keine Datei");
    if (!info.isReadable())
        return QStringLiteral("keine Leseberechtigung");
    return {};
}

} // namespace

bool ReviewStore::Queries::prepare()
{
    const QString row = QString::fromLatin1(cardrow::Columns);
    const bool ok =
        selectCard.prepare(QStringLiteral("SELECT %1 FROM cards WHERE set_id = ? AND card = ?").arg(row))
        && insertReview.prepare(
            QStringLiteral("INSERT INTO reviews(set_id, card, time, day, grade, elapsed_days, kind, stability,"
                           " difficulty, interval, due) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
        && writeCard.prepare(QStringLiteral("INSERT OR REPLACE INTO cards(set_id, card, %1) VALUES(?, ?%2)")
                                 .arg(row, QStringLiteral(", ?").repeated(cardrow::Count)))
        && addCard.prepare(QStringLiteral("INSERT OR IGNORE INTO cards(set_id, card) VALUES(?, ?)"));
    for (QSqlQuery* query : {&selectCard, &insertReview, &writeCard, &addCard})
        query->setForwardOnly(true);
    return ok;
}

QString ReviewStore::defaultFolder()
{
    // merkzug has no organisation name, so its AppDataLocation is this.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("merkzug"));
}

ReviewStore::ReviewStore(QString connection, QString path, const Parameters& parameters)
    : m_connection(std::move(connection))
    , m_path(std::move(path))
    , m_parameters(parameters)
    , m_fsrs(parameters)
{
}

ReviewStore::~ReviewStore()
{
    m_queries.reset();
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

ReviewStore::Opened ReviewStore::open(const QString& folder, const Parameters& parameters, const QDateTime& now,
                                      Access access)
{
    Opened opened;
    const QString path = QDir(folder).filePath(fileName());
    const bool look = access == Access::Look;
    if (look && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        opened.message = QStringLiteral("Es gibt noch keinen Lernplan „%1“.").arg(QDir::toNativeSeparators(path));
        return opened;
    }
    if (!look && !QDir().mkpath(folder)) {
        opened.message = QStringLiteral("Der Ordner „%1“ für den Lernplan kann nicht angelegt werden. "
                                        "Es geht ohne Lernplan weiter.")
                             .arg(QDir::toNativeSeparators(folder));
        return opened;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        opened.message = QStringLiteral("Für den Lernplan fehlt der SQLite-Treiber von Qt. "
                                        "Es geht ohne Lernplan weiter.");
        return opened;
    }
    const QString connection = uniqueConnectionName();
    std::unique_ptr<ReviewStore> store(new ReviewStore(connection, path, parameters));
    store->m_lookOnly = look;
    QSqlError openError;
    QString handleProblem;
    bool recomputeFailed = false; // the store has reported it
    store->m_openedAt = now.isValid() ? now : QDateTime::currentDateTime();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs);
        if (look && !QFileInfo::exists(path + QStringLiteral("-wal"))) {
            // No program has the plan open and all of it is in the file:
            // read it as a file that cannot change, so no log or index is made beside it.
            db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)
                               + QStringLiteral("?immutable=1"));
            options += QStringLiteral(";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI");
        } else {
            db.setDatabaseName(path);
            if (look)
                options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        }
        db.setConnectOptions(options);
        if (const QString problem = unusablePath(path); !problem.isEmpty()) {
            openError = QSqlError(QString(), problem, QSqlError::ConnectionError, QString::number(SQLITE_CANTOPEN));
        } else if (!db.open()) {
            // Unreadable is not damaged: the file stays where it is.
            openError = db.lastError();
        } else {
            handleProblem = rawHandleProblem(db);
            if (handleProblem.isEmpty())
                openError = look ? checkLayout(db) : setUpWhileBusy(db);
        }
        if (handleProblem.isEmpty() && openError.type() == QSqlError::NoError) {
            store->m_queries = std::make_unique<Queries>(db);
            if (store->m_queries->prepare()) {
                if (look || store->recomputeOnce())
                    return {std::move(store), {}, {}};
                recomputeFailed = true;
            } else {
                openError = foreignFormat();
            }
        }
    }
    // Out of the block above: no handle on the connection may be left when it closes.
    if (!handleProblem.isEmpty()) {
        // Not damage: the file stays where it is.
        opened.message = QStringLiteral("Der Lernplan kann nicht benutzt werden: %1. Es geht ohne Lernplan weiter.")
                             .arg(handleProblem);
        return opened;
    }
    if (!recomputeFailed)
        store->failed(openError);
    opened.message = store->m_message;
    opened.movedTo = store->m_movedTo;
    return opened;
}

} // namespace lernplan
