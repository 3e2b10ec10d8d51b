#include "CardFile.h"

#include "Cp1252.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace cards {

namespace {

// ---------------------------------------------------------------- reading

constexpr std::size_t ChunkSize = std::size_t(1) << 18;

// Hands out the file contents chunk by chunk; one virtual call per chunk.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Next non-empty chunk; false at the end of the data or on a read error.
    virtual bool next(const char*& begin, const char*& end) = 0;
    // Total size in bytes as far as known beforehand, else the largest size_t.
    virtual std::size_t sizeHint() const = 0;
    bool failed() const { return failed_; }

protected:
    bool failed_ = false;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    bool next(const char*& begin, const char*& end) override
    {
        if (given_ || bytes_.empty())
            return false;
        given_ = true;
        begin = bytes_.data();
        end = begin + bytes_.size();
        return true;
    }
    std::size_t sizeHint() const override { return bytes_.size(); }

private:
    std::string_view bytes_;
    bool given_ = false;
};

class FileSource final : public ByteSource {
public:
    FileSource(std::FILE* file, std::size_t size)
        : file_(file), size_(size), buffer_(new char[ChunkSize])
    {
    }
    std::size_t sizeHint() const override { return size_; }
    bool next(const char*& begin, const char*& end) override
    {
        const std::size_t n = std::fread(buffer_.get(), 1, ChunkSize, file_);
        if (n == 0) {
            failed_ = std::ferror(file_) != 0;
            return false;
        }
        begin = buffer_.get();
        end = begin + n;
        return true;
    }

private:
    std::FILE* file_;
    std::size_t size_;
    std::unique_ptr<char[]> buffer_;
};

// Walks bytes and yields their characters; lets a string be constructed
// straight from the file bytes.
struct DecodingIterator {
    using iterator_category = std::random_access_iterator_tag;
    using value_type = char16_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const char16_t*;
    using reference = char16_t;

    const char* p;
    static inline const char16_t* const table = cp1252DecodeTable();

    char16_t operator*() const { return table[static_cast<unsigned char>(*p)]; }
    DecodingIterator& operator++()
    {
        ++p;
        return *this;
    }
    DecodingIterator operator++(int)
    {
        DecodingIterator old = *this;
        ++p;
        return old;
    }
    difference_type operator-(const DecodingIterator& other) const { return p - other.p; }
    bool operator==(const DecodingIterator& other) const { return p == other.p; }
};

enum class ItemEnd {
    Ok,
    NoItem,       // the data ended before the item began
    Unterminated, // the data ended inside a quoted item
};

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

inline bool endsBareItem(char c)
{
    return c == ',' || c == '\r' || c == '\n';
}

// Reads items by the file's item rules. Works on bytes: every delimiter is
// ASCII and every byte is one character, so values are decoded only once.
class ItemReader {
public:
    explicit ItemReader(ByteSource& source) : source_(source) {}

    ItemEnd read(Text& value)
    {
        // Blanks before an item are skipped (line ends are not blanks).
        for (;;) {
            if (!fill())
                return ItemEnd::NoItem;
            while (cur_ < end_ && isBlank(*cur_))
                ++cur_;
            if (cur_ < end_)
                break;
        }
        pending_.clear();
        if (*cur_ == '"') {
            ++cur_;
            for (;;) {
                if (!fill()) {
                    store(value, nullptr, nullptr);
                    return ItemEnd::Unterminated;
                }
                const char* start = cur_;
                const auto* quote =
                    static_cast<const char*>(std::memchr(cur_, '"', std::size_t(end_ - cur_)));
                if (quote) {
                    store(value, start, quote);
                    cur_ = quote + 1;
                    break;
                }
                pending_.append(start, end_);
                cur_ = end_;
            }
            skipToItemEnd();
            return ItemEnd::Ok;
        }
        for (;;) {
            const char* start = cur_;
            const char* p = cur_;
            while (p < end_ && !endsBareItem(*p))
                ++p;
            if (p < end_) {
                storeTrimmed(value, start, p);
                cur_ = p + 1;
                if (*p == '\r')
                    skipLineFeed();
                return ItemEnd::Ok;
            }
            pending_.append(start, end_);
            cur_ = end_;
            if (!fill()) {
                storeTrimmed(value, nullptr, nullptr);
                return ItemEnd::Ok;
            }
        }
    }

private:
    bool fill()
    {
        if (cur_ < end_)
            return true;
        if (done_ || !source_.next(cur_, end_)) {
            done_ = true;
            cur_ = end_ = nullptr;
            return false;
        }
        return true;
    }

    // After a closing quote: everything up to and including the next comma
    // or line end belongs to the item.
    void skipToItemEnd()
    {
        for (;;) {
            if (!fill())
                return;
            const char* p = cur_;
            while (p < end_ && !endsBareItem(*p))
                ++p;
            if (p < end_) {
                cur_ = p + 1;
                if (*p == '\r')
                    skipLineFeed();
                return;
            }
            cur_ = end_;
        }
    }

    // A carriage return ends a line; a line feed right after it belongs to it.
    void skipLineFeed()
    {
        if (fill() && *cur_ == '\n')
            ++cur_;
    }

    // The value is pending_ followed by [begin, end).
    void store(Text& value, const char* begin, const char* end)
    {
        if (!pending_.empty()) {
            pending_.append(begin, end);
            begin = pending_.data();
            end = begin + pending_.size();
        }
        decode(value, begin, end);
    }

    void storeTrimmed(Text& value, const char* begin, const char* end)
    {
        if (!pending_.empty()) {
            pending_.append(begin, end);
            begin = pending_.data();
            end = begin + pending_.size();
        }
        while (end != begin && isBlank(end[-1]))
            --end;
        decode(value, begin, end);
    }

    // Builds the text in one pass and one allocation of the exact size
    // (resize would first fill it with zeros).
    static void decode(Text& value, const char* begin, const char* end)
    {
        value = Text(DecodingIterator{begin}, DecodingIterator{end});
    }

    ByteSource& source_;
    const char* cur_ = nullptr;
    const char* end_ = nullptr;
    bool done_ = false;
    std::string pending_; // bytes of an item that spans chunks
};

enum class CountKind { Number, NotANumber, Negative, TooLarge, NotWhole };

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The count is a decimal number, optionally signed, with an optional
// fraction and exponent: "3.0" and "1e3" are the whole numbers 3 and 1000.
// Text that is no number at all gives 0; a number that cannot be a card
// count (not whole, negative or above 32767) is an error.
CountKind parseCount(const Text& raw, std::int16_t& count)
{
    std::size_t b = 0;
    std::size_t e = raw.size();
    while (b < e && (raw[b] == u' ' || raw[b] == u'\t'))
        ++b;
    while (e > b && (raw[e - 1] == u' ' || raw[e - 1] == u'\t'))
        --e;
    count = 0;
    std::size_t p = b;
    const bool negative = p < e && raw[p] == u'-';
    if (p < e && (raw[p] == u'+' || raw[p] == u'-'))
        ++p;
    // All digits of the mantissa and the power of ten that scales them.
    std::string digits;
    long long scale = 0;
    for (; p < e && isDigit(raw[p]); ++p)
        digits.push_back(char(raw[p]));
    if (p < e && raw[p] == u'.') {
        for (++p; p < e && isDigit(raw[p]); ++p, --scale)
            digits.push_back(char(raw[p]));
    }
    if (digits.empty())
        return CountKind::NotANumber;
    if (p < e && (raw[p] == u'e' || raw[p] == u'E')) {
        ++p;
        const bool down = p < e && raw[p] == u'-';
        if (p < e && (raw[p] == u'+' || raw[p] == u'-'))
            ++p;
        long long exponent = 0;
        const std::size_t from = p;
        for (; p < e && isDigit(raw[p]); ++p) {
            if (exponent < 1'000'000'000'000'000LL) // beyond any file's digit count
                exponent = exponent * 10 + (raw[p] - u'0');
        }
        if (p == from)
            return CountKind::NotANumber;
        scale += down ? -exponent : exponent;
    }
    if (p != e)
        return CountKind::NotANumber;

    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return CountKind::Number; // zero, whatever its notation or sign
    std::size_t last = digits.size();
    for (; digits[last - 1] == '0'; --last)
        ++scale;
    if (scale < 0)
        return CountKind::NotWhole;
    if (negative)
        return CountKind::Negative;
    if (static_cast<long long>(last - first) + scale > 5)
        return CountKind::TooLarge;
    long value = std::stol(digits.substr(first, last - first));
    for (; scale > 0; --scale)
        value *= 10;
    if (value > MaxCardCount)
        return CountKind::TooLarge;
    count = std::int16_t(value);
    return CountKind::Number;
}

// The count text as it stood, shortened for a message.
std::string quotedForMessage(const Text& text)
{
    constexpr std::size_t MaxShown = 40;
    std::string shown = toUtf8(text.substr(0, MaxShown));
    if (text.size() > MaxShown)
        shown += "…";
    return "„" + shown + "“";
}

const char* const ReadErrorMessage = "Die Datei kann nicht gelesen werden (Lesefehler).";

ReadResult readCards(ByteSource& source, bool headerOnly, CardSet& set)
{
    ReadResult result;
    ItemReader items(source);
    auto fail = [&](std::string message) {
        result.status = ReadStatus::Failed;
        result.message = source.failed() ? std::string(ReadErrorMessage) : std::move(message);
        return result;
    };

    ItemEnd end = items.read(result.header.firstLine);
    if (end == ItemEnd::NoItem)
        return fail("Die Datei ist leer.");
    if (source.failed())
        return fail(ReadErrorMessage);
    if (end != ItemEnd::Ok || result.header.firstLine != FirstLine) {
        result.status = ReadStatus::InvalidFirstLine;
        result.message = "Keine gültige Sprach- oder Datenlerndatei: die erste Zeile ist nicht "
                         "„Tovaleksystem V.3“.";
        return result;
    }

    Text countText;
    end = items.read(countText);
    if (end == ItemEnd::Unterminated)
        return fail("Die Datei endet in der Kartenzahl mitten in einem Text: das schließende "
                    "Anführungszeichen fehlt.");
    if (end != ItemEnd::Ok)
        return fail("Die Datei endet nach der ersten Zeile, vor der Kartenzahl.");
    std::int16_t count = 0;
    switch (parseCount(countText, count)) {
    case CountKind::Number:
    case CountKind::NotANumber:
        break;
    case CountKind::Negative:
        return fail("Die Kartenzahl " + quotedForMessage(countText) + " ist negativ.");
    case CountKind::TooLarge:
        return fail("Die Kartenzahl " + quotedForMessage(countText)
                    + " ist zu groß: eine Kartendatei fasst höchstens 32767 Karten.");
    case CountKind::NotWhole:
        return fail("Die Kartenzahl " + quotedForMessage(countText)
                    + " ist keine ganze Zahl von 0 bis 32767.");
    }
    result.header.cardCount = count;

    Text* headerValues[] = {&result.header.title, &result.header.date, &result.header.language,
                            &result.header.source, &result.header.fontCode};
    for (Text* value : headerValues) {
        end = items.read(*value);
        if (end == ItemEnd::Unterminated)
            return fail("Die Datei endet in den Kopfdaten mitten in einem Text: das schließende "
                        "Anführungszeichen fehlt.");
        if (end != ItemEnd::Ok)
            return fail("Die Datei endet vor dem Ende der Kopfdaten (Titel, Datum, Sprache, "
                        "Quelle und Schriftart).");
    }
    if (headerOnly) {
        result.status = ReadStatus::Valid;
        return result;
    }

    // Read into a fresh set so that a failure leaves the caller's set whole.
    // The cards are appended as they are read: every card takes at least
    // five bytes, so a short file with a large count does not make us set
    // up thousands of cards only to fail.
    std::vector<Card> cards;
    const std::size_t wanted = std::size_t(count) + 1;
    const std::size_t possible = source.sizeHint() / 5 + 2;
    cards.reserve(std::min(wanted, possible));
    cards.emplace_back(); // element 0 is not a card
    for (int i = 1; i <= count; ++i) {
        Card& card = cards.emplace_back();
        for (Text* value : {&card.germanWord, &card.germanText, &card.foreignWord,
                            &card.foreignText, &card.phonetic}) {
            end = items.read(*value);
            if (end == ItemEnd::Unterminated)
                return fail("Die Datei endet in Karte " + std::to_string(i)
                            + " mitten in einem Text: das schließende Anführungszeichen fehlt.");
            if (end != ItemEnd::Ok)
                return fail("Die Datei endet vor dem Ende von Karte " + std::to_string(i)
                            + ", angegeben sind " + std::to_string(count) + " Karten.");
        }
    }
    CardSet loaded;
    loaded.resize(0);
    loaded.cardCount = count;
    loaded.cards = std::move(cards);
    loaded.cardOrder.resize(wanted);
    for (std::size_t i = 0; i < wanted; ++i)
        loaded.cardOrder[i] = std::int16_t(i);
    loaded.title = result.header.title;
    loaded.date = result.header.date;
    loaded.language = result.header.language;
    loaded.source = result.header.source;
    loaded.fontCode = result.header.fontCode;
    if (source.failed())
        return fail(ReadErrorMessage);
    std::swap(set, loaded);
    result.status = ReadStatus::Valid;
    return result;
}

// ---------------------------------------------------------------- writing

constexpr std::string_view FirstLineQuoted = "\"Tovaleksystem V.3\"\r\n";

std::string unencodableMessage(const Text& text, std::size_t index, const std::string& where)
{
    char32_t cp = text[index];
    if (cp >= 0xD800 && cp <= 0xDBFF && index + 1 < text.size() && text[index + 1] >= 0xDC00
        && text[index + 1] <= 0xDFFF)
        cp = 0x10000 + ((cp - 0xD800) << 10) + (text[index + 1] - 0xDC00);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(cp));
    std::string shown;
    if (cp >= 0xA0 && !(cp >= 0xD800 && cp <= 0xDFFF)) {
        Text one;
        if (cp >= 0x10000) {
            one.push_back(text[index]);
            one.push_back(text[index + 1]);
        } else {
            one.push_back(char16_t(cp));
        }
        shown = "„" + toUtf8(one) + "“ ";
    }
    return "Die Datei wurde nicht gespeichert. " + where + " steht das Zeichen " + shown + "(" + code
           + "), das eine Kartendatei nicht speichern kann. Bitte das Zeichen ersetzen und erneut "
           + "speichern.";
}

// Where a text stands, for the message about a character it cannot hold.
std::string placeOf(int card, Field f)
{
    static const char* const headerNames[] = {"Titel", "Datum", "Sprache", "Quelle", "Schriftart"};
    if (card == 0)
        return std::string("Im Kopfwert „") + headerNames[int(f)] + "“";
    return "In Karte " + std::to_string(card) + ", Feld „" + fieldDisplayName(f) + "“,";
}

} // namespace

ReadResult ReadCardFile(const std::filesystem::path& path, bool headerOnly, CardSet& set)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!ec && fs::is_directory(status)) {
        ReadResult result;
        result.message = "Die Datei kann nicht geöffnet werden: das ist ein Ordner.";
        return result;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        ReadResult result;
        result.message = "Die Datei kann nicht geöffnet werden.";
        return result;
    }
    // We do our own buffering in large chunks.
    std::setvbuf(file, nullptr, _IONBF, 0);
    // The size only limits how much is set up ahead; a file that grows while
    // it is read is still read to its end.
    std::size_t size = SIZE_MAX;
    if (!ec && fs::is_regular_file(status)) {
        const std::uintmax_t bytes = fs::file_size(path, ec);
        if (!ec && bytes < SIZE_MAX)
            size = std::size_t(bytes);
    }
    FileSource source(file, size);
    ReadResult result = readCards(source, headerOnly, set);
    std::fclose(file);
    return result;
}

ReadResult ReadCardBytes(std::string_view bytes, bool headerOnly, CardSet& set)
{
    MemorySource source(bytes);
    return readCards(source, headerOnly, set);
}

EncodedCardSet EncodeCardSet(const CardSet& set, const Text& todayDate)
{
    EncodedCardSet result;
    SaveChanges& changes = result.changes;
    changes.title = set.title.empty() ? Text(u"Quenrik Tarmelos Vokabeltrainer") : set.title;
    changes.language = set.language.empty() ? Text(u"Fremdsprache") : set.language;
    changes.record0 = {changes.title, todayDate, changes.language, set.source, set.fontCode};
    int count = set.cards.empty() ? 0 : std::clamp<int>(set.cardCount, 0, int(set.cards.size()) - 1);
    while (count > 0 && set.cards[std::size_t(count)].germanWord.empty())
        --count;
    changes.cardCount = std::int16_t(count);

    auto recordAt = [&](int i) -> const Card& {
        return i == 0 ? changes.record0 : set.cards[std::size_t(i)];
    };
    // Every character is one byte, so the size is known before a byte is
    // written and the file is built in one allocation.
    const std::string countLine = std::to_string(count) + "\r\n";
    std::size_t size = FirstLineQuoted.size() + countLine.size();
    for (int i = 0; i <= count; ++i) {
        const Card& card = recordAt(i);
        for (const Text* text : {&card.germanWord, &card.germanText, &card.foreignWord,
                                 &card.foreignText, &card.phonetic})
            size += text->size() + 4; // two quotes, CR, LF
    }
    std::string& bytes = result.bytes;
    bytes.resize(size);
    char* out = bytes.data();
    out = std::copy(FirstLineQuoted.begin(), FirstLineQuoted.end(), out);
    out = std::copy(countLine.begin(), countLine.end(), out);
    for (int i = 0; i <= count; ++i) {
        const Card& card = recordAt(i);
        for (int f = 0; f < 5; ++f) {
            const Text& text = field(card, Field(f));
            *out++ = '"';
            std::size_t bad = 0;
            bool encoded = encodeCp1252Into(text.data(), text.size(), out, bad);
            if (encoded && std::memchr(out, '"', text.size())) {
                Text mended = text;
                replaceStraightQuotes(mended);
                encoded = encodeCp1252Into(mended.data(), mended.size(), out, bad);
                changes.straightQuotes = true;
            }
            if (!encoded) {
                bytes.clear();
                result.message = unencodableMessage(text, bad, placeOf(i, Field(f)));
                return result;
            }
            out += text.size();
            out = std::copy_n("\"\r\n", 3, out);
        }
    }
    result.ok = true;
    return result;
}

void ApplySaveChanges(CardSet& set, const SaveChanges& changes)
{
    set.title = changes.title;
    set.language = changes.language;
    if (set.cards.empty())
        set.cards.resize(1);
    set.cards[0] = changes.record0;
    if (changes.cardCount != set.cardCount) {
        const auto first = std::size_t(changes.cardCount) + 1;
        const auto last = std::min(std::size_t(std::max<int>(set.cardCount, 0)) + 1, set.cards.size());
        if (first < last)
            set.cards.erase(set.cards.begin() + std::ptrdiff_t(first),
                            set.cards.begin() + std::ptrdiff_t(last));
        const auto lastOrder =
            std::min(std::size_t(std::max<int>(set.cardCount, 0)) + 1, set.cardOrder.size());
        if (first < lastOrder)
            set.cardOrder.erase(set.cardOrder.begin() + std::ptrdiff_t(first),
                                set.cardOrder.begin() + std::ptrdiff_t(lastOrder));
        set.cardCount = changes.cardCount;
    }
    if (changes.straightQuotes) {
        for (Text* value : {&set.title, &set.language, &set.source, &set.fontCode})
            replaceStraightQuotes(*value);
        for (std::size_t i = 0; i <= std::size_t(changes.cardCount); ++i) {
            for (int f = 0; f < 5; ++f)
                replaceStraightQuotes(field(set.cards[i], Field(f)));
        }
    }
}

} // namespace cards
