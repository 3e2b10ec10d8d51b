#pragma once
// Centring, the sunken edge and the browser, as every window of the suite uses them.

#include <QString>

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

} // namespace shared_ui
