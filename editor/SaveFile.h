#pragma once
// The editor's save dialog as commands: the name and full-name fields, the
// kinds, the lists kept in step, remembering a folder, and the save itself.

#include "editor/DialogView.h"
#include "editor/EditorState.h"

namespace editor {

class SaveFile {
public:
    SaveFile(EditorState& state, DialogView& view);

    void load(); // the dialog's load
    void BuildFullName();
    void nameChanged(); // DateiNamen_Feld changed
    void chooseKind(int i);
    void driveChanged();
    // A drive that cannot be read was chosen: says so and falls back to the home folder.
    void driveRefused(const QString& driveText);
    void folderChanged();
    void fileClicked(const QString& name);
    void remember(); // Merken_Button
    void save();     // cmdSave
    void leave();    // OKTaste, the close box, Escape: nothing is written
    void pointerOverFullName();

private:
    EditorState& m_state;
    DialogView& m_view;
    bool m_building = false; // the name field is being cut: one cut per change
};

} // namespace editor
