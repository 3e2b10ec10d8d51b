#include "apkg/Apkg.h"

#include "exchange/Exchange.h"
#include "exchange/LargePages.h"
#include "cards/Cp1252.h"

#include <QCryptographicHash>
#include <QScopeGuard>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace apkg {

namespace {

// Where our own table head (title, date, language, source, font code and the
// keys IPA would not give back) travels in a package: a key of the
// collection's settings, which Anki keeps but does not show.
constexpr char HeadKey[] = "vokabelsuiteKopf";

// The note type's fields, in the order of exchange::ColumnOrder.
constexpr const char* NoteFieldNames[5] = {"Deutsch", "Vokabel", "Text für Deutsch", "Text für die Vokabel",
                                           "Aussprache"};

// A fixed id: a second set sent to the same Anki uses the same note type.
constexpr qint64 NoteTypeId = 1765000000000;

std::string megabytes(std::uint64_t bytes)
{
    return bytes < (1 << 20) ? std::to_string(bytes) + " Bytes" : std::to_string(bytes >> 20) + " MB";
}

// Bytes that are not set to zero before they are written: a collection is
// tens of megabytes.
struct Bytes {
    std::unique_ptr<char[]> buffer;
    std::size_t length = 0;
    std::size_t room = 0;

    char* data() { return buffer.get(); }
    std::size_t size() const { return length; }
    std::string_view view() const { return {buffer.get(), length}; }
    void resize(std::size_t n)
    {
        if (n > room) {
            auto bigger = std::make_unique_for_overwrite<char[]>(n);
            if (length)
                std::memcpy(bigger.get(), buffer.get(), length);
            buffer = std::move(bigger);
            room = n;
        }
        length = n;
    }
};

// ---------------------------------------------------------------- zip

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Whether an entry's name stays inside the package's folder.
bool nameInside(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    if (name.size() >= 2 && name[1] == ':') // a drive letter
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// One entry unpacked, never more than its declared size: a zip that
// unpacks to more than it says is damaged, not a reason to fill the memory.
bool unpack(zip_t* zip, zip_uint64_t index, zip_uint64_t size, Bytes& out)
{
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(zip, index, 0));
    if (!file)
        return false;
    out.resize(size);
    zip_uint64_t got = 0;
    while (got < size) {
        const zip_int64_t n = zip_fread(file.get(), out.data() + got, size - got);
        if (n <= 0)
            return false;
        got += zip_uint64_t(n);
    }
    char extra;
    return zip_fread(file.get(), &extra, 1) == 0; // also where libzip checks the CRC
}

// ---------------------------------------------------------------- zstd

enum class Unzstd { Ok, Damaged, TooLarge };

// A frame's declared size is checked before anything is unpacked; a frame
// that names none is unpacked in steps up to the limit.
Unzstd unzstd(std::string_view in, std::uint64_t limit, Bytes& out)
{
    const unsigned long long declared = ZSTD_getFrameContentSize(in.data(), in.size());
    if (declared == ZSTD_CONTENTSIZE_ERROR)
        return Unzstd::Damaged;
    if (declared != ZSTD_CONTENTSIZE_UNKNOWN && declared > limit)
        return Unzstd::TooLarge;
    std::unique_ptr<ZSTD_DStream, decltype(&ZSTD_freeDStream)> stream(ZSTD_createDStream(), ZSTD_freeDStream);
    if (!stream)
        return Unzstd::Damaged;
    ZSTD_initDStream(stream.get());
    out.resize(declared != ZSTD_CONTENTSIZE_UNKNOWN ? std::size_t(declared) : std::size_t(1) << 20);
    ZSTD_inBuffer input{in.data(), in.size(), 0};
    std::size_t filled = 0;
    std::size_t last = 1;
    while (input.pos < input.size || last != 0) {
        if (filled == out.size()) {
            if (out.size() >= limit)
                return Unzstd::TooLarge;
            out.resize(std::min<std::uint64_t>(limit, out.size() * 2));
        }
        ZSTD_outBuffer output{out.data(), out.size(), filled};
        last = ZSTD_decompressStream(stream.get(), &output, &input);
        if (ZSTD_isError(last))
            return Unzstd::Damaged;
        filled = output.pos;
        if (input.pos == input.size && last != 0 && output.pos < output.size)
            return Unzstd::Damaged; // the frame ends early
    }
    out.resize(filled);
    return Unzstd::Ok;
}

// ---------------------------------------------------------------- protobuf

constexpr std::string_view ZstdMagic("\x28\xB5\x2F\xFD", 4);

// A protobuf varint at pos; false when it runs off the end or past 64 bits.
bool readVarint(std::string_view bytes, std::size_t& pos, std::uint64_t& value)
{
    value = 0;
    for (int shift = 0; shift < 64 && pos < bytes.size(); shift += 7) {
        const auto b = static_cast<unsigned char>(bytes[pos++]);
        value |= std::uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return true;
    }
    return false;
}

// The fields of one protobuf message, each as its number and, for the
// length-delimited ones, its bytes; false for a damaged message.
template <typename Take>
bool eachField(std::string_view message, Take take)
{
    std::size_t pos = 0;
    while (pos < message.size()) {
        std::uint64_t key = 0;
        if (!readVarint(message, pos, key))
            return false;
        std::uint64_t value = 0;
        switch (key & 7) {
        case 0: // varint
            if (!readVarint(message, pos, value))
                return false;
            break;
        case 1: // 64 bits
            if (message.size() - pos < 8)
                return false;
            pos += 8;
            break;
        case 2: // length-delimited
            if (!readVarint(message, pos, value) || value > message.size() - pos)
                return false;
            take(key >> 3, message.substr(pos, std::size_t(value)));
            pos += std::size_t(value);
            break;
        case 5: // 32 bits
            if (message.size() - pos < 4)
                return false;
            pos += 4;
            break;
        default:
            return false;
        }
    }
    return true;
}

// The names in the newer media index: a list of entries (field 1), each
// with its file's name (field 1), size and checksum. What a damaged list
// gives up to its fault is kept.
std::vector<std::string> protobufMediaNames(std::string_view index)
{
    std::vector<std::string> names;
    eachField(index, [&](std::uint64_t number, std::string_view entry) {
        if (number != 1)
            return;
        eachField(entry, [&](std::uint64_t field, std::string_view name) {
            if (field == 1)
                names.emplace_back(name);
        });
    });
    return names;
}

// ---------------------------------------------------------------- SQLite

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
struct StmtCloser {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtCloser>;

Stmt prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    return Stmt(s);
}

std::string columnText(sqlite3_stmt* s, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(s, column))) : std::string();
}

// ---------------------------------------------------------------- the table

// Where the first of a few bytes stands (string_view::find_first_of asks
// memchr once for every byte of the text).
template <char... Stops>
std::size_t findFirst(std::string_view text, std::size_t from = 0)
{
    static constexpr std::array<bool, 256> stops = [] {
        std::array<bool, 256> t{};
        ((t[static_cast<unsigned char>(Stops)] = true), ...);
        return t;
    }();
    for (std::size_t i = from; i < text.size(); ++i)
        if (stops[static_cast<unsigned char>(text[i])])
            return i;
    return std::string_view::npos;
}

// The bytes a field's copy into the table stops at: where a media reference
// may begin, and what makes the field need quotes.
constexpr std::array<bool, 256> StopBytes = [] {
    std::array<bool, 256> stops{};
    for (unsigned char c : {'[', '<', '\t', '\n', '\r', '"'})
        stops[c] = true;
    return stops;
}();

// Where the next of the StopBytes stands from i on, field.size() for none;
// sixteen bytes at a time where the processor can.
std::size_t nextStop(std::string_view field, std::size_t i)
{
#if defined(__SSE2__)
    const __m128i stops[6] = {_mm_set1_epi8('['), _mm_set1_epi8('<'), _mm_set1_epi8('\t'),
                              _mm_set1_epi8('\n'), _mm_set1_epi8('\r'), _mm_set1_epi8('"')};
    for (; i + 16 <= field.size(); i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field.data() + i));
        __m128i hit = _mm_cmpeq_epi8(bytes, stops[0]);
        for (int k = 1; k < 6; ++k)
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(bytes, stops[k]));
        if (const int mask = _mm_movemask_epi8(hit))
            return i + std::size_t(__builtin_ctz(unsigned(mask)));
    }
#endif
    for (; i < field.size(); ++i)
        if (StopBytes[static_cast<unsigned char>(field[i])])
            return i;
    return field.size();
}

// A field goes into the table in quotes when it would otherwise end early or
// be taken for a header line. Sound and picture references name media files
// the card set cannot hold: they are left out, counted in references. The
// opening quote goes in first and comes out again when the field needs none:
// such a field has no quote to double, so one pass does.
void appendField(std::string& table, std::string_view field, bool first, std::size_t& references)
{
    const std::size_t start = table.size();
    table += '"';
    bool quote = first && field.starts_with('#');
    std::size_t done = 0; // field[0, done) is in the table
    for (std::size_t i = 0; (i = nextStop(field, i)) < field.size(); ++i) {
        const char c = field[i];
        if (c == '"') {
            table.append(field.substr(done, i + 1 - done));
            table += '"';
            done = i + 1;
            quote = true;
            continue;
        }
        if (c != '[' && c != '<') {
            quote = true;
            continue;
        }
        const bool sound = c == '[' && field.substr(i, 7) == "[sound:";
        const bool image = c == '<' && field.substr(i, 4) == "<img";
        if (!sound && !image)
            continue;
        const std::size_t end = field.find(sound ? ']' : '>', i);
        if (end == std::string_view::npos)
            continue;
        ++references;
        table.append(field.substr(done, i - done));
        done = end + 1;
        i = end;
    }
    table.append(field.substr(done));
    if (quote)
        table += '"';
    else
        table.erase(start, 1);
}

// One line of a table as exportTable writes it: its five fields, unquoted
// (a quoted one in scratch). Moves pos past the line.
void splitLine(std::string_view table, std::size_t& pos, std::array<std::string_view, 5>& fields,
               std::array<std::string, 5>& scratch)
{
    fields = {};
    std::size_t k = 0;
    while (pos < table.size()) {
        std::string_view field;
        if (table[pos] == '"') {
            std::string& unquoted = scratch[std::min<std::size_t>(k, 4)];
            unquoted.clear();
            ++pos;
            while (pos < table.size()) {
                const std::size_t q = table.find('"', pos);
                const std::size_t end = q == std::string_view::npos ? table.size() : q;
                unquoted.append(table.substr(pos, end - pos));
                pos = end + 1;
                if (pos < table.size() && table[pos] == '"') {
                    unquoted += '"';
                    ++pos;
                } else
                    break;
            }
            field = unquoted;
        } else {
            const std::size_t end = std::min(findFirst<'\t', '\n'>(table, pos), table.size());
            field = table.substr(pos, end - pos);
            pos = end;
        }
        if (k < fields.size())
            fields[k++] = field;
        if (pos >= table.size())
            break;
        if (table[pos++] == '\n')
            return;
    }
}

// The text of a field without its markup, for Anki's sort field and checksum.
void plainText(std::string_view html, std::string& out)
{
    out.clear();
    if (html.find('<') == std::string_view::npos) {
        out.append(html);
        return;
    }
    bool inTag = false;
    for (char c : html) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            out += c;
    }
}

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

struct NoteType {
    std::string name;
    std::vector<std::string> fields;
    std::size_t notes = 0;
};

} // namespace

ReadResult readPackage(std::string_view bytes, const std::array<int, 5>& fieldOfColumn, const Limits& limits)
{
    ReadResult result;
    const auto damaged = [&](const std::string& what) {
        result.message = "Das Anki-Paket ist beschädigt: " + what;
        return result;
    };

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source)
        return damaged("es lässt sich nicht öffnen.");
    Zip zip(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    zip_error_fini(&error);
    if (!zip) {
        zip_source_free(source);
        return damaged("es ist kein lesbares ZIP-Archiv.");
    }

    // Every entry is checked before any is unpacked.
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    std::uint64_t total = 0;
    std::optional<zip_uint64_t> collection;
    int collectionRank = 0; // anki2 < anki21 < anki21b
    std::optional<zip_uint64_t> mediaIndex;
    std::size_t mediaFiles = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip.get(), zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)
            || !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE))
            return damaged("ein Eintrag ist unlesbar.");
        const std::string_view name = stat.name;
        if (!nameInside(name)) {
            result.message = "Das Anki-Paket wird nicht gelesen: ein Eintrag nennt einen Pfad außerhalb seines Ordners.";
            return result;
        }
        total += stat.size;
        if (total > limits.totalBytes) {
            result.message = "Das Anki-Paket ist zu groß: ausgepackt mehr als " + megabytes(limits.totalBytes) + ".";
            return result;
        }
        int rank = name == "collection.anki2" ? 1 : name == "collection.anki21" ? 2 : name == "collection.anki21b" ? 3 : 0;
        if (rank > collectionRank) {
            collectionRank = rank;
            collection = zip_uint64_t(i);
        } else if (name == "media")
            mediaIndex = zip_uint64_t(i);
        else if (rank == 0 && name != "meta")
            ++mediaFiles;
    }
    if (!collection) {
        result.message = "Das ist kein Anki-Paket: es enthält keine Sammlung (collection.anki2, collection.anki21 oder "
                         "collection.anki21b).";
        return result;
    }

    zip_stat_t stat;
    zip_stat_index(zip.get(), *collection, 0, &stat);
    if (stat.size > limits.entryBytes) {
        result.message = "Das Anki-Paket ist zu groß: die Sammlung hat ausgepackt mehr als "
                         + megabytes(limits.entryBytes) + ".";
        return result;
    }
    if (stat.size >= limits.ratioFrom && stat.size / std::max<zip_uint64_t>(stat.comp_size, 1) > limits.ratio) {
        result.message = "Das Anki-Paket wird nicht gelesen: es würde beim Auspacken mehr als "
                         + std::to_string(limits.ratio) + "-mal größer (eine ZIP-Bombe).";
        return result;
    }
    Bytes unpacked;
    std::string_view database;
    if (unpack(zip.get(), *collection, stat.size, unpacked))
        database = unpacked.view();
    else
        return damaged(std::string(stat.name) + " lässt sich nicht auspacken.");
    Bytes plain;
    if (collectionRank == 3) {
        switch (unzstd(database, limits.entryBytes, plain)) {
        case Unzstd::Ok:
            break;
        case Unzstd::TooLarge:
            result.message = "Das Anki-Paket ist zu groß: die Sammlung hat entpackt mehr als "
                             + megabytes(limits.entryBytes) + ".";
            return result;
        case Unzstd::Damaged:
            return damaged("collection.anki21b lässt sich nicht entpacken (zstd).");
        }
        database = plain.view();
    }

    // The media are named and left out; the legacy index is JSON, the newer
    // one a list in protobuf, compressed with zstd.
    std::vector<std::string> mediaNames;
    if (mediaIndex) {
        zip_stat_t mediaStat;
        zip_stat_index(zip.get(), *mediaIndex, 0, &mediaStat);
        Bytes index;
        if (mediaStat.size <= limits.mediaIndexBytes && unpack(zip.get(), *mediaIndex, mediaStat.size, index)) {
            Bytes plainIndex;
            if (index.view().starts_with(ZstdMagic)) {
                if (unzstd(index.view(), limits.mediaIndexBytes, plainIndex) == Unzstd::Ok)
                    mediaNames = protobufMediaNames(plainIndex.view());
            } else {
                const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(index.data(), qsizetype(index.size())));
                if (doc.isObject())
                    for (const QJsonValue& v : doc.object())
                        mediaNames.push_back(v.toString().toStdString());
            }
        }
    }

    // The collection, straight from memory: no file is written for it.
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return damaged("die Sammlung lässt sich nicht öffnen.");
    }
    Db db(raw);
    if (database.size() < 100 || database.substr(0, 16) != std::string_view("SQLite format 3\0", 16))
        return damaged("die Sammlung ist keine SQLite-Datenbank.");
    // Read-only: SQLite never writes to the bytes, which may be the package's
    // own, mapped read-only.
    if (sqlite3_deserialize(db.get(), "main", reinterpret_cast<unsigned char*>(const_cast<char*>(database.data())),
                            sqlite3_int64(database.size()), sqlite3_int64(database.size()),
                            SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
        return damaged("die Sammlung ist keine SQLite-Datenbank.");
    const auto dbFault = [&] { return damaged(std::string("die Sammlung ist unlesbar (") + sqlite3_errmsg(db.get()) + ")."); };

    std::map<qint64, NoteType> types;
    std::map<qint64, std::string> decks;
    std::string ownHead;
    bool newer = false;
    {
        Stmt s = prepare(db.get(), "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'notetypes'");
        if (!s || sqlite3_step(s.get()) != SQLITE_ROW)
            return dbFault();
        newer = sqlite3_column_int(s.get(), 0) > 0;
    }
    if (newer) {
        Stmt s = prepare(db.get(), "SELECT id, name FROM notetypes");
        if (!s)
            return dbFault();
        while (sqlite3_step(s.get()) == SQLITE_ROW)
            types[sqlite3_column_int64(s.get(), 0)].name = columnText(s.get(), 1);
        Stmt f = prepare(db.get(), "SELECT ntid, name FROM fields ORDER BY ntid, ord");
        if (!f)
            return dbFault();
        while (sqlite3_step(f.get()) == SQLITE_ROW)
            types[sqlite3_column_int64(f.get(), 0)].fields.push_back(columnText(f.get(), 1));
        Stmt d = prepare(db.get(), "SELECT id, name FROM decks");
        if (!d)
            return dbFault();
        while (sqlite3_step(d.get()) == SQLITE_ROW)
            decks[sqlite3_column_int64(d.get(), 0)] = deckNameOf(columnText(d.get(), 1));
    } else {
        Stmt s = prepare(db.get(), "SELECT models, decks, conf FROM col");
        if (!s || sqlite3_step(s.get()) != SQLITE_ROW)
            return dbFault();
        const QJsonObject models = QJsonDocument::fromJson(QByteArray::fromStdString(columnText(s.get(), 0))).object();
        for (const QJsonValue& m : models) {
            NoteType& type = types[m[QLatin1String("id")].toInteger()];
            type.name = m[QLatin1String("name")].toString().toStdString();
            QJsonArray fields = m[QLatin1String("flds")].toArray();
            std::vector<std::pair<int, std::string>> ordered;
            for (const QJsonValue& f : fields)
                ordered.emplace_back(f[QLatin1String("ord")].toInt(), f[QLatin1String("name")].toString().toStdString());
            std::sort(ordered.begin(), ordered.end());
            for (auto& [ord, name] : ordered)
                type.fields.push_back(std::move(name));
        }
        const QJsonObject deckObjects = QJsonDocument::fromJson(QByteArray::fromStdString(columnText(s.get(), 1))).object();
        for (const QJsonValue& d : deckObjects)
            decks[d[QLatin1String("id")].toInteger()] = deckNameOf(d[QLatin1String("name")].toString().toStdString());
        const QJsonObject conf = QJsonDocument::fromJson(QByteArray::fromStdString(columnText(s.get(), 2))).object();
        ownHead = conf[QLatin1String(HeadKey)].toString().toStdString();
    }

    // Our own head only where every line of it is a header line.
    if (!ownHead.empty()) {
        std::size_t pos = 0;
        while (pos < ownHead.size()) {
            if (ownHead[pos] != '#') {
                ownHead.clear();
                break;
            }
            pos = ownHead.find('\n', pos);
            pos = pos == std::string::npos ? ownHead.size() + 1 : pos + 1;
        }
        if (!ownHead.empty() && !ownHead.ends_with('\n'))
            ownHead += '\n';
    }

    std::optional<std::string> deck;
    {
        // The set is named like the deck of the first note's first card.
        Stmt first = prepare(db.get(), "SELECT did FROM cards WHERE nid = (SELECT min(id) FROM notes) ORDER BY ord LIMIT 1");
        if (!first)
            return dbFault();
        if (sqlite3_step(first.get()) == SQLITE_ROW)
            if (auto d = decks.find(sqlite3_column_int64(first.get(), 0)); d != decks.end())
                deck = d->second;
    }

    std::string& table = result.table;
    if (!ownHead.empty() && fieldOfColumn == FirstFields)
        table = ownHead;
    else {
        table = "#separator:tab\n#html:true\n";
        if (deck && !deck->empty())
            table += "#deck:" + *deck + '\n';
        table += "#columns:";
        for (std::size_t k = 0; k < exchange::ColumnOrder.size(); ++k) {
            if (k)
                table += '\t';
            table += cards::fieldDisplayName(exchange::ColumnOrder[k]);
        }
        table += '\n';
    }
    table += exchange::PackageHeader;
    // The notes' fields are the most of the collection; what is not written
    // of the room is never touched.
    table.reserve(table.size() + database.size());
    exchange::preferLargePages(table.data(), table.capacity());
    std::size_t references = 0;
    {
        Stmt s = prepare(db.get(), "SELECT mid, flds FROM notes ORDER BY id");
        if (!s)
            return dbFault();
        int step;
        std::vector<std::string_view> fields;
        while ((step = sqlite3_step(s.get())) == SQLITE_ROW) {
            const qint64 mid = sqlite3_column_int64(s.get(), 0);
            if (auto t = types.find(mid); t != types.end())
                ++t->second.notes;
            const auto* fldsText = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
            const std::string_view flds =
                fldsText ? std::string_view(fldsText, std::size_t(sqlite3_column_bytes(s.get(), 1))) : std::string_view();
            fields.clear();
            std::size_t start = 0;
            while (true) {
                const std::size_t end = flds.find('\x1f', start);
                fields.push_back(flds.substr(start, end == std::string_view::npos ? end : end - start));
                if (end == std::string_view::npos)
                    break;
                start = end + 1;
            }
            for (std::size_t k = 0; k < fieldOfColumn.size(); ++k) {
                if (k)
                    table += '\t';
                const int n = fieldOfColumn[k];
                if (n >= 1 && std::size_t(n) <= fields.size())
                    appendField(table, fields[std::size_t(n - 1)], k == 0, references);
            }
            table += '\n';
        }
        if (step != SQLITE_DONE)
            return dbFault();
    }

    for (const auto& [id, type] : types) {
        if (type.notes == 0)
            continue;
        std::string mapping;
        for (std::size_t k = 0; k < fieldOfColumn.size(); ++k) {
            const int n = fieldOfColumn[k];
            if (n < 1)
                continue;
            if (!mapping.empty())
                mapping += ", ";
            mapping += std::string(std::size_t(n) <= type.fields.size() ? "„" + type.fields[std::size_t(n - 1)] + "“"
                                                                         : "(Feld " + std::to_string(n) + " fehlt)")
                       + " → " + cards::fieldDisplayName(exchange::ColumnOrder[k]);
        }
        result.notes.push_back("Notiztyp „" + type.name + "“, " + std::to_string(type.notes) + " Notizen: " + mapping);
    }
    if (mediaFiles > 0 || !mediaNames.empty() || references > 0) {
        std::string note = std::to_string(std::max(mediaFiles, mediaNames.size()))
                           + " Mediendateien übergangen (Bilder und Töne fasst eine Kartei nicht)";
        for (std::size_t i = 0; i < mediaNames.size() && i < 10; ++i)
            note += (i ? ", " : ": ") + mediaNames[i];
        if (mediaNames.size() > 10)
            note += ", …";
        if (references > 0)
            note += "; " + std::to_string(references) + " Verweise auf Medien aus den Feldern entfernt";
        result.notes.push_back(note + ".");
    }
    result.ok = true;
    return result;
}

// ---------------------------------------------------------------- writing

namespace {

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

QJsonObject noteType(qint64 deckId, qint64 now)
{
    QJsonArray fields;
    for (int k = 0; k < 5; ++k)
        fields.append(QJsonObject{{"name", QString::fromUtf8(NoteFieldNames[k])}, {"ord", k}, {"sticky", false},
                                  {"rtl", false}, {"font", "Arial"}, {"size", 20}, {"media", QJsonArray()}});
    const QString back = QStringLiteral(
        "{{FrontSide}}<hr id=answer>{{Vokabel}}{{#Aussprache}}<br>[{{Aussprache}}]{{/Aussprache}}"
        "{{#Text für Deutsch}}<br><br>{{Text für Deutsch}}{{/Text für Deutsch}}"
        "{{#Text für die Vokabel}}<br>{{Text für die Vokabel}}{{/Text für die Vokabel}}");
    const QJsonObject card{{"name", "Deutsch → Vokabel"}, {"ord", 0}, {"qfmt", "{{Deutsch}}"}, {"afmt", back},
                           {"did", QJsonValue::Null}, {"bqfmt", ""}, {"bafmt", ""}};
    return QJsonObject{{"id", NoteTypeId}, {"name", exchange::NoteTypeName}, {"type", 0}, {"mod", now / 1000},
                       {"usn", -1}, {"sortf", 0}, {"did", deckId}, {"tmpls", QJsonArray{card}}, {"flds", fields},
                       {"css", ".card { font-family: Arial; font-size: 20px; text-align: center; }"},
                       {"latexPre", "\\documentclass[12pt]{article}\n\\special{papersize=3in,5in}\n"
                                    "\\usepackage[utf8]{inputenc}\n\\usepackage{amssymb,amsmath}\n"
                                    "\\pagestyle{empty}\n\\setlength{\\parindent}{0in}\n\\begin{document}\n"},
                       {"latexPost", "\\end{document}"}, {"latexsvg", false},
                       {"req", QJsonArray{QJsonArray{0, "any", QJsonArray{0}}}}, {"tags", QJsonArray()},
                       {"vers", QJsonArray()}};
}

QJsonObject deck(qint64 id, const QString& name, qint64 now)
{
    return QJsonObject{{"id", id}, {"name", name}, {"desc", ""}, {"mod", now / 1000}, {"usn", -1},
                       {"collapsed", false}, {"browserCollapsed", false}, {"newToday", QJsonArray{0, 0}},
                       {"revToday", QJsonArray{0, 0}}, {"lrnToday", QJsonArray{0, 0}},
                       {"timeToday", QJsonArray{0, 0}}, {"dyn", 0}, {"conf", 1}, {"extendNew", 10},
                       {"extendRev", 50}};
}

QJsonObject deckOptions(qint64 now)
{
    return QJsonObject{
        {"id", 1}, {"name", "Default"}, {"mod", now / 1000}, {"usn", -1}, {"maxTaken", 60}, {"autoplay", true},
        {"timer", 0}, {"replayq", true}, {"dyn", false},
        {"new", QJsonObject{{"delays", QJsonArray{1, 10}}, {"ints", QJsonArray{1, 4, 0}}, {"initialFactor", 2500},
                            {"order", 1}, {"perDay", 20}, {"bury", false}}},
        {"rev", QJsonObject{{"perDay", 200}, {"ease4", 1.3}, {"ivlFct", 1}, {"maxIvl", 36500}, {"bury", false},
                            {"hardFactor", 1.2}}},
        {"lapse", QJsonObject{{"delays", QJsonArray{10}}, {"mult", 0}, {"minInt", 1}, {"leechFails", 8},
                              {"leechAction", 1}}}};
}

// The SHA-1 sums a note needs, with one hash object and no allocation per
// note.
class NoteHashes {
public:
    // A stable note id for Anki (so a set sent again updates its notes): from
    // the set's title and the card's number, the first ten signs of the sum
    // in Base64.
    std::string_view guid(std::string_view title, std::size_t card)
    {
        hash.reset();
        hash.addData(QByteArrayView(title.data(), qsizetype(title.size())));
        char digits[24];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, card);
        hash.addData(QByteArrayView(digits, end - digits));
        const QByteArrayView sum = hash.resultView();
        static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int group = 0; group < 3; ++group) {
            const auto byte = [&](int i) { return std::uint32_t(static_cast<unsigned char>(sum[group * 3 + i])); };
            const std::uint32_t bits = byte(0) << 16 | byte(1) << 8 | byte(2);
            for (int k = 0; k < 4; ++k)
                id[group * 4 + k] = Alphabet[(bits >> (18 - 6 * k)) & 63];
        }
        return {id, 10};
    }

    // Anki's checksum of the sort field: the sum's first 32 bits.
    qint64 checksum(std::string_view text)
    {
        hash.reset();
        hash.addData(QByteArrayView(text.data(), qsizetype(text.size())));
        const QByteArrayView sum = hash.resultView();
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(sum[i]);
        return qint64(value);
    }

private:
    QCryptographicHash hash{QCryptographicHash::Sha1};
    char id[12];
};

bool exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

struct CollectionInput {
    const cards::CardSet& set;
    const std::string& deckName;
    const std::string& title;
    qint64 now;
};

// A batch of notes as SQLite takes them: the fields joined, the sort field,
// the note id and the checksum.
struct NoteBatch {
    struct Note {
        std::size_t flds, fldsSize; // in bytes
        std::size_t sort, sortSize;
        char guid[10];
        qint64 checksum;
    };
    std::string bytes;
    std::vector<Note> notes;
};

// The notes of a set, made in batches by a helper thread while SQLite stores
// the ones before: the cards' table lines, split into fields, and the two
// SHA-1 sums of each note cost about as much as SQLite's inserts. Where the
// batch SQLite wants next is not ready, the caller makes a later one itself
// rather than wait.
class NoteMaker {
public:
    explicit NoteMaker(const CollectionInput& in)
        : in_(in), batchCount_((exchange::exportedCardCount(in.set) + BatchNotes - 1) / BatchNotes),
          made_(batchCount_), keys_(batchCount_), thread_([this] { run(); })
    {
    }
    ~NoteMaker()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    NoteMaker(const NoteMaker&) = delete;
    NoteMaker& operator=(const NoteMaker&) = delete;

    // The next batch in the table's order; nothing after the last.
    std::unique_ptr<NoteBatch> next()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (error_)
                std::rethrow_exception(error_);
            if (taken_ == batchCount_)
                return nullptr;
            if (made_[taken_]) {
                std::unique_ptr<NoteBatch> batch = std::move(made_[taken_]);
                ++taken_;
                changed_.notify_all();
                return batch;
            }
            if (!makeOne(lock, own_))
                changed_.wait(lock);
        }
    }

    // The collection's settings as JSON (conf, models, decks, dconf), with
    // the table's head, whose key lines are known once the notes are made.
    const std::array<std::string, 4>& settings()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return done_ || error_; });
        if (error_)
            std::rethrow_exception(error_);
        return settings_;
    }

private:
    static constexpr std::size_t BatchNotes = 512;
    static constexpr std::size_t MostAhead = 8; // batches made and not yet taken

    // What a thread makes batches with, used again from batch to batch.
    struct Workspace {
        NoteHashes hashes;
        std::array<std::string_view, 5> fields;
        std::array<std::string, 5> scratch;
        std::string sort;
        exchange::Table lines;
    };

    // Claims the next batch not yet claimed, if it is not too far ahead,
    // and makes it with the lock let go. False when there is none to claim.
    bool makeOne(std::unique_lock<std::mutex>& lock, Workspace& work)
    {
        if (stop_ || claimed_ == batchCount_ || claimed_ >= taken_ + MostAhead)
            return false;
        const std::size_t index = claimed_++;
        lock.unlock();
        std::string keys;
        std::unique_ptr<NoteBatch> batch;
        try {
            batch = make(index, work, keys);
        } catch (...) {
            lock.lock();
            throw;
        }
        lock.lock();
        made_[index] = std::move(batch);
        keys_[index] = std::move(keys);
        ++madeCount_;
        changed_.notify_all();
        return true;
    }

    std::unique_ptr<NoteBatch> make(std::size_t index, Workspace& work, std::string& keys) const
    {
        const std::size_t first = 1 + index * BatchNotes;
        exchange::exportCards(in_.set, first, first + BatchNotes, keys, work.lines);
        const std::string_view table = work.lines.view();
        auto batch = std::make_unique<NoteBatch>();
        batch->notes.reserve(BatchNotes);
        batch->bytes.reserve(table.size() + table.size() / 4); // the fields and the sort fields
        for (std::size_t pos = 0, number = first; pos < table.size(); ++number) {
            splitLine(table, pos, work.fields, work.scratch);
            NoteBatch::Note& made = batch->notes.emplace_back();
            std::string& bytes = batch->bytes;
            made.flds = bytes.size();
            for (std::size_t k = 0; k < 5; ++k) {
                if (k)
                    bytes += '\x1f';
                bytes += work.fields[k];
            }
            made.fldsSize = bytes.size() - made.flds;
            plainText(work.fields[0], work.sort);
            made.sort = bytes.size();
            made.sortSize = work.sort.size();
            bytes += work.sort;
            const std::string_view id = work.hashes.guid(in_.title, number);
            std::memcpy(made.guid, id.data(), sizeof made.guid);
            made.checksum = work.hashes.checksum(work.sort);
        }
        return batch;
    }

    void run()
    {
        std::unique_lock lock(mutex_);
        try {
            Workspace work;
            while (!stop_ && madeCount_ < batchCount_) {
                if (!makeOne(lock, work))
                    changed_.wait(lock);
            }
            if (stop_)
                return;
            // The key lines in the cards' order, then the settings, while
            // SQLite stores the last notes and the cards.
            std::string keys;
            for (const std::string& part : keys_)
                keys += part;
            lock.unlock();
            std::array<std::string, 4> settings = makeSettings(keys);
            lock.lock();
            settings_ = std::move(settings);
            done_ = true;
        } catch (...) {
            if (!lock.owns_lock())
                lock.lock();
            error_ = std::current_exception();
        }
        changed_.notify_all();
    }

    std::array<std::string, 4> makeSettings(const std::string& keyLines) const
    {
        const qint64 now = in_.now;
        const qint64 deckId = now;
        const std::string head = exchange::exportHead(in_.set, keyLines);
        QJsonObject models{{QString::number(NoteTypeId), noteType(deckId, now)}};
        QJsonObject decks{{"1", deck(1, QStringLiteral("Default"), now)},
                          {QString::number(deckId), deck(deckId, QString::fromStdString(in_.deckName), now)}};
        QJsonObject conf{{"nextPos", 1}, {"estTimes", true}, {"activeDecks", QJsonArray{1}}, {"sortType", "noteFld"},
                         {"timeLim", 0}, {"sortBackwards", false}, {"addToCur", true}, {"curDeck", deckId},
                         {"newBury", true}, {"newSpread", 0}, {"dueCounts", true}, {"curModel", NoteTypeId},
                         {"collapseTime", 1200}, {HeadKey, QString::fromStdString(head)}};
        const auto json = [](const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString(); };
        return {json(conf), json(models), json(decks), json(QJsonObject{{"1", deckOptions(now)}})};
    }

    const CollectionInput& in_;
    const std::size_t batchCount_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Under the lock:
    std::vector<std::unique_ptr<NoteBatch>> made_; // by batch, until taken
    std::vector<std::string> keys_;                 // each batch's key lines
    std::size_t claimed_ = 0;                       // batches some thread makes or made
    std::size_t madeCount_ = 0;
    std::size_t taken_ = 0;
    std::array<std::string, 4> settings_;
    bool done_ = false; // the settings are made
    bool stop_ = false;
    std::exception_ptr error_;
    Workspace own_; // the caller's, used only on its thread
    std::thread thread_; // last: it starts once the rest is made
};

// The collection, its settings and a note with one card for each line of the
// table, in one transaction. Returns SQLite's code.
int buildCollection(sqlite3* db, const CollectionInput& in)
{
    const auto failed = [db] { return std::max(sqlite3_errcode(db), int(SQLITE_ERROR)); };
    // A scratch file in memory: nothing to journal or to sync.
    if (!exec(db, "PRAGMA page_size = 16384; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;") || !exec(db, Schema)
        || !exec(db, "BEGIN"))
        return failed();

    const qint64 now = in.now;
    const qint64 deckId = now;
    Stmt note = prepare(db, "INSERT INTO notes VALUES (?, ?, ?, ?, -1, '', ?, ?, ?, 0, '')");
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
            if (sqlite3_step(note.get()) != SQLITE_DONE)
                return failed();
            sqlite3_reset(note.get());
        }
    }
    // One card for each note, all in one statement: the cards' pages then lie
    // together, apart from the notes'.
    if (!exec(db, CardIndexes))
        return failed();
    {
        Stmt cards = prepare(db, "INSERT INTO cards SELECT id, id, ?1, 0, ?2, -1, 0, 0, id - ?3, 0, 0, 0, 0, 0, 0, 0, 0, '' "
                                 "FROM notes ORDER BY id");
        if (!cards)
            return failed();
        sqlite3_bind_int64(cards.get(), 1, deckId);
        sqlite3_bind_int64(cards.get(), 2, now / 1000);
        sqlite3_bind_int64(cards.get(), 3, now);
        if (sqlite3_step(cards.get()) != SQLITE_DONE)
            return failed();
    }
    // The settings, made beside the cards' insert.
    {
        Stmt s = prepare(db, "INSERT INTO col VALUES (1, ?, ?, ?, 11, 0, 0, 0, ?, ?, ?, ?, '{}')");
        if (!s)
            return failed();
        const std::array<std::string, 4>& texts = maker.settings();
        sqlite3_bind_int64(s.get(), 1, now / 1000 / 86400 * 86400);
        sqlite3_bind_int64(s.get(), 2, now);
        sqlite3_bind_int64(s.get(), 3, now);
        for (int i = 0; i < 4; ++i)
            sqlite3_bind_text(s.get(), 4 + i, texts[i].data(), int(texts[i].size()), SQLITE_STATIC);
        if (sqlite3_step(s.get()) != SQLITE_DONE)
            return failed();
    }

    if (!exec(db, Indexes))
        return failed();
    if (!exec(db, "COMMIT"))
        return failed();
    return SQLITE_OK;
}

// ---------------------------------------------------------------- the zip

// Two entries, both stored, written by libzip: the collection (deflating it
// took longer than the rest of the export together, and again on every
// import) and the empty media index.
// Where libzip writes the package: straight into one buffer with room for
// all of it, so that neither libzip's own buffer of pieces nor a copy out of
// it is needed. A source libzip can only write to (and read back).
// The buffer may already hold the collection where its entry's data goes:
// then what libzip writes there is what stands there, and is not written
// again. A write there of other bytes is refused, so the collection stays
// whole for another way.
struct PackageBytes {
    QByteArray bytes;      // committed
    QByteArray writing;    // between begin and commit
    zip_uint64_t at = 0;   // write position
    zip_uint64_t end = 0;  // of what is written
    zip_uint64_t readAt = 0;
    std::size_t room = 0;  // what the whole package needs at most
    QByteArray* holding = nullptr; // the buffer that holds the collection, taken over on writing
    zip_uint64_t collectionAt = 0, collectionSize = 0;
    bool refused = false;
    zip_error_t error;
};

zip_int64_t packageSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* p = static_cast<PackageBytes*>(state);
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                                              ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
                                              ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, ZIP_SOURCE_SUPPORTS, -1);
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = zip_uint64_t(p->bytes.size());
        st->comp_size = st->size;
        st->comp_method = ZIP_CM_STORE;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_OPEN:
        p->readAt = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const zip_uint64_t n = std::min<zip_uint64_t>(length, zip_uint64_t(p->bytes.size()) - p->readAt);
        std::memcpy(data, p->bytes.constData() + p->readAt, n);
        p->readAt += n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t to = zip_source_seek_compute_offset(p->readAt, zip_uint64_t(p->bytes.size()), data, length,
                                                              &p->error);
        if (to < 0)
            return -1;
        p->readAt = zip_uint64_t(to);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return zip_int64_t(p->readAt);
    case ZIP_SOURCE_BEGIN_WRITE:
        if (p->holding) {
            p->writing = std::move(*p->holding);
            *p->holding = QByteArray();
        } else {
            p->writing = QByteArray();
            p->writing.resize(qsizetype(p->room));
            exchange::preferLargePages(p->writing.data(), std::size_t(p->writing.size()));
        }
        p->at = 0;
        p->end = 0;
        return 0;
    case ZIP_SOURCE_WRITE: {
        const zip_uint64_t end = p->at + length;
        const zip_uint64_t collectionEnd = p->collectionAt + p->collectionSize;
        const bool onCollection = p->holding && p->at < collectionEnd && end > p->collectionAt;
        // Over the collection only its own bytes, and a buffer that holds it is not moved.
        if (onCollection ? p->at < p->collectionAt || end > collectionEnd
                               || std::memcmp(p->writing.constData() + p->at, data, length) != 0
                         : p->holding && end > zip_uint64_t(p->writing.size())) {
            p->refused = true;
            zip_error_set(&p->error, ZIP_ER_WRITE, 0);
            return -1;
        }
        if (!onCollection) {
            if (end > zip_uint64_t(p->writing.size()))
                p->writing.resize(qsizetype(end));
            std::memcpy(p->writing.data() + p->at, data, length);
        }
        p->at = end;
        p->end = std::max(p->end, end);
        return zip_int64_t(length);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
        const zip_int64_t to = zip_source_seek_compute_offset(p->at, p->end, data, length, &p->error);
        if (to < 0)
            return -1;
        p->at = zip_uint64_t(to);
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
        return zip_int64_t(p->at);
    case ZIP_SOURCE_COMMIT_WRITE:
        p->writing.truncate(qsizetype(p->end));
        p->bytes = std::move(p->writing);
        p->writing = QByteArray();
        return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE:
        if (p->holding) // the collection is still needed
            *p->holding = std::move(p->writing);
        p->writing = QByteArray();
        return 0;
    case ZIP_SOURCE_REMOVE:
        p->bytes = QByteArray();
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&p->error, data, length);
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    default:
        zip_error_set(&p->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// The name of the collection's entry, and where its data starts in a
// package that begins with it: after the entry's local header (30 bytes and
// the name), as libzip writes it.
constexpr char CollectionName[] = "collection.anki2";
constexpr std::size_t CollectionAt = 30 + sizeof CollectionName - 1;

} // namespace

WriteResult writePackage(const cards::CardSet& set)
{
    WriteResult result;
    const auto fail = [&](const std::string& what) {
        result.message = "Das Anki-Paket kann nicht gebaut werden: " + what;
        return result;
    };
    // The set is named like the deck the table's head names.
    const std::string headWithoutKeys = exchange::exportHead(set, {});
    std::string deckName;
    for (std::size_t at = 0; at < headWithoutKeys.size();) {
        const std::size_t end = headWithoutKeys.find('\n', at);
        if (std::string_view(headWithoutKeys).substr(at).starts_with("#deck:"))
            deckName = headWithoutKeys.substr(at + 6, end - at - 6);
        at = end + 1;
    }
    if (deckName.empty())
        deckName = "Vokabelsuite";

    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const std::string title = cards::toUtf8(set.title);
    const CollectionInput input{set, deckName, title, now};

    // The collection's file lives in one buffer SQLite writes its pages into,
    // and libzip stores it from there. Room for three bytes a letter is more
    // than the collection needs (pages not written are never touched); a set
    // that still outgrows it is built once more with twice the room.
    // The pages lie where the package will hold them, after the
    // collection's entry header, with room for the rest of the package behind.
    constexpr std::size_t Offset = CollectionAt;
    constexpr std::size_t Tail = std::size_t(1) << 16;
    std::size_t texts = 0;
    for (std::size_t i = 1; i <= exchange::exportedCardCount(set); ++i)
        for (cards::Field f : exchange::ColumnOrder)
            texts += cards::field(set.cards[i], f).size();
    std::size_t room = texts * 3 + (std::size_t(4) << 20);
    for (int attempt = 0;; ++attempt, room *= 2) {
        QByteArray pages(qsizetype(Offset + room + Tail), Qt::Uninitialized);
        exchange::preferLargePages(pages.data(), std::size_t(pages.size()));
        auto* database = reinterpret_cast<unsigned char*>(pages.data() + Offset);
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY, nullptr)
                != SQLITE_OK
            || sqlite3_deserialize(raw, "main", database, 0, sqlite3_int64(room), 0) != SQLITE_OK) {
            sqlite3_close(raw);
            return fail("SQLite lässt sich nicht öffnen.");
        }
        Db db(raw);
        const int code = buildCollection(db.get(), input);
        if (code == SQLITE_FULL && attempt < 3)
            continue;
        if (code != SQLITE_OK)
            return fail(sqlite3_errmsg(db.get()));
        sqlite3_int64 size = 0;
        if (sqlite3_serialize(db.get(), "main", &size, SQLITE_SERIALIZE_NOCOPY) != database || size <= 0
            || std::uint64_t(size) > room)
            return fail("die Sammlung lässt sich nicht ablegen.");
        if (std::uint64_t(size) >= 0xffff0000u) // a zip without its 64-bit extension ends at 4 GiB
            return fail("die Sammlung ist für ein ZIP-Archiv zu groß.");
        db.reset();
        std::string failure;
        result.bytes = detail::zipPackage(pages, Offset, std::size_t(size), true, failure);
        if (!failure.empty())
            return fail(failure);
        result.ok = true;
        return result;
    }
}

namespace detail {

// Two entries, both stored, written by libzip: the collection (deflating it
// took longer than the rest of the export together, and again on every
// import) and the empty media index.
QByteArray zipPackage(QByteArray& pages, std::size_t at, std::size_t size, bool inPlace, std::string& failure)
{
    PackageBytes package;
    zip_error_init(&package.error);
    const auto done = qScopeGuard([&] { zip_error_fini(&package.error); });
    failure = "ZIP-Archiv lässt sich nicht anlegen.";
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* out = zip_source_function_create(packageSource, &package, &error);
    zip_error_fini(&error);
    if (!out)
        return {};
    zip_source_keep(out);
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(out, zip_source_free);
    zip_t* zip = zip_open_from_source(out, ZIP_TRUNCATE, nullptr);
    if (!zip)
        return {};
    static const char media[] = "{}";
    zip_source_t* collection = zip_source_buffer(zip, pages.constData() + at, zip_uint64_t(size), 0);
    zip_source_t* mediaSource = zip_source_buffer(zip, media, 2, 0);
    const zip_int64_t index = collection ? zip_file_add(zip, CollectionName, collection, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        zip_source_free(collection);
        zip_source_free(mediaSource);
        zip_discard(zip);
        return {};
    }
    zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    if (zip_file_add(zip, "media", mediaSource, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(mediaSource);
        zip_discard(zip);
        return {};
    }
    // Room for the whole package at once: the collection, and headers.
    package.room = size + (std::size_t(1) << 16);
    if (inPlace) {
        package.holding = &pages;
        package.collectionAt = at;
        package.collectionSize = size;
    }
    failure = "ZIP-Archiv lässt sich nicht schreiben.";
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        if (package.holding && pages.isEmpty())
            pages = std::move(package.writing); // not given back by a rollback
        if (package.refused) // libzip put the data elsewhere: into a buffer of its own, then
            return zipPackage(pages, at, size, false, failure);
        return {};
    }
    failure.clear();
    return std::move(package.bytes);
}

} // namespace detail

} // namespace apkg
