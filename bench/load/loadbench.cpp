// How long a learner waits after pressing the open button: a 32767-card file
// is chosen in the open dialog of a running merkzug (a later load, which shows
// a card at once), and the time runs from the click on OK until the learn
// window has painted the first card. Runs offscreen.
//
//   loadbench [--runs N] [FILE...]
//
// Without files it measures two generated sets of 32767 cards in bench/data/
// (made with cardgen when missing): one with short, everyday texts and the
// generator's default with long texts.

#include "learn/ALLE.h"
#include "learn/LearningState.h"
#include "platform/FileLists.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "shared_ui/LearnerState.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Timing {
    double closed = 0; // OK click -> dialog closed (read, set swapped, dialog gone)
    double shown = 0;  // OK click -> first card painted in the learn window
};

bool clickFile(QDialog* dialog, const QString& name)
{
    auto* list = dialog->findChild<platform::FileList*>(QStringLiteral("DateienFeld"));
    if (!list)
        return false;
    const auto items = list->findItems(name, Qt::MatchExactly);
    if (items.size() != 1)
        return false;
    list->scrollToItem(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    return true;
}

// One later load of `file` in `window`; false when the card did not appear.
bool measureOnce(learn::ALLE& window, const QFileInfo& file, Timing& t)
{
    QElapsedTimer clock;
    bool driven = false;
    platform::ModalTest::queueDriver([&](QDialog* dialog) {
        if (!clickFile(dialog, file.fileName()))
            return;
        auto* ok = dialog->findChild<QWidget*>(QStringLiteral("OK"));
        if (!ok)
            return;
        QObject::connect(dialog, &QDialog::finished, dialog, [&] { t.closed = clock.nsecsElapsed() / 1e6; });
        driven = true;
        clock.start();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    auto* label = window.controls().get<QLabel>(QStringLiteral("VokabelFeld"));
    QTest::mouseClick(window.controls().widget(QStringLiteral("HoleVokabeln_Button")), Qt::LeftButton);
    // The load reset has run; the card is on screen once the window has painted.
    window.repaint();
    t.shown = clock.nsecsElapsed() / 1e6;
    return driven && label && !label->text().isEmpty();
}

QString ensureFile(const QString& name, const QStringList& cardgenArgs)
{
    const QString path = QStringLiteral(BENCH_DATA_DIR "/") + name;
    if (QFileInfo::exists(path))
        return path;
    std::printf("generating %s ...\n", qPrintable(path));
    std::fflush(stdout);
    if (QProcess::execute(QStringLiteral(CARDGEN_PATH), cardgenArgs + QStringList{path}) != 0)
        return {};
    return path;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("merkzug"));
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
        // About 100 bytes per card, like a real vocabulary set...
        files << ensureFile(QStringLiteral("load_32767.vkd"), {"--bytes", "3300000"});
        // ...and the generator's default, long texts of about 780 bytes per card.
        files << ensureFile(QStringLiteral("cards_32767.vkd"), {});
        if (files.contains(QString())) {
            std::fprintf(stderr, "loadbench: cannot generate the card files with %s\n", CARDGEN_PATH);
            return 1;
        }
    }

    platform::ModalTest::enable();
    platform::MessageBoxTest::enable();
    std::printf("OK click to first card shown, merkzug, later load, %d runs each (plus one warm-up)\n", runs);
    std::printf("%-18s %9s %7s | %-27s | %-27s\n", "file", "size MB", "cards", "dialog closed  min/med/max",
                "card shown  min/med/max");
    bool allShown = true;
    for (const QString& path : files) {
        const QFileInfo file(path);
        shared_ui::LearnerState state(shared_ui::LearnerProgram::Merkzug);
        state.startFolder = file.absolutePath();
        learn::Random random;
        learn::ALLE window(state, random);
        window.show();
        // Program start: the first dialog is left with its exit button (queued
        // nothing, so ModalTest closes it), the window is then ready for loads.
        window.windowStart();

        std::vector<double> closed, shown;
        for (int run = 0; run <= runs; ++run) {
            Timing t;
            if (!measureOnce(window, file, t) || !state.setLoaded) {
                const auto boxes = platform::MessageBoxTest::shown();
                std::fprintf(stderr, "loadbench: %s did not load%s%s\n", qPrintable(path),
                             boxes.isEmpty() ? "" : ": ", boxes.isEmpty() ? "" : qPrintable(boxes.last().text));
                allShown = false;
                break;
            }
            if (run == 0)
                continue; // warm-up: the first load also fills caches and the font database
            closed.push_back(t.closed);
            shown.push_back(t.shown);
            QCoreApplication::processEvents(); // let the dialog's deferred deletion run
        }
        if (closed.empty())
            continue;
        std::printf("%-18s %9.1f %7d | %7.1f %7.1f %7.1f ms    | %7.1f %7.1f %7.1f ms\n",
                    qPrintable(file.fileName()), file.size() / 1e6, int(state.set.cardCount),
                    *std::min_element(closed.begin(), closed.end()), median(closed),
                    *std::max_element(closed.begin(), closed.end()), *std::min_element(shown.begin(), shown.end()),
                    median(shown), *std::max_element(shown.begin(), shown.end()));
    }
    return allShown ? 0 : 1;
}
