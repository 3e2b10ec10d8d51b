#pragma once
// A table's columns shown before it is read: their names and the first
// cards, the proposal of which card field each column holds, and the
// columns set from what was chosen.

#include "exchange/Columns.h"
#include "exchange/DelimitedReader.h"
#include "exchange/FieldMapping.h"
#include "exchange/Head.h"

#include <optional>
#include <string>
#include <vector>

namespace exchange {

// The columns that hold a card's texts (not Anki's own): their numbers, 1-based.
std::vector<std::size_t> dataColumns(const Head& head, std::size_t count);

// The preview of a table whose first card `first` was read and whose next
// lines `reader` is at: `names` the columns' names where the table names
// them (else "Spalte N"), the first cards' texts as plain text. False, with
// `badLine` (1-based), where one of them is no UTF-8.
bool tablePreview(Reader reader, const Record& first, const Head& head, const Columns& columns,
                  const std::vector<std::string>& names, SourcePreview& preview, std::size_t& badLine);

// What the columns hold now, as a choice of the data columns.
FieldChoice choiceOf(const Columns& columns, const Head& head);

// The data columns set as chosen; the others hold nothing.
void applyChoice(const FieldChoice& choice, const Head& head, Columns& columns);

} // namespace exchange
