#pragma once
// The controls of the editor window NeueVokabeln as data.

#include "shared_ui/ControlTable.h"

#include <QColor>
#include <QList>

namespace editor {

// Client area in twips.
inline constexpr int ClientWidth = 14895;
inline constexpr int ClientHeight = 9810;

inline const QColor PaleBlue{202, 225, 253}; // a card field that is not being entered
inline const QColor ActiveWhite{255, 255, 255};

// Every control in stacking order (later rows lie above earlier ones).
const QList<shared_ui::ControlRow>& neueVokabelnControls();
// Pictures of the image buttons and plain pictures from the editor's first
// store, and of the language buttons from its second.
const QList<shared_ui::LookRow>& neueVokabelnLooks();
const QList<shared_ui::LookRow>& neueVokabelnLanguageLooks();

} // namespace editor
