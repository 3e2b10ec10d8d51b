#include "shared_ui/SvgPicture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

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

QPixmap render(const QString& path, qreal dpr)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    const QSize size = renderer.defaultSize();
    QPixmap pm(size * dpr);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size) * dpr));
    }
    pm.setDevicePixelRatio(dpr);
    return pm;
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
