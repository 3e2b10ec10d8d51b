// zweiblick: look at both faces of the cards of a set before learning them.

#include "compare/Alle.h"
#include "learn/LearningState.h"
#include "platform/Fonts.h"
#include "shared_ui/LearnerState.h"

#include "shared_ui/WindowHelpers.h"

#include <QApplication>
#include <QTimer>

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
    // As in merkzug: placed before it appears, then the window start runs once the
    // window is on screen, so the open dialog appears over it and the window gets
    // the keyboard back when the dialog closes.
    shared_ui::CentreWindow(&window);
    window.show();
    QTimer::singleShot(0, &window, [&window] { window.windowStart(); });
    // Closing the window ends the program; the hidden picture store keeps nothing alive.
    return app.exec();
}
