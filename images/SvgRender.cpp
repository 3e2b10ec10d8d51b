/*
 * Draws an SVG into a premultiplied ARGB32 image scaled by the pixel density, and moves such
 * images as a fixed header followed by unpadded pixel rows in this machine's byte order. Unpacking
 * accepts the bytes only if the magic, the byte-order word, the size limits and the exact length
 * all match, and it reads the pixels where they lie unless they are misaligned.
 */
#include "images/SvgRender.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cstring>

namespace images {

QImage renderSvg(const QString& path, qreal dpr)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    const QSize size = renderer.defaultSize();
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared first.
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size) * dpr));
    }
    // The ratio is set only after painting, because the render rectangle is already in device
    // pixels.
    image.setDevicePixelRatio(dpr);
    return image;
}

namespace {

struct Header {
    char magic[4] = {'V', 'K', 'P', 'X'};
    // Written in the byte order of the machine that drew it; pixels are
    // 32-bit words in that order too.
    quint32 byteOrder = 0x01020304;
    quint32 width = 0;
    quint32 height = 0;
};

} // namespace

QByteArray packPicture(const QImage& image)
{
    const QImage img = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Header h;
    h.width = quint32(img.width());
    h.height = quint32(img.height());
    const qsizetype row = qsizetype(img.width()) * 4;
    QByteArray out(qsizetype(sizeof h) + row * img.height(), Qt::Uninitialized);
    std::memcpy(out.data(), &h, sizeof h);
    // Copying scanline by scanline leaves exactly width*4 bytes per row, whatever the image's
    // stride.
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(out.data() + sizeof h + row * y, img.constScanLine(y), size_t(row));
    return out;
}

QImage unpackPicture(QByteArrayView bytes)
{
    Header h;
    if (bytes.size() < qsizetype(sizeof h))
        return {};
    const Header expected;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.magic, expected.magic, sizeof h.magic) != 0 || h.byteOrder != expected.byteOrder
        || h.width == 0 || h.height == 0 || h.width > 16384 || h.height > 16384)
        return {};
    const qsizetype row = qsizetype(h.width) * 4;
    // The length must match exactly. For a 2x3 picture that is 16 header bytes plus 3 rows of 8
    // bytes, or 40 bytes.
    if (bytes.size() != qsizetype(sizeof h) + row * qsizetype(h.height))
        return {};
    const auto* pixels = reinterpret_cast<const uchar*>(bytes.data()) + sizeof h;
    // 32-bit pixels must lie on a 4-byte boundary; the header keeps that.
    if (reinterpret_cast<quintptr>(pixels) % 4 != 0)
        return QImage(pixels, int(h.width), int(h.height), row, QImage::Format_ARGB32_Premultiplied).copy();
    // The image refers to `bytes` and copies nothing.
    return QImage(pixels, int(h.width), int(h.height), row, QImage::Format_ARGB32_Premultiplied);
}

} // namespace images
