#include "exchange/Exchange.h"

#include "cards/Cp1252.h"
#include "cards/Utf.h"
#include "exchange/Head.h"
#include "exchange/Html.h"
#include "exchange/LargePages.h"
#include "exchange/Pronunciation.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace exchange {

namespace {

// Whether a field of UTF-16 text goes into the table in quotes: it holds
// what would end it or the line, or a quote; a card's first field also
// when it starts like a comment line.
bool needsQuotes(std::u16string_view s, bool first)
{
    if (first && !s.empty() && s[0] == u'#')
        return true;
    return s.find_first_of(u"\"\t\r\n") != std::u16string_view::npos;
}

// UTF-16 text as a field at p: in the table, in quotes where needed, a quote
// doubled inside. Returns the end.
char* writeUtf16Field(char* p, std::u16string_view text, bool first, bool quoting)
{
    if (!quoting || !needsQuotes(text, first))
        return cards::writeUtf8(p, text);
    *p++ = '"';
    for (std::size_t from = 0;;) {
        const std::size_t quote = text.find(u'"', from);
        p = cards::writeUtf8(p, text.substr(from, quote == std::u16string_view::npos ? quote : quote - from));
        if (quote == std::u16string_view::npos)
            break;
        *p++ = '"';
        *p++ = '"';
        from = quote + 1;
    }
    *p++ = '"';
    return p;
}

// What each byte of a pronunciation becomes in the table: its sign in IPA
// as UTF-8, escaped for HTML; whether IPA gives the byte back; whether it is
// one the field's quoting or line breaks must see (then the exact way).
struct IpaBytes {
    char bytes[7];
    std::uint8_t size = 0;
};
struct IpaTable {
    std::array<IpaBytes, 256> entries;
    std::array<bool, 256> comesBack{};
    std::array<bool, 256> special{};
};
const IpaTable& ipaTable()
{
    static const IpaTable table = [] {
        IpaTable t;
        const char16_t* const decode = cards::cp1252DecodeTable();
        for (std::size_t b = 0; b < 256; ++b) {
            const std::u16string key(1, decode[b]);
            const std::u16string ipa = keysToIpa(key);
            const std::string utf8 = cards::toUtf8(cards::Text(toHtml(ipa, false)));
            t.special[b] = b == '"' || b == '\t' || b == '\r' || b == '\n' || utf8.size() > sizeof(IpaBytes::bytes);
            if (!t.special[b]) {
                std::memcpy(t.entries[b].bytes, utf8.data(), utf8.size());
                t.entries[b].size = std::uint8_t(utf8.size());
            }
            t.comesBack[b] = ipaToKeys(ipa) == key;
        }
        return t;
    }();
    return table;
}

// A pronunciation's field: its IPA. Sets comesBack to whether IPA alone
// gives the keys back.
char* writePronunciation(char* p, const cards::Text& keys, bool& comesBack, bool quoting)
{
    const IpaTable& table = ipaTable();
    if (keys.heldAsBytes()) {
        const std::string_view bytes = keys.cp1252();
        bool special = false;
        bool back = true;
        char* out = p;
        for (char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            const IpaBytes& entry = table.entries[b];
            std::memcpy(out, &entry, sizeof entry); // whole, the next goes where its bytes end
            out += entry.size;
            special |= table.special[b];
            back &= table.comesBack[b];
        }
        if (!special) {
            comesBack = back;
            return out;
        }
    }
    const std::u16string typed = keys.toU16String();
    const std::u16string ipa = keysToIpa(typed);
    comesBack = ipaToKeys(ipa) == typed;
    return writeUtf16Field(p, toHtml(ipa, false), false, quoting);
}

// A card's field at p. In the table (quoting) it goes in quotes when it
// holds what would end it or the line, or a quote, and a card's first field
// also when it starts like a comment line. Returns the end.
char* writeField(char* p, const cards::Text& text, bool first, bool atBreaks, bool quoting)
{
    if (!text.heldAsBytes()) // some character has no byte in the code page
        return writeUtf16Field(p, toHtml(text.utf16(), atBreaks), first, quoting);
    if (!quoting) {
        unsigned ignored = 0;
        return writeHtml(p, text.cp1252(), ignored, atBreaks);
    }
    // Whether the field needs quotes is known once it is written: it goes one
    // byte in, where the opening quote belongs, and moves back without one.
    const std::string_view bytes = text.cp1252();
    unsigned needsQuotes = first && !bytes.empty() && bytes[0] == '#';
    char* const end = writeHtml(p + 1, bytes, needsQuotes, atBreaks);
    if (needsQuotes) {
        *p = '"';
        *end = '"';
        return end + 1;
    }
    std::memmove(p, p + 1, std::size_t(end - (p + 1)));
    return end - 1;
}

// A header value on one line: backslash, carriage return and line feed escaped.
std::string headerValue(const cards::Text& text)
{
    std::u16string escaped;
    escaped.reserve(text.size());
    for (char16_t c : text) {
        if (c == u'\\')
            escaped += u"\\\\";
        else if (c == u'\r')
            escaped += u"\\r";
        else if (c == u'\n')
            escaped += u"\\n";
        else
            escaped += c;
    }
    return cards::toUtf8(cards::Text(escaped));
}

// The head exportTable writes, without the key lines.
std::string tableHead(const cards::CardSet& set)
{
    std::string head;
    head += "#separator:tab\n#html:true\n#notetype:";
    head += NoteTypeName;
    head += '\n';
    if (const std::string deck = deckName(set); !deck.empty())
        head += "#deck:" + deck + '\n';
    head += "#columns:";
    for (std::size_t k = 0; k < ColumnOrder.size(); ++k) {
        if (k)
            head += '\t';
        head += cards::fieldDisplayName(ColumnOrder[k]);
    }
    head += '\n';
    for (const HeaderKey& own : OwnHeader)
        head += std::string("#") + own.key + ':' + headerValue(set.*own.value) + '\n';
    return head;
}

std::size_t cardCountOf(const cards::CardSet& set)
{
    return std::min(set.cards.size() - 1, std::size_t(std::max<int>(set.cardCount, 0)));
}

// The most bytes card i's line can take.
std::size_t cardRoom(const cards::CardSet& set, std::size_t i)
{
    std::size_t room = 0;
    for (cards::Field f : ColumnOrder)
        room += mostFieldBytes(cards::field(set.cards[i], f).size()) + 1; // and a tab or the line end
    return room;
}

// Card i's fields at p, each followed by a tab and the last by a line feed
// (quoted where the table needs it), or each but the last followed by
// `separator` (a note's, never quoted); its key line, if it needs one, onto
// keys. Returns the end.
char* writeCard(char* p, const cards::CardSet& set, std::size_t i, std::string& keys, bool quoting = true,
                char separator = '\t', char** firstEnd = nullptr)
{
    for (std::size_t k = 0; k < ColumnOrder.size(); ++k) {
        const cards::Field f = ColumnOrder[k];
        if (f == cards::Field::Phonetic) {
            bool comesBack = true;
            p = writePronunciation(p, set.cards[i].phonetic, comesBack, quoting);
            if (!comesBack)
                keys += std::string(KeysHeader) + ':' + std::to_string(i) + ':' + headerValue(set.cards[i].phonetic) + '\n';
        } else
            p = writeField(p, cards::field(set.cards[i], f), k == 0,
                           f == cards::Field::GermanText || f == cards::Field::ForeignText, quoting);
        if (k == 0 && firstEnd)
            *firstEnd = p;
        if (quoting)
            *p++ = k + 1 < ColumnOrder.size() ? '\t' : '\n';
        else if (k + 1 < ColumnOrder.size())
            *p++ = separator;
    }
    return p;
}

} // namespace

std::string deckName(const cards::CardSet& set)
{
    std::u16string name = set.title.toU16String();
    std::replace_if(name.begin(), name.end(), [](char16_t c) { return c < 0x20; }, u' ');
    return cards::toUtf8(cards::Text(name));
}

Table exportTable(const cards::CardSet& set)
{
    const std::string head = tableHead(set);
    const std::size_t count = cardCountOf(set);
    // The cards in one pass into one buffer with room for the most they can
    // take. Their UTF-8 is seldom much longer than their bytes; the room they
    // leave is never written, and the system gives memory to a page only
    // when it is.
    std::size_t room = head.size() + WriteSlack;
    for (std::size_t i = 1; i <= count; ++i)
        room += cardRoom(set, i);
    // The pronunciations go out as IPA; where the way back would give other
    // keys (the table draws some signs from two keys), the keys go in the
    // head. They are known once the cards are written, so the cards go
    // behind room for the head and the head is put before them at the end.
    std::string keysHead;
    std::size_t headRoom = head.size();
    for (std::size_t i = 1; i <= count; ++i) {
        if (const std::size_t n = set.cards[i].phonetic.size())
            headRoom += std::size(KeysHeader) + 8 + 2 * n; // ":CARD:", the keys escaped, the line end
    }
    room += headRoom - head.size();
    Table table;
    table.bytes = cards::Buffer(room);
    preferLargePages(table.bytes.data(), room);
    char* const cardsStart = table.bytes.data() + headRoom;
    char* p = cardsStart;
    for (std::size_t i = 1; i <= count; ++i)
        p = writeCard(p, set, i, keysHead);
    // The head right before the cards.
    table.start = headRoom - head.size() - keysHead.size();
    char* const headStart = table.bytes.data() + table.start;
    std::memcpy(headStart, head.data(), head.size());
    std::memcpy(headStart + head.size(), keysHead.data(), keysHead.size());
    table.size = std::size_t(p - headStart);
    return table;
}

std::size_t exportedCardCount(const cards::CardSet& set)
{
    return cardCountOf(set);
}

std::string exportHead(const cards::CardSet& set, std::string_view keyLines)
{
    return tableHead(set) + std::string(keyLines);
}

void noteFields(const cards::CardSet& set, std::size_t first, std::size_t end, char separator, std::string& keyLines,
                NoteFields& out)
{
    end = std::min(end, cardCountOf(set) + 1);
    std::size_t room = WriteSlack;
    for (std::size_t i = first; i < end; ++i)
        room += cardRoom(set, i);
    out.bytes.reserve(room, false);
    out.notes.clear();
    char* const start = out.bytes.data();
    char* p = start;
    for (std::size_t i = first; i < end; ++i) {
        NoteFields::Note& note = out.notes.emplace_back();
        note.start = std::size_t(p - start);
        char* firstEnd = p;
        p = writeCard(p, set, i, keyLines, false, separator, &firstEnd);
        note.size = std::size_t(p - start) - note.start;
        note.firstSize = std::size_t(firstEnd - start) - note.start;
    }
    out.bytes.resize(std::size_t(p - start));
}

} // namespace exchange
