#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("wortwerk"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("wortwerk"));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
