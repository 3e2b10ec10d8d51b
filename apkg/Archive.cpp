/*
 * Opens an Anki package's zip bytes with libzip and checks every entry's name and declared sizes
 * before anything is unpacked. While checking, it notes which entry is the collection, which is
 * the media index and how many other entries there are. openArchive has to run first, because
 * unpackCollection and unpackMediaIndex both work from the Archive it fills: its open zip handle
 * and the entry indices it chose. Unpacking reads exactly the declared size, and an entry that
 * yields fewer or more bytes counts as damaged.
 */
#include "apkg/Archive.h"

#include <algorithm>

namespace apkg {

namespace {

// Lets unique_ptr close the opened entry with zip_fclose on every return path of unpack.
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Whether an entry's name stays inside the package's folder.
bool nameInside(std::string_view name)
{
    // A name that is empty or begins at a root would not lie inside the package's folder.
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return false;
    // A backslash could act as a separator on Windows, so a backslash-separated ".." would slip
    // past the '/' segment check below; rejecting it outright keeps that check sufficient.
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    // Any name whose second character is ':' is refused, e.g. "C:x" but also "a:b".
    if (name.size() >= 2 && name[1] == ':') // a drive letter
        return false;
    // Walks each '/'-separated segment: "a/../b" yields "a", ".." and is refused, while "a/..b"
    // passes because its segment is "..b"; start <= size lets a trailing empty segment be checked,
    // and start = end + 1 past the end stops the loop.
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
bool unpack(zip_t* zip, zip_uint64_t index, zip_uint64_t size, cards::Buffer& out)
{
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(zip, index, 0));
    if (!file)
        return false;
    // The buffer is sized to the declared size first; a read returning 0 or an error before it is
    // full means the entry is shorter than declared.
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

} // namespace

// Sizes under 1 MiB are given in bytes, larger ones in whole MiB rounded down: 1572864 gives "1
// MB".
std::string megabytes(std::uint64_t bytes)
{
    return bytes < (1 << 20) ? std::to_string(bytes) + " Bytes" : std::to_string(bytes >> 20) + " MB";
}

bool openArchive(std::string_view bytes, const Limits& limits, Archive& archive, std::string& message)
{
    const auto damaged = [&](const std::string& what) {
        message = "Das Anki-Paket ist beschädigt: " + what;
        return false;
    };
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source)
        return damaged("es lässt sich nicht öffnen.");
    // ZIP_CHECKCONS asks libzip for its extra consistency checks when opening.
    archive.zip.reset(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    zip_error_fini(&error);
    if (!archive.zip) {
        // When opening fails, the source is still the caller's, so it is freed here.
        zip_source_free(source);
        return damaged("es ist kein lesbares ZIP-Archiv.");
    }
    zip_t* const zip = archive.zip.get();

    // Every entry is checked before any is unpacked.
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // Name, size and compressed size are all needed below; an entry missing any of them makes
        // the whole package damaged.
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)
            || !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE))
            return damaged("ein Eintrag ist unlesbar.");
        const std::string_view name = stat.name;
        if (!nameInside(name)) {
            message = "Das Anki-Paket wird nicht gelesen: ein Eintrag nennt einen Pfad außerhalb seines Ordners.";
            return false;
        }
        // The declared sizes are summed and checked after each entry, so refusal comes at the
        // first entry that pushes the total past totalBytes.
        total += stat.size;
        if (total > limits.totalBytes) {
            message = "Das Anki-Paket ist zu groß: ausgepackt mehr als " + megabytes(limits.totalBytes) + ".";
            return false;
        }
        // The highest rank wins and equal ranks keep the first. A later collection entry of equal
        // or lower rank is neither the media index nor a media file, and a second "media" entry
        // replaces the first.
        int rank = name == "collection.anki2" ? 1 : name == "collection.anki21" ? 2 : name == "collection.anki21b" ? 3 : 0;
        if (rank > archive.collectionRank) {
            archive.collectionRank = rank;
            archive.collection = zip_uint64_t(i);
        } else if (name == "media")
            archive.mediaIndex = zip_uint64_t(i);
        else if (rank == 0 && name != "meta")
            ++archive.mediaFiles;
    }
    // Set only when some entry had rank 1 to 3.
    if (!archive.collection) {
        message = "Das ist kein Anki-Paket: es enthält keine Sammlung (collection.anki2, collection.anki21 oder "
                  "collection.anki21b).";
        return false;
    }
    return true;
}

bool unpackCollection(const Archive& archive, const Limits& limits, cards::Buffer& out, std::string& message)
{
    zip_stat_t stat;
    zip_stat_index(archive.zip.get(), *archive.collection, 0, &stat);
    // Refused by the declared size, before any byte is read.
    if (stat.size > limits.entryBytes) {
        message = "Das Anki-Paket ist zu groß: die Sammlung hat ausgepackt mehr als " + megabytes(limits.entryBytes) + ".";
        return false;
    }
    // The ratio is applied only from ratioFrom on, and a compressed size of 0 counts as 1. With
    // ratioFrom 256 MiB and ratio 200, a 300 MiB entry packed to 1 MiB gives 300 and is refused;
    // packed to 2 MiB it gives 150 and is read.
    if (stat.size >= limits.ratioFrom && stat.size / std::max<zip_uint64_t>(stat.comp_size, 1) > limits.ratio) {
        message = "Das Anki-Paket wird nicht gelesen: es würde beim Auspacken mehr als " + std::to_string(limits.ratio)
                  + "-mal größer (eine ZIP-Bombe).";
        return false;
    }
    if (!unpack(archive.zip.get(), *archive.collection, stat.size, out)) {
        message = "Das Anki-Paket ist beschädigt: " + std::string(stat.name) + " lässt sich nicht auspacken.";
        return false;
    }
    return true;
}

// No message is set here: every failure simply gives nullopt, and the caller then has no media
// names.
std::optional<cards::Buffer> unpackMediaIndex(const Archive& archive, const Limits& limits)
{
    if (!archive.mediaIndex)
        return std::nullopt;
    zip_stat_t stat;
    zip_stat_index(archive.zip.get(), *archive.mediaIndex, 0, &stat);
    cards::Buffer index;
    if (stat.size > limits.mediaIndexBytes || !unpack(archive.zip.get(), *archive.mediaIndex, stat.size, index))
        return std::nullopt;
    return index;
}

} // namespace apkg
