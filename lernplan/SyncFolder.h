#pragma once
// One plan on several computers through a folder a sync engine (Syncthing,
// Nextcloud, a network share) keeps in step. Each installation appends its
// own reviews to a file of its own there (see SyncLog.h) and reads the
// others' files: the union of all reviews, each card's state computed anew
// from the merged log in time order. No file has two writers, so the engine
// never has a conflict to make.
//
// The folder, the installation's random id and its name are kept in the
// plan's database, so they belong to the learner's data, not to the host.
// Without a folder nothing here writes or reads anything.
//
// Bookkeeping in the database: how far each other installation's file has
// been merged (its last record number, size and time), which reviews came
// from elsewhere (never written to our own file), and which of our sets
// our file has announced with how many cards.

#include "ReviewStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace lernplan {

struct SyncArrival {
    QString name; // the other installation's name, as it set it
    int reviews = 0;
};

struct SyncReport {
    std::vector<SyncArrival> arrivals; // installations that brought new reviews
    QStringList problems;              // German, one for each file skipped or failed
};

// "12 Wiederholungen vom Laptop"
QString arrivalText(const SyncArrival& arrival);

class SyncFolder {
public:
    explicit SyncFolder(ReviewStore& store)
        : m_store(store)
    {
    }

    // The folder; empty while the plan is not kept in step.
    QString folder();
    // An empty folder (or "-") turns it off. The folder must exist.
    // False with a German message in `problem` otherwise.
    bool setFolder(const QString& folder, QString* problem = nullptr);
    // The installation's name; its host's name until the learner sets one.
    QString name();
    bool setName(const QString& name);
    // The random id; made and kept on first use.
    QByteArray id();

    // Appends this installation's reviews not yet in its file. Nothing without a folder.
    bool writeOwn(SyncReport& report);
    // writeOwn, then merges every other installation's file.
    SyncReport synchronise(const QDateTime& now = {});

    struct Logged {
        CardKey card = 0;
        qint64 timeMs = 0;
        int grade = 0;
    };
    // A set's reviews in time order.
    std::optional<std::vector<Logged>> log(qint64 setId);

private:
    ReviewStore& m_store;
    bool m_prepared = false;

    std::optional<QString> text(const QString& key);
    bool prepare();
    struct Own;
    bool recover(Own& own, const QString& path, SyncReport& report);
    bool appendOwn(const QString& path, const QByteArray& id, SyncReport& report);
    bool mergeFile(const QString& path, const QByteArray& id, qint64 nowMs, SyncReport& report);
    struct Arriving {
        qint64 set = 0; // ours
        CardKey card = 0;
        qint64 timeMs = 0;
        int grade = 0;
    };
    // Inside the caller's transaction (SyncMerge.cpp): adds the reviews the
    // log does not hold yet, marks them as from elsewhere, and computes
    // their cards anew. How many were added; nothing after a failure.
    std::optional<int> addReviews(const std::vector<Arriving>& reviews);
};

} // namespace lernplan
