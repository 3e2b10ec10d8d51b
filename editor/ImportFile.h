#pragma once
// Tables and decks of other flash-card programs opened in the editor: they
// are imported into a new set, unsaved and named after the file, and the set
// goes out again as an Anki table.

#include "editor/EditorState.h"
#include "editor/EditorView.h"
#include "editor/SaveBack.h"

#include <QString>

namespace editor {

// Whether the name is that of a table or deck (.tsv, .csv, .txt, .apkg).
bool isImportName(const QString& path);
// Whether the file is one the editor imports: such a name, and no card file
// inside (a card file is read as one whatever its name).
bool isImportFile(const QString& path);

// Imports the table or deck at `path` as the set: unsaved, named after the
// file, saved nowhere yet, its fonts on the editor window's fields. A fault
// shows the importer's message through `ask` and leaves the set as it was.
bool importFile(EditorState& state, EditorView& editorWindow, const Asker& ask, const QString& path);

// A file named on the command line or dropped on the window: imported when
// it is a table or deck, read as the open button reads it otherwise.
bool openOrImport(EditorState& state, EditorView& editorWindow, const QString& path);

} // namespace editor
