#pragma once
// SQLite's own handle of the store's connection, for the work Qt SQL would
// make slow: a set's card rows in one read (ReviewStoreRaw.cpp), the sync
// folder's merge (SyncMerge.cpp) and a review log brought in from Anki
// (ReviewImport.cpp), on the same handle the check at open allowed.

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

namespace lernplan {

// The handle of the connection, when Qt's driver hands out a sqlite3 one
// (checked at open to be this program's library, see rawHandleProblem).
sqlite3* rawHandle(const QSqlDatabase& db);

// Empty when the connection's handle belongs to the SQLite library this
// program is linked with; else what is wrong, in German. A Qt built with a
// SQLite of its own hands out a handle this library must never touch.
QString rawHandleProblem(const QSqlDatabase& db);

// Before a damaged database is closed: no checkpoint on close, so SQLite
// neither writes the log into the file nor deletes the log; both are moved
// aside as they are.
void keepFilesOnClose(const QSqlDatabase& db);

} // namespace lernplan
