#pragma once
// Places and sizes are given in twips; 15 twips make one device-independent pixel.

#include <QColor>
#include <QRect>
#include <QtGlobal>

namespace platform {

constexpr int twips(int t) { return (t + (t >= 0 ? 7 : -7)) / 15; }
inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}
inline QSize twipsSize(int width, int height) { return QSize(twips(width), twips(height)); }

// The light grey of every learner window.
inline QColor formGrey() { return QColor(224, 224, 224); }

} // namespace platform
