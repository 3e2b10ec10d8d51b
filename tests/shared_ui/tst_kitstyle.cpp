/*
 * Checks the kit style that shared_ui::useKitStyle installs as the application's style, as a
 * QProxyStyle over a base style. No image-format plug-in may be loaded, whether before
 * installation or after a window with a menu bar is shown. Its toolbar extension arrows must draw
 * pixel for pixel as a fresh copy of the base style draws them. Its other icons, metrics and
 * palette must also match that copy. initTestCase installs the style before the other test
 * functions run, and plainStyle's cast to QProxyStyle depends on that.
 */
#include "shared_ui/KitStyle.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTest>

#include <memory>

class TestKitStyle : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void menuBarLoadsNoImagePlugin();
    void arrowsAreTheStylesOwn_data();
    void arrowsAreTheStylesOwn();
    void otherIconsAndLooksComeFromTheStyle();
};

namespace {

// The image plug-ins this process has loaded, as the system lists its mappings.
QStringList loadedImagePlugins()
{
    // The system lists each mapped file of this process on one line of this file, so a loaded
    // plug-in shows up here.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("?")};
    QStringList plugins;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/"))
            plugins << QString::fromLocal8Bit(line.mid(line.lastIndexOf(' ') + 1));
    // A library is listed once per mapped segment, so one plug-in can appear on several lines.
    plugins.removeDuplicates();
    return plugins;
}

// A fresh instance of the style the kit style wraps.
std::unique_ptr<QStyle> plainStyle()
{
    // QStyleFactory::create may return null for an unknown name, which callers check with QVERIFY;
    // the unique_ptr owns the new style.
    return std::unique_ptr<QStyle>(
        QStyleFactory::create(static_cast<QProxyStyle*>(QApplication::style())->baseStyle()->name()));
}

QImage drawn(const QIcon& icon, int side, qreal dpr, QIcon::Mode mode)
{
    // Renders at a logical size and device pixel ratio, so two icons can be compared image for
    // image.
    return icon.pixmap(QSize(side, side), dpr, mode).toImage();
}

} // namespace

void TestKitStyle::initTestCase()
{
    // Runs before useKitStyle; the failure message lists the plug-ins already loaded.
    QVERIFY2(loadedImagePlugins().isEmpty(), qPrintable(loadedImagePlugins().join(u' ')));
    shared_ui::useKitStyle();
    shared_ui::useKitStyle(); // a second call keeps the one style
    // Besides becoming a KitStyle, the application style must not have a KitStyle as its base, so
    // the second call did not wrap the first.
    QVERIFY(dynamic_cast<shared_ui::KitStyle*>(QApplication::style()));
    QVERIFY(!dynamic_cast<shared_ui::KitStyle*>(static_cast<QProxyStyle*>(QApplication::style())->baseStyle()));
}

// The first window's menu bar asks for its overflow arrow as it is made.
void TestKitStyle::menuBarLoadsNoImagePlugin()
{
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        QSKIP("the system does not list a process's mappings");
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Datei"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Showing the window lays out its menu bar, so the kit style has supplied the arrow by now.
    QCOMPARE(loadedImagePlugins(), QStringList());
}

void TestKitStyle::arrowsAreTheStylesOwn_data()
{
    QTest::addColumn<int>("arrow");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("across") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::LeftToRight;
    QTest::newRow("across, right to left") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::RightToLeft;
    QTest::newRow("down") << int(QStyle::SP_ToolBarVerticalExtensionButton) << Qt::LeftToRight;
}

// Every size, state and pixel density draws as the wrapped style's icon does.
void TestKitStyle::arrowsAreTheStylesOwn()
{
    QFETCH(int, arrow);
    QFETCH(Qt::LayoutDirection, direction);
    // Both icons are fetched under the row's direction, because an arrow may be mirrored for right
    // to left. The direction is restored at once so later rows start left to right.
    QGuiApplication::setLayoutDirection(direction);
    const auto sp = QStyle::StandardPixmap(arrow);
    const std::unique_ptr<QStyle> plain = plainStyle();
    QVERIFY(plain);
    const QIcon theirs = plain->standardIcon(sp);
    const QIcon ours = QApplication::style()->standardIcon(sp);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);

    QVERIFY(!ours.isNull());
    QCOMPARE(ours.availableSizes(), theirs.availableSizes());
    // The sizes take in odd and tiny sides. Each side compares the actual size and then 2 ratios
    // times 4 modes, so 11 sides give 88 image comparisons per row.
    for (const int side : {4, 5, 8, 10, 12, 16, 20, 24, 32, 48, 64}) {
        QCOMPARE(ours.actualSize(QSize(side, side)), theirs.actualSize(QSize(side, side)));
        for (const qreal dpr : {1.0, 2.0})
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
                QVERIFY2(drawn(ours, side, dpr, mode) == drawn(theirs, side, dpr, mode),
                         qPrintable(QStringLiteral("%1 px at %2, mode %3").arg(side).arg(dpr).arg(int(mode))));
    }
}

void TestKitStyle::otherIconsAndLooksComeFromTheStyle()
{
    const std::unique_ptr<QStyle> plain = plainStyle();
    QVERIFY(plain);
    QStyle* ours = QApplication::style();
    const QIcon a = ours->standardIcon(QStyle::SP_MessageBoxWarning);
    const QIcon b = plain->standardIcon(QStyle::SP_MessageBoxWarning);
    // One other icon, compared at 32 by 32, must come unchanged from the base style.
    QCOMPARE(a.pixmap(32, 32).toImage(), b.pixmap(32, 32).toImage());
    QCOMPARE(ours->pixelMetric(QStyle::PM_ButtonMargin), plain->pixelMetric(QStyle::PM_ButtonMargin));
    QCOMPARE(ours->standardPalette(), plain->standardPalette());
}

QTEST_MAIN(TestKitStyle)
#include "tst_kitstyle.moc"
