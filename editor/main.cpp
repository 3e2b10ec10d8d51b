// wortwerk: the editor. Fonts, the program's state and its one window.
#include "editor/EditorState.h"
#include "editor/NeueVokabeln.h"
#include "platform/Fonts.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("wortwerk"));
    platform::initFonts();

    editor::EditorState state;
    editor::NeueVokabeln window(state);
    window.show();
    window.windowLoad(); // centres the window, which needs its frame

    return app.exec();
}
