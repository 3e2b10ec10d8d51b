#pragma once
// Centring, the sunken edge and the browser, as every window of the suite uses them.

#include <QString>

class QWidget;

namespace shared_ui {

// Centres w on its screen (negative coordinates when it is larger).
void CentreWindow(QWidget* w);
// The sunken client edge; calling it twice equals calling it once. Raises w.
void ThickBorder(QWidget* w);
// Hourglass, hand the address to the default browser, default pointer.
void OpenInBrowser(QWidget* w, const QString& address);

} // namespace shared_ui
