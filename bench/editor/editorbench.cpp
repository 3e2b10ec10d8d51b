// What an editor user waits for with a full set: a 32767-card file is opened
// in a running wortwerk (from the click on the open dialog's OK until card 1 is
// painted in the editor window), and saved through the save dialog (from the
// click on the save button of the dialog until the file is on disk and the
// dialog gone). Runs offscreen.
//
//   editorbench [--runs N] [FILE...]
//
// Without files it measures the two generated sets of bench/data/ (made with
// cardgen when missing), as loadbench does.

#include "../common/BenchData.h"
#include "editor/NeueVokabeln.h"
#include "editor/oeffnen.h"
#include "platform/FileLists.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "shared_ui/FilePanel.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Open: OK click -> card 1 painted. False when the card did not come.
bool openOnce(editor::NeueVokabeln& window, const QFileInfo& file, double& ms)
{
    QElapsedTimer clock;
    bool driven = false;
    platform::ModalTest::queueDriver([&](QDialog* dialog) {
        auto* d = qobject_cast<editor::oeffnen*>(dialog);
        platform::FileList* list = d->panel()->files();
        const auto items = list->findItems(file.fileName(), Qt::MatchExactly);
        if (items.size() != 1)
            return;
        list->scrollToItem(items.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
        driven = true;
        clock.start();
        click(d->controls().widget(QStringLiteral("OK")));
    });
    click(window.controls().widget(QStringLiteral("DateiÖffnen")));
    window.repaint();
    ms = clock.nsecsElapsed() / 1e6;
    auto* german = window.controls().get<QPlainTextEdit>(QStringLiteral("VokabelInput"), 2);
    return driven && !german->toPlainText().isEmpty();
}

// Save: cmdSave click -> file written and dialog gone.
bool saveOnce(editor::NeueVokabeln& window, const QString& target, double& ms)
{
    QElapsedTimer clock;
    platform::MessageBoxTest::queueAnswer(platform::MsgAnswer::Yes); // overwrite after the first run
    platform::ModalTest::queueDriver([&](QDialog* dialog) {
        clock.start();
        click(dialog->findChild<QWidget*>(QStringLiteral("cmdSave")));
    });
    QFile::remove(target);
    click(window.controls().widget(QStringLiteral("SichereDatei")));
    ms = clock.nsecsElapsed() / 1e6;
    return QFileInfo::exists(target);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("wortwerk"));
    platform::initFonts();

    int runs = 10;
    QStringList files;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else
            files << args[i];
    }
    if (files.isEmpty()) {
        files = bench::defaultFiles();
        if (files.contains(QString())) {
            std::fprintf(stderr, "editorbench: cannot generate the card files with %s\n", CARDGEN_PATH);
            return 1;
        }
    }

    platform::ModalTest::enable();
    platform::MessageBoxTest::enable();
    QTemporaryDir out;
    std::printf("wortwerk, %d runs each (plus one warm-up)\n", runs);
    std::printf("%-18s %9s | %-27s | %-27s\n", "file", "size MB", "open: card 1 shown min/med/max",
                "save: file on disk min/med/max");
    bool ok = true;
    for (const QString& path : files) {
        const QFileInfo file(path);
        QDir::setCurrent(file.absolutePath()); // the open dialog starts here
        editor::EditorState state;
        editor::NeueVokabeln window(state);
        window.show();
        window.windowLoad();
        std::vector<double> opened, saved;
        for (int run = 0; run <= runs && ok; ++run) {
            double o = 0, s = 0;
            state.rememberedFolder.clear();
            if (!openOnce(window, file, o) || !state.setLoaded) {
                std::fprintf(stderr, "editorbench: %s did not open\n", qPrintable(path));
                ok = false;
                break;
            }
            state.rememberedFolder = out.path(); // the save goes elsewhere
            if (!saveOnce(window, QDir(out.path()).filePath(file.completeBaseName() + ".vkd"), s)) {
                std::fprintf(stderr, "editorbench: %s was not saved\n", qPrintable(path));
                ok = false;
                break;
            }
            QCoreApplication::processEvents();
            if (run == 0)
                continue;
            opened.push_back(o);
            saved.push_back(s);
        }
        if (opened.empty())
            continue;
        const bench::Figures fo = bench::figures(opened), fs = bench::figures(saved);
        std::printf("%-18s %9.1f | %7.1f %7.1f %7.1f ms    | %7.1f %7.1f %7.1f ms\n", qPrintable(file.fileName()),
                    file.size() / 1e6, fo.min, fo.med, fo.max, fs.min, fs.med, fs.max);
    }
    return ok ? 0 : 1;
}
