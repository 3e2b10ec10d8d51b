#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("merkzug"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("LERNEN (Eine Kartenseite sehen)"));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
