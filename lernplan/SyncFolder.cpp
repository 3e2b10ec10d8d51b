#include "SyncFolder.h"

#include "SyncLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>

#include <algorithm>
#include <map>
#include <set>

namespace lernplan {

namespace {

const QString FolderKey = QStringLiteral("syncFolder");
const QString IdKey = QStringLiteral("syncId");
const QString NameKey = QStringLiteral("syncName");
// Our own file as we left it: its path, size, last record and last review written.
const QString FileKey = QStringLiteral("syncFile");
const QString SizeKey = QStringLiteral("syncSize");
const QString SeqKey = QStringLiteral("syncSeq");
const QString ExportedKey = QStringLiteral("syncExported");

const char* const Tables[] = {
    // How far each other installation's file is merged: its last record and
    // the bytes up to its end, and the file's size and time then.
    "CREATE TABLE IF NOT EXISTS sync_origins(origin TEXT PRIMARY KEY, seq INTEGER NOT NULL,"
    " offset INTEGER NOT NULL, size INTEGER NOT NULL, modified INTEGER NOT NULL, name TEXT NOT NULL) WITHOUT ROWID",
    // Which of our sets each of its sets is, once found by its cards.
    "CREATE TABLE IF NOT EXISTS sync_remote_sets(origin TEXT NOT NULL, remote_set INTEGER NOT NULL,"
    " local_set INTEGER NOT NULL, PRIMARY KEY(origin, remote_set)) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS sync_foreign(review_id INTEGER PRIMARY KEY)",
    "CREATE TABLE IF NOT EXISTS sync_sets(set_id INTEGER PRIMARY KEY, cards INTEGER NOT NULL)",
    // A card's reviews in time order, for merging and recomputing it.
    "CREATE INDEX IF NOT EXISTS reviews_by_card ON reviews(set_id, card, time)",
};

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// At most `limit` bytes of a plain file; nothing when it cannot be read or is larger.
std::optional<QByteArray> readBounded(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return std::nullopt;
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit)
        return std::nullopt;
    return bytes;
}

qint64 fileTime(const QFileInfo& info)
{
    return info.lastModified().toMSecsSinceEpoch();
}

} // namespace

QString arrivalText(const SyncArrival& arrival)
{
    const QString count = arrival.reviews == 1 ? QStringLiteral("1 Wiederholung")
                                               : QStringLiteral("%1 Wiederholungen").arg(arrival.reviews);
    return arrival.name.isEmpty() ? QStringLiteral("%1 von einem anderen Computer").arg(count)
                                  : QStringLiteral("%1 vom %2").arg(count, arrival.name);
}

struct SyncFolder::Own {
    qint64 seq = 0;
    qint64 exported = 0;
    std::map<qint64, qint64> declared; // set → cards announced
    // Reviews already in the file (card, time) when it had to be read back.
    std::set<std::pair<CardKey, qint64>> present;
};

std::optional<QString> SyncFolder::text(const QString& key)
{
    const std::optional<QVariant> value = m_store.setting(key);
    if (!value)
        return m_store.broken() ? std::nullopt : std::optional<QString>(QString());
    return value->toString();
}

QString SyncFolder::folder()
{
    return text(FolderKey).value_or(QString());
}

bool SyncFolder::setFolder(const QString& given, QString* problem)
{
    QString folder = given.trimmed();
    if (folder == QLatin1String("-"))
        folder.clear();
    if (!folder.isEmpty()) {
        const QFileInfo info(folder);
        if (!info.isDir()) {
            if (problem)
                *problem = QStringLiteral("Der Abgleichsordner „%1“ ist kein Ordner.").arg(shown(folder));
            return false;
        }
        folder = info.canonicalFilePath();
    }
    if (folder == this->folder())
        return true;
    if (!m_store.setSetting(FolderKey, folder)) {
        if (problem)
            *problem = m_store.lastMessage();
        return false;
    }
    return true;
}

QString SyncFolder::name()
{
    const QString name = text(NameKey).value_or(QString());
    return name.isEmpty() ? synclog::cleanName(QSysInfo::machineHostName()) : name;
}

bool SyncFolder::setName(const QString& name)
{
    return m_store.setSetting(NameKey, synclog::cleanName(name));
}

QByteArray SyncFolder::id()
{
    const QByteArray id = text(IdKey).value_or(QString()).toLatin1();
    if (synclog::isInstallationId(id))
        return id;
    const QByteArray made = synclog::newInstallationId();
    return m_store.setSetting(IdKey, QString::fromLatin1(made)) ? made : QByteArray();
}

bool SyncFolder::prepare()
{
    if (m_store.broken())
        return false;
    if (m_prepared)
        return true;
    if (!m_store.begin())
        return false;
    for (const char* statement : Tables) {
        if (!m_store.exec(QString::fromLatin1(statement))) {
            m_store.rollback();
            return false;
        }
    }
    m_prepared = m_store.commit();
    return m_prepared;
}

// Our own file is not as we left it (first write, another folder, a crash
// in the middle of a write, a copy from a backup): what it holds is read
// back, so nothing is written twice and the numbers go on without a gap.
bool SyncFolder::recover(Own& own, const QString& path, SyncReport& report)
{
    own = Own{};
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    const std::optional<QByteArray> bytes =
        info.isFile() && !info.isSymLink() ? readBounded(path, synclog::MaxFileSize) : std::nullopt;
    const synclog::Parsed parsed = bytes ? synclog::parse(*bytes, QDateTime::currentMSecsSinceEpoch())
                                         : synclog::Parsed{};
    if (!bytes || !parsed.ok() || (parsed.lastSeq > 0 && parsed.id != id())) {
        report.problems << QStringLiteral("Die eigene Datei „%1“ im Abgleichsordner ist nicht lesbar; "
                                          "die Wiederholungen werden nicht abgeglichen.")
                               .arg(shown(path));
        return false;
    }
    if (parsed.wholeBytes < bytes->size()) {
        // A write of ours cut short: the unfinished record was never whole for anyone.
        QFile file(path);
        if (!file.resize(parsed.wholeBytes)) {
            report.problems << QStringLiteral("Die eigene Datei „%1“ im Abgleichsordner kann nicht "
                                              "geschrieben werden.")
                                   .arg(shown(path));
            return false;
        }
    }
    own.seq = parsed.lastSeq;
    for (const auto& [set, cards] : parsed.sets)
        own.declared[set] = qint64(cards.size());
    for (const synclog::Review& review : parsed.reviews)
        own.present.emplace(review.card, review.timeMs);
    return true;
}

bool SyncFolder::writeOwn(SyncReport& report)
{
    const QString folder = this->folder();
    if (folder.isEmpty())
        return !m_store.broken();
    if (!QFileInfo(folder).isDir()) {
        report.problems << QStringLiteral("Der Abgleichsordner „%1“ fehlt; die Wiederholungen werden nicht "
                                          "abgeglichen.")
                               .arg(shown(folder));
        return false;
    }
    const QByteArray id = this->id();
    if (id.isEmpty() || !prepare())
        return false;
    // Under the database's write lock: two programs of this installation
    // (merkzug and cardtool) never append to the file at the same time.
    if (!m_store.begin())
        return false;
    if (!appendOwn(QDir(folder).filePath(synclog::fileNameFor(id)), id, report)) {
        m_store.rollback();
        return false;
    }
    return m_store.commit();
}

bool SyncFolder::appendOwn(const QString& path, const QByteArray& id, SyncReport& report)
{
    const QFileInfo info(path);
    if (info.exists() && (info.isSymLink() || !info.isFile())) {
        report.problems << QStringLiteral("„%1“ im Abgleichsordner ist keine Datei; die Wiederholungen werden "
                                          "nicht abgeglichen.")
                               .arg(shown(path));
        return false;
    }

    Own own;
    const bool asLeft = info.exists() && text(FileKey).value_or(QString()) == path
                        && text(SizeKey).value_or(QString()).toLongLong() == info.size();
    if (asLeft) {
        own.seq = text(SeqKey).value_or(QString()).toLongLong();
        own.exported = text(ExportedKey).value_or(QString()).toLongLong();
        QSqlQuery sets(QSqlDatabase::database(m_store.m_connection, false));
        sets.setForwardOnly(true);
        if (!sets.prepare(QStringLiteral("SELECT set_id, cards FROM sync_sets")) || !m_store.exec(sets))
            return false;
        while (sets.next())
            own.declared[sets.value(0).toLongLong()] = sets.value(1).toLongLong();
    } else if (!recover(own, path, report)) {
        return false;
    }

    QSqlDatabase db = QSqlDatabase::database(m_store.m_connection, false);
    QSqlQuery reviews(db);
    reviews.setForwardOnly(true);
    // NOT EXISTS looks up the few new rows; NOT IN would first gather every review that came from elsewhere.
    reviews.prepare(QStringLiteral("SELECT id, set_id, card, time, grade FROM reviews WHERE id > ? AND NOT EXISTS"
                                   " (SELECT 1 FROM sync_foreign WHERE review_id = reviews.id) ORDER BY id"));
    reviews.bindValue(0, own.exported);
    if (!m_store.exec(reviews))
        return false;
    synclog::Writer writer(own.seq);
    if (own.seq == 0)
        writer.installation(id, name());
    qint64 exported = own.exported;
    std::map<qint64, qint64> announce; // sets whose list changed since our file named it
    struct Row {
        qint64 set;
        CardKey card;
        qint64 time;
        int grade;
    };
    std::vector<Row> rows;
    while (reviews.next()) {
        exported = reviews.value(0).toLongLong();
        const Row row{reviews.value(1).toLongLong(), reviews.value(2).toLongLong(), reviews.value(3).toLongLong(),
                      std::clamp(reviews.value(4).toInt(), 1, 4)};
        if (own.present.count({row.card, row.time}))
            continue;
        rows.push_back(row);
    }
    reviews.finish();
    if (rows.empty() && exported == own.exported && own.seq > 0 && asLeft)
        return true;
    for (const Row& row : rows) {
        if (!announce.count(row.set)) {
            QSqlQuery cards(db);
            cards.setForwardOnly(true);
            cards.prepare(QStringLiteral("SELECT card FROM cards WHERE set_id = ? ORDER BY card"));
            cards.bindValue(0, row.set);
            if (!m_store.exec(cards))
                return false;
            std::vector<CardKey> list;
            while (cards.next())
                list.push_back(cards.value(0).toLongLong());
            announce[row.set] = qint64(list.size());
            const auto declared = own.declared.find(row.set);
            if (declared == own.declared.end() || declared->second != qint64(list.size()))
                writer.set(row.set, list);
        }
        writer.review(row.set, row.card, row.time, row.grade);
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)
        || file.write(writer.bytes()) != writer.bytes().size() || !file.flush()) {
        report.problems << QStringLiteral("Die eigene Datei „%1“ im Abgleichsordner kann nicht geschrieben "
                                          "werden.")
                               .arg(shown(path));
        return false;
    }
    const qint64 size = file.size();
    file.close();
    for (const auto& [set, count] : announce)
        own.declared[set] = count;
    QSqlQuery declare(db);
    declare.prepare(QStringLiteral("INSERT OR REPLACE INTO sync_sets(set_id, cards) VALUES(?, ?)"));
    bool ok = m_store.exec(QStringLiteral("DELETE FROM sync_sets"));
    for (auto it = own.declared.begin(); ok && it != own.declared.end(); ++it) {
        declare.bindValue(0, it->first);
        declare.bindValue(1, it->second);
        ok = m_store.exec(declare);
    }
    ok = ok && m_store.setSetting(FileKey, path) && m_store.setSetting(SizeKey, QString::number(size))
         && m_store.setSetting(SeqKey, QString::number(writer.lastSeq()))
         && m_store.setSetting(ExportedKey, QString::number(exported));
    return ok;
}

SyncReport SyncFolder::synchronise(const QDateTime& now)
{
    SyncReport report;
    const QString folder = this->folder();
    // Our own file's trouble is told; the others' reviews still come in.
    if (folder.isEmpty() || (!writeOwn(report) && m_store.broken()))
        return report;
    if (!prepare())
        return report;
    const QByteArray own = id();
    const qint64 nowMs = (now.isValid() ? now : QDateTime::currentDateTimeUtc()).toMSecsSinceEpoch();
    // Names only: whatever a file holds never becomes a path.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QByteArray id = synclog::idOfFileName(entry.fileName());
        if (id.isEmpty() || id == own)
            continue; // the engine's files, conflict copies, temporary files, our own
        if (!mergeFile(entry.filePath(), id, nowMs, report) && m_store.broken())
            break;
    }
    return report;
}

bool SyncFolder::mergeFile(const QString& path, const QByteArray& id, qint64 nowMs, SyncReport& report)
{
    const QFileInfo entry(path);
    auto skip = [&](const QString& why) {
        report.problems << QStringLiteral("„%1“ im Abgleichsordner wird übergangen: %2").arg(shown(path), why);
        return false;
    };
    if (entry.isSymLink())
        return skip(QStringLiteral("ein Verweis."));
    if (!entry.isFile())
        return skip(QStringLiteral("keine Datei."));
    if (entry.size() > synclog::MaxFileSize)
        return skip(QStringLiteral("zu groß."));

    QSqlDatabase db = QSqlDatabase::database(m_store.m_connection, false);
    const QString origin = QString::fromLatin1(id);
    QSqlQuery known(db);
    known.prepare(QStringLiteral("SELECT seq, offset, size, modified, name FROM sync_origins WHERE origin = ?"));
    known.bindValue(0, origin);
    if (!m_store.exec(known))
        return false;
    qint64 merged = 0;
    qint64 offset = 0;
    QString name;
    if (known.next()) {
        merged = known.value(0).toLongLong();
        offset = known.value(1).toLongLong();
        name = known.value(4).toString();
        // Unchanged since the last merge: nothing to read.
        if (known.value(2).toLongLong() == entry.size() && known.value(3).toLongLong() == fileTime(entry))
            return true;
    }
    known.finish();
    std::map<qint64, qint64> localOf; // the other's set → ours
    QSqlQuery mapped(db);
    mapped.setForwardOnly(true);
    mapped.prepare(QStringLiteral("SELECT remote_set, local_set FROM sync_remote_sets WHERE origin = ?"));
    mapped.bindValue(0, origin);
    if (!m_store.exec(mapped))
        return false;
    while (mapped.next())
        localOf[mapped.value(0).toLongLong()] = mapped.value(1).toLongLong();
    mapped.finish();

    // Only what was added since the last merge, where it follows on from it;
    // else (the first time, a file replaced) the whole file.
    synclog::Parsed parsed;
    bool resumed = false;
    if (offset > 0 && entry.size() >= offset && entry.size() - offset <= synclog::MaxFileSize) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.seek(offset - 1)) {
            const QByteArray tail = file.read(entry.size() - offset + 1);
            if (tail.startsWith('\n')) {
                synclog::Resume resume{merged, {}};
                for (const auto& [remote, local] : localOf)
                    resume.knownSets.push_back(remote);
                parsed = synclog::parse(QByteArrayView(tail).sliced(1), nowMs, &resume);
                resumed = parsed.ok();
                parsed.wholeBytes += offset;
            }
        }
    }
    if (!resumed) {
        const std::optional<QByteArray> bytes = readBounded(path, synclog::MaxFileSize);
        if (!bytes)
            return skip(QStringLiteral("nicht lesbar."));
        parsed = synclog::parse(*bytes, nowMs);
        if (!parsed.ok())
            return skip(parsed.error + QLatin1Char('.'));
        if (parsed.lastSeq > 0 && parsed.id != id)
            return skip(QStringLiteral("sie gehört einer anderen Installation."));
    }
    if (parsed.named)
        name = parsed.name;

    // The new reviews by set: each of the other's sets found here by its cards.
    std::map<qint64, std::vector<const synclog::Review*>> fresh;
    for (const synclog::Review& review : parsed.reviews) {
        if (review.seq > merged)
            fresh[review.set].push_back(&review);
    }
    std::map<qint64, qint64> found; // sets matched anew in this read
    for (auto it = fresh.begin(); it != fresh.end();) {
        const auto listed = parsed.sets.find(it->first);
        if (listed == parsed.sets.end()) {
            ++it; // named in an earlier read, and found then
            continue;
        }
        const std::vector<CardKey>& cards = listed->second;
        if (cards.empty()) {
            it = fresh.erase(it); // nothing to recognise the set by
            continue;
        }
        std::optional<KnownSet> set = m_store.find(QString(), cards);
        if (!set)
            return false;
        if (set->id == 0) {
            // A set this installation has not seen yet: it waits here, planned,
            // until the learner opens it (found by its cards, wherever it lies).
            set = m_store.remember(QString(), cards);
            if (!set || !m_store.setPlanOn(set->id, true))
                return false;
        }
        localOf[it->first] = found[it->first] = set->id;
        ++it;
    }

    std::size_t arriving = 0;
    for (const auto& [set, reviews] : fresh)
        arriving += reviews.size();
    // A first merge of a long log touches most pages of the log's table and
    // index more than once: with SQLite's small default page cache it would
    // read and write them again and again.
    const bool large = arriving > 5000;
    if (large && !m_store.exec(QStringLiteral("PRAGMA cache_size=-262144")))
        return false;
    if (!m_store.begin())
        return false;
    QSqlQuery done(db), map(db);
    bool ok = done.prepare(QStringLiteral("INSERT OR REPLACE INTO sync_origins(origin, seq, offset, size,"
                                          " modified, name) VALUES(?, ?, ?, ?, ?, ?)"))
              && map.prepare(QStringLiteral(
                  "INSERT OR REPLACE INTO sync_remote_sets(origin, remote_set, local_set) VALUES(?, ?, ?)"));
    for (auto it = found.begin(); ok && it != found.end(); ++it) {
        map.bindValue(0, origin);
        map.bindValue(1, it->first);
        map.bindValue(2, it->second);
        ok = m_store.exec(map);
    }
    std::vector<Arriving> reviews;
    reviews.reserve(arriving);
    for (const auto& [set, list] : fresh) {
        for (const synclog::Review* review : list)
            reviews.push_back({localOf[set], review->card, review->timeMs, review->grade});
    }
    int added = 0;
    if (ok) {
        const std::optional<int> count = addReviews(reviews);
        ok = count.has_value();
        added = count.value_or(0);
    }
    if (ok) {
        done.bindValue(0, origin);
        done.bindValue(1, std::max(merged, parsed.lastSeq));
        done.bindValue(2, parsed.lastSeq >= merged ? parsed.wholeBytes : offset);
        done.bindValue(3, entry.size());
        done.bindValue(4, fileTime(entry));
        done.bindValue(5, name);
        ok = m_store.exec(done) && m_store.commit();
    }
    if (!ok) {
        m_store.rollback();
        return false;
    }
    if (large && !m_store.exec(QStringLiteral("PRAGMA cache_size=-2000")))
        return false;
    if (added > 0)
        report.arrivals.push_back({name, added});
    return true;
}

std::optional<std::vector<SyncFolder::Logged>> SyncFolder::log(qint64 setId)
{
    if (m_store.broken())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_store.m_connection, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT card, time, grade FROM reviews WHERE set_id = ? ORDER BY time, id"));
    query.bindValue(0, setId);
    if (!m_store.exec(query))
        return std::nullopt;
    std::vector<Logged> logged;
    while (query.next())
        logged.push_back({query.value(0).toLongLong(), query.value(1).toLongLong(), query.value(2).toInt()});
    return logged;
}

} // namespace lernplan
