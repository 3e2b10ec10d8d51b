// merkzug: learn with one face of a card at a time.

#include "learn/ALLE.h"
#include "learn/LearningState.h"
#include "platform/Fonts.h"
#include "shared_ui/LearnerState.h"
#include "shared_ui/WindowHelpers.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("merkzug"));
    platform::initFonts();

    shared_ui::LearnerState state(shared_ui::LearnerProgram::Merkzug);
    learn::Random random; // one fixed seed at every start
    learn::ALLE window(state, random);
    // Placed before it appears, so it does not jump when the window start centres it.
    shared_ui::CentreWindow(&window);
    window.show();
    // The window start runs once the window is on screen, so the open dialog
    // it shows first appears over the centred learn window.
    QTimer::singleShot(0, &window, [&window] { window.windowStart(); });
    return app.exec();
}
