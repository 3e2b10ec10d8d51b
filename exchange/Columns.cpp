/*
 * Maps a table's columns to card fields in one of three ways: by the head's #columns value, by a
 * first row that names the fields, or by the usual order when the first row is a card. Meta
 * columns, which Anki fills, take an empty slot in each mapping, so positions stay in line with
 * the record's fields. Each way fills Columns.fields, count and countStart, which addCard then
 * checks every later line against.
 */
#include "exchange/Columns.h"

#include "exchange/Exchange.h"
#include "exchange/FieldMapping.h"

#include <algorithm>

namespace exchange {

namespace {

// Whether the record names the columns: every column a card's field, by its
// name, another usual name or a language (the foreign word), none twice.
bool headerRow(const Record& record, const Head& head, std::vector<std::optional<cards::Field>>& fields,
               std::optional<cards::Text>& language, std::string& unknown)
{
    // Cleared so the slots line up with record.fields from the first column on.
    fields.clear();
    for (std::size_t c = 0; c < record.fields.size(); ++c) {
        if (isMetaColumn(head, c + 1)) {
            fields.emplace_back();
            continue;
        }
        // A column becomes the foreign word either by its field name or by a language; a second
        // such column is a duplicate and fails the row.
        std::optional<cards::Field> field = fieldNamed(record.fields[c]);
        if (!field) {
            if (std::optional<cards::Text> named = languageNamed(record.fields[c])) {
                field = cards::Field::ForeignWord;
                language = std::move(named);
            }
        }
        // The search compares optionals, so an earlier empty meta slot never matches a named
        // field.
        if (!field || std::find(fields.begin(), fields.end(), field) != fields.end()) {
            unknown = std::string(record.fields[c]);
            return false;
        }
        fields.push_back(field);
    }
    // A row that maps fewer than two fields is no header, even when every name in it was known.
    return std::count_if(fields.begin(), fields.end(), [](const auto& f) { return f.has_value(); }) >= 2;
}

} // namespace

std::string columnList()
{
    std::string list;
    // The fields in ColumnOrder, the order used when no column is named.
    for (cards::Field f : ColumnOrder)
        list += (list.empty() ? "" : ", ") + std::string(cards::fieldDisplayName(f));
    return list;
}

bool isMetaColumn(const Head& head, std::size_t column)
{
    return std::find(head.metaColumns.begin(), head.metaColumns.end(), column) != head.metaColumns.end();
}

bool columnsFromHead(const Head& head, const std::string& where, Columns& columns, std::string& problem)
{
    // The #columns value is read as one record with the head's separator, or a tab when the head
    // names none.
    Reader labels(head.columns->second);
    Record record;
    const char separator = head.separator.value_or('\t');
    std::vector<std::optional<cards::Field>>& fields = columns.fields;
    if (!labels.takeRecord(separator, record, problem)) {
        problem = where + "die Spaltennamen nach #columns sind nicht lesbar.";
        return false;
    }
    for (std::size_t c = 0; c < record.fields.size(); ++c) {
        if (isMetaColumn(head, c + 1)) {
            fields.emplace_back();
            continue;
        }
        // Unlike a header row, #columns takes only a field's display name, trimmed and compared in
        // ASCII lower case.
        const std::string name = lower(trimmed(record.fields[c]));
        const auto known = std::find_if(ColumnOrder.begin(), ColumnOrder.end(), [&](cards::Field f) {
            return lower(cards::fieldDisplayName(f)) == name;
        });
        if (known == ColumnOrder.end()) {
            problem = where + "unbekannte Spalte „" + std::string(record.fields[c]) + "“; bekannt sind " + columnList() + ".";
            return false;
        }
        if (std::find(fields.begin(), fields.end(), std::optional<cards::Field>(*known)) != fields.end()) {
            problem = where + "die Spalte „" + std::string(record.fields[c]) + "“ steht zweimal da.";
            return false;
        }
        fields.emplace_back(*known);
    }
    // A #columns line that names only meta columns maps no field and is refused.
    if (std::none_of(fields.begin(), fields.end(), [](const auto& f) { return f.has_value(); })) {
        problem = where + "#columns nennt keine Spalte einer Karte; bekannt sind " + columnList() + ".";
        return false;
    }
    columns.count = fields.size();
    // countStart is where the #columns line starts, so a later count mismatch names that line.
    columns.countStart = head.columns->first;
    return true;
}

FirstRow columnsFromFirstRow(const Record& record, const Head& head, std::optional<bool> headerRowOption,
                             const std::string& where, Columns& columns, std::optional<cards::Text>& language,
                             std::string& problem)
{
    // An option of false never tries the row as a header, true requires it to be one, and none
    // tries it and falls back to a card when it maps no header.
    if (headerRowOption != false) {
        // A spreadsheet's first row may name the columns: then it maps
        // them and is no card.
        std::vector<std::optional<cards::Field>> named;
        std::optional<cards::Text> namedLanguage;
        std::string unknown;
        const bool header = headerRow(record, head, named, namedLanguage, unknown);
        // When the option requires a header, a failed mapping is a fault that names the first
        // unknown or repeated name.
        if (header || headerRowOption == true) {
            if (!header) {
                problem = where + "unbekannte Spalte „" + unknown + "“ in der Kopfzeile; bekannt sind " + columnList()
                          + " und Namen von Sprachen.";
                return FirstRow::Fault;
            }
            columns.fields = std::move(named);
            columns.count = columns.fields.size();
            columns.countStart = record.start;
            if (namedLanguage)
                language = std::move(namedLanguage);
            return FirstRow::Header;
        }
    }
    // Only non-meta columns count toward the two to five a card may have: a record of four fields
    // whose column 1 is a meta column counts 3.
    std::size_t dataColumns = 0;
    for (std::size_t c = 1; c <= record.fields.size(); ++c)
        dataColumns += isMetaColumn(head, c) ? 0 : 1;
    if (dataColumns < 2 || dataColumns > 5) {
        problem = where + std::to_string(dataColumns) + (dataColumns == 1 ? " Spalte" : " Spalten")
                  + "; eine Karte braucht zwei bis fünf: " + columnList() + ".";
        return FirstRow::Fault;
    }
    // count includes the meta columns, because every later record holds them too.
    columns.count = record.fields.size();
    columns.countStart = record.start;
    // k moves on only for data columns: with column 2 of 4 a meta column, columns 1, 3 and 4 take
    // the first three fields of ColumnOrder.
    for (std::size_t c = 1, k = 0; c <= columns.count; ++c)
        columns.fields.push_back(isMetaColumn(head, c) ? std::nullopt : std::optional<cards::Field>(ColumnOrder[k++]));
    return FirstRow::Card;
}

} // namespace exchange
