#include "apkg/Apkg.h"

#include "apkg/Archive.h"
#include "apkg/CollectionReader.h"
#include "apkg/CollectionWriter.h"
#include "apkg/MediaIndex.h"
#include "apkg/ZipInPlace.h"
#include "apkg/Zstd.h"
#include "cards/Buffer.h"
#include "cards/Cp1252.h"
#include "exchange/Exchange.h"
#include "exchange/LargePages.h"
#include "sqlitewrap/Sqlite.h"

#include <QDateTime>

#include <algorithm>

namespace apkg {

namespace {

// What is left out, said once: the media files and the references to them.
std::string mediaNote(std::size_t mediaFiles, const std::vector<std::string>& mediaNames, std::size_t references)
{
    std::string note = std::to_string(std::max(mediaFiles, mediaNames.size()))
                       + " Mediendateien übergangen (Bilder und Töne fasst eine Kartei nicht)";
    for (std::size_t i = 0; i < mediaNames.size() && i < 10; ++i)
        note += (i ? ", " : ": ") + mediaNames[i];
    if (mediaNames.size() > 10)
        note += ", …";
    if (references > 0)
        note += "; " + std::to_string(references) + " Verweise auf Medien aus den Feldern entfernt";
    return note + ".";
}

// The fields as `choose` says, or else fieldOfColumn.
ReadResult readChosen(std::string_view bytes, const exchange::FieldChooser* choose,
                      const std::array<int, 5>& fieldOfColumn, const Limits& limits)
{
    ReadResult result;
    Archive archive;
    if (!openArchive(bytes, limits, archive, result.message))
        return result;
    cards::Buffer unpacked;
    if (!unpackCollection(archive, limits, unpacked, result.message))
        return result;
    std::string_view database = unpacked.view();
    cards::Buffer plain;
    if (archive.collectionRank == 3) {
        switch (unzstd(database, {limits.entryBytes, limits.ratio, limits.ratioFrom}, plain)) {
        case Unzstd::Ok:
            break;
        case Unzstd::Bomb:
            result.message = "Das Anki-Paket wird nicht gelesen: die Sammlung würde beim Entpacken mehr als "
                             + std::to_string(limits.ratio) + "-mal größer (eine zstd-Bombe).";
            return result;
        case Unzstd::TooLarge:
            result.message = "Das Anki-Paket ist zu groß: die Sammlung hat entpackt mehr als "
                             + megabytes(limits.entryBytes) + ".";
            return result;
        case Unzstd::Damaged:
            result.message = "Das Anki-Paket ist beschädigt: collection.anki21b lässt sich nicht entpacken (zstd).";
            return result;
        }
        database = plain.view();
    }
    // The media are named and left out.
    std::vector<std::string> names;
    if (const std::optional<cards::Buffer> index = unpackMediaIndex(archive, limits))
        names = mediaNames(index->view(), limits.mediaIndexBytes);

    std::size_t references = 0;
    if (!readCollection(database, choose, fieldOfColumn, limits, result, references))
        return result;
    if (archive.mediaFiles > 0 || !names.empty() || references > 0)
        result.notes.push_back(mediaNote(archive.mediaFiles, names, references));
    result.ok = true;
    return result;
}

} // namespace

ReadResult readPackage(std::string_view bytes, const std::array<int, 5>& fieldOfColumn, const Limits& limits)
{
    return readChosen(bytes, nullptr, fieldOfColumn, limits);
}

ReadResult readPackage(std::string_view bytes, const exchange::FieldChooser& choose, const Limits& limits)
{
    return readChosen(bytes, &choose, FirstFields, limits);
}

WriteResult writePackage(const cards::CardSet& set)
{
    int builds = 0;
    return detail::writePackage(set, 0, builds);
}

WriteResult writePackage(const cards::CardSet& set, const std::vector<NoteProgress>& progress)
{
    int builds = 0;
    return detail::writePackage(set, 0, builds, &progress);
}

namespace detail {

WriteResult writePackage(const cards::CardSet& set, std::size_t firstRoom, int& builds,
                         const std::vector<NoteProgress>* progress)
{
    WriteResult result;
    const auto fail = [&](const std::string& what) {
        result.message = "Das Anki-Paket kann nicht gebaut werden: " + what;
        return result;
    };
    // The set is named like the deck the table's head names.
    std::string deckName = exchange::deckName(set);
    if (deckName.empty())
        deckName = "Vokabelsuite";

    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const std::string title = cards::toUtf8(set.title);
    const CollectionInput input{set, deckName, title, now, progress};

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
    if (progress)
        for (const NoteProgress& p : *progress)
            texts += p.reviews.size() * 16 + p.guid.size() + p.tags.size();
    std::size_t room = firstRoom ? firstRoom : texts * 3 + (std::size_t(4) << 20);
    for (int attempt = 0;; ++attempt, room *= 2) {
        ++builds;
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
        sqlitewrap::Connection db(raw);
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
        result.bytes = zipPackage(pages, Offset, std::size_t(size), true, failure);
        if (!failure.empty())
            return fail(failure);
        result.ok = true;
        return result;
    }
}

} // namespace detail

} // namespace apkg
