#pragma once
// Centring, the sunken edge and the browser, as every window of the suite uses them.

#include <QString>

#include <functional>

class QWidget;

namespace shared_ui {

// Centres w on its screen (negative coordinates when it is larger).
void CentreWindow(QWidget* w);
// The sunken client edge; calling it twice equals calling it once. Raises w.
void ThickBorder(QWidget* w);
// Hourglass, hand the address to the default browser, default pointer. When
// no browser takes it, a message names the address so it can be copied.
void OpenInBrowser(QWidget* w, const QString& address);
// The message shown then.
QString noBrowserMessage(const QString& address);
// Activates w again, when it is shown, after a modal window of its own closed:
// without a window manager nobody gives the focus back, and the window's
// function keys would go nowhere.
void takeFocusBack(QWidget* w);
// Runs `then` once, as the next thing after w was first painted on screen:
// what it does (a window start that opens a dialog) comes after the user
// sees the window, and costs the window's appearance nothing.
void afterFirstPaint(QWidget* w, std::function<void()> then);

} // namespace shared_ui
