#pragma once
// The sunken client edge and fixed-size window setup.

class QWidget;

namespace platform {

// Gives w a sunken frame around its client area; twice equals once.
void addSunkenEdge(QWidget* w);
bool hasSunkenEdge(const QWidget* w);

} // namespace platform
