// merkzug: learn with one face of a card at a time.

#include "learn/ALLE.h"
#include "learn/LearningState.h"
#include "platform/Fonts.h"
#include "shared_ui/KitStyle.h"
#include "shared_ui/LearnerState.h"
#include "shared_ui/ProgramArguments.h"
#include "shared_ui/StartFile.h"
#include "shared_ui/WindowHelpers.h"

#include <QApplication>
#include <QTimer>

namespace {

const shared_ui::ProgramInfo Info{
    "merkzug",
    "Lernen mit Karteikarten: merkzug zeigt eine Seite einer Karte, die Drehtaste die andere.",
    "zeigt merkzug zuerst den Dialog zum Öffnen einer Kartendatei."};

} // namespace

int main(int argc, char** argv)
{
    if (const auto code = shared_ui::answerHelpOrVersion(argc, argv, Info))
        return *code;
    platform::startFontConfiguration();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("merkzug"));
    app.setDesktopFileName(QStringLiteral(VOKABEL_APP_ID ".Merkzug"));
    const shared_ui::StartArguments start = shared_ui::readStartArguments(app.arguments(), Info);
    if (start.exitCode)
        return *start.exitCode;
    shared_ui::warnIfDataMissing(Info);
    platform::initFonts();
    shared_ui::useKitStyle();

    shared_ui::LearnerState state(shared_ui::LearnerProgram::Merkzug);
    learn::Random random; // one fixed seed at every start
    learn::ALLE window(state, random);
    // A file named on the command line is loaded in place of the open dialog.
    if (!start.file.isEmpty())
        shared_ui::setStartFile(&window, start.file);
    // Placed before it appears, so it does not jump when the window start centres it.
    shared_ui::CentreWindow(&window);
    window.show();
    // The window start runs once the window is on screen, so the open dialog
    // it shows first appears over the centred learn window. A file named on
    // the command line is loaded before the window is first drawn: it appears
    // with the set.
    const auto windowStart = [&window] { window.windowStart(); };
    if (start.file.isEmpty())
        shared_ui::afterFirstPaint(&window, windowStart);
    else
        QTimer::singleShot(0, &window, windowStart);
    return app.exec();
}
