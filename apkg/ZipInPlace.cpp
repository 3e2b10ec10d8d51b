#include "apkg/ZipInPlace.h"

#include "apkg/Apkg.h"
#include "exchange/LargePages.h"

#include <QScopeGuard>

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace apkg {

namespace {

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

} // namespace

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
