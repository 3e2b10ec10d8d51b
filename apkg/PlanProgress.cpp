/*
 * Carries study progress between Anki notes and the lernplan review store. importProgress acts
 * only when there is progress beyond new cards. It registers the set with its plan on, pairs notes
 * with the set's cards in order, and hands them to ReviewImport::import. exportProgress reads the
 * store only if its file already exists and the set is known with its plan on. It then builds one
 * NoteProgress per exported card from the stored Anki notes, the review log and the plan's card
 * states. Each function creates a QCoreApplication for its own duration when none exists.
 */
#include "apkg/PlanProgress.h"

#include "exchange/Exchange.h"
#include "lernplan/ReviewImport.h"
#include "lernplan/Session.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <memory>
#include <unordered_set>

namespace apkg {

namespace {

// A `due` beyond this is a time in seconds, not a number of days.
constexpr qint64 SecondsFrom = 1000000000;

// Qt SQL loads its SQLite driver as a plug-in, which takes an application
// object: one for the while, where the caller has none.
std::unique_ptr<QCoreApplication> applicationForSql()
{
    // Returns nullptr when an application exists, so the caller's pointer holds nothing and that
    // application is left alone.
    if (QCoreApplication::instance())
        return nullptr;
    // Static, because QCoreApplication keeps references to argc and argv for its whole lifetime.
    static int argc = 1;
    static char name[] = "cardtool";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}

QString planFolder(const QString& folder)
{
    // An empty folder means the store's default folder.
    return folder.isEmpty() ? lernplan::ReviewStore::defaultFolder() : folder;
}

std::string base64Guid(const QByteArray& text)
{
    // The first ten characters of the Base64 SHA-1 of the text.
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1).toBase64().left(10).toStdString();
}

// Anki's review type of each review of a card: the first and those in its
// steps are learning, a review on a later day a review, a repeat after a
// lapse relearning.
std::vector<RevlogRow> revlogOf(const std::vector<lernplan::LoggedReview>& reviews)
{
    std::vector<RevlogRow> rows;
    rows.reserve(reviews.size());
    // The previous review's interval, which becomes each row's lastIvl; it is 0 for the first row.
    int lastIvl = 0;
    for (const lernplan::LoggedReview& r : reviews) {
        int type = 0;
        if (r.kind == lernplan::ReviewKind::Review)
            type = 1;
        else if (r.kind == lernplan::ReviewKind::Repeat && !rows.empty()) {
            const RevlogRow& before = rows.back();
            // A repeat after a review graded 1 is relearning (2), and after another review grade
            // it is a review (1). Otherwise it keeps the previous type, so repeats during learning
            // stay 0. A repeat with no earlier row stays 0.
            type = before.type == 1 ? (before.ease == 1 ? 2 : 1) : before.type;
        }
        rows.push_back({r.time, int(r.grade), r.interval, lastIvl, type});
        lastIvl = r.interval;
    }
    return rows;
}

} // namespace

bool hasProgress(const Progress& progress)
{
    if (progress.reviews > 0)
        return true;
    for (const NoteProgress& note : progress.notes)
        if (note.type != TypeNew)
            return true;
    return false;
}

QString progressMessage(qint64 reviews)
{
    return QStringLiteral("Lernstand übernommen: %1 Wiederholungen im Lernplan.").arg(reviews);
}

// The foreign word and the German word are joined by 0x1f, so cards with the same words get the
// same GUID.
std::string contentGuid(const cards::Card& card)
{
    return base64Guid(QString::fromStdU16String(card.foreignWord).toUtf8() + '\x1f'
                      + QString::fromStdU16String(card.germanWord).toUtf8());
}

ProgressIn importProgress(const Progress& progress, const cards::CardSet& set, const QString& path,
                          const QString& folder)
{
    ProgressIn in;
    if (!hasProgress(progress))
        return in;
    const auto application = applicationForSql();
    const auto fail = [&](const QString& message) {
        in.ok = false;
        in.message = QStringLiteral("Der Lernstand kann nicht übernommen werden: %1").arg(message);
        return in;
    };
    auto opened = lernplan::ReviewStore::open(planFolder(folder));
    if (!opened.store)
        return fail(opened.message);
    lernplan::ReviewStore& store = *opened.store;
    const std::vector<lernplan::CardKey> keys = lernplan::keysOf(set);
    // keys[0] is skipped; card key i here belongs to set.cards[i + 1], as in exportProgress.
    const std::vector<lernplan::CardKey> cardKeys(keys.begin() + 1, keys.end());
    std::optional<lernplan::KnownSet> known = store.remember(path, cardKeys);
    if (!known || !store.setPlanOn(known->id, true))
        return fail(store.lastMessage());

    // The notes became the set's cards in their order; notes left out at
    // the end have no card.
    const std::size_t count = std::min(progress.notes.size(), cardKeys.size());
    std::vector<lernplan::ImportedCard> cards(count);
    for (std::size_t i = 0; i < count; ++i) {
        const NoteProgress& note = progress.notes[i];
        lernplan::ImportedCard& card = cards[i];
        card.key = cardKeys[i];
        card.guid = QString::fromStdString(note.guid);
        card.tags = QString::fromStdString(note.tags);
        card.isNew = note.type == TypeNew;
        card.suspended = note.queue == QueueSuspended;
        if (!card.isNew) {
            // A due of at least SecondsFrom is a Unix time in seconds. A smaller one counts days
            // from the collection's creation, so due 5 becomes julianDayOf(created, 5).
            const qint64 day = note.due >= SecondsFrom ? julianDayAt(note.due) : julianDayOf(progress.created, note.due);
            card.due = QDate::fromJulianDay(day);
            card.interval = std::max(note.ivl, 0);
        }
        card.reps = note.reps;
        card.lapses = note.lapses;
        card.type = note.type;
        card.queue = note.queue;
        card.dueValue = note.due;
        card.reviews.reserve(note.reviews.size());
        for (const RevlogRow& r : note.reviews)
            card.reviews.push_back({r.time, lernplan::Grade(r.ease)});
    }
    const std::optional<qint64> added = lernplan::ReviewImport::import(store, known->id, cards);
    if (!added)
        return fail(store.lastMessage());
    in.reviews = *added;
    in.message = progressMessage(*added);
    return in;
}

ProgressOut exportProgress(const cards::CardSet& set, const QString& path, const QString& folder)
{
    ProgressOut out;
    // Without a plan's database there is no progress; an export makes none.
    const QString where = planFolder(folder);
    // Checked before opening, so that an export never creates a plan database.
    if (!QFileInfo::exists(QDir(where).filePath(lernplan::ReviewStore::fileName())))
        return out;
    const auto application = applicationForSql();
    const auto fail = [&](const QString& message) {
        out.ok = false;
        out.message = QStringLiteral("Der Lernstand kann nicht gelesen werden: %1").arg(message);
        return out;
    };
    auto opened = lernplan::ReviewStore::open(where);
    if (!opened.store)
        return fail(opened.message);
    lernplan::ReviewStore& store = *opened.store;
    const std::vector<lernplan::CardKey> keys = lernplan::keysOf(set);
    std::optional<lernplan::KnownSet> known =
        store.find(path, std::vector<lernplan::CardKey>(keys.begin() + 1, keys.end()));
    if (!known)
        return fail(store.lastMessage());
    if (known->id == 0 || !known->planOn)
        return out;
    const auto notes = lernplan::ReviewImport::ankiNotes(store, known->id);
    // The log is read only if the notes were read, so either failure reports the store's last
    // message.
    const auto log = notes ? lernplan::ReviewImport::log(store, known->id) : std::nullopt;
    if (!notes || !log)
        return fail(store.lastMessage());

    const std::size_t count = exchange::exportedCardCount(set);
    std::vector<NoteProgress> made(count);
    std::unordered_set<std::string> guids;
    // Card i of the set (counted from 1) and keys[i] fill made[i - 1].
    for (std::size_t i = 1; i <= count; ++i) {
        const lernplan::CardKey key = keys[i];
        NoteProgress& p = made[i - 1];
        const auto anki = notes->find(key);
        const lernplan::AnkiNote* from = anki != notes->end() ? &anki->second : nullptr;
        if (from) {
            p.guid = from->guid.toStdString();
            p.tags = from->tags.toStdString();
        } else {
            // Two cards of the same words get GUIDs of their own.
            p.guid = contentGuid(set.cards[i]);
            // When the GUID is taken, the content GUID plus "2", then "3" and so on is hashed
            // until the result is unused.
            for (int n = 2; guids.count(p.guid); ++n)
                p.guid = base64Guid(QByteArray::fromStdString(contentGuid(set.cards[i])) + QByteArray::number(n));
        }
        guids.insert(p.guid);
        const bool suspended = from && from->suspended;
        const auto reviews = log->find(key);
        if (reviews != log->end())
            p.reviews = revlogOf(reviews->second);
        const qint64 lastTime = p.reviews.empty() ? 0 : p.reviews.back().time;
        const auto state = known->states.find(key);
        // Cards with no state, or still new, keep only their suspension and their place in the set
        // as a new-card position.
        if (state == known->states.end() || state->second.isNew()) {
            p.queue = suspended ? QueueSuspended : QueueNew;
            p.due = qint64(i); // its place among the new cards
            continue;
        }
        const lernplan::CardState& s = state->second;
        p.ivl = s.interval;
        p.reps = s.reps;
        p.lapses = s.lapses;
        // A card is given back with Anki's own learning state only when its last logged review is
        // the one Anki had. That means no review happened here since the import.
        if (from && from->lastTime == lastTime && (from->type == TypeLearning || from->type == TypeRelearning)) {
            // Still in Anki's steps, as it came: given back as it was.
            p.type = from->type;
            p.queue = suspended ? QueueSuspended : from->queue;
            if (from->dueValue >= SecondsFrom)
                p.due = from->dueValue;
            else
                p.dueDay = s.due.toJulianDay();
            continue;
        }
        if (s.inSteps()) {
            // In a learning step of ours: due at a time, as Anki's learning queue is.
            p.type = s.phase == lernplan::Phase::Learning ? TypeLearning : TypeRelearning;
            p.queue = suspended ? QueueSuspended : QueueLearning;
            // The plan's dueTime divided by 1000 gives seconds, as Anki's learning queue expects.
            p.due = s.dueTime / 1000;
            p.factor = 2500;
            continue;
        }
        // Every other card is a review card due on its plan day.
        p.type = TypeReview;
        p.queue = suspended ? QueueSuspended : QueueReview;
        p.dueDay = s.due.toJulianDay();
        p.factor = 2500;
    }
    out.notes = std::move(made);
    return out;
}

} // namespace apkg
