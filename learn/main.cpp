// merkzug: learn with one face of a card at a time.

#include "learn/ALLE.h"
#include "learners/LearningState.h"
#include "platform/Fonts.h"
#include "learners/LearnerState.h"
#include "shared_ui/ProgramArguments.h"

#include <QApplication>

namespace {

const shared_ui::ProgramInfo Info{
    "merkzug",
    "Lernen mit Karteikarten: merkzug zeigt eine Seite einer Karte, die Drehtaste die andere.",
    "zeigt merkzug zuerst den Dialog zum Öffnen einer Kartendatei."};

} // namespace

int main(int argc, char** argv)
{
    // Help and version requests are answered before any QApplication exists; when one is answered,
    // its code ends the program and no window is made.
    if (const auto code = shared_ui::answerHelpOrVersion(argc, argv, Info))
        return *code;
    platform::startFontConfiguration();
    QApplication app(argc, argv);
    const shared_ui::StartArguments start = shared_ui::startProgram(app, Info);
    // A set exit code from startProgram ends the program before any card state or window is made.
    if (start.exitCode)
        return *start.exitCode;

    learners::LearnerState state(learners::LearnerProgram::Merkzug);
    learners::Random random; // one fixed seed at every start
    // The window takes state and random by reference; declared before it, they are destroyed after
    // it.
    learn::ALLE window(state, random);
    window.showAtStart(start.file);
    return app.exec();
}
