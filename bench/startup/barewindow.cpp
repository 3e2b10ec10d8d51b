// The yardstick of the start-up benchmark: the least a Qt Widgets program does
// to put a window on screen, one label in a 600 x 400 window.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Ein leeres Fenster"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(600, 400);
    label.show();
    return app.exec();
}
