#pragma once
// Tab through a window's controls in an order the window gives: each control
// takes the keyboard by Tab only (a click leaves the keyboard where it was),
// shows a frame while it has it, and Space or Enter presses a button, once
// for a press however long the key is held.

#include <QList>
#include <QStringList>

class QWidget;

namespace shared_ui {

class Controls;

// Puts the named controls into the Tab chain in this order, after `first`
// when given (a window's card area, which keeps taking the keyboard by a
// click as well). Image buttons draw their own frame while they have the
// keyboard.
void setTabChain(const Controls& controls, const QStringList& order, QWidget* first = nullptr);
// The same for controls at hand: Tab visits them in this order.
void setTabChain(const QList<QWidget*>& order);

} // namespace shared_ui
