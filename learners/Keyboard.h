#pragma once
// The keyboard in the learners' windows: Tab reaches every control a mouse can
// press, in an order the window gives, the control with the keyboard shows it,
// and Space or Enter presses it.

#include "shared_ui/TabChain.h"

#include <QList>
#include <QRect>
#include <QStringList>
#include <functional>

class QWidget;

namespace shared_ui { class Controls; }

namespace learners {

// The Tab chain is the one every window of the suite uses.
using shared_ui::setTabChain;

// Makes a label a control the keyboard reaches: Tab stops on it, it shows a
// frame while it has the keyboard, and Space or Enter runs `pressed` (a link).
void pressableByKeyboard(QWidget* label, std::function<void()> pressed);

// Draws a frame around `area` (pixels of `owner`) while `owner` has the
// keyboard: the card area has no border of its own to show it.
void frameWhileFocused(QWidget* owner, const QRect& area);

// The card as the keyboard and screen readers know it: a control of its own
// over `area` (pixels of `client`) holding no other control, so that what a
// screen reader is told on it is told on the control with the keyboard, and
// the counters beside the card never pass for part of it. It takes the
// keyboard for the client area and shows the frame around the area then.
QWidget* makeCardControl(QWidget* client, const QRect& area);

// A control lying under a shown frame (the help frame), which a mouse cannot
// reach either: Tab passes over it.
bool isCovered(const QWidget* control);

} // namespace learners
