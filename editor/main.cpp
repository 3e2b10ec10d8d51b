// wortwerk: the editor. Fonts, the program's state and its one window.
#include "editor/EditorState.h"
#include "editor/NeueVokabeln.h"
#include "platform/Fonts.h"
#include "shared_ui/ProgramArguments.h"

#include <QApplication>

#include <memory>

namespace {

const shared_ui::ProgramInfo Info{
    "wortwerk",
    "Kartensätze bearbeiten: wortwerk legt Karteikarten mit Vokabeln oder Fakten an und ändert sie.",
    "beginnt wortwerk mit einem neuen, leeren Kartensatz.",
    "Tabellen (*.tsv, *.csv, *.txt, etwa aus Anki oder einer Tabellenkalkulation) öffnet wortwerk als\n"
    "neuen, noch nicht gesicherten Kartensatz: als DATEI, im Öffnen-Dialog unter „Alle Dateien“ oder\n"
    "auf das Fenster gezogen. Strg+Umschalt+E schreibt den Kartensatz als Anki-Tabelle (*.tsv)\n"
    "oder als Anki-Paket (*.apkg), wie der Name es sagt.\n"};

// One run of the editor: its state and its window, fresh.
struct Editor {
    editor::EditorState state;
    editor::NeueVokabeln window{state};

    Editor()
    {
        window.show();
        window.windowLoad(); // centres the window, which needs its frame
    }
};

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

    auto run = std::make_unique<Editor>();
    if (!start.file.isEmpty()) {
        // The open command, the file loaded by the open button's steps. A
        // file it could not load has had its message; the editor then starts
        // as without a file, not as after a cancelled open.
        run->window.openFile(start.file);
        if (!run->state.setLoaded)
            run = std::make_unique<Editor>(); // made before the old one goes, so a window stays open
    }
    return app.exec();
}
