#include "shared_ui/SvgPicture.h"

#include "images/SvgRender.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QResource>

namespace shared_ui {

namespace {

// Every picture is drawn once per pixel density: windows made again (a dialog
// at each showing) and controls sharing a picture take the same pixmap.
using Drawn = QHash<QString, QPixmap>;
Drawn* g_drawn = nullptr;

Drawn& drawn()
{
    if (!g_drawn) {
        g_drawn = new Drawn;
        // Pixmaps must go before the application object does.
        qAddPostRoutine([] {
            delete g_drawn;
            g_drawn = nullptr;
        });
    }
    return *g_drawn;
}

// The build drew every picture once for plain displays; the SVG is drawn here
// only for other densities (or a build without them).
QImage baked(const QString& path)
{
    if (!path.startsWith(QLatin1String(":/images/")))
        return {};
    // Compiled in uncompressed, the pixels are read where they lie.
    const QResource r(QLatin1String(":/baked/") + path.mid(9) + QLatin1String(".px"));
    if (!r.isValid() || r.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return images::unpackPicture(QByteArrayView(r.data(), r.size()));
}

QPixmap render(const QString& path, qreal dpr)
{
    QImage img = dpr == 1.0 ? baked(path) : QImage();
    if (img.isNull())
        img = images::renderSvg(path, dpr);
    // The picture keeps its alpha channel even where it has no transparent
    // pixel, as a pixmap drawn on a transparent ground would.
    return QPixmap::fromImage(std::move(img), Qt::NoOpaqueDetection);
}

} // namespace

QPixmap drawPicture(const QString& path)
{
    const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    if (!QCoreApplication::instance())
        return render(path, dpr);
    const QString key = QString::number(dpr) + QLatin1Char('|') + path;
    Drawn& d = drawn();
    if (const auto it = d.constFind(key); it != d.constEnd())
        return *it;
    const QPixmap pm = render(path, dpr);
    d.insert(key, pm);
    return pm;
}

} // namespace shared_ui
