#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("zweiblick"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("VERGLEICHEN (Vorlernen, beide Seiten sehen)"));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
