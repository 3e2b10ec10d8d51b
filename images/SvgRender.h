#pragma once
// The one drawing of an SVG picture: at the SVG's own size (width x height in
// device-independent pixels) times the pixel density, on a transparent ground.
// Used by the programs when a picture is first shown and by the build, which
// draws every picture once for plain displays (picturebake).

#include <QImage>
#include <QString>

namespace images {

// A null image when `path` holds no valid SVG.
QImage renderSvg(const QString& path, qreal dpr);

// Drawn pictures travel from the build to the programs as a small header and
// the pixels (premultiplied ARGB32, rows without padding).
QByteArray packPicture(const QImage& image);
// The picture, or a null image when the bytes are not a picture of this
// build's kind (another byte order, cut off). The image reads the pixels where
// they lie: `bytes` must outlive it (compiled-in data does).
QImage unpackPicture(QByteArrayView bytes);

} // namespace images
