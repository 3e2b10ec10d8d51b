#include "ReviewStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <unordered_set>

namespace lernplan {

namespace {

// SQLite's result codes as Qt SQL hands them on.
constexpr int SqliteError = 1;
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteCantOpen = 14;
constexpr int SqliteNotADatabase = 26;

constexpr int SchemaVersion = 1;

// How many of a set's cards are looked up to find the set it was.
constexpr int SampleSize = 64;

const char* const Schema[] = {
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS sets(id INTEGER PRIMARY KEY, path TEXT NOT NULL DEFAULT '',"
    " plan INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS sets_by_path ON sets(path)",
    // The state each card's reviews leave; days are Julian day numbers.
    "CREATE TABLE IF NOT EXISTS cards(set_id INTEGER NOT NULL, card INTEGER NOT NULL,"
    " stability REAL NOT NULL DEFAULT 0, difficulty REAL NOT NULL DEFAULT 0,"
    " interval INTEGER NOT NULL DEFAULT 0, due INTEGER, last_review INTEGER, first_review INTEGER,"
    " reps INTEGER NOT NULL DEFAULT 0, lapses INTEGER NOT NULL DEFAULT 0,"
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

QString normalPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString uniqueConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("lernplan-%1").arg(++counter);
}

// Moves the database and its log files aside under a name with the date;
// the new name, or empty when it could not be moved.
QString moveAside(const QString& path, const QDateTime& when)
{
    const QFileInfo info(path);
    const QString stem = info.dir().filePath(QStringLiteral("lernplan-beschaedigt-")
                                             + when.toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
    QString target = stem + QStringLiteral(".sqlite");
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = stem + QStringLiteral("-%1.sqlite").arg(n);
    if (QFileInfo::exists(path) && !QFile::rename(path, target))
        return {};
    // A log left behind would be read into the next database of that name.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(path + suffix) && !QFile::rename(path + suffix, target + suffix))
            QFile::remove(path + suffix);
    }
    return target;
}

} // namespace

// ---------------------------------------------------------------- card states

namespace {
bool keyLess(const CardStates::value_type& item, CardKey key)
{
    return item.first < key;
}
} // namespace

CardStates::const_iterator CardStates::find(CardKey key) const
{
    const auto found = std::lower_bound(m_items.begin(), m_items.end(), key, keyLess);
    return found != m_items.end() && found->first == key ? found : m_items.end();
}

const CardState& CardStates::at(CardKey key) const
{
    const auto found = find(key);
    if (found == end())
        throw std::out_of_range("lernplan::CardStates::at");
    return found->second;
}

CardState& CardStates::operator[](CardKey key)
{
    auto found = std::lower_bound(m_items.begin(), m_items.end(), key, keyLess);
    if (found == m_items.end() || found->first != key)
        found = m_items.insert(found, {key, CardState{}});
    return found->second;
}

void CardStates::addNew(std::vector<CardKey> keys)
{
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    const std::size_t before = m_items.size();
    for (CardKey key : keys) {
        const auto known = m_items.begin() + std::ptrdiff_t(before);
        const auto at = std::lower_bound(m_items.begin(), known, key, keyLess);
        if (at == known || at->first != key)
            m_items.emplace_back(key, CardState{});
    }
    std::inplace_merge(m_items.begin(), m_items.begin() + std::ptrdiff_t(before), m_items.end(),
                       [](const value_type& a, const value_type& b) { return a.first < b.first; });
}

std::vector<std::size_t> CardStates::positions(const std::vector<CardKey>& sortedKeys) const
{
    std::vector<std::size_t> found(sortedKeys.size(), m_items.size());
    std::size_t at = 0;
    for (std::size_t i = 0; i < sortedKeys.size(); ++i) {
        while (at < m_items.size() && m_items[at].first < sortedKeys[i])
            ++at;
        if (at < m_items.size() && m_items[at].first == sortedKeys[i])
            found[i] = at;
    }
    return found;
}

std::vector<CardKey> CardStates::missing(const std::vector<CardKey>& sortedKeys) const
{
    std::vector<CardKey> absent;
    const std::vector<std::size_t> found = positions(sortedKeys);
    for (std::size_t i = 0; i < sortedKeys.size(); ++i) {
        if (found[i] == m_items.size())
            absent.push_back(sortedKeys[i]);
    }
    return absent;
}

void CardStates::finishLoad()
{
    auto byKey = [](const value_type& a, const value_type& b) { return a.first < b.first; };
    if (!std::is_sorted(m_items.begin(), m_items.end(), byKey))
        std::sort(m_items.begin(), m_items.end(), byKey);
}

// ---------------------------------------------------------------- grading

ReviewKind reviewKind(const CardState& before, QDate day)
{
    if (before.isNew())
        return ReviewKind::First;
    return before.lastReview.isValid() && before.lastReview.daysTo(day) > 0 ? ReviewKind::Review
                                                                             : ReviewKind::Repeat;
}

CardState applyGrade(const Fsrs& fsrs, const CardState& before, Grade grade, QDate day)
{
    const int elapsed = before.isNew() || !before.lastReview.isValid()
                            ? 0
                            : int(std::max<qint64>(before.lastReview.daysTo(day), 0));
    const Scheduled next =
        fsrs.review(before.isNew() ? std::nullopt : std::optional<MemoryState>(before.memory), elapsed, grade);
    CardState after = before;
    after.memory = next.state;
    after.interval = next.interval;
    after.due = day.addDays(next.interval);
    after.lastReview = day;
    if (before.isNew())
        after.firstReview = day;
    after.reps = before.reps + 1;
    if (grade == Grade::Again && !before.isNew())
        ++after.lapses;
    return after;
}

// ---------------------------------------------------------------- store

struct ReviewStore::Queries {
    explicit Queries(const QSqlDatabase& db)
        : selectCard(db)
        , insertReview(db)
        , writeCard(db)
        , addCard(db)
    {
    }
    QSqlQuery selectCard;
    QSqlQuery insertReview;
    QSqlQuery writeCard;
    QSqlQuery addCard;
};

QString ReviewStore::defaultFolder()
{
    // merkzug has no organisation name, so its AppDataLocation is this.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("merkzug"));
}

ReviewStore::ReviewStore(QString connection, QString path, const Parameters& parameters)
    : m_connection(std::move(connection))
    , m_path(std::move(path))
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

ReviewStore::Opened ReviewStore::open(const QString& folder, const Parameters& parameters, const QDateTime& now)
{
    Opened opened;
    const QString path = QDir(folder).filePath(fileName());
    if (!QDir().mkpath(folder)) {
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
    QSqlError openError;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
        const bool existed = QFileInfo::exists(path);
        bool ok = db.open();
        QSqlError error = db.lastError();
        if (!ok && existed && codeOf(error) == SqliteCantOpen)
            error = QSqlError(error.driverText(), error.databaseText(), error.type(),
                              QString::number(SqliteNotADatabase));
        // Two programs that make the file at the same moment: the switch to
        // the log and the first tables may find the other one half way, and
        // SQLite then answers "busy" at once instead of waiting. The set-up
        // is tried again until the busy timeout has passed.
        const auto setUp = [&db](QSqlError& error) {
            bool ok = true;
            // busy_timeout first: the switch to WAL itself may wait for another program.
            QSqlQuery query(db);
            ok = query.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(BusyTimeoutMs))
                 && query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && query.next()
                 && query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0
                 // With the log, NORMAL writes every commit into the file before
                 // the commit returns: a killed or crashed program loses nothing
                 // committed, and the file is never damaged. Only a power cut may
                 // take back the last grades; FULL would add an fsync to every
                 // grade, milliseconds on a busy disk.
                 && query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
            if (ok) {
                ok = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
                for (const char* statement : Schema) {
                    if (ok)
                        ok = query.exec(QString::fromLatin1(statement));
                }
                if (ok)
                    ok = query.exec(QStringLiteral("INSERT OR IGNORE INTO meta(key, value) VALUES('schema', %1)")
                                        .arg(SchemaVersion))
                         && query.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'schema'")) && query.next()
                         && query.value(0).toInt() == SchemaVersion;
                if (ok)
                    ok = query.exec(QStringLiteral("COMMIT"));
                else if (query.lastError().type() == QSqlError::NoError)
                    // Tables of another layout: not a database this program can use.
                    error = QSqlError(QString(), QStringLiteral("fremdes Datenformat"), QSqlError::StatementError,
                                      QString::number(SqliteNotADatabase));
            }
            if (!ok && error.type() == QSqlError::NoError) {
                error = query.lastError();
                // Our own statements fail on a file only when its tables are not ours.
                if (codeOf(error) == SqliteError)
                    error = QSqlError(error.driverText(), error.databaseText(), error.type(),
                                      QString::number(SqliteNotADatabase));
            }
            if (!ok)
                query.exec(QStringLiteral("ROLLBACK"));
            return ok;
        };
        if (ok) {
            QElapsedTimer waited;
            waited.start();
            for (;;) {
                QSqlError attempt;
                ok = setUp(attempt);
                error = attempt;
                const int code = codeOf(attempt);
                if (ok || (code != SqliteBusy && code != SqliteLocked) || waited.elapsed() > BusyTimeoutMs)
                    break;
                QThread::msleep(20);
            }
        }
        if (ok) {
            store->m_queries = std::make_unique<Queries>(db);
            Queries& q = *store->m_queries;
            ok = q.selectCard.prepare(QStringLiteral(
                     "SELECT stability, difficulty, interval, due, last_review, first_review, reps, lapses"
                     " FROM cards WHERE set_id = ? AND card = ?"))
                 && q.insertReview.prepare(QStringLiteral(
                     "INSERT INTO reviews(set_id, card, time, day, grade, elapsed_days, kind, stability,"
                     " difficulty, interval, due) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
                 && q.writeCard.prepare(QStringLiteral(
                     "INSERT OR REPLACE INTO cards(set_id, card, stability, difficulty, interval, due,"
                     " last_review, first_review, reps, lapses) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
                 && q.addCard.prepare(QStringLiteral("INSERT OR IGNORE INTO cards(set_id, card) VALUES(?, ?)"));
            if (!ok)
                error = QSqlError(QString(), QStringLiteral("fremdes Datenformat"), QSqlError::StatementError,
                                  QString::number(SqliteNotADatabase));
            for (QSqlQuery* query : {&q.selectCard, &q.insertReview, &q.writeCard, &q.addCard})
                query->setForwardOnly(true);
        }
        if (ok)
            return {std::move(store), {}, {}};
        openError = error;
    }
    // Out of the block above: no handle on the connection may be left when it closes.
    store->m_openedAt = now.isValid() ? now : QDateTime::currentDateTime();
    store->failed(openError);
    opened.message = store->m_message;
    opened.movedTo = store->m_movedTo;
    return opened;
}

bool ReviewStore::failed(const QSqlError& error)
{
    const int code = codeOf(error);
    m_broken = true;
    const QString file = QDir::toNativeSeparators(m_path);
    if (code == SqliteBusy || code == SqliteLocked) {
        m_message = QStringLiteral("Die Lernplan-Datei „%1“ ist von einem anderen Programm belegt. "
                                   "Es geht ohne Lernplan weiter.")
                        .arg(file);
        return false;
    }
    if (code != SqliteCorrupt && code != SqliteNotADatabase) {
        m_message = QStringLiteral("Die Lernplan-Datei „%1“ kann nicht benutzt werden (%2). "
                                   "Es geht ohne Lernplan weiter.")
                        .arg(file, error.text().trimmed());
        return false;
    }
    // Damaged: close it, then move it aside so the next start begins afresh
    // and the old file is still there for whoever wants to rescue it.
    // The connection itself goes with the store: a caller may still hold a query on it.
    m_queries.reset();
    if (QSqlDatabase::contains(m_connection))
        QSqlDatabase::database(m_connection, false).close();
    m_movedTo = moveAside(m_path, m_openedAt.isValid() ? m_openedAt : QDateTime::currentDateTime());
    if (m_movedTo.isEmpty())
        m_message = QStringLiteral("Die Lernplan-Datei „%1“ ist beschädigt oder nicht lesbar und konnte "
                                   "nicht beiseitegelegt werden. Es geht ohne Lernplan weiter.")
                        .arg(file);
    else
        m_message = QStringLiteral("Die Lernplan-Datei „%1“ ist beschädigt oder nicht lesbar. Sie liegt "
                                   "jetzt als „%2“ daneben; beim nächsten Start beginnt ein neuer Lernplan. "
                                   "Es geht ohne Lernplan weiter.")
                        .arg(file, QFileInfo(m_movedTo).fileName());
    return false;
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

std::optional<CardStates> ReviewStore::loadStates(qint64 setId, std::size_t expected)
{
    if (m_broken)
        return std::nullopt;
    // A large set has tens of thousands of rows; Qt SQL would make a QVariant
    // of every value, which costs more than the whole rest of a load. So this
    // one query runs on SQLite's own handle of the same connection.
    const QVariant handle = QSqlDatabase::database(m_connection, false).driver()->handle();
    sqlite3* db = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                      ? *static_cast<sqlite3* const*>(handle.constData())
                      : nullptr;
    if (!db)
        return std::nullopt;
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db,
                                  "SELECT card, stability, difficulty, interval, due, last_review, first_review,"
                                  " reps, lapses FROM cards WHERE set_id = ?",
                                  -1, &statement, nullptr);
    CardStates states;
    states.reserve(expected);
    if (code == SQLITE_OK)
        code = sqlite3_bind_int64(statement, 1, setId);
    auto day = [&](int column) {
        return sqlite3_column_type(statement, column) == SQLITE_NULL
                   ? QDate()
                   : QDate::fromJulianDay(sqlite3_column_int64(statement, column));
    };
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(statement);
        if (code != SQLITE_ROW)
            break;
        CardState state;
        state.memory.stability = sqlite3_column_double(statement, 1);
        state.memory.difficulty = sqlite3_column_double(statement, 2);
        state.interval = sqlite3_column_int(statement, 3);
        state.due = day(4);
        state.lastReview = day(5);
        state.firstReview = day(6);
        state.reps = sqlite3_column_int(statement, 7);
        state.lapses = sqlite3_column_int(statement, 8);
        states.append(sqlite3_column_int64(statement, 0), state);
    }
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) {
        failed(QSqlError(QString(), message, QSqlError::StatementError, QString::number(code)));
        return std::nullopt;
    }
    states.finishLoad();
    return states;
}

std::optional<KnownSet> ReviewStore::findSet(const QString& givenPath, const std::vector<CardKey>& keys)
{
    if (m_broken)
        return std::nullopt;
    const QString path = normalPath(givenPath);
    std::vector<CardKey> distinct(keys);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());

    // Sets that share at least half of the smaller of the two card lists are the same set.
    auto fits = [&](const CardStates& states) {
        // An empty set has nothing to compare: its path decides.
        if (distinct.empty())
            return true;
        if (states.empty())
            return false;
        const std::size_t shared = distinct.size() - states.missing(distinct).size();
        return shared > 0 && 2 * shared >= std::min(states.size(), distinct.size());
    };
    auto loadSet = [&](qint64 id, bool plan, const QString& where) -> std::optional<KnownSet> {
        std::optional<CardStates> states = loadStates(id, distinct.size());
        if (!states)
            return std::nullopt;
        return KnownSet{id, plan, where, std::move(*states)};
    };

    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    std::vector<qint64> tried;
    if (!path.isEmpty()) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT id, plan FROM sets WHERE path = ? ORDER BY id DESC"));
        query.bindValue(0, path);
        if (!exec(query))
            return std::nullopt;
        std::vector<std::pair<qint64, bool>> atPath;
        while (query.next())
            atPath.emplace_back(query.value(0).toLongLong(), query.value(1).toBool());
        for (const auto& [id, plan] : atPath) {
            std::optional<KnownSet> set = loadSet(id, plan, path);
            if (!set)
                return std::nullopt;
            if (fits(set->states))
                return set;
            tried.push_back(id);
        }
    }
    if (distinct.empty())
        return KnownSet{};

    // Moved, renamed or edited: the sets that hold a spread sample of its cards.
    const std::vector<CardKey>& spread = distinct;
    const std::size_t sample = std::min<std::size_t>(spread.size(), SampleSize);
    QString placeholders;
    for (std::size_t i = 0; i < sample; ++i)
        placeholders += i ? QStringLiteral(",?") : QStringLiteral("?");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT cards.set_id, sets.plan, sets.path, count(*) AS shared FROM cards"
                                 " JOIN sets ON sets.id = cards.set_id WHERE cards.card IN (%1)"
                                 " GROUP BY cards.set_id ORDER BY shared DESC, cards.set_id DESC LIMIT 4")
                      .arg(placeholders));
    for (std::size_t i = 0; i < sample; ++i)
        query.bindValue(int(i), spread[i * spread.size() / sample]);
    if (!exec(query))
        return std::nullopt;
    struct Candidate {
        qint64 id;
        bool plan;
        QString path;
    };
    std::vector<Candidate> candidates;
    while (query.next())
        candidates.push_back({query.value(0).toLongLong(), query.value(1).toBool(), query.value(2).toString()});
    query.finish();
    for (const Candidate& candidate : candidates) {
        if (std::find(tried.begin(), tried.end(), candidate.id) != tried.end())
            continue;
        std::optional<KnownSet> set = loadSet(candidate.id, candidate.plan, candidate.path);
        if (!set)
            return std::nullopt;
        if (fits(set->states))
            return set;
    }
    return KnownSet{};
}

std::optional<KnownSet> ReviewStore::find(const QString& path, const std::vector<CardKey>& keys)
{
    return findSet(path, keys);
}

bool ReviewStore::writeMissing(KnownSet& set, const QString& path, const std::vector<CardKey>& keys)
{
    if (!path.isEmpty() && path != set.path) {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.prepare(QStringLiteral("UPDATE sets SET path = ? WHERE id = ?"));
        query.bindValue(0, path);
        query.bindValue(1, set.id);
        if (!exec(query))
            return false;
        set.path = path;
    }
    std::vector<CardKey> sorted(keys);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<CardKey> missing = set.states.missing(sorted);
    QSqlQuery& add = m_queries->addCard;
    for (CardKey key : missing) {
        add.bindValue(0, set.id);
        add.bindValue(1, key);
        if (!exec(add))
            return false;
    }
    set.states.addNew(std::move(missing));
    return true;
}

bool ReviewStore::update(KnownSet& set, const QString& givenPath, const std::vector<CardKey>& keys)
{
    if (m_broken || set.id == 0)
        return false;
    const QString path = normalPath(givenPath);
    std::vector<CardKey> sorted(keys);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    const bool complete = set.states.missing(sorted).empty();
    if (complete && (path.isEmpty() || path == set.path))
        return true;
    KnownSet changed = set;
    if (!begin())
        return false;
    if (!writeMissing(changed, path, keys) || !commit()) {
        rollback();
        return false;
    }
    set = std::move(changed);
    return true;
}

std::optional<KnownSet> ReviewStore::remember(const QString& givenPath, const std::vector<CardKey>& keys)
{
    // One transaction, so two programs that take up the same set make one set of it.
    if (!begin())
        return std::nullopt;
    const QString path = normalPath(givenPath);
    std::optional<KnownSet> set = findSet(path, keys);
    bool ok = bool(set);
    if (ok && set->id == 0) {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        // A set known only from another computer's log has no path here yet.
        query.prepare(path.isEmpty() ? QStringLiteral("INSERT INTO sets(path) VALUES('')")
                                     : QStringLiteral("INSERT INTO sets(path) VALUES(?)"));
        if (!path.isEmpty())
            query.bindValue(0, path);
        ok = exec(query);
        set->id = query.lastInsertId().toLongLong();
        set->path = path;
    }
    if (ok)
        ok = writeMissing(*set, path, keys) && commit();
    if (!ok) {
        rollback();
        return std::nullopt;
    }
    return set;
}

bool ReviewStore::setPlanOn(qint64 setId, bool on)
{
    if (m_broken)
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("UPDATE sets SET plan = ? WHERE id = ?"));
    query.bindValue(0, on ? 1 : 0);
    query.bindValue(1, setId);
    return exec(query);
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
    if (q.selectCard.next()) {
        before.memory = {q.selectCard.value(0).toDouble(), q.selectCard.value(1).toDouble()};
        before.interval = q.selectCard.value(2).toInt();
        before.due = dayFrom(q.selectCard.value(3));
        before.lastReview = dayFrom(q.selectCard.value(4));
        before.firstReview = dayFrom(q.selectCard.value(5));
        before.reps = q.selectCard.value(6).toInt();
        before.lapses = q.selectCard.value(7).toInt();
    }
    q.selectCard.finish();

    const QDate day = now.date();
    const CardState after = applyGrade(m_fsrs, before, grade, day);
    const int elapsed = before.isNew() ? 0 : int(std::max<qint64>(before.lastReview.daysTo(day), 0));
    QSqlQuery& log = q.insertReview;
    const QVariantList logValues = {setId,
                                    card,
                                    now.toMSecsSinceEpoch(),
                                    dayValue(day),
                                    int(grade),
                                    elapsed,
                                    int(reviewKind(before, day)),
                                    after.memory.stability,
                                    after.memory.difficulty,
                                    after.interval,
                                    dayValue(after.due)};
    for (int i = 0; i < logValues.size(); ++i)
        log.bindValue(i, logValues[i]);
    QSqlQuery& write = q.writeCard;
    const QVariantList cardValues = {setId,
                                     card,
                                     after.memory.stability,
                                     after.memory.difficulty,
                                     after.interval,
                                     dayValue(after.due),
                                     dayValue(after.lastReview),
                                     dayValue(after.firstReview),
                                     after.reps,
                                     after.lapses};
    for (int i = 0; i < cardValues.size(); ++i)
        write.bindValue(i, cardValues[i]);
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
    reviews.prepare(QStringLiteral("SELECT card, day, grade FROM reviews WHERE set_id = ? ORDER BY time, id"));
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
        const QVariantList values = {setId,
                                     card,
                                     state.memory.stability,
                                     state.memory.difficulty,
                                     state.interval,
                                     dayValue(state.due),
                                     dayValue(state.lastReview),
                                     dayValue(state.firstReview),
                                     state.reps,
                                     state.lapses};
        for (int i = 0; i < values.size(); ++i)
            write.bindValue(i, values[i]);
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
