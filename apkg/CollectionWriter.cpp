#include "apkg/CollectionWriter.h"

#include "apkg/NoteBatches.h"
#include "apkg/Schedule.h"
#include "sqlitewrap/Sqlite.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace apkg {

namespace {

using sqlitewrap::Statement;

// Anki's legacy collection, schema 11.
constexpr char Schema[] = R"(
CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null, scm integer not null,
  ver integer not null, dty integer not null, usn integer not null, ls integer not null, conf text not null,
  models text not null, decks text not null, dconf text not null, tags text not null);
CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null, mod integer not null,
  usn integer not null, tags text not null, flds text not null, sfld integer not null, csum integer not null,
  flags integer not null, data text not null);
CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null, ord integer not null,
  mod integer not null, usn integer not null, type integer not null, queue integer not null, due integer not null,
  ivl integer not null, factor integer not null, reps integer not null, lapses integer not null, left integer not null,
  odue integer not null, odid integer not null, flags integer not null, data text not null);
CREATE TABLE revlog (id integer primary key, cid integer not null, usn integer not null, ease integer not null,
  ivl integer not null, lastIvl integer not null, factor integer not null, time integer not null, type integer not null);
CREATE TABLE graves (usn integer not null, oid integer not null, type integer not null);
)";

// The cards' indexes are made before the cards go in, in one statement in
// the order of all three, so that each index grows at its end; the notes'
// are made once the rows are in: sorting them once is quicker than keeping
// each in order row by row.
constexpr char CardIndexes[] = R"(
CREATE INDEX ix_cards_usn on cards (usn);
CREATE INDEX ix_cards_nid on cards (nid);
CREATE INDEX ix_cards_sched on cards (did, queue, due);
)";
constexpr char Indexes[] = R"(
CREATE INDEX ix_notes_usn on notes (usn);
CREATE INDEX ix_revlog_usn on revlog (usn);
CREATE INDEX ix_revlog_cid on revlog (cid);
CREATE INDEX ix_notes_csum on notes (csum);
)";

bool exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

int buildCollection(sqlite3* db, const CollectionInput& in)
{
    const auto failed = [db] { return std::max(sqlite3_errcode(db), int(SQLITE_ERROR)); };
    // A scratch file in memory: nothing to journal or to sync.
    if (!exec(db, "PRAGMA page_size = 16384; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;") || !exec(db, Schema)
        || !exec(db, "BEGIN"))
        return failed();

    const qint64 now = in.now;
    const qint64 deckId = now;
    Statement note(db, "INSERT INTO notes VALUES (?, ?, ?, ?, -1, '', ?, ?, ?, 0, '')");
    if (!note)
        return failed();
    // What stays the same from note to note is bound once.
    sqlite3_bind_int64(note.get(), 3, NoteTypeId);
    sqlite3_bind_int64(note.get(), 4, now / 1000);
    NoteMaker maker(in);
    std::size_t number = 0;
    while (const std::unique_ptr<NoteBatch> batch = maker.next()) {
        for (const NoteBatch::Note& made : batch->notes) {
            ++number;
            const qint64 noteId = now + qint64(number);
            const char* const bytes = batch->bytes.data();
            sqlite3_bind_int64(note.get(), 1, noteId);
            sqlite3_bind_text(note.get(), 2, made.guid, int(sizeof made.guid), SQLITE_STATIC);
            sqlite3_bind_text(note.get(), 5, bytes + made.flds, int(made.fldsSize), SQLITE_STATIC);
            sqlite3_bind_text(note.get(), 6, bytes + made.sort, int(made.sortSize), SQLITE_STATIC);
            sqlite3_bind_int64(note.get(), 7, made.checksum);
            if (note.step() != SQLITE_DONE)
                return failed();
            note.reset();
        }
    }
    // One card for each note, all in one statement: the cards' pages then lie
    // together, apart from the notes'.
    if (!exec(db, CardIndexes))
        return failed();
    {
        Statement cards(db, "INSERT INTO cards SELECT id, id, ?1, 0, ?2, -1, 0, 0, id - ?3, 0, 0, 0, 0, 0, 0, 0, 0, '' "
                                 "FROM notes ORDER BY id");
        if (!cards)
            return failed();
        sqlite3_bind_int64(cards.get(), 1, deckId);
        sqlite3_bind_int64(cards.get(), 2, now / 1000);
        sqlite3_bind_int64(cards.get(), 3, now);
        if (cards.step() != SQLITE_DONE)
            return failed();
    }
    if (in.progress) {
        const int code = writeProgress(db, now, now / 1000 / 86400 * 86400, *in.progress);
        if (code != SQLITE_OK)
            return code;
    }
    // The settings, made beside the cards' insert.
    {
        Statement s(db, "INSERT INTO col VALUES (1, ?, ?, ?, 11, 0, 0, 0, ?, ?, ?, ?, '{}')");
        if (!s)
            return failed();
        const std::array<std::string, 4>& texts = maker.settings();
        sqlite3_bind_int64(s.get(), 1, now / 1000 / 86400 * 86400);
        sqlite3_bind_int64(s.get(), 2, now);
        sqlite3_bind_int64(s.get(), 3, now);
        for (int i = 0; i < 4; ++i)
            sqlite3_bind_text(s.get(), 4 + i, texts[i].data(), int(texts[i].size()), SQLITE_STATIC);
        if (s.step() != SQLITE_DONE)
            return failed();
    }

    if (!exec(db, Indexes))
        return failed();
    if (!exec(db, "COMMIT"))
        return failed();
    return SQLITE_OK;
}

} // namespace apkg
