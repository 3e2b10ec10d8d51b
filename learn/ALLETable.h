#pragma once
// The controls of the learn window as data: place, look, text and tooltip of
// each, the hints they write into InfoFeld and their pictures.

#include "learn/LearnerHelp.h"
#include "shared_ui/ControlTable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace learn {

// Every control of ALLE but the help frame, in stacking order (later ones lie above).
const QList<shared_ui::ControlRow>& alleControls();

// InfoFeld texts written when the mouse moves over a control.
const QList<shared_ui::HintRow>& alleHints();
// The hint over the window background.
QString alleBackgroundHint();

// Pictures of the image buttons and plain pictures, from the learners' button image store.
const QList<shared_ui::LookRow>& alleLooks();

// The hint fields TextTaste hides and shows, InfoFeld first.
const QStringList& alleHintFields();

// The help frame and its six texts.
inline constexpr shared_ui::Place HelpFramePlace{3960, 8760, 13935, 6855};
inline constexpr int HelpFrameShownLeft = 120;
inline constexpr int HelpFrameShownTop = 1200;
const QList<HelpTextRow>& helpTexts();

} // namespace learn
