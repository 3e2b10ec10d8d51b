#pragma once
// How a control without a caption of its own gets its name for screen
// readers: from its tooltip. The one place this rule is written.

#include <QString>

class QWidget;

namespace platform {

// Names `control` by its tooltip, trimmed ("Verlassen" for " Verlassen "), or
// by `fallback` while the tooltip is empty. The name follows every later
// change of the tooltip until the window gives the control another name.
void nameByToolTip(QWidget* control, const QString& fallback = {});

} // namespace platform
