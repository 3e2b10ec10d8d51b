#pragma once
// The compare window as data: its controls with place, look and texts, the
// pictures of its image buttons, its pointer hints and the help texts.
// Alle builds itself from these tables.

#include "learn/LearnerHelp.h"
#include "shared_ui/ControlTable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace compare {

// In creation order: later rows lie above earlier ones.
const QList<shared_ui::ControlRow>& alleControls();

// Released and pressed picture of each image button, and the plain pictures,
// from the learners' store.
const QList<shared_ui::LookRow>& allePictures();

// The hint fields TextTaste hides and shows, InfoFeld first.
const QStringList& alleHintFields();

// What moving the pointer over a control writes into InfoFeld.
const QList<shared_ui::HintRow>& allePointerHints();

// The labels Label2(0..5) of the help frame.
const QList<learn::HelpTextRow>& alleHelpTexts();

// Window geometry and fixed places of the frames (twips).
constexpr int WindowWidth = 14340;
constexpr int WindowHeight = 9045;
constexpr int CoverTop = 1200;
constexpr std::array<int, 2> CoverLeftEdge = {240, 6720}; // Abdeckung(0), Abdeckung(1) when shown
constexpr int HelpLeft = 120;
constexpr int HelpTop = 1200;
constexpr int HelpHeight = 6255;

} // namespace compare
