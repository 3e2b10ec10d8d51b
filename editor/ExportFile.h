#pragma once
// The set going out to Anki: a deck package or a table, as the file's name
// says, holding what a save of the set would write.

#include "cards/CardSet.h"

#include <QString>

namespace editor {

struct ExportOutcome {
    QString problem;   // empty when written, otherwise why not
    int cardCount = 0; // the cards written
};

// Writes the set to `path` as an Anki package when the name ends in .apkg,
// otherwise as an Anki table: the cards and header a save would write
// (trailing cards without a German word left out, the defaults for an empty
// title and language, today's date), so that after a save the export is the
// one `cardtool export` makes of the saved file. The set is left alone.
ExportOutcome exportFile(const cards::CardSet& set, const QString& path);

} // namespace editor
