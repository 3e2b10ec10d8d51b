#include "apkg/NoteBatches.h"

#include "apkg/CollectionSettings.h"
#include "exchange/Exchange.h"

#include <QCryptographicHash>

#include <charconv>
#include <cstring>

namespace apkg {

namespace {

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

// A batch of notes: the cards' fields from the exchange library, joined as
// Anki joins them (0x1f), the sort field, the two sums.
std::unique_ptr<NoteBatch> makeBatch(const CollectionInput& in, std::size_t index, NoteHashes& hashes,
                                     exchange::NoteFields& fields, std::string& sort, std::string& keys)
{
    const std::size_t first = 1 + index * NoteMaker::BatchNotes;
    exchange::noteFields(in.set, first, first + NoteMaker::BatchNotes, '\x1f', keys, fields);
    auto batch = std::make_unique<NoteBatch>();
    batch->notes.reserve(fields.notes.size());
    batch->bytes.reserve(fields.bytes.size() + fields.bytes.size() / 4); // the fields and the sort fields
    std::size_t number = first;
    for (const exchange::NoteFields::Note& note : fields.notes) {
        NoteBatch::Note& made = batch->notes.emplace_back();
        std::string& bytes = batch->bytes;
        made.flds = bytes.size();
        bytes += fields.fields(note);
        made.fldsSize = bytes.size() - made.flds;
        plainText(fields.firstField(note), sort);
        made.sort = bytes.size();
        made.sortSize = sort.size();
        bytes += sort;
        const std::string_view id = hashes.guid(in.title, number++);
        std::memcpy(made.guid, id.data(), sizeof made.guid);
        made.checksum = hashes.checksum(sort);
    }
    return batch;
}

} // namespace

NoteMaker::NoteMaker(const CollectionInput& in)
    : in_(in), batchCount_((exchange::exportedCardCount(in.set) + BatchNotes - 1) / BatchNotes), made_(batchCount_),
      thread_([this] { run(); })
{
}

NoteMaker::~NoteMaker()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

std::unique_ptr<NoteBatch> NoteMaker::next()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return error_ || taken_ == batchCount_ || made_[taken_]; });
    if (error_)
        std::rethrow_exception(error_);
    if (taken_ == batchCount_)
        return nullptr;
    std::unique_ptr<NoteBatch> batch = std::move(made_[taken_]);
    ++taken_;
    changed_.notify_all();
    return batch;
}

const std::array<std::string, 4>& NoteMaker::settings()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return done_ || error_; });
    if (error_)
        std::rethrow_exception(error_);
    return settings_;
}

void NoteMaker::run()
{
    try {
        NoteHashes hashes;
        exchange::NoteFields fields;
        std::string sort;
        std::string keys; // the key lines in the cards' order
        for (std::size_t index = 0; index < batchCount_; ++index) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stop_ || index < taken_ + MostAhead; });
                if (stop_)
                    return;
            }
            std::unique_ptr<NoteBatch> batch = makeBatch(in_, index, hashes, fields, sort, keys);
            std::lock_guard lock(mutex_);
            made_[index] = std::move(batch);
            changed_.notify_all();
        }
        // The settings, while SQLite stores the last notes and the cards.
        std::array<std::string, 4> settings = collectionSettings(in_, keys);
        std::lock_guard lock(mutex_);
        settings_ = std::move(settings);
        done_ = true;
    } catch (...) {
        std::lock_guard lock(mutex_);
        error_ = std::current_exception();
    }
    changed_.notify_all();
}

} // namespace apkg
