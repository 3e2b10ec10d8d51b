/*
 * Reads an Anki collection held in memory as a SQLite database and turns its notes into the text
 * table and learning progress that a ReadResult carries. readCollection opens the bytes read-only,
 * restricts the connection through distrust and refuses any of the tables it reads that is not a
 * table. It then loads note types and decks from either schema, finds the deck of the first note's
 * first card and, when a chooser is given, lets it pick the field mapping from a preview. Last, it
 * streams each note's 0x1f-separated fields into an exchange::NoteTable. Notes per type are
 * counted during that pass, so noteMappings runs after it. Failures set a German message and
 * return false.
 */
#include "apkg/CollectionReader.h"

#include "apkg/Archive.h"
#include "apkg/CollectionSettings.h"
#include "cards/CardSet.h"
#include "exchange/Exchange.h"
#include "exchange/FieldMapping.h"
#include "exchange/Html.h"
#include "exchange/NoteTable.h"
#include "sqlitewrap/Sqlite.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <chrono>
#include <climits>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace apkg {

namespace {

using sqlitewrap::Statement;

// "Sprachen\x1fFranzösisch" becomes "Sprachen::Französisch"; other control bytes below 0x20 become
// spaces, and bytes from 0x80 up pass through unchanged.
std::string deckNameOf(std::string name)
{
    // The newer schema separates a nested deck's names by 0x1f.
    std::string out;
    for (char c : name) {
        if (c == '\x1f')
            out += "::";
        else if (static_cast<unsigned char>(c) >= 0x20)
            out += c;
        else
            out += ' ';
    }
    return out;
}

// fields are in ord order; notes stays 0 until readCollection's pass over the notes, and
// noteMappings skips types where it is still 0.
struct NoteType {
    std::string name;
    std::vector<std::string> fields;
    std::size_t notes = 0;
};

// types and decks are keyed by their ids; ownHead comes from the legacy conf under HeadKey and
// stays empty for the newer schema.
struct Collection {
    std::map<qint64, NoteType> types;
    std::map<qint64, std::string> decks;
    std::string ownHead;
};

// Note types and decks of the newer schema, from tables of their own.
bool readNewerSchema(sqlite3* db, Collection& c)
{
    Statement s(db, "SELECT id, name FROM notetypes");
    if (!s)
        return false;
    while (s.step() == SQLITE_ROW)
        c.types[sqlite3_column_int64(s.get(), 0)].name = s.text(1);
    Statement f(db, "SELECT ntid, name FROM fields ORDER BY ntid, ord");
    if (!f)
        return false;
    // operator[] creates entries, so fields whose ntid has no notetypes row still form a type, one
    // with an empty name.
    while (f.step() == SQLITE_ROW)
        c.types[sqlite3_column_int64(f.get(), 0)].fields.push_back(f.text(1));
    Statement d(db, "SELECT id, name FROM decks");
    if (!d)
        return false;
    while (d.step() == SQLITE_ROW)
        c.decks[sqlite3_column_int64(d.get(), 0)] = deckNameOf(d.text(1));
    return true;
}

// Note types, decks and settings of the legacy schema: JSON in `col`.
bool readLegacySchema(sqlite3* db, Collection& c)
{
    Statement s(db, "SELECT models, decks, conf FROM col");
    // The legacy schema keeps everything in a single row of col; if that row is missing, reading
    // fails.
    if (!s || s.step() != SQLITE_ROW)
        return false;
    // Text that does not parse as JSON gives an empty object, so the collection then has no note
    // types.
    const QJsonObject models = QJsonDocument::fromJson(QByteArray::fromStdString(s.text(0))).object();
    for (const QJsonValue& m : models) {
        // A model without an "id" is filed under 0.
        NoteType& type = c.types[m[QLatin1String("id")].toInteger()];
        type.name = m[QLatin1String("name")].toString().toStdString();
        QJsonArray fields = m[QLatin1String("flds")].toArray();
        std::vector<std::pair<int, std::string>> ordered;
        for (const QJsonValue& f : fields)
            ordered.emplace_back(f[QLatin1String("ord")].toInt(), f[QLatin1String("name")].toString().toStdString());
        // Sorting by ord restores field order even where the JSON array lists fields out of order;
        // fields sharing an ord are both kept.
        std::sort(ordered.begin(), ordered.end());
        for (auto& [ord, name] : ordered)
            type.fields.push_back(std::move(name));
    }
    const QJsonObject deckObjects = QJsonDocument::fromJson(QByteArray::fromStdString(s.text(1))).object();
    for (const QJsonValue& d : deckObjects)
        c.decks[d[QLatin1String("id")].toInteger()] = deckNameOf(d[QLatin1String("name")].toString().toStdString());
    const QJsonObject conf = QJsonDocument::fromJson(QByteArray::fromStdString(s.text(2))).object();
    c.ownHead = conf[QLatin1String(HeadKey)].toString().toStdString();
    return true;
}

// Which field of each note type became which column, for the note types
// that have notes.
void noteMappings(const Collection& c, const std::array<int, 5>& fieldOfColumn, qint64 proposedFor,
                  const std::string& reason, std::vector<std::string>& notes)
{
    // The map yields types in ascending id order.
    for (const auto& [id, type] : c.types) {
        if (type.notes == 0)
            continue;
        std::string mapping;
        for (std::size_t k = 0; k < fieldOfColumn.size(); ++k) {
            const int n = fieldOfColumn[k];
            if (n < 1)
                continue;
            if (!mapping.empty())
                mapping += ", ";
            // With fieldOfColumn {1,2,0,0,0} and fields "Front", "Back", this gives "„Front“ → …,
            // „Back“ → …"; a number past the type's fields, such as 7, gives "(Feld 7 fehlt)".
            mapping += std::string(std::size_t(n) <= type.fields.size() ? "„" + type.fields[std::size_t(n - 1)] + "“"
                                                                         : "(Feld " + std::to_string(n) + " fehlt)")
                       + " → " + cards::fieldDisplayName(exchange::ColumnOrder[k]);
        }
        // The reason is added only to the previewed type, and it is non-empty only where the
        // chooser kept the proposal unchanged.
        notes.push_back("Notiztyp „" + type.name + "“, " + std::to_string(type.notes) + " Notizen: " + mapping
                        + (id == proposedFor && !reason.empty() ? " (" + reason + ")" : ""));
    }
}

// What the collection's SQL may run: it comes from a stranger, so the
// connection is set up as SQLite's guidance for such files says (defensive,
// the schema not trusted, no views or triggers), no value longer than
// fieldBytes, and every statement stopped at the deadline.
struct Deadline {
    // Handed to SQLite by pointer; readCollection moves it forward once the chooser returns.
    std::chrono::steady_clock::time_point at;
};

// A nonzero return makes SQLite stop the running statement with SQLITE_INTERRUPT, which dbFault
// reports as a timeout.
int pastDeadline(void* deadline)
{
    return std::chrono::steady_clock::now() > static_cast<const Deadline*>(deadline)->at ? 1 : 0;
}

void distrust(sqlite3* db, const Limits& limits, Deadline& deadline)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    // sqlite3_limit takes an int, so fieldBytes is clamped to INT_MAX; a longer value makes SQLite
    // fail with SQLITE_TOOBIG.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, int(std::min<std::uint64_t>(limits.fieldBytes, INT_MAX)));
    deadline.at = std::chrono::steady_clock::now() + std::chrono::seconds(limits.readSeconds);
    // The deadline is checked about every 1000 virtual machine instructions, not continuously.
    sqlite3_progress_handler(db, 1000, pastDeadline, &deadline);
}

// The tables read must be tables: a view (or anything else by that name)
// would run the file's own SQL. Empty where they are, else the name of the
// first that is not and what it is.
std::optional<std::pair<std::string, std::string>> notATable(sqlite3* db, std::initializer_list<const char*> names)
{
    // SQLite names are case-insensitive, so NOCASE also catches, say, a view named "NOTES".
    Statement s(db, "SELECT type FROM sqlite_master WHERE name = ?1 COLLATE NOCASE AND type <> 'table'");
    if (!s)
        return std::nullopt;
    for (const char* name : names) {
        sqlite3_bind_text(s.get(), 1, name, -1, SQLITE_STATIC);
        if (s.step() == SQLITE_ROW)
            return std::pair<std::string, std::string>(name, s.text(0));
        // Resetting lets the same statement be bound and run again for the next name.
        s.reset();
    }
    return std::nullopt;
}

// The fields of the first note's type and its first notes, as plain text.
bool previewNotes(sqlite3* db, const Collection& c, const std::optional<std::string>& deck,
                  exchange::SourcePreview& preview, qint64& type)
{
    Statement first(db, "SELECT mid FROM notes ORDER BY id LIMIT 1");
    if (!first)
        return false;
    // A collection with no notes still succeeds, with an empty preview and type left as it was.
    if (first.step() != SQLITE_ROW)
        return true;
    type = sqlite3_column_int64(first.get(), 0);
    // Where the first note's type is unknown, names stays empty and is filled below with numbered
    // names.
    if (const auto t = c.types.find(type); t != c.types.end())
        preview.names = t->second.fields;
    preview.named = true;
    preview.name = deck.value_or(std::string());
    Statement s(db, "SELECT flds FROM notes WHERE mid = ?1 ORDER BY id LIMIT ?2");
    if (!s)
        return false;
    sqlite3_bind_int64(s.get(), 1, type);
    sqlite3_bind_int64(s.get(), 2, sqlite3_int64(exchange::PreviewNotes));
    int step;
    while ((step = s.step()) == SQLITE_ROW) {
        std::vector<std::string>& note = preview.notes.emplace_back();
        const std::string_view flds = s.textView(0);
        for (std::size_t start = 0;;) {
            const std::size_t end = flds.find('\x1f', start);
            // A substr with npos takes the rest; each field is converted from HTML to plain text,
            // and any pictures are dropped.
            const QString field = QString::fromUtf8(flds.substr(start, end == std::string_view::npos ? end : end - start));
            std::vector<std::u16string> pictures;
            note.push_back(QString::fromStdU16String(exchange::fromHtml(field.toStdU16String(), pictures)).toStdString());
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
    }
    // A note type without names for some of its notes' fields.
    for (const auto& n : preview.notes)
        while (preview.names.size() < n.size())
            preview.names.push_back("Feld " + std::to_string(preview.names.size() + 1));
    // A step that ends in an error rather than SQLITE_DONE makes the preview fail.
    return step == SQLITE_DONE;
}

} // namespace

// fieldOfColumn is taken by value so the chooser's choice can replace it.
bool readCollection(std::string_view database, const exchange::FieldChooser* choose, std::array<int, 5> fieldOfColumn,
                    const Limits& limits,
                    ReadResult& result, std::size_t& references)
{
    const auto damaged = [&](const std::string& what) {
        result.message = "Das Anki-Paket ist beschädigt: " + what;
        return false;
    };
    // The collection, straight from memory: no file is written for it.
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return damaged("die Sammlung lässt sich nicht öffnen.");
    }
    sqlitewrap::Connection connection(raw);
    sqlite3* const db = connection.get();
    // A SQLite file begins with a 100-byte header whose first 16 bytes are this magic string, NUL
    // included.
    if (database.size() < 100 || database.substr(0, 16) != std::string_view("SQLite format 3\0", 16))
        return damaged("die Sammlung ist keine SQLite-Datenbank.");
    // Read-only: SQLite never writes to the bytes, which may be the package's
    // own, mapped read-only.
    if (sqlite3_deserialize(db, "main", reinterpret_cast<unsigned char*>(const_cast<char*>(database.data())),
                            sqlite3_int64(database.size()), sqlite3_int64(database.size()),
                            SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
        return damaged("die Sammlung ist keine SQLite-Datenbank.");
    Deadline deadline;
    // Applied before any statement runs, so even the schema checks below fall under the limits and
    // the deadline.
    distrust(db, limits, deadline);
    const auto refused = [&](const std::string& why) {
        result.message = "Das Anki-Paket wird nicht gelesen: " + why;
        return false;
    };
    // Turns the connection's last error into the message: interrupted means the deadline passed,
    // TOOBIG means the length limit was hit, and anything else counts as damage.
    const auto dbFault = [&] {
        switch (sqlite3_errcode(db)) {
        case SQLITE_INTERRUPT:
            return refused("das Lesen der Sammlung dauert länger als " + std::to_string(limits.readSeconds)
                           + " Sekunden.");
        case SQLITE_TOOBIG:
            return refused("ein Wert in der Sammlung ist länger als " + megabytes(limits.fieldBytes) + ".");
        default:
            return damaged(std::string("die Sammlung ist unlesbar (") + sqlite3_errmsg(db) + ").");
        }
    };

    Collection c;
    bool newer = false;
    {
        // Whether a "notetypes" table exists decides which schema is read.
        Statement s(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'notetypes'");
        if (!s || s.step() != SQLITE_ROW)
            return dbFault();
        newer = sqlite3_column_int(s.get(), 0) > 0;
    }
    // Checked before any statement touches these tables.
    if (const auto other = newer ? notATable(db, {"notetypes", "fields", "decks", "cards", "notes"})
                                 : notATable(db, {"col", "cards", "notes"}))
        return refused("„" + other->first + "“ ist in der Sammlung keine Tabelle, sondern ein " + other->second
                       + " (eigenes SQL der Datei wird nicht ausgeführt).");
    if (!(newer ? readNewerSchema(db, c) : readLegacySchema(db, c)))
        return dbFault();

    std::optional<std::string> deck;
    {
        // The set is named like the deck of the first note's first card.
        Statement first(db, "SELECT did FROM cards WHERE nid = (SELECT min(id) FROM notes) ORDER BY ord LIMIT 1");
        if (!first)
            return dbFault();
        if (first.step() == SQLITE_ROW)
            if (auto d = c.decks.find(sqlite3_column_int64(first.get(), 0)); d != c.decks.end())
                deck = d->second;
    }

    // Without a chooser, previewed stays 0 and reason stays empty, so noteMappings adds no reason.
    qint64 previewed = 0;
    std::string reason;
    if (choose) {
        exchange::SourcePreview preview;
        if (!previewNotes(db, c, deck, preview, previewed))
            return dbFault();
        const exchange::FieldProposal proposal = exchange::proposeFields(preview);
        const std::optional<exchange::FieldChoice> chosen = (*choose)(preview, proposal);
        // Cancelling sets no message; the caller tells it apart from a failure by cancelled.
        if (!chosen) {
            result.cancelled = true;
            return false;
        }
        fieldOfColumn = *chosen;
        if (fieldOfColumn == proposal.fields)
            reason = proposal.reason;
        // The learner's time in the chooser is not the file's: the deadline starts again.
        deadline.at = std::chrono::steady_clock::now() + std::chrono::seconds(limits.readSeconds);
    }
    // NoteTable is told whether the mapping is FirstFields.
    exchange::NoteTable table(std::move(c.ownHead), fieldOfColumn == FirstFields, deck, database.size());
    {
        Statement s(db, "SELECT mid, flds FROM notes ORDER BY id");
        if (!s)
            return dbFault();
        int step;
        std::vector<std::string_view> fields;
        // Reused for every note; fields is cleared but keeps its capacity.
        std::optional<std::string_view> columns[5];
        while ((step = s.step()) == SQLITE_ROW) {
            if (auto t = c.types.find(sqlite3_column_int64(s.get(), 0)); t != c.types.end())
                ++t->second.notes;
            // The fields are joined by 0x1f.
            const std::string_view flds = s.textView(1);
            fields.clear();
            std::size_t start = 0;
            while (true) {
                const std::size_t end = flds.find('\x1f', start);
                // "a\x1fb\x1f" splits into "a", "b" and a trailing empty field.
                fields.push_back(flds.substr(start, end == std::string_view::npos ? end : end - start));
                if (end == std::string_view::npos)
                    break;
                start = end + 1;
            }
            for (std::size_t k = 0; k < fieldOfColumn.size(); ++k) {
                const int n = fieldOfColumn[k];
                // With {2,1,0,0,0} and a note "dog\x1fHund", column 0 gets "Hund", column 1 gets
                // "dog" and the rest are empty; a field number past the note's fields also leaves
                // its column empty.
                columns[k] = n >= 1 && std::size_t(n) <= fields.size() ? std::optional(fields[std::size_t(n - 1)])
                                                                      : std::nullopt;
            }
            table.addCard(columns);
            // Checked after each note, so the table can exceed tableBytes by one note's text
            // before it is refused.
            if (table.text().size() > limits.tableBytes)
                return refused("die Notizen der Sammlung ergeben mehr als " + megabytes(limits.tableBytes) + ".");
        }
        if (step != SQLITE_DONE)
            return dbFault();
    }
    // A failure of readProgress is reported as more reviews than MostReviews.
    if (!readProgress(db, result.progress)) {
        result.message = "Das Anki-Paket hat mehr als " + std::to_string(MostReviews) + " Wiederholungen.";
        return false;
    }
    result.table = std::move(table.text());
    references = table.mediaReferences();
    // Runs last, because the note counts it reads were filled in the loop above.
    noteMappings(c, fieldOfColumn, previewed, reason, result.notes);
    return true;
}

} // namespace apkg
