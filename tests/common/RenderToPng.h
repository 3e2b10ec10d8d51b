#pragma once
// Saves a picture of a window (or any image) as a PNG so a person can look at
// it: into $VOKABEL_RENDER_DIR, or /tmp/vokabel-renders when that is not set.
// Header-only; include it from any test.

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace testutil {

inline QString renderDir()
{
    QString dir = qEnvironmentVariable("VOKABEL_RENDER_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(QStringLiteral("vokabel-renders"));
    QDir().mkpath(dir);
    return dir;
}

// Writes `image` as <name>.png; returns the file's path, or an empty string on failure.
inline QString saveRender(const QImage& image, const QString& name)
{
    const QString path = QDir(renderDir()).filePath(name + QStringLiteral(".png"));
    return image.save(path, "PNG") ? path : QString();
}

// Grabs the widget with all its children, shown or not, and saves it.
inline QString renderToPng(QWidget* widget, const QString& name)
{
    if (!widget)
        return {};
    widget->ensurePolished();
    return saveRender(widget->grab().toImage(), name);
}

} // namespace testutil
