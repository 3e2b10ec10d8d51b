/*
 * Builds the preview shown before a table is imported, and converts between Columns and a
 * FieldChoice. Every function works on the list from dataColumns. A FieldChoice slot, one per
 * ColumnOrder field, holds a 1-based position in that list, while columns.fields is indexed by
 * table column number minus one. choiceOf reads the current mapping in that form and applyChoice
 * writes one back.
 */
#include "exchange/TablePreview.h"

#include "cards/Cp1252.h"
#include "cards/Utf.h"
#include "exchange/Exchange.h"
#include "exchange/Html.h"

#include <algorithm>

namespace exchange {

std::vector<std::size_t> dataColumns(const Head& head, std::size_t count)
{
    std::vector<std::size_t> data;
    // With count 4 and column 1 a meta column, data is {2, 3, 4}.
    for (std::size_t c = 1; c <= count; ++c)
        if (!isMetaColumn(head, c))
            data.push_back(c);
    return data;
}

// The reader comes by value, so reading ahead for the preview leaves the caller's position alone.
bool tablePreview(Reader reader, const Record& first, const Head& head, const Columns& columns,
                  const std::vector<std::string>& names, SourcePreview& preview, std::size_t& badLine)
{
    const std::vector<std::size_t> data = dataColumns(head, columns.count);
    preview.named = !names.empty();
    preview.names.clear();
    for (std::size_t k = 0; k < data.size(); ++k)
        preview.names.push_back(preview.named && data[k] <= names.size() ? names[data[k] - 1]
                                                                          : "Spalte " + std::to_string(k + 1));
    const auto take = [&](const Record& record) {
        std::vector<std::string>& note = preview.notes.emplace_back();
        for (std::size_t c : data) {
            // A record shorter than the table gives its missing fields as empty text.
            const std::string_view field = c <= record.fields.size() ? record.fields[c - 1] : std::string_view();
            std::u16string text;
            if (!cards::appendUtf8(field, text))
                return false;
            if (head.html) {
                std::vector<std::u16string> pictures;
                // Only the plain text is kept; pictures found in the HTML are discarded.
                text = fromHtml(text, pictures);
            }
            note.push_back(cards::toUtf8(cards::Text(text)));
        }
        return true;
    };
    if (!take(first)) {
        badLine = reader.lineAt(first.start);
        return false;
    }
    Record record;
    std::string problem;
    const char separator = head.separator.value_or('\t');
    // The first card counts toward PreviewNotes.
    while (preview.notes.size() < PreviewNotes && !reader.atEnd()) {
        if (reader.skipNoCard())
            continue;
        // A malformed record ends the preview without failing it.
        if (!reader.takeRecord(separator, record, problem))
            break; // the read that follows names the fault
        if (!take(record)) {
            badLine = reader.lineAt(record.start);
            return false;
        }
    }
    return true;
}

FieldChoice choiceOf(const Columns& columns, const Head& head)
{
    FieldChoice choice{};
    const std::vector<std::size_t> data = dataColumns(head, columns.count);
    for (std::size_t k = 0; k < data.size(); ++k) {
        const std::optional<cards::Field>& f = columns.fields[data[k] - 1];
        if (f)
            choice[std::size_t(std::find(ColumnOrder.begin(), ColumnOrder.end(), *f) - ColumnOrder.begin())] = int(k + 1);
    }
    return choice;
}

void applyChoice(const FieldChoice& choice, const Head& head, Columns& columns)
{
    const std::vector<std::size_t> data = dataColumns(head, columns.count);
    // Meta columns are cleared too and stay empty.
    columns.fields.assign(columns.count, std::nullopt);
    for (std::size_t k = 0; k < choice.size(); ++k) {
        const int n = choice[k];
        // Zero or numbers past the data columns are ignored; if two fields name one column, the
        // later field in ColumnOrder keeps it.
        if (n >= 1 && std::size_t(n) <= data.size())
            columns.fields[data[std::size_t(n - 1)] - 1] = ColumnOrder[k];
    }
}

} // namespace exchange
