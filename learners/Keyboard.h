#pragma once
// The keyboard in the learners' windows: Tab reaches every control a mouse can
// press, in an order the window gives, the control with the keyboard shows it,
// and Space or Enter presses it.

#include <QList>
#include <QRect>
#include <QStringList>
#include <functional>

class QWidget;

namespace shared_ui { class Controls; }

namespace learners {

// Puts the named controls into the Tab chain in this order, after `first`
// when given (the window's card area). Each takes the keyboard by Tab only (a
// click leaves the keyboard where it was), and push buttons press on Enter
// as on Space, once for a press however long the key is held. Image buttons
// draw their own frame while they have the keyboard.
void setTabChain(const shared_ui::Controls& controls, const QStringList& order, QWidget* first = nullptr);
// The same for controls at hand: Tab visits them in this order.
void setTabChain(const QList<QWidget*>& order);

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
