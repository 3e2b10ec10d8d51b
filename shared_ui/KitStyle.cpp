#include "shared_ui/KitStyle.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyleOption>

#include <map>

namespace shared_ui {

namespace {

// Qt's common style draws the overflow arrow of menu bars and tool bars from
// these pictures, one file per size. It adds them through an image reader that
// first asks every image plug-in whether it reads PNG, which loads all of them
// and their libraries (about 0.7 ms) while the first window's menu bar is made.
// Read by the built-in PNG reader, the same files give the same icon.
QIcon arrowIcon(const QString& stem)
{
    static const QString folder = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");
    const QRegularExpression sized(QStringLiteral("^%1-(\\d+)\\.png$").arg(QRegularExpression::escape(stem)));
    std::map<int, QString> files; // by the size in the name, smallest first as Qt adds them
    for (const QString& name : QDir(folder).entryList({stem + QStringLiteral("-*.png")}, QDir::Files)) {
        const QRegularExpressionMatch m = sized.match(name);
        if (m.hasMatch())
            files.emplace(m.captured(1).toInt(), folder + name);
    }
    QIcon icon;
    for (const auto& [size, file] : files) {
        QImageReader reader(file, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (image.isNull())
            return {};
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

KitStyle::KitStyle(const QString& key) : QProxyStyle(key) {}

QIcon KitStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    // An icon theme may draw its own arrows; then the style is asked as ever.
    const QString theme = QIcon::themeName();
    const bool ownArrows = theme.isEmpty() || theme == QLatin1String("hicolor");
    if (ownArrows && (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)) {
        const bool rtl = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        const int which = icon == SP_ToolBarVerticalExtensionButton ? 2 : rtl ? 1 : 0;
        static const char* const stems[] = {"toolbar-ext-h", "toolbar-ext-h-rtl", "toolbar-ext-v"};
        QIcon& arrow = m_arrows[which];
        if (arrow.isNull())
            arrow = arrowIcon(QString::fromLatin1(stems[which]));
        if (!arrow.isNull())
            return arrow;
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

void useKitStyle()
{
    // Only Qt's own styles take their arrows from those pictures; any other
    // style, or one under a style sheet, is left as it is.
    QStyle* style = QApplication::style();
    const QString name = style->name();
    if (dynamic_cast<KitStyle*>(style) || !(name == QLatin1String("fusion") || name == QLatin1String("windows")))
        return;
    QApplication::setStyle(new KitStyle(name));
}

} // namespace shared_ui
