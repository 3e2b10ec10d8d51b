// zweiblick: look at both faces of the cards of a set before learning them.

#include "compare/Alle.h"
#include "learn/LearningState.h"
#include "platform/Fonts.h"
#include "shared_ui/LearnerState.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("zweiblick"));
    platform::initFonts();

    // The open dialog starts at the folder the program was started in, as in
    // merkzug (startFolder left empty).
    shared_ui::LearnerState state(shared_ui::LearnerProgram::Zweiblick);
    learn::Random random;
    compare::Alle window(state, random);
    // The window's load: the open dialog is the first thing the learner sees.
    window.windowStart();
    window.show();
    // Closing the window ends the program; the hidden picture store keeps nothing alive.
    return app.exec();
}
