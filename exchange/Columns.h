#pragma once
// Which card field each column of a table holds: named by the head's
// #columns, by a first row that names them (the fields' names, other usual
// ones, a language for the foreign word), or in the usual order.

#include "cards/CardSet.h"
#include "exchange/DelimitedReader.h"
#include "exchange/Head.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace exchange {

struct Columns {
    std::vector<std::optional<cards::Field>> fields; // each column's field; none for Anki's own columns
    std::size_t count = 0;      // every card line has as many; 0 until known
    std::size_t countStart = 0; // where the line that set it starts
};

// "Deutsch, Vokabel, ...", for messages.
std::string columnList();

// Whether Anki fills the column (1-based) with note type, deck, tags or note id.
bool isMetaColumn(const Head& head, std::size_t column);

// The columns the head's #columns line names; false with `problem` on a fault.
// `where`: "Zeile N: " of that line.
bool columnsFromHead(const Head& head, const std::string& where, Columns& columns, std::string& problem);

// What a table's first card line says about its columns, when the head named
// none: they are named by it (it is no card; `language` is set where a
// column is named by one), or it is the first card and sets their number.
enum class FirstRow { Header, Card, Fault };
FirstRow columnsFromFirstRow(const Record& record, const Head& head, std::optional<bool> headerRow,
                             const std::string& where, Columns& columns, std::optional<cards::Text>& language,
                             std::string& problem);

} // namespace exchange
