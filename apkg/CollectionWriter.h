#pragma once
// Anki's legacy collection (schema 11) built by SQLite in a database the
// caller opened: the tables and indexes, a note with one card for each card
// of the set, and the settings, in one transaction.

#include "apkg/CollectionSettings.h"

#include <sqlite3.h>

namespace apkg {

// Returns SQLite's code: SQLITE_OK, or the first failure's (SQLITE_FULL
// where the database's room ran out).
int buildCollection(sqlite3* db, const CollectionInput& in);

} // namespace apkg
