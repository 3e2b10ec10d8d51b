// zweiblick: look at both faces of the cards of a set before learning them.

#include "compare/Alle.h"
#include "learners/LearningState.h"
#include "platform/Fonts.h"
#include "learners/LearnerState.h"
#include "shared_ui/ProgramArguments.h"

#include <QApplication>

namespace {

const shared_ui::ProgramInfo Info{
    "zweiblick",
    "Karteikarten ansehen: zweiblick zeigt beide Seiten einer Karte nebeneinander, vor dem Lernen.",
    "zeigt zweiblick zuerst den Dialog zum Öffnen einer Kartendatei."};

} // namespace

int main(int argc, char** argv)
{
    if (const auto code = shared_ui::answerHelpOrVersion(argc, argv, Info))
        return *code;
    platform::startFontConfiguration();
    QApplication app(argc, argv);
    const shared_ui::StartArguments start = shared_ui::startProgram(app, Info);
    if (start.exitCode)
        return *start.exitCode;

    // The open dialog starts at the folder the program was started in, as in
    // merkzug (startFolder left empty).
    learners::LearnerState state(learners::LearnerProgram::Zweiblick);
    learners::Random random;
    compare::Alle window(state, random);
    window.showAtStart(start.file);
    // Closing the window ends the program; the hidden picture store keeps nothing alive.
    return app.exec();
}
