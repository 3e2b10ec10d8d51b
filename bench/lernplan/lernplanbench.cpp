// What the learning plan adds to a load of the 32767-card set, paired run by
// run with the same load without it, and what one grade costs with its write
// to disk. The database lies next to the generated card files (a real disk,
// as a learner's data folder) and holds a history of 20 reviews a card,
// each given when the one before made the card due, learning steps included.
//
//   lernplanbench [RUNS] [GRADES]

#include "common/BenchData.h"
#include "common/Timing.h"

#include "cards/CardFile.h"
#include "lernplan/PlanSettings.h"
#include "lernplan/Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace lernplan;

namespace {

// The fixed day that the history, the sessions and the grades are all measured against, so every
// run sees the same due cards whatever the real date is.
const QDate Today(2026, 12, 17);

// Elapsed time in milliseconds, keeping the fraction below one millisecond.
double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Fills the database as a year of learning would: every card reviewed 20
// times, through the scheduler, written in one transaction.
bool seedHistory(const QString& folder, const QString& setPath, const std::vector<CardKey>& keys)
{
    {
        // The store lives only in this block, so it is destroyed before the separate "seed"
        // connection below opens the same database file.
        auto opened = ReviewStore::open(folder);
        if (!opened.store || !choosePlan(*opened.store, setPath, keys, true))
            return false;
    }
    const Fsrs fsrs;
    bool ok = false;
    {
        // A named connection leaves Qt's default connection alone; the database and queries stay
        // in this block so none is alive when removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seed"));
        db.setDatabaseName(QDir(folder).filePath(ReviewStore::fileName()));
        ok = db.open();
        QSqlQuery q(db);
        // All inserts and updates go into one transaction; each step is chained on ok, so after
        // the first failure no further statement runs.
        ok = ok && q.exec(QStringLiteral("BEGIN"));
        QSqlQuery review(db), card(db);
        // The ten placeholders are bound by position, in the order of the values list built for
        // each review; every row belongs to set 1.
        review.prepare(QStringLiteral("INSERT INTO reviews(set_id, card, time, day, grade, elapsed_days, kind,"
                                      " stability, difficulty, interval, due) VALUES(1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        card.prepare(QStringLiteral("UPDATE cards SET stability = ?, difficulty = ?, interval = ?, due = ?,"
                                    " last_review = ?, first_review = ?, reps = ?, lapses = ?, phase = ?, step = ?,"
                                    " due_time = ?, last_time = ? WHERE set_id = 1 AND card = ?"));
        const LearningSteps steps;
        std::uint64_t seed = 12345;
        // Starts at index 1, so keys[0] gets no history, just as the later find leaves out the
        // first key.
        for (std::size_t i = 1; ok && i < keys.size(); ++i) {
            CardState state;
            // First reviews are spread over 300 days: i = 1 starts 399 days before Today, i = 299
            // starts 101 days before, and i = 300 wraps back to 400 days before, always at 9:00.
            QDateTime time(Today.addDays(-400 + qint64(i % 300)), QTime(9, 0));
            // Stops after 20 reviews or once the next due time reaches Today, so the history never
            // includes Today or a later day.
            for (int r = 0; r < 20 && time.date() < Today; ++r) {
                // A 64-bit linear congruential step with a fixed seed, so the history is the same
                // on every run; (seed >> 33) % 10 < 2 makes about one grade in five Again.
                seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
                const Grade grade = (seed >> 33) % 10 < 2 ? Grade::Again : Grade::Good;
                // The state before the grade is kept, because elapsed days and the review kind are
                // taken from the state the card was in when graded.
                const CardState before = state;
                state = gradeWithSteps(fsrs, steps, state, grade, time);
                const QVariantList values = {keys[i], time.toMSecsSinceEpoch(), time.date().toJulianDay(),
                                             int(grade), elapsedDays(before, time.date()), int(reviewKind(before)),
                                             state.memory.stability, state.memory.difficulty, state.interval,
                                             state.due.toJulianDay()};
                for (int v = 0; v < values.size(); ++v)
                    review.bindValue(v, values[v]);
                ok = ok && review.exec();
                // The next review is given exactly when the scheduler made the card due, so
                // learning steps on the same day are replayed too.
                time = QDateTime::fromMSecsSinceEpoch(state.dueTime);
            }
            // The card row gets the final state after its last review; the key comes last because
            // it fills the WHERE placeholder.
            const QVariantList values = {state.memory.stability, state.memory.difficulty, state.interval,
                                         state.due.toJulianDay(), state.lastReview.toJulianDay(),
                                         state.firstReview.toJulianDay(), state.reps, state.lapses,
                                         int(state.phase), state.step, state.dueTime, state.lastTime, keys[i]};
            for (int v = 0; v < values.size(); ++v)
                card.bindValue(v, values[v]);
            ok = ok && card.exec();
        }
        // Commits only when every statement succeeded; otherwise the transaction is never
        // committed before the connection closes.
        ok = ok && q.exec(QStringLiteral("COMMIT"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("seed"));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Defaults are 21 runs and 201 grades; atoi gives 0 for text that is not a number, which means
    // no runs or no grades.
    const int runs = argc > 1 ? std::atoi(argv[1]) : 21;
    const int grades = argc > 2 ? std::atoi(argv[2]) : 201;
    // An empty path means the card file is not available, and the benchmark stops.
    const QString setPath = bench::ensureFile(QStringLiteral("load_32767.vkd"), {"--bytes", "3300000"});
    if (setPath.isEmpty())
        return 1;
    const QString folder = QStringLiteral(BENCH_DATA_DIR "/lernplan");
    // The folder is removed so every start seeds a fresh database.
    QDir(folder).removeRecursively();

    cards::CardSet set;
    if (cards::ReadCardFile(setPath.toStdString(), false, set).status != cards::ReadStatus::Valid)
        return 1;
    const std::vector<CardKey> allKeys = keysOf(set);
    std::printf("seeding a history of 20 reviews for each of %d cards ...\n", int(set.cardCount));
    std::fflush(stdout);
    if (!seedHistory(folder, setPath, allKeys))
        return 1;

    QElapsedTimer timer;
    timer.start();
    auto opened = ReviewStore::open(folder);
    // Opening the store is timed once and only reported; it is not part of the per-run figures.
    const double openMs = msSince(timer);
    if (!opened.store)
        return 1;
    ReviewStore& store = *opened.store;

    std::vector<double> off, on, extra, planOnly, offCpu, onCpu, extraCpu;
    int due = 0;
    for (int run = 0; run < runs; ++run) {
        // Off: the read the window does in any case.
        {
            cards::CardSet loaded;
            // Thread CPU time is taken next to wall time, so waits on the disk can be told apart
            // from computing.
            const double cpu = bench::threadCpuMs();
            timer.restart();
            cards::ReadCardFile(setPath.toStdString(), false, loaded);
            off.push_back(msSince(timer));
            offCpu.push_back(bench::threadCpuMs() - cpu);
        }
        // On: the same read, then the set's cards found in the database and the day's session built.
        {
            cards::CardSet loaded;
            const double cpu = bench::threadCpuMs();
            timer.restart();
            cards::ReadCardFile(setPath.toStdString(), false, loaded);
            const double read = msSince(timer);
            // As merkzug's load: the learner's settings, then the session.
            std::optional<Session> session = sessionFor(store, setPath, loaded, Today, loadSettings(store).session());
            if (!session)
                return 1;
            session->next();
            const double total = msSince(timer);
            onCpu.push_back(bench::threadCpuMs() - cpu);
            extraCpu.push_back(onCpu.back() - offCpu.back());
            on.push_back(total);
            // planOnly subtracts this run's own read, while extra subtracts the separate off read
            // of the same run, so read noise falls only into extra.
            planOnly.push_back(total - read);
            extra.push_back(total - off.back());
            // Overwritten on every run, so the last run's count is the one printed.
            due = session->dueLeft();
        }
    }

    // Grades as a learner gives them: the grade with its commit, then the next card.
    std::optional<KnownSet> known = store.find(setPath, {allKeys.begin() + 1, allKeys.end()});
    // The grading session works on the store already used for the loads, with the known set found
    // for every key except the first.
    Session session(store, std::move(*known), allKeys, Today);
    std::vector<double> grading;
    QDateTime now(Today, QTime(18, 0));
    // Every fifth grade (i = 4, 9, ...) is notKnown and the rest are known; the timer covers only
    // the grade and its commit, not next().
    for (int i = 0; i < grades && session.next(); ++i) {
        timer.restart();
        const Graded graded = i % 5 == 4 ? session.notKnown(now) : session.known(now);
        grading.push_back(msSince(timer));
        if (!graded.ok)
            return 1;
    }

    // Each series is reduced to its minimum, median and maximum.
    const auto offF = bench::figures(off), onF = bench::figures(on), extraF = bench::figures(extra),
               planF = bench::figures(planOnly), gradeF = bench::figures(grading);
    std::printf("set: %s, %d cards, %d due today; database opened in %.1f ms\n", qPrintable(setPath),
                int(set.cardCount), due, openMs);
    std::printf("%-34s %9s %9s %9s\n", "", "min", "median", "max");
    std::printf("%-34s %9.2f %9.2f %9.2f\n", "load, plan off (ms)", offF.min, offF.med, offF.max);
    std::printf("%-34s %9.2f %9.2f %9.2f\n", "load, plan on (ms)", onF.min, onF.med, onF.max);
    // The limits are only printed beside the numbers; the exit code does not depend on them.
    std::printf("%-34s %9.2f %9.2f %9.2f   (limit 50 ms)\n", "on minus off, paired (ms)", extraF.min, extraF.med,
                extraF.max);
    std::printf("%-34s %9.2f %9.2f %9.2f\n", "plan's own part of the load (ms)", planF.min, planF.med, planF.max);
    const auto offC = bench::figures(offCpu), onC = bench::figures(onCpu), extraC = bench::figures(extraCpu);
    std::printf("%-34s %9.2f %9.2f %9.2f\n", "CPU: load, plan off (ms)", offC.min, offC.med, offC.max);
    std::printf("%-34s %9.2f %9.2f %9.2f\n", "CPU: load, plan on (ms)", onC.min, onC.med, onC.max);
    std::printf("%-34s %9.2f %9.2f %9.2f\n", "CPU: on minus off, paired (ms)", extraC.min, extraC.med, extraC.max);
    std::printf("%-34s %9.3f %9.3f %9.3f   (limit 2 ms median, %zu grades)\n", "grade with its commit (ms)",
                gradeF.min, gradeF.med, gradeF.max, grading.size());
    return 0;
}
