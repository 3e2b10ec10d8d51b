#pragma once
// The one read that bypasses Qt SQL: a set's card rows straight from
// SQLite's own handle of the store's connection. Every other use of the
// sqlite3 library is in ReviewStoreRaw.cpp, but for the sync folder's merge
// (SyncMerge.cpp), on the same handle this check allowed at open.

#include <QSqlDatabase>
#include <QString>

namespace lernplan {

// Empty when the connection's handle belongs to the SQLite library this
// program is linked with; else what is wrong, in German. A Qt built with a
// SQLite of its own hands out a handle this library must never touch.
QString rawHandleProblem(const QSqlDatabase& db);

} // namespace lernplan
