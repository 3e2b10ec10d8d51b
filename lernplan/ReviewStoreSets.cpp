// Which set of the database a loaded card set is, and keeping the database's
// copy of it complete. A set is recognised by its path and, when moved,
// renamed or edited, by the cards it shares.

#include "ReviewStoreSql.h"

#include <algorithm>

namespace lernplan {

// The path comes first: the sets stored under the normalised path, newest id first, are loaded,
// and the first one whose cards fit is returned. Otherwise a sample of the keys finds up to four
// sets by shared cards. Returns KnownSet{} with id 0 when none fits, and nullopt on any database
// failure.
std::optional<KnownSet> ReviewStore::findSet(const QString& givenPath, const std::vector<CardKey>& keys)
{
    if (m_broken)
        return std::nullopt;
    const QString path = normalPath(givenPath);
    const std::vector<CardKey> distinct = sortedUnique(keys);

    // Sets that share at least half of the smaller of the two card lists are the same set.
    auto fits = [&](const CardStates& states) {
        // An empty set has nothing to compare: its path decides.
        if (distinct.empty())
            return true;
        // An empty stored set cannot match a non-empty list of keys.
        if (states.empty())
            return false;
        const std::size_t shared = distinct.size() - states.missing(distinct).size();
        // With 100 stored cards and 40 given keys, 20 shared cards give 2 * 20 = 40 >= min(100,
        // 40), so the set fits; 19 shared cards do not.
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
    // Without keys there is nothing to compare by cards, so a set not found by its path is
    // unknown.
    if (distinct.empty())
        return KnownSet{};

    // Moved, renamed or edited: the sets that hold a spread sample of its cards.
    const std::vector<CardKey>& spread = distinct;
    // The sorted keys are sampled at even spacing: a sample of 4 from 10 keys takes the indices 10
    // * i / 4, that is 0, 2, 5 and 7.
    const std::size_t sample = std::min<std::size_t>(spread.size(), SampleSize);
    QString placeholders;
    for (std::size_t i = 0; i < sample; ++i)
        placeholders += i ? QStringLiteral(",?") : QStringLiteral("?");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Sets are ranked by how many sampled cards they hold, with ties going to the newest id; at
    // most four are looked at.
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
    // The candidates are copied out and the query is finished before loadStates runs its own
    // statement on the connection.
    query.finish();
    for (const Candidate& candidate : candidates) {
        // Sets already rejected at the path step are not loaded again.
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

// Runs inside the caller's transaction. A non-empty path that differs from the stored one is
// written first. Then each missing key is inserted through the prepared addCard (INSERT OR
// IGNORE). Returns false at the first failed statement.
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
    std::vector<CardKey> missing = set.states.missing(sortedUnique(keys));
    QSqlQuery& add = m_queries->addCard;
    for (CardKey key : missing) {
        add.bindValue(0, set.id);
        add.bindValue(1, key);
        if (!exec(add))
            return false;
    }
    // The in-memory states take the new keys only after every insert has succeeded.
    set.states.addNew(std::move(missing));
    return true;
}

// Nothing is written when the set already holds every key and the path is empty or unchanged. The
// change is made on a copy, so after a failed transaction the caller's set is as it was.
bool ReviewStore::update(KnownSet& set, const QString& givenPath, const std::vector<CardKey>& keys)
{
    // Id 0 is the KnownSet of a set that was never stored.
    if (m_broken || set.id == 0)
        return false;
    const QString path = normalPath(givenPath);
    const bool complete = set.states.missing(sortedUnique(keys)).empty();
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
    // findSet runs inside the transaction begun above.
    std::optional<KnownSet> set = findSet(path, keys);
    bool ok = bool(set);
    // Id 0 means no stored set fits, so a new row is inserted and its row id becomes the set's id.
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
    // Any failure rolls back the inserted row and the added cards together.
    if (!ok) {
        rollback();
        return std::nullopt;
    }
    return set;
}

// Sets the plan flag of one set to 1 or 0; false when the store is broken or the update fails. An
// id with no row still returns true.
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

} // namespace lernplan
