#pragma once
// oeffnen, the editor's open dialog: lists, kinds, the header preview, load,
// delete and remember; its commands are OpenFile.

#include "editor/FileDialog.h"
#include "editor/OpenFile.h"

namespace editor {

class oeffnen : public FileDialog {
    Q_OBJECT
public:
    oeffnen(EditorState& state, EditorView& editorWindow, QWidget* parent = nullptr);
    OpenFile& commands() { return m_commands; }

private:
    OpenFile m_commands;
};

// Creates the dialog, shows it modally through platform::runModal and
// destroys it when it closes; its outcome is in the editor state.
void showOpenDialog(EditorState& state, EditorView& editorWindow, QWidget* parent);

} // namespace editor
