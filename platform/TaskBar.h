#pragma once
// Keeping a window out of the task bar. On X11 that is a window manager hint
// set before the window is first mapped; elsewhere (and in the offscreen test
// runs) nothing is done.

class QWidget;

namespace platform {

// Asks the window manager to leave `window` out of the task bar. Call it
// before the window is mapped, e.g. from its first showEvent. Returns true
// when the hint was set.
bool keepOutOfTaskBar(QWidget* window);

} // namespace platform
