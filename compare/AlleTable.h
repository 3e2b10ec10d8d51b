#pragma once
// The controls of the compare window as data: place, look, text and tooltip
// of each, the hints they write into InfoFeld, their pictures and the help
// texts. Alle builds itself from these tables.

#include "learners/LearnerHelp.h"
#include "shared_ui/ControlTable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace compare {

// Every control of Alle, in stacking order (later ones lie above).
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

// The client area (twips); fixClientSize grows it where a control reaches past it.
inline constexpr int ClientWidth = 14340;
inline constexpr int ClientHeight = 9045;
// Where the covers show (their rows give their places while hidden).
inline constexpr int CoverTop = 1200;
inline constexpr std::array<int, 2> CoverLeftEdge = {240, 6720}; // Abdeckung(0), Abdeckung(1)

// The help frame HilfeSeite: where it shows, its height, and its six texts.
inline constexpr int HelpFrameShownLeft = 120;
inline constexpr int HelpFrameShownTop = 1200;
inline constexpr int HelpHeight = 6255;
// The frame's six texts, then one of ours that names the keys of the keyboard.
const QList<learners::HelpTextRow>& helpTexts();

} // namespace compare
