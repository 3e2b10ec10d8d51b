// What a sync folder adds to the plan's part of a start: two installations,
// each with a log of 100,000 reviews of one 5,000-card set, the other's
// merged already and 20 new reviews of it waiting (the usual start after
// learning on the other computer), paired run by run with the same start
// of the same plan without a sync folder. Also the first merge of all
// 100,000 of the other's reviews, which happens once.
//
// A start here is what merkzug does for the plan when it loads a set: the
// database opened, the sync folder read and merged (or found unset), the
// day's session built.
//
//   syncbench [RUNS] [FIRST_MERGES]

#include "common/Timing.h"

#include "lernplan/Session.h"
#include "lernplan/SyncFolder.h"
#include "lernplan/SyncLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>

using namespace lernplan;

namespace {

constexpr int Cards = 5000;
constexpr int Reviews = 100000;
constexpr int NewPerStart = 20;
const QByteArray LaptopId("0123456789abcdef0123456789abcdef");

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

cards::CardSet numberedSet()
{
    cards::CardSet set;
    set.resize(std::int16_t(Cards));
    for (int i = 1; i <= Cards; ++i) {
        set.cards[std::size_t(i)].foreignWord = QStringLiteral("word %1").arg(i).toStdU16String();
        set.cards[std::size_t(i)].germanWord = QStringLiteral("Wort %1").arg(i).toStdU16String();
    }
    return set;
}

bool copyPlan(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString source = QDir(from).filePath(ReviewStore::fileName() + suffix);
        if (QFileInfo::exists(source) && !QFile::copy(source, QDir(to).filePath(ReviewStore::fileName() + suffix)))
            return false;
    }
    return true;
}

// A year of reviews, one every few minutes, of random cards.
struct Review {
    int card;
    QDateTime time;
    int grade;
};
std::vector<Review> year(std::uint32_t seed, int minuteOffset)
{
    QRandomGenerator random(seed);
    std::vector<Review> reviews;
    QDateTime time(QDate::currentDate().addDays(-365), QTime(6, 0));
    time = time.addSecs(60 * minuteOffset);
    for (int i = 0; i < Reviews; ++i) {
        time = time.addSecs(60 * 5 + random.bounded(30));
        const int roll = random.bounded(10);
        reviews.push_back({1 + random.bounded(Cards), time, roll == 0 ? 1 : roll == 9 ? 4 : 3});
    }
    return reviews;
}

struct Paths {
    QString root = QStringLiteral(BENCH_DATA_DIR "/sync");
    QString folder = root + QStringLiteral("/ordner");
    QString desktop = root + QStringLiteral("/desktop");     // own reviews, the other's not yet merged
    QString merged = root + QStringLiteral("/merged");       // both merged, sync folder set
    QString unsynced = root + QStringLiteral("/ohne");       // the same plan, no sync folder
    QString work = root + QStringLiteral("/arbeit");
    QString setPath = root + QStringLiteral("/lektion.vkd");
    QString laptopFile() const { return QDir(folder).filePath(synclog::fileNameFor(LaptopId)); }
};

bool seed(const Paths& p, const cards::CardSet& set)
{
    if (QFileInfo::exists(QDir(p.unsynced).filePath(ReviewStore::fileName())))
        return true;
    std::printf("seeding %s ...\n", qPrintable(p.root));
    std::fflush(stdout);
    QDir(p.root).removeRecursively();
    QDir().mkpath(p.folder);
    const std::vector<CardKey> keys = keysOf(set);
    {
        auto opened = ReviewStore::open(p.desktop);
        if (!opened.store)
            return false;
        const auto known = choosePlan(*opened.store, p.setPath, keys, true);
        if (!known)
            return false;
        for (const Review& r : year(1, 0)) {
            if (!opened.store->grade(known->id, keys[std::size_t(r.card)], Grade(r.grade), r.time).ok)
                return false;
        }
        SyncFolder sync(*opened.store);
        SyncReport report;
        if (!sync.setFolder(p.folder) || !sync.setName(QStringLiteral("Desktop")) || !sync.writeOwn(report))
            return false;
    }
    synclog::Writer writer(0);
    writer.installation(LaptopId, QStringLiteral("Laptop"));
    writer.set(1, {keys.begin() + 1, keys.end()});
    for (const Review& r : year(2, 2))
        writer.review(1, keys[std::size_t(r.card)], r.time.toMSecsSinceEpoch(), r.grade);
    QFile laptop(p.laptopFile());
    if (!laptop.open(QIODevice::WriteOnly) || laptop.write(writer.bytes()) != writer.bytes().size())
        return false;
    laptop.close();
    if (!copyPlan(p.desktop, p.merged))
        return false;
    {
        auto opened = ReviewStore::open(p.merged);
        if (!opened.store || SyncFolder(*opened.store).synchronise().arrivals.empty())
            return false;
    }
    if (!copyPlan(p.merged, p.unsynced))
        return false;
    auto opened = ReviewStore::open(p.unsynced);
    return opened.store && SyncFolder(*opened.store).setFolder(QString());
}

// The laptop learnt a little more since the last start.
bool laptopLearns(const Paths& p, const std::vector<CardKey>& keys, int round)
{
    QFile file(p.laptopFile());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const synclog::Parsed parsed = synclog::parse(file.readAll(), QDateTime::currentMSecsSinceEpoch());
    file.close();
    synclog::Writer writer(parsed.lastSeq);
    const qint64 now = QDateTime::currentMSecsSinceEpoch() - 3600 * 1000;
    for (int i = 0; i < NewPerStart; ++i)
        writer.review(1, keys[std::size_t(1 + (round * NewPerStart + i) % Cards)], now + round * 1000 + i, 3);
    return file.open(QIODevice::Append) && file.write(writer.bytes()) == writer.bytes().size();
}

struct Start {
    double wall = 0;
    double cpu = 0;
    int arrived = 0;
    bool ok = false;
};

// The plan's part of merkzug's start on the set.
Start start(const QString& dataFolder, const cards::CardSet& set, const QString& setPath)
{
    Start s;
    QElapsedTimer timer;
    timer.start();
    const double cpu = bench::threadCpuMs();
    auto opened = ReviewStore::open(dataFolder);
    if (!opened.store)
        return s;
    SyncFolder sync(*opened.store);
    if (!sync.folder().isEmpty()) {
        const SyncReport report = sync.synchronise();
        for (const SyncArrival& a : report.arrivals)
            s.arrived += a.reviews;
        if (!report.problems.isEmpty())
            return s;
    }
    const auto session = sessionFor(*opened.store, setPath, set, QDate::currentDate());
    s.ok = session.has_value();
    // The program goes on with the plan open; closing it (and SQLite's
    // checkpoint of the log into the file) belongs to its end.
    s.wall = msSince(timer);
    s.cpu = bench::threadCpuMs() - cpu;
    return s;
}

void print(const char* what, const std::vector<double>& wall, const std::vector<double>& cpu)
{
    std::printf("%-34s median %8.2f ms   min %8.2f ms   CPU median %8.2f ms\n", what, bench::median(wall),
                *std::min_element(wall.begin(), wall.end()), bench::median(cpu));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const int firstMerges = argc > 2 ? std::max(0, std::atoi(argv[2])) : 3;
    const Paths p;
    const cards::CardSet set = numberedSet();
    if (!seed(p, set)) {
        std::fprintf(stderr, "syncbench: seeding failed\n");
        return 1;
    }
    const std::vector<CardKey> keys = keysOf(set);
    std::vector<double> offWall, offCpu, onWall, onCpu, diffWall, diffCpu;
    for (int run = 0; run < runs; ++run) {
        if (!laptopLearns(p, keys, run))
            return 1;
        // Alternating order, so neither side always finds the caches warmed by the other.
        Start off, on;
        if (run % 2) {
            on = start(p.merged, set, p.setPath);
            off = start(p.unsynced, set, p.setPath);
        } else {
            off = start(p.unsynced, set, p.setPath);
            on = start(p.merged, set, p.setPath);
        }
        if (!off.ok || !on.ok || on.arrived != NewPerStart) {
            std::fprintf(stderr, "syncbench: a start failed (%d reviews arrived)\n", on.arrived);
            return 1;
        }
        offWall.push_back(off.wall);
        offCpu.push_back(off.cpu);
        onWall.push_back(on.wall);
        onCpu.push_back(on.cpu);
        diffWall.push_back(on.wall - off.wall);
        diffCpu.push_back(on.cpu - off.cpu);
    }
    std::printf("%d starts each, %d reviews in each installation's log, %d new at each start\n", runs, Reviews,
                NewPerStart);
    print("start without a sync folder", offWall, offCpu);
    print("start merging the other's log", onWall, onCpu);
    print("with minus without, paired", diffWall, diffCpu);

    std::vector<double> firstWall, firstCpu;
    for (int run = 0; run < firstMerges; ++run) {
        if (!copyPlan(p.desktop, p.work))
            return 1;
        const Start first = start(p.work, set, p.setPath);
        if (!first.ok || first.arrived < Reviews) {
            std::fprintf(stderr, "syncbench: the first merge failed (%d arrived)\n", first.arrived);
            return 1;
        }
        firstWall.push_back(first.wall);
        firstCpu.push_back(first.cpu);
    }
    if (!firstWall.empty())
        print("first merge of all 100,000", firstWall, firstCpu);
    QDir(p.work).removeRecursively();
    return 0;
}
