#pragma once
// The controls of the editor's open dialog (oeffnen) and save dialog
// (frmSave) as data.

#include "shared_ui/ControlTable.h"
#include "shared_ui/FilePanel.h"

#include <QColor>
#include <QList>

namespace editor {

inline constexpr int DialogWidth = 10500;
inline constexpr int DialogHeight = 7440;

// The three lists, at the same places in both dialogs.
shared_ui::FilePanelSetup filePanelPlaces();
// The file list's pattern of kind button i.
QString fileKindPattern(int i);

const QList<shared_ui::ControlRow>& openDialogControls();
const QList<shared_ui::LookRow>& openDialogLooks();         // the editor's first store
const QList<shared_ui::ControlRow>& saveDialogControls();
const QList<shared_ui::LookRow>& saveDialogLooks();         // the editor's first store
const QList<shared_ui::LookRow>& kindButtonLooks();         // the second store, both dialogs

} // namespace editor
