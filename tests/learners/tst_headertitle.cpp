#include "platform/ImageButton.h"
#include "learners/HeaderTitle.h"

#include <QLabel>
#include <QTest>
#include <QWidget>

namespace {

QPixmap filled(const QColor& c)
{
    QPixmap p(10, 10);
    p.fill(c);
    return p;
}

QColor colourOf(const QPixmap& p) { return p.toImage().pixelColor(0, 0); }

} // namespace

class TestHeaderTitle : public QObject {
    Q_OBJECT
private slots:
    void clicksLikeTheHeader_data();
    void clicksLikeTheHeader();
};

void TestHeaderTitle::clicksLikeTheHeader_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left click") << "left" << 1;
    QTest::newRow("right click") << "right" << 0;
    QTest::newRow("double click") << "double" << 1;
    QTest::newRow("released off the title") << "off" << 0;
}

// The title over the header bar presses the bar's look and clicks for it,
// once per click: a double click must not open the open dialog twice.
void TestHeaderTitle::clicksLikeTheHeader()
{
    QFETCH(QString, gesture);
    QFETCH(int, clicks);
    QWidget window;
    auto* header = new platform::ImageButton(&window);
    header->setGeometry(0, 0, 200, 40);
    auto* title = new QLabel(QStringLiteral("Titel"), &window);
    title->setGeometry(10, 5, 180, 30);
    header->setPicture(filled(Qt::blue));
    int count = 0;
    new learners::HeaderTitle(title, header, [] { return filled(Qt::blue); }, [] { return filled(Qt::red); },
                               [&] { ++count; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QPoint in(20, 10);
    const Qt::MouseButton button = gesture == "right" ? Qt::RightButton : Qt::LeftButton;
    QTest::mousePress(title, button, {}, in);
    QCOMPARE(colourOf(header->picture()), QColor(Qt::red));
    QTest::mouseRelease(title, button, {}, gesture == "off" ? QPoint(-30, 80) : in);
    if (gesture == "double") {
        // The second press of a double click arrives as a double-click event.
        QTest::mouseDClick(title, Qt::LeftButton, {}, in);
        QTest::mouseRelease(title, Qt::LeftButton, {}, in);
    }
    QCOMPARE(colourOf(header->picture()), QColor(Qt::blue));
    QCOMPARE(count, clicks);
}

QTEST_MAIN(TestHeaderTitle)
#include "tst_headertitle.moc"
