#pragma once
// The editor's open dialog as commands: kinds, folder changes, the header
// preview, loading, deleting a file and remembering a folder. They work on
// the editor state and show their effects through a DialogView; the fonts of
// a loaded set go to the editor window's fields through its EditorView.

#include "editor/DialogView.h"
#include "editor/EditorState.h"
#include "editor/EditorView.h"

namespace cardfiles { struct Result; }

namespace editor {

class OpenFile {
public:
    OpenFile(EditorState& state, DialogView& view, EditorView& editorWindow);

    void load();                // the dialog's load
    void chooseKind(int i);     // Taste_Sprachen(i)
    void driveChanged();
    void folderChanged();
    void fileClicked(const QString& name);
    void PeekFile();
    void open();                // OK, or a double click on a file
    void deleteFile();          // Loesche
    void remember();            // Merken_Button
    void leave();               // Verlassen

private:
    EditorState& m_state;
    DialogView& m_view;
    EditorView& m_editor;

    void recover();
    void hideDelete();
    // Shows what a read found; false when the file was no card file or unreadable.
    bool showOutcome(const cardfiles::Result& result);
};

// Opens the card file at `path` (named on the command line) with the open
// button's load steps and without the dialog: its messages go over the editor
// window. True when the set was read; otherwise it is unchanged.
bool openNamedFile(EditorState& state, EditorView& editorWindow, const QString& path);

} // namespace editor
