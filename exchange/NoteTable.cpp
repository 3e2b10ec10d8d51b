#include "exchange/NoteTable.h"

#include "exchange/Exchange.h"
#include "exchange/LargePages.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace exchange {

namespace {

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

} // namespace

NoteTable::NoteTable(std::string ownHead, bool useOwnHead, const std::optional<std::string>& deck, std::size_t room)
{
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
    std::string& table = table_;
    if (!ownHead.empty() && useOwnHead)
        table = std::move(ownHead);
    else {
        table = "#separator:tab\n#html:true\n";
        if (deck && !deck->empty())
            table += "#deck:" + *deck + '\n';
        table += "#columns:";
        for (std::size_t k = 0; k < ColumnOrder.size(); ++k) {
            if (k)
                table += '\t';
            table += cards::fieldDisplayName(ColumnOrder[k]);
        }
        table += '\n';
    }
    table += PackageHeader;
    // The notes' fields are the most of it; what is not written of the room
    // is never touched.
    table.reserve(table.size() + room);
    preferLargePages(table.data(), table.capacity());
}

void NoteTable::addCard(const std::optional<std::string_view> (&columns)[5])
{
    for (std::size_t k = 0; k < 5; ++k) {
        if (k)
            table_ += '\t';
        if (columns[k])
            appendField(table_, *columns[k], k == 0, references_);
    }
    table_ += '\n';
}

} // namespace exchange
