#pragma once
// Where the learning plan keeps a learner's progress: one SQLite database
// (Qt SQL) in the user's data folder, write-ahead log on. The review log is
// the record; the card table only holds what the log gives, so that a set's
// cards load in one query. Every grade is committed into the file before
// grade() returns, so a killed program loses at most the card on screen. Several programs may
// use the database at once: writes wait their turn (busy timeout) and each
// grade reads the card's state inside its own write transaction.
//
// A database SQLite reports damaged is moved aside with the date in its
// name, its log files with it; one that cannot be read, or a file of another
// program at its place, stays where it is. Either is reported in German and
// the caller goes on without a plan. The plan's files carry their own
// application id; nothing is written into a file without it that is not an
// earlier plan. A failure of the database is a result, not an exception
// (only running out of memory throws), and the card files are never touched.

#include "CardStates.h"
#include "Fsrs.h"
#include "FsrsGrading.h"
#include "FsrsItems.h"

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

// The keys of the learner's settings in the database (see setting()).
namespace settingkey {
inline const QString NewPerDay = QStringLiteral("newPerDay");
inline const QString Retention = QStringLiteral("retention");
inline const QString LearningSteps = QStringLiteral("learningSteps");
inline const QString RelearningSteps = QStringLiteral("relearningSteps");
} // namespace settingkey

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
    // Learn: creates the folder and database when missing, and moves a
    // damaged file aside. Look: only reads an existing database; it changes
    // nothing, creates nothing and leaves a damaged file where it is.
    enum class Access { Learn, Look };
    // `now` names a damaged file moved aside (the current time when invalid).
    static Opened open(const QString& folder, const Parameters& parameters = {}, const QDateTime& now = {},
                       Access access = Access::Learn);

    ~ReviewStore();
    ReviewStore(const ReviewStore&) = delete;
    ReviewStore& operator=(const ReviewStore&) = delete;

    const Fsrs& scheduler() const { return m_fsrs; }
    QString filePath() const { return m_path; }
    // Set after a failure that made the store unusable (damage found late).
    bool broken() const { return m_broken; }
    QString lastMessage() const { return m_message; }
    // Where the damaged file was moved to, once it was.
    QString movedTo() const { return m_movedTo; }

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
    void setParameters(const Parameters& parameters)
    {
        m_parameters = parameters;
        m_fsrs = Fsrs(parameters);
    }
    // The learning steps grades from now on use.
    void setSteps(const LearningSteps& steps) { m_steps = steps; }
    const LearningSteps& steps() const { return m_steps; }
    // The steps the database's settings name; the defaults for what they do not.
    LearningSteps stepsFromSettings();

    // Grades one card of a known set and commits the review before it returns.
    Graded grade(qint64 setId, CardKey card, Grade grade, const QDateTime& now);

    // Recomputes the card table of a set from its review log.
    bool rebuild(qint64 setId);
    // A number that changes whenever another program commits to the
    // database (SQLite's data_version); nothing after a failure.
    std::optional<qint64> dataVersion();
    // The grades of the days from..to: all of them, those of cards in
    // review (not new, not in a learning step), and how many of those were known.
    struct GradeCounts {
        int grades = 0;
        int reviews = 0;
        int known = 0;
    };
    std::optional<GradeCounts> retention(qint64 setId, QDate from, QDate to);
    // The states of a set's cards as the database holds them now.
    std::optional<CardStates> states(qint64 setId) { return loadStates(setId, 0); }
    // How many reviews the log holds for a set (0 for all sets).
    std::optional<qint64> reviewCount(qint64 setId = 0);
    // A set's review log (0: all sets') in time order, for the parameter fit:
    // days are UTC days, cards numbered in order of appearance.
    std::optional<std::vector<LoggedGrade>> fitLog(qint64 setId = 0);

private:
    // The sync folder keeps its own tables in this database and reads and
    // writes the review log inside the store's transactions.
    friend class SyncFolder;
    friend class ReviewImport; // reviews from another program, ReviewImport.cpp

    ReviewStore(QString connection, QString path, const Parameters& parameters);
    struct Queries;

    QString m_connection;
    QString m_path;
    Parameters m_parameters;
    Fsrs m_fsrs;
    LearningSteps m_steps;
    bool m_broken = false;
    bool m_lookOnly = false;
    QString m_message;
    QString m_movedTo;
    QDateTime m_openedAt;
    std::unique_ptr<Queries> m_queries;

    std::optional<CardStates> loadStates(qint64 setId, std::size_t expected);
    std::optional<KnownSet> findSet(const QString& path, const std::vector<CardKey>& keys);
    bool writeMissing(KnownSet& set, const QString& path, const std::vector<CardKey>& keys);
    bool exec(QSqlQuery& query);
    bool exec(const QString& statement);
    bool exec(QSqlQuery& query, const QString& statement);
    bool recompute(qint64 setId);
    bool recomputeOnce();
    bool begin();
    bool commit();
    void rollback();
    bool failed(const QSqlError& error);
};

} // namespace lernplan
