#pragma once
// The one way a picture compiled in as SVG becomes a pixmap: at the SVG's own
// size (width x height in device-independent pixels), drawn for the screen's
// pixel density so it stays sharp on HiDPI displays.

#include <QPixmap>
#include <QString>

namespace shared_ui {

// The picture at `resourcePath` (e.g. ":/images/windows/EndeTuer.svg"); an
// empty pixmap when there is none.
QPixmap drawPicture(const QString& resourcePath);

} // namespace shared_ui
