#pragma once
// A package's collection read with SQLite straight from memory: the note
// types with their fields, the decks, the head our own export left in the
// settings, and the notes, each a card of the table the exchange library
// reads. Both schemas: the legacy one (note types and decks as JSON in
// `col`) and the newer one (tables `notetypes`, `fields`, `decks`).

#include "apkg/Apkg.h"
#include "exchange/FieldMapping.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace apkg {

// The notes of `database` (an SQLite file's bytes, never written to) into
// result.table, and for each note type with notes a line in result.notes
// saying which of its fields became which column; references: the media
// references left out of the fields. The file is a stranger's: none of its
// own SQL runs (the tables read must be tables), and values, the notes
// together and the time taken are capped by `limits`. False with
// result.message on a fault. With `choose`, the fields are those it
// chooses, shown the fields of the first note's type and its first notes
// (result.cancelled where it calls the import off); else fieldOfColumn.
bool readCollection(std::string_view database, const exchange::FieldChooser* choose, std::array<int, 5> fieldOfColumn,
                    const Limits& limits,
                    ReadResult& result, std::size_t& references);

} // namespace apkg
