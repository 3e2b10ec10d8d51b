#include "CardFile.h"

#include "Cp1252.h"
#include "Utf.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace cards {

namespace {

// ---------------------------------------------------------------- reading

// Bytes read at first when the size of the data is not known, or when only
// the header is wanted.
constexpr std::size_t FirstReadSize = std::size_t(1) << 16;

// Where the bytes come from: a file, read into the buffer as far as the
// reader asks, or bytes already in memory, copied into it at once.
class Source {
public:
    Source(FileBytes& bytes, std::FILE* file) : bytes_(bytes), file_(file) {}

    // Appends the next bytes to the buffer; false at the end of the data or
    // on a read error. The buffer may move.
    bool more()
    {
        if (!file_ || done_)
            return false;
        if (bytes_.size() == bytes_.capacity()) {
            const std::size_t capacity = bytes_.capacity();
            if (capacity > SIZE_MAX / 2)
                throw std::bad_alloc();
            bytes_.reserve(std::max(capacity * 2, capacity + FirstReadSize));
        }
        const std::size_t n = std::fread(bytes_.data() + bytes_.size(), 1,
                                         std::min(bytes_.capacity() - bytes_.size(), step_), file_);
        if (n == 0) {
            failed_ = std::ferror(file_) != 0;
            done_ = true;
            return false;
        }
        bytes_.setSize(bytes_.size() + n);
        return true;
    }
    bool failed() const { return failed_; }
    // Reads no more than n bytes at a time from now on.
    void stepAtMost(std::size_t n) { step_ = n; }

private:
    FileBytes& bytes_;
    std::FILE* file_;
    std::size_t step_ = SIZE_MAX;
    bool done_ = false;
    bool failed_ = false;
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

// Reads items by the file's item rules. Every delimiter is ASCII and every
// byte is one character, so an item is a run of the file's bytes and its
// text points into them. Positions are offsets: the buffer moves when it grows.
class ItemReader {
public:
    ItemReader(Source& source, FileBytes& bytes) : source_(source), bytes_(bytes) {}

    ItemEnd read(Text& value)
    {
        // Blanks before an item are skipped (line ends are not blanks).
        for (;;) {
            if (!fill())
                return ItemEnd::NoItem;
            const char* data = bytes_.data();
            while (pos_ < bytes_.size() && isBlank(data[pos_]))
                ++pos_;
            if (pos_ < bytes_.size())
                break;
        }
        if (bytes_.data()[pos_] == '"') {
            const std::size_t start = ++pos_;
            for (;;) {
                if (!fill()) {
                    value = bytes_.text(start, bytes_.size() - start);
                    return ItemEnd::Unterminated;
                }
                const char* data = bytes_.data();
                const auto* quote =
                    static_cast<const char*>(std::memchr(data + pos_, '"', bytes_.size() - pos_));
                if (quote) {
                    const auto end = std::size_t(quote - data);
                    value = bytes_.text(start, end - start);
                    pos_ = end + 1;
                    break;
                }
                pos_ = bytes_.size();
            }
            skipToItemEnd();
            return ItemEnd::Ok;
        }
        const std::size_t start = pos_;
        for (;;) {
            const std::size_t end = findItemEnd();
            if (end < bytes_.size()) {
                value = trimmed(start, end);
                pos_ = end + 1;
                if (bytes_.data()[end] == '\r')
                    skipLineFeed();
                return ItemEnd::Ok;
            }
            pos_ = end;
            if (!fill()) {
                value = trimmed(start, end);
                return ItemEnd::Ok;
            }
        }
    }

    // Reads no further than the first `most` bytes: what lies beyond is
    // taken as the end of the data, and cutOff() says so.
    void limitTo(std::size_t most) { limit_ = most; }
    bool cutOff() const { return cutOff_; }

private:
    // Makes sure there is a byte at pos_; false at the end of the data.
    bool fill()
    {
        while (pos_ >= bytes_.size()) {
            if (bytes_.size() >= limit_) {
                cutOff_ = true;
                return false;
            }
            if (!source_.more())
                return false;
        }
        return true;
    }

    // The first comma or line end from pos_ on, or the end of the bytes so far.
    std::size_t findItemEnd() const
    {
        const char* data = bytes_.data();
        std::size_t p = pos_;
        while (p < bytes_.size() && !endsBareItem(data[p]))
            ++p;
        return p;
    }

    // After a closing quote: everything up to and including the next comma
    // or line end belongs to the item.
    void skipToItemEnd()
    {
        while (fill()) {
            const std::size_t end = findItemEnd();
            if (end < bytes_.size()) {
                pos_ = end + 1;
                if (bytes_.data()[end] == '\r')
                    skipLineFeed();
                return;
            }
            pos_ = end;
        }
    }

    // A carriage return ends a line; a line feed right after it belongs to it.
    void skipLineFeed()
    {
        if (fill() && bytes_.data()[pos_] == '\n')
            ++pos_;
    }

    Text trimmed(std::size_t begin, std::size_t end)
    {
        const char* data = bytes_.data();
        while (end != begin && isBlank(data[end - 1]))
            --end;
        return bytes_.text(begin, end - begin);
    }

    Source& source_;
    FileBytes& bytes_;
    std::size_t pos_ = 0;
    std::size_t limit_ = SIZE_MAX;
    bool cutOff_ = false;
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

// A file beyond the memory there is, or with a text beyond what a Text holds.
ReadResult tooLarge()
{
    ReadResult result;
    result.message = "Die Datei kann nicht gelesen werden: sie ist zu groß für den Speicher.";
    return result;
}

// sizeHint: the size of the data as far as known beforehand.
ReadResult readCards(Source& source, FileBytes& bytes, std::size_t sizeHint, bool headerOnly,
                     CardSet& set)
{
    ReadResult result;
    ItemReader items(source, bytes);
    auto fail = [&](std::string message) {
        result.status = ReadStatus::Failed;
        result.message = source.failed() ? std::string(ReadErrorMessage) : std::move(message);
        return result;
    };

    // A first line is short: a file whose first line goes on past the bytes
    // of a first read is no card file, and is not read further.
    source.stepAtMost(FirstReadSize);
    items.limitTo(FirstReadSize);
    ItemEnd end = items.read(result.header.firstLine);
    source.stepAtMost(SIZE_MAX);
    items.limitTo(SIZE_MAX);
    if (end == ItemEnd::NoItem && !items.cutOff())
        return fail("Die Datei ist leer.");
    if (source.failed())
        return fail(ReadErrorMessage);
    if (items.cutOff() || end != ItemEnd::Ok || result.header.firstLine != FirstLine) {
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
    const std::size_t possible = sizeHint / 5 + 2;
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
    const char16_t units[2] = {text[index], index + 1 < text.size() ? text[index + 1] : u'\0'};
    std::size_t size = 1;
    const char32_t cp = codePointAt(std::u16string_view(units, index + 1 < text.size() ? 2 : 1), 0, size);
    const bool shown = cp >= 0xA0 && !(cp >= 0xD800 && cp <= 0xDFFF);
    return "Die Datei wurde nicht gespeichert. " + where + " steht das Zeichen "
           + namedCharacter(cp, std::u16string_view(units, size), shown)
           + ", das eine Kartendatei nicht speichern kann. Bitte das Zeichen ersetzen und erneut "
           + "speichern.";
}

// Writes the text's bytes at out, a straight quote as the closing quote (it
// would end the field in the file) and sets `quotes` if there was one. False
// with badIndex at a character Windows-1252 cannot hold.
bool writeText(const Text& text, char* out, bool& quotes, std::size_t& badIndex)
{
    if (text.heldAsBytes()) {
        const std::string_view bytes = text.cp1252();
        std::copy(bytes.begin(), bytes.end(), out);
    } else {
        const std::u16string_view units = text.utf16();
        if (!encodeCp1252Into(units.data(), units.size(), out, badIndex))
            return false;
    }
    static const char closingQuote = [] {
        unsigned char byte = 0;
        unicodeToCp1252(ClosingQuote, byte);
        return char(byte);
    }();
    char* const end = out + text.size();
    for (char* at = out; (at = static_cast<char*>(std::memchr(at, '"', std::size_t(end - at))));) {
        *at++ = closingQuote;
        quotes = true;
    }
    return true;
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
    // The bytes go straight into our buffer, in as few reads as the size allows.
    std::setvbuf(file, nullptr, _IONBF, 0);
    // The size only says how much to read at first; a file that grows while
    // it is read is still read to its end, one that shrinks up to its new end.
    std::size_t size = SIZE_MAX;
    if (!ec && fs::is_regular_file(status)) {
        const std::uintmax_t bytes = fs::file_size(path, ec);
        if (!ec && bytes < SIZE_MAX)
            size = std::size_t(bytes);
    }
    ReadResult result;
    try {
        // One more byte than the file has lets the first read meet its end.
        const std::size_t first = size == SIZE_MAX ? FirstReadSize : size + 1;
        FileBytes bytes(headerOnly ? std::min(first, FirstReadSize) : first);
        Source source(bytes, file);
        result = readCards(source, bytes, size, headerOnly, set);
    } catch (const std::bad_alloc&) {
        result = tooLarge();
    } catch (const std::length_error&) {
        result = tooLarge();
    }
    std::fclose(file);
    return result;
}

ReadResult ReadCardBytes(std::string_view bytes, bool headerOnly, CardSet& set)
{
    try {
        FileBytes copy(bytes.size());
        if (!bytes.empty())
            std::memcpy(copy.data(), bytes.data(), bytes.size());
        copy.setSize(bytes.size());
        Source source(copy, nullptr);
        return readCards(source, copy, bytes.size(), headerOnly, set);
    } catch (const std::bad_alloc&) {
        return tooLarge();
    } catch (const std::length_error&) {
        return tooLarge();
    }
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
            if (!writeText(text, out, changes.straightQuotes, bad)) {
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
