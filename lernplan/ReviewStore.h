#pragma once
// Where the learning plan keeps a learner's progress: one SQLite database
// (Qt SQL) in the user's data folder, write-ahead log on. The review log is
// the record; the card table only holds what the log gives, so that a set's
// cards load in one query. Every grade is committed into the file before
// grade() returns, so a killed program loses at most the card on screen. Several programs may
// use the database at once: writes wait their turn (busy timeout) and each
// grade reads the card's state inside its own write transaction.
//
// A damaged or unreadable database is moved aside with the date in its name
// and reported in German; the caller goes on without a plan. Nothing here
// throws, and the card files are never touched.

#include "CardStates.h"
#include "Fsrs.h"
#include "FsrsGrading.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QSqlError;
class QSqlQuery;

namespace lernplan {

// What the database knows of one card set.
struct KnownSet {
    qint64 id = 0; // 0: the set is not in the database
    bool planOn = false;
    QString path;      // where the set was last loaded from
    CardStates states; // every card the database holds for the set
};

struct Graded {
    bool ok = false;
    CardState state;
    QString message; // German, when not ok
};

class ReviewStore {
public:
    static constexpr int BusyTimeoutMs = 10000;

    // merkzug's data folder (QStandardPaths::AppDataLocation of merkzug),
    // also when another program such as cardtool asks.
    static QString defaultFolder();
    static QString fileName() { return QStringLiteral("lernplan.sqlite"); }

    struct Opened {
        std::unique_ptr<ReviewStore> store; // empty when the plan cannot be used
        QString message;                    // German, when there is no store
        QString movedTo;                    // where a damaged file now lies
    };
    // Creates the folder and database when missing. `now` names a damaged
    // file moved aside (the current time when invalid).
    static Opened open(const QString& folder, const Parameters& parameters = {},
                       const QDateTime& now = {});

    ~ReviewStore();
    ReviewStore(const ReviewStore&) = delete;
    ReviewStore& operator=(const ReviewStore&) = delete;

    const Fsrs& scheduler() const { return m_fsrs; }
    QString filePath() const { return m_path; }
    // Set after a failure that made the store unusable (damage found late).
    bool broken() const { return m_broken; }
    QString lastMessage() const { return m_message; }

    // Finds the set these card keys make up (see KnownSet); writes nothing.
    // A set is the one at `path` when they share enough cards, else the one
    // that shares the most cards with it, so a moved, renamed or edited set
    // keeps its progress. An empty result id means no known set fits.
    std::optional<KnownSet> find(const QString& path, const std::vector<CardKey>& keys);
    // Makes sure the set is in the database with all these cards, at `path`,
    // and returns it. Cards the set no longer holds keep their rows, so
    // their progress comes back with them.
    std::optional<KnownSet> remember(const QString& path, const std::vector<CardKey>& keys);
    // The same for a set find() gave: writes only what is missing (new cards,
    // a new path), so a load of an unchanged set writes nothing.
    bool update(KnownSet& set, const QString& path, const std::vector<CardKey>& keys);
    bool setPlanOn(qint64 setId, bool on);

    // The learner's settings of the plan live beside his progress, so they
    // move with the database. Nothing when the key was never set or the
    // database failed.
    std::optional<QVariant> setting(const QString& key);
    bool setSetting(const QString& key, const QVariant& value);
    // Grades from now on use these parameters (a changed desired retention).
    void setParameters(const Parameters& parameters) { m_fsrs = Fsrs(parameters); }

    // Grades one card of a known set and commits the review before it returns.
    Graded grade(qint64 setId, CardKey card, Grade grade, const QDateTime& now);

    // Recomputes the card table of a set from its review log.
    bool rebuild(qint64 setId);
    // Reviews of cards already known (not first grades or same-day repeats)
    // on the days from..to: how many, and how many of them were known.
    std::optional<std::pair<int, int>> retention(qint64 setId, QDate from, QDate to);
    // How many reviews the log holds for a set (0 for all sets).
    std::optional<qint64> reviewCount(qint64 setId = 0);

private:
    // The sync folder keeps its own tables in this database and reads and
    // writes the review log inside the store's transactions.
    friend class SyncFolder;

    ReviewStore(QString connection, QString path, const Parameters& parameters);
    struct Queries;

    QString m_connection;
    QString m_path;
    Fsrs m_fsrs;
    bool m_broken = false;
    QString m_message;
    QString m_movedTo;
    QDateTime m_openedAt;
    std::unique_ptr<Queries> m_queries;

    std::optional<CardStates> loadStates(qint64 setId, std::size_t expected);
    std::optional<KnownSet> findSet(const QString& path, const std::vector<CardKey>& keys);
    bool writeMissing(KnownSet& set, const QString& path, const std::vector<CardKey>& keys);
    bool exec(QSqlQuery& query);
    bool exec(const QString& statement);
    bool begin();
    bool commit();
    void rollback();
    bool failed(const QSqlError& error);
};

} // namespace lernplan
