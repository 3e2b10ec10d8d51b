// What the store does when SQLite reports a failure: a busy or unusable file
// is left as it is; a damaged one is moved aside so the next start begins
// afresh and the old file is still there for whoever wants to rescue it.

#include "ReviewStoreRaw.h"
#include "ReviewStoreSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <vector>

namespace lernplan {

namespace {

// Moves the database and its log files aside under a name with the date,
// all or none, renamed as they are; the new name, or empty when they could
// not be moved (then everything is where it was). Nothing is deleted: the
// log holds the newest reviews.
QString moveAside(const QString& path, const QDateTime& when)
{
    const QFileInfo info(path);
    const QString stem = info.dir().filePath(QStringLiteral("lernplan-beschaedigt-")
                                             + when.toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
    const QString suffixes[] = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};
    auto taken = [&](const QString& target) {
        for (const QString& suffix : suffixes) {
            if (QFileInfo::exists(target + suffix))
                return true;
        }
        return false;
    };
    QString target = stem + QStringLiteral(".sqlite");
    for (int n = 2; taken(target); ++n)
        target = stem + QStringLiteral("-%1.sqlite").arg(n);
    std::vector<QString> moved;
    for (const QString& suffix : suffixes) {
        if (!QFileInfo::exists(path + suffix) && !QFileInfo(path + suffix).isSymLink())
            continue;
        if (!QFile::rename(path + suffix, target + suffix)) {
            // A log left behind would be read into the next database of that
            // name, so the ones already moved go back.
            for (const QString& back : moved)
                QFile::rename(target + back, path + back);
            return {};
        }
        moved.push_back(suffix);
    }
    return target;
}

} // namespace

bool ReviewStore::failed(const QSqlError& error)
{
    const int code = codeOf(error);
    m_broken = true;
    const QString file = QDir::toNativeSeparators(m_path);
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        m_message = QStringLiteral("Die Lernplan-Datei „%1“ ist von einem anderen Programm belegt. "
                                   "Es geht ohne Lernplan weiter.")
                        .arg(file);
        return false;
    }
    if (code == ForeignFile) {
        m_message = QStringLiteral("Die Datei „%1“ ist keine Lernplan-Datei, die merkzug lesen kann (%2). "
                                   "Sie bleibt, wie sie ist. Es geht ohne Lernplan weiter.")
                        .arg(file, error.text().trimmed());
        return false;
    }
    // Only damage SQLite itself reports is moved aside; a file that cannot
    // be read (rights, a folder, a link to nothing) stays where it is.
    if (code != SQLITE_CORRUPT && code != SQLITE_NOTADB) {
        m_message = QStringLiteral("Die Lernplan-Datei „%1“ kann nicht benutzt werden (%2). "
                                   "Es geht ohne Lernplan weiter.")
                        .arg(file, error.text().trimmed());
        return false;
    }
    if (m_lookOnly) {
        // A look changes nothing: the program that learns with the plan moves it aside.
        m_message = QStringLiteral("Die Lernplan-Datei „%1“ ist beschädigt oder nicht lesbar (%2). Sie bleibt, "
                                   "wie sie ist; merkzug legt sie beim nächsten Start beiseite.")
                        .arg(file, error.text().trimmed());
        return false;
    }
    // Damaged: close it, then move it aside.
    // The connection itself goes with the store: a caller may still hold a query on it.
    m_queries.reset();
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        keepFilesOnClose(db);
        db.close();
    }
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

} // namespace lernplan
