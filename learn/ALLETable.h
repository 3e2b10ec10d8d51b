#pragma once
// The controls of the learn window as data: place, look, text and tooltip of
// each, the hints they write into InfoFeld and their pictures.

#include "learners/LearnerHelp.h"
#include "shared_ui/ControlTable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace learn {

// Every control of ALLE, in stacking order (later ones lie above).
const QList<shared_ui::ControlRow>& alleControls();

// InfoFeld texts written when the mouse moves over a control.
const QList<shared_ui::HintRow>& alleHints();
// The hint over the window background.
QString alleBackgroundHint();

// Pictures of the image buttons and plain pictures, from the learners' button image store.
const QList<shared_ui::LookRow>& alleLooks();

// The hint fields TextTaste hides and shows, InfoFeld first.
const QStringList& alleHintFields();

// The controls Tab reaches after the card, in order: the learn buttons as the
// help frame names them, then the others.
const QStringList& alleTabOrder();

// The outer size of the window is 14250 x 9180 twips with caption and menu
// bar; without a 45-twip border on each side, a 285-twip caption and a
// 285-twip menu bar that leaves this client area. fixClientSize grows it where
// the bottom row of buttons would be cut off.
inline constexpr int ClientWidth = 14160;
inline constexpr int ClientHeight = 8520;

// The help frame Hifeseite: its place while hidden, where it shows, and its six texts.
inline constexpr shared_ui::Place HelpFramePlace{3960, 8760, 13935, 6855};
inline constexpr int HelpFrameShownLeft = 120;
inline constexpr int HelpFrameShownTop = 1200;
// The frame's six texts, then one of ours that names the keys of the keyboard.
const QList<learners::HelpTextRow>& helpTexts();

} // namespace learn
