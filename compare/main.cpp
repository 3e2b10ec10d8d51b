// zweiblick: look at both faces of the cards of a set before learning them.

#include "compare/Alle.h"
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
    app.setApplicationName(QStringLiteral("zweiblick"));
    app.setDesktopFileName(QStringLiteral(VOKABEL_APP_ID ".Zweiblick"));
    const shared_ui::StartArguments start = shared_ui::readStartArguments(app.arguments(), Info);
    if (start.exitCode)
        return *start.exitCode;
    shared_ui::warnIfDataMissing(Info);
    platform::initFonts();
    shared_ui::useKitStyle();

    // The open dialog starts at the folder the program was started in, as in
    // merkzug (startFolder left empty).
    shared_ui::LearnerState state(shared_ui::LearnerProgram::Zweiblick);
    learn::Random random;
    compare::Alle window(state, random);
    // A file named on the command line is loaded in place of the open dialog.
    if (!start.file.isEmpty())
        shared_ui::setStartFile(&window, start.file);
    // As in merkzug: placed before it appears, then the window start runs once the
    // window is on screen, so the open dialog appears over it and the window gets
    // the keyboard back when the dialog closes.
    shared_ui::CentreWindow(&window);
    window.show();
    const auto windowStart = [&window] { window.windowStart(); };
    if (start.file.isEmpty())
        shared_ui::afterFirstPaint(&window, windowStart);
    else
        QTimer::singleShot(0, &window, windowStart); // the set is there at the first paint
    // Closing the window ends the program; the hidden picture store keeps nothing alive.
    return app.exec();
}
