#pragma once
// frmSave, the editor's save dialog: lists, kinds, name and full name, and
// the save; its commands are SaveFile.

#include "editor/FileDialog.h"
#include "editor/SaveFile.h"

namespace editor {

class frmSave : public FileDialog {
    Q_OBJECT
public:
    frmSave(EditorState& state, QWidget* parent = nullptr);
    SaveFile& commands() { return m_commands; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setText(const QString& control, const QString& text) override;

private:
    SaveFile m_commands;
};

void showSaveDialog(EditorState& state, QWidget* parent);

} // namespace editor
