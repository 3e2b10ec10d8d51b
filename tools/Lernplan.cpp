/*
 * Runs the lernplan command: lernplanCommand reads the options after argv[1] and hands off to one
 * action, which is setting up sync, printing the merged log, fitting weights, replaying a review
 * log or showing the plan. The plan and the log both read the set through readSet and then open
 * the review database through openToRead. openToRead takes only a look unless a sync folder is
 * set, in which case it opens the database again and merges the other installations' reviews
 * first. Results go to stdout through print and finish, and messages go to stderr through fail.
 */
#include "tools/Lernplan.h"

#include "cardfiles/CardFiles.h"
#include "lernplan/ReviewImport.h"
#include "lernplan/Session.h"
#include "lernplan/SyncFolder.h"
#include "tools/Optimieren.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTimeZone>

#include <cstdio>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
// Usage faults (an unknown option, the wrong number of files, options that do not go together)
// return 2, which keeps them apart from the failure code 1 of a command that ran.
constexpr int ExitUsage = 2;

// showPlan counts due cards for today and for each of the 7 days after it, so its due vector has
// DaysAhead + 1 slots and slot 0 is today.
constexpr int DaysAhead = 7;

// `where` is usually a path, so it goes out in the local 8-bit encoding, while the message goes
// out as UTF-8. Returning ExitFailed lets callers write `return fail(...)`.
int fail(const QString& where, const QString& message)
{
    std::fprintf(stderr, "cardtool: %s: %s\n", where.toLocal8Bit().constData(), message.toUtf8().constData());
    return ExitFailed;
}

// True only when fwrite took every byte. stdout is buffered, so a write fault may only show up at
// the flush in finish.
bool print(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) == std::size_t(bytes.size());
}

// Both the result of print and the flush are checked, because buffered output can fail at the
// flush even after fwrite reported every byte written.
int finish(bool printed)
{
    if (!printed || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "cardtool: stdout: Ausgabe fehlgeschlagen.\n");
        return ExitFailed;
    }
    return ExitOk;
}

// With a sync folder set, the other installations' reviews come in first.
// What came and what was skipped goes to stderr; stdout stays the plan.
void synchronise(lernplan::ReviewStore& store)
{
    // An empty folder means that sync is off, and then nothing at all is printed. Problems are
    // reported but do not fail the command.
    lernplan::SyncFolder sync(store);
    if (sync.folder().isEmpty())
        return;
    const lernplan::SyncReport report = sync.synchronise();
    for (const lernplan::SyncArrival& arrival : report.arrivals)
        std::fprintf(stderr, "cardtool: Abgleich: %s\n", lernplan::arrivalText(arrival).toUtf8().constData());
    for (const QString& problem : report.problems)
        std::fprintf(stderr, "cardtool: Abgleich: %s\n", problem.toUtf8().constData());
}

// The plan for a question (the plan, the log): only read, and a damaged one
// stays where it is for merkzug to move aside. With a sync folder the learner
// asked for the merge: a healthy plan is opened again to take the other
// computers' reviews in.
lernplan::ReviewStore::Opened openToRead(const QString& folder)
{
    // The first open only takes a look. When a sync folder is set, that store is reset before the
    // plain open, so the two handles never exist at once. If the second open fails, `opened`
    // carries its message to the caller.
    auto opened = lernplan::ReviewStore::open(folder, {}, {}, lernplan::ReviewStore::Access::Look);
    if (opened.store && !lernplan::SyncFolder(*opened.store).folder().isEmpty()) {
        opened.store.reset();
        opened = lernplan::ReviewStore::open(folder);
        if (opened.store)
            synchronise(*opened.store);
    }
    return opened;
}

// The set at `path` and its cards' keys (card 1 on); non-zero (said) when it cannot be read.
int readSet(const QString& path, cards::CardSet& set, std::vector<lernplan::CardKey>& cards)
{
    // On failure the caller's exit code comes from fail, and the message names the path.
    const cardfiles::Result read = cardfiles::readCardFile(path, false, set);
    if (!read.ok())
        return fail(path, read.message);
    // The first key is dropped because the set's cards start at index 1, so cards[i] belongs to
    // set.cards[i + 1]; printLog relies on this pairing. Returning 0 on success lets callers test
    // the result with `if (const int failed = ...)`.
    const std::vector<lernplan::CardKey> keys = lernplan::keysOf(set);
    cards.assign(keys.begin() + 1, keys.end());
    return 0;
}

// New cards, cards due today (overdue ones included) and on each of the next days.
int showPlan(const QString& path)
{
    cards::CardSet set;
    std::vector<lernplan::CardKey> cards;
    if (const int failed = readSet(path, set, cards))
        return failed;
    lernplan::CardStates states;
    std::unordered_set<lernplan::CardKey> suspended; // as Anki's overview, counted nowhere
    // Without a database there is no progress to show; the command does not make one.
    const QString folder = lernplan::ReviewStore::defaultFolder();
    const QFileInfo plan(QDir(folder).filePath(lernplan::ReviewStore::fileName()));
    // isSymLink is also checked so that a dangling link still goes to open and reports its fault,
    // rather than passing as "no database" and showing every card as new.
    if (plan.exists() || plan.isSymLink()) {
        auto opened = openToRead(folder);
        if (!opened.store)
            return fail(QDir::toNativeSeparators(folder), opened.message);
        // An empty optional means the lookup failed, and the store's lastMessage says why.
        std::optional<lernplan::KnownSet> known = opened.store->find(path, cards);
        if (!known)
            return fail(QDir::toNativeSeparators(folder), opened.store->lastMessage());
        states = std::move(known->states);
        // Suspended notes are collected here so that the counting loop can skip them; they go into
        // neither the new count nor any due day.
        const auto notes = lernplan::ReviewImport::ankiNotes(*opened.store, known->id);
        if (!notes)
            return fail(QDir::toNativeSeparators(folder), opened.store->lastMessage());
        for (const auto& [key, note] : *notes)
            if (note.suspended)
                suspended.insert(key);
    }
    const QDate today = QDate::currentDate();
    int fresh = 0;
    std::vector<int> due(DaysAhead + 1, 0);
    std::unordered_set<lernplan::CardKey> seen;
    // Each distinct key is counted once, however many cards share it.
    for (lernplan::CardKey key : cards) {
        if (!seen.insert(key).second || suspended.count(key))
            continue; // one card for the plan
        const auto found = states.find(key);
        // A card with no stored state counts as new, just as one whose state is still new.
        if (found == states.end() || found->second.isNew()) {
            ++fresh;
            continue;
        }
        // Overdue cards clamp to day 0. A card due three days ago gives daysTo -3, which becomes
        // 0, so it counts under "heute". A card due in 10 days is beyond DaysAhead and is counted
        // nowhere.
        const qint64 day = std::max<qint64>(today.daysTo(found->second.due), 0);
        if (day <= DaysAhead)
            ++due[std::size_t(day)];
    }
    // The output is the lines "neu" and "heute" with their counts, then one line for each
    // following day with its ISO date and count, always tab-separated.
    QString out = QStringLiteral("neu\t%1\nheute\t%2\n").arg(fresh).arg(due[0]);
    for (int day = 1; day <= DaysAhead; ++day)
        out += QStringLiteral("%1\t%2\n").arg(today.addDays(day).toString(Qt::ISODate)).arg(due[std::size_t(day)]);
    return finish(print(out));
}

// Grade holds the parsed value: 1 or 3 for a log with dates only, and 1 to 4 for a timed log.
struct LoggedReview {
    QString card;
    QDateTime time; // UTC; midnight for a line with a date only
    int grade;
};

// New shares its name with Learning. Review, and any value outside the switch, falls through to
// "wiederholen".
QString phaseName(lernplan::Phase phase)
{
    switch (phase) {
    case lernplan::Phase::Learning:
    case lernplan::Phase::New:
        return QStringLiteral("lernen");
    case lernplan::Phase::Relearning:
        return QStringLiteral("umlernen");
    case lernplan::Phase::Review:
        break;
    }
    return QStringLiteral("wiederholen");
}

// One review a line, in time order, separated by tabs: card, date
// (YYYY-MM-DD) and grade 1 or 3, replayed on whole days; or card, time
// (YYYY-MM-DD HH:MM, UTC) and grade 1 to 4, replayed with the learning steps.
// The first line decides which. Read line by line: a line longer than a
// review can be is a fault, named with its line, before the rest is read.
int replay(const QString& path)
{
    // readLine gets room for the limit plus "\r\n", so a line within the limit arrives whole. A
    // piece that ends without '\n' while the file goes on is therefore too long.
    constexpr qint64 MostLineBytes = 4096;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(path, QStringLiteral("Die Datei kann nicht gelesen werden."));
    std::vector<LoggedReview> reviews;
    std::optional<bool> timed;
    QDateTime previous;
    for (qsizetype number = 1;; ++number) {
        QByteArray line = file.readLine(MostLineBytes + 2);
        // An empty read ends the loop whether the cause is the end of the file or a read error;
        // the check after the loop tells the two apart.
        if (line.isEmpty())
            break;
        const QString where = QStringLiteral("%1: Zeile %2").arg(path).arg(number);
        if (!line.endsWith('\n') && !file.atEnd())
            return fail(where, QStringLiteral("die Zeile ist länger als %1 Bytes; eine Wiederholung braucht weit weniger.")
                                   .arg(MostLineBytes));
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        // This catches an over-long last line that has no newline, which the check above lets pass
        // because the file is at its end.
        if (line.size() > MostLineBytes)
            return fail(where, QStringLiteral("die Zeile ist länger als %1 Bytes; eine Wiederholung braucht weit weniger.")
                                   .arg(MostLineBytes));
        // Blank lines are skipped but still counted, so the line numbers in messages match the
        // file.
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (fields.size() != 3)
            return fail(where, QStringLiteral("erwartet drei Spalten (Karte, Datum, Note), durch Tabulatoren getrennt."));
        const QString when = fields[1].trimmed();
        // The first non-blank line fixes the form for the whole file: a trimmed second field
        // longer than the 10 characters of YYYY-MM-DD means a timed log, and every later line must
        // then use the same form.
        if (!timed)
            timed = when.size() > 10;
        QDateTime time;
        if (*timed) {
            // The parsed wall time is declared UTC before the validity check, and the exact length
            // of 16 characters is required as well.
            time = QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm"));
            time.setTimeSpec(Qt::UTC);
            if (!time.isValid() || when.size() != 16)
                return fail(where, QStringLiteral("„%1“ ist keine Zeit der Form JJJJ-MM-TT HH:MM.").arg(fields[1]));
        } else {
            const QDate date = QDate::fromString(when, QStringLiteral("yyyy-MM-dd"));
            if (!date.isValid())
                return fail(where, QStringLiteral("„%1“ ist kein Datum der Form JJJJ-MM-TT.").arg(fields[1]));
            // Lines with a date only become UTC midnight, so the order check below compares them
            // like timed lines.
            time = QDateTime(date, QTime(0, 0), Qt::UTC);
        }
        const QString grade = fields[2].trimmed();
        bool gradeOk = false;
        const int value = grade.toInt(&gradeOk);
        // The single-character rule rejects spellings that toInt accepts, such as "03" or "+3".
        if (*timed && (!gradeOk || value < 1 || value > 4 || grade.size() != 1))
            return fail(where, QStringLiteral("die Note ist 1 (nicht gewusst), 2 (schwer), 3 (gewusst) oder 4 "
                                              "(leicht), nicht „%1“.")
                                   .arg(fields[2]));
        if (!*timed && grade != QLatin1String("1") && grade != QLatin1String("3"))
            return fail(where, QStringLiteral("die Note ist 1 (nicht gewusst) oder 3 (gewusst), nicht „%1“.").arg(fields[2]));
        // Equal times pass; only a time earlier than the line before is refused.
        if (previous.isValid() && time < previous)
            return fail(where, QStringLiteral("die Wiederholungen stehen nicht in zeitlicher Reihenfolge."));
        previous = time;
        reviews.push_back({fields[0], time, value});
    }
    if (file.error() != QFileDevice::NoError)
        return fail(path, QStringLiteral("Die Datei kann nicht gelesen werden."));

    const lernplan::Fsrs fsrs;
    const lernplan::LearningSteps steps;
    // Cards are keyed by the log's own card text, not by a set. A card seen for the first time
    // starts from a default-constructed state.
    std::unordered_map<QString, lernplan::CardState> cards;
    const QString timeFormat = QStringLiteral("yyyy-MM-dd HH:mm");
    QString out;
    for (const LoggedReview& review : reviews) {
        lernplan::CardState& state = cards[review.card];
        // In date mode each line prints card, date, grade, stability, difficulty (4 decimals each)
        // and the interval. Timed mode prints the due time and the phase in place of the interval.
        if (!timed.value_or(false)) {
            state = lernplan::applyGrade(fsrs, state, lernplan::Grade(review.grade), review.time.date());
            out += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                       .arg(review.card, review.time.date().toString(Qt::ISODate))
                       .arg(review.grade)
                       .arg(state.memory.stability, 0, 'f', 4)
                       .arg(state.memory.difficulty, 0, 'f', 4)
                       .arg(state.interval);
            continue;
        }
        state = lernplan::gradeWithSteps(fsrs, steps, state, lernplan::Grade(review.grade), review.time);
        // dueTime is read as milliseconds since the epoch, in UTC.
        const QDateTime due = QDateTime::fromMSecsSinceEpoch(state.dueTime, Qt::UTC);
        out += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\n")
                   .arg(review.card, review.time.toString(timeFormat))
                   .arg(review.grade)
                   .arg(state.memory.stability, 0, 'f', 4)
                   .arg(state.memory.difficulty, 0, 'f', 4)
                   .arg(due.toString(timeFormat), phaseName(state.phase));
    }
    return finish(print(out));
}

// The set's reviews, merged from every installation, one a line in time
// order: card (its foreign word), time (UTC), grade.
int printLog(const QString& path)
{
    cards::CardSet set;
    std::vector<lernplan::CardKey> cards;
    if (const int failed = readSet(path, set, cards))
        return failed;
    const QString folder = lernplan::ReviewStore::defaultFolder();
    // With no database file there is no log to show, so the command prints nothing and succeeds.
    if (!QFileInfo::exists(QDir(folder).filePath(lernplan::ReviewStore::fileName())))
        return finish(true);
    auto opened = openToRead(folder);
    if (!opened.store)
        return fail(QDir::toNativeSeparators(folder), opened.message);
    const std::optional<lernplan::KnownSet> known = opened.store->find(path, cards);
    if (!known)
        return fail(QDir::toNativeSeparators(folder), opened.store->lastMessage());
    // A set id of 0 also prints nothing and succeeds.
    if (known->id == 0)
        return finish(true);
    const auto log = lernplan::SyncFolder(*opened.store).log(known->id);
    if (!log)
        return fail(QDir::toNativeSeparators(folder), opened.store->lastMessage());
    // The first card with the key names it (equal words are one card for the plan).
    std::unordered_map<lernplan::CardKey, QString> words;
    // Because emplace keeps the first entry for a key, later cards with the same key do not rename
    // it.
    for (std::size_t i = 0; i < cards.size(); ++i)
        words.emplace(cards[i], QString::fromStdU16String(set.cards[i + 1].foreignWord));
    QString out;
    for (const lernplan::SyncFolder::Logged& review : *log) {
        const auto word = words.find(review.card);
        if (word == words.end())
            continue; // a card the set no longer holds
        out += QStringLiteral("%1\t%2\t%3\n")
                   .arg(word->second,
                        QDateTime::fromMSecsSinceEpoch(review.timeMs, QTimeZone::utc())
                            .toString(QStringLiteral("yyyy-MM-dd HH:mm")))
                   .arg(review.grade);
    }
    return finish(print(out));
}

// --abgleich ORDNER and --name NAME: this installation's sync folder and name.
int setUpSync(const std::optional<QString>& folder, const std::optional<QString>& name)
{
    // This opens with full access, not the look-only access of openToRead, because the name and
    // folder are stored in it.
    const QString dataFolder = lernplan::ReviewStore::defaultFolder();
    auto opened = lernplan::ReviewStore::open(dataFolder);
    if (!opened.store)
        return fail(QDir::toNativeSeparators(dataFolder), opened.message);
    lernplan::SyncFolder sync(*opened.store);
    // The name is set before the folder. If setting the folder then fails, the new name stays.
    if (name && !sync.setName(*name))
        return fail(QDir::toNativeSeparators(dataFolder), opened.store->lastMessage());
    if (folder) {
        QString problem;
        if (!sync.setFolder(*folder, &problem))
            return fail(*folder, problem);
    }
    // Syncs at once with the new settings, then prints the folder now in force, or "aus" when none
    // is set.
    synchronise(*opened.store);
    const QString now = sync.folder();
    return finish(print(now.isEmpty() ? QStringLiteral("Abgleich: aus\n")
                                      : QStringLiteral("Abgleich: %1 (als „%2“)\n")
                                            .arg(QDir::toNativeSeparators(now), sync.name())));
}

} // namespace

int lernplanCommand(int argc, char** argv)
{
    // Qt SQL loads its SQLite driver as a plug-in, which takes an application object.
    QCoreApplication app(argc, argv);
    bool replayLog = false;
    bool printMergedLog = false;
    std::optional<QString> syncFolder;
    std::optional<QString> syncName;
    bool optimize = false;
    bool optionsEnded = false;
    QStringList positional;
    // Arguments start at index 2 because argv[1] is the command word.
    for (int i = 2; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        // When --abgleich or --name is the last argument it has no value, so it falls through to
        // the dash check and is reported as an unknown option.
        const bool withValue = i + 1 < argc;
        // After "--" every argument is positional, even one that starts with '-'. A lone "-" is
        // positional anyway.
        if (!optionsEnded && argument == QLatin1String("--"))
            optionsEnded = true;
        else if (!optionsEnded && argument == QLatin1String("--replay"))
            replayLog = true;
        else if (!optionsEnded && argument == QLatin1String("--protokoll"))
            printMergedLog = true;
        else if (!optionsEnded && argument == QLatin1String("--abgleich") && withValue)
            syncFolder = QString::fromLocal8Bit(argv[++i]);
        else if (!optionsEnded && argument == QLatin1String("--name") && withValue)
            syncName = QString::fromLocal8Bit(argv[++i]);
        else if (!optionsEnded && argument == QLatin1String("--optimieren"))
            optimize = true;
        else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            std::fprintf(stderr, "cardtool: unbekannte Option %s\n", argv[i]);
            return ExitUsage;
        } else
            positional << argument;
    }
    // Sync setup runs only without a file and without --replay or --protokoll; an --optimieren
    // given here is ignored.
    if ((syncFolder || syncName) && positional.isEmpty() && !replayLog && !printMergedLog)
        return setUpSync(syncFolder, syncName);
    // Every other action needs exactly one file, takes no sync options, and refuses --replay
    // together with --protokoll.
    if (positional.size() != 1 || syncFolder || syncName || (replayLog && printMergedLog)) {
        std::fprintf(stderr, "cardtool: lernplan braucht eine Datei\n");
        return ExitUsage;
    }
    // --protokoll comes first, then --optimieren, so --optimieren together with --replay fits
    // weights rather than replaying.
    if (printMergedLog)
        return printLog(positional[0]);
    if (optimize)
        return optimizeWeights(positional[0]);
    return replayLog ? replay(positional[0]) : showPlan(positional[0]);
}
