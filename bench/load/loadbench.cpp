// How long a learner waits after pressing the open button: a 32767-card file
// is chosen in the open dialog of a running merkzug or zweiblick, and the time
// runs from the click on OK until the window has painted the first card.
// Runs offscreen.
//
//   loadbench [--runs N] [--program merkzug|zweiblick] [FILE...]
//
// Two kinds of load are measured for each program and file:
//  - first: the first load after the program started, each run in a fresh
//    process (loadbench starts itself again), so the load pays for every page
//    of memory it takes, as a learner's first load does;
//  - later: a later load in one running program, after one warm-up load,
//    when the memory of the previous set is the process's already.
//
// Without files it measures two generated sets of 32767 cards in bench/data/
// (made with cardgen when missing): one with short, everyday texts and the
// generator's default with long texts.

#include "../common/BenchData.h"
#include "compare/Alle.h"
#include "learn/ALLE.h"
#include "learners/LearningState.h"
#include "platform/FileLists.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "learners/LearnerState.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Timing {
    double closed = 0; // OK click -> dialog closed (read, set swapped, dialog gone)
    double shown = 0;  // OK click -> first card painted in the window
};

// What differs between the two learner programs for a load.
struct Program {
    const char* name;
    learners::LearnerProgram kind;
    const char* loadButton; // opens the open dialog from the running window
    const char* cardLabel;  // shows the first card's word after a load
};

const Program Programs[] = {
    {"merkzug", learners::LearnerProgram::Merkzug, "HoleVokabeln_Button", "VokabelFeld"},
    {"zweiblick", learners::LearnerProgram::Zweiblick, "NeueVokabelnHolen", "VokabelFeld(0)"},
};

const Program* findProgram(const QString& name)
{
    for (const Program& p : Programs) {
        if (name == QLatin1String(p.name))
            return &p;
    }
    return nullptr;
}

// A started program with its window on screen and no set loaded: the window
// start's open dialog was left without a file (nothing queued, so ModalTest
// closes it).
class Session {
public:
    Session(const Program& program, const QString& folder) : m_program(program), m_state(program.kind)
    {
        m_state.startFolder = folder;
        if (program.kind == learners::LearnerProgram::Merkzug) {
            auto window = std::make_unique<learn::ALLE>(m_state, m_random);
            window->show();
            window->windowStart();
            m_window = std::move(window);
        } else {
            auto window = std::make_unique<compare::Alle>(m_state, m_random);
            window->show();
            window->windowStart();
            m_window = std::move(window);
        }
    }

    // One load of `file` through the window's load button; false when the
    // card did not appear.
    bool load(const QFileInfo& file, Timing& t)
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
        const auto& controls = m_window->controls();
        auto* label = controls.get<QLabel>(QString::fromLatin1(m_program.cardLabel));
        QTest::mouseClick(controls.widget(QString::fromLatin1(m_program.loadButton)), Qt::LeftButton);
        // The load reset has run; the card is on screen once the window has painted.
        m_window->repaint();
        t.shown = clock.nsecsElapsed() / 1e6;
        const bool ok = driven && label && !label->text().isEmpty() && m_state.setLoaded;
        if (!ok) {
            const auto boxes = platform::MessageBoxTest::shown();
            std::fprintf(stderr, "loadbench: %s did not load in %s%s%s\n", qPrintable(file.filePath()),
                         m_program.name, boxes.isEmpty() ? "" : ": ",
                         boxes.isEmpty() ? "" : qPrintable(boxes.last().text));
        }
        return ok;
    }

    int cardCount() const { return m_state.set.cardCount; }

private:
    static bool clickFile(QDialog* dialog, const QString& name)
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

    const Program& m_program;
    learners::LearnerState m_state;
    learners::Random m_random;
    std::unique_ptr<learners::LearnerWindow> m_window;
};

struct Series {
    std::vector<double> closed, shown;
    void add(const Timing& t)
    {
        closed.push_back(t.closed);
        shown.push_back(t.shown);
    }
};

void printRow(const Program& program, const QFileInfo& file, const char* kind, int cards, const Series& s)
{
    if (s.closed.empty())
        return;
    const bench::Figures closed = bench::figures(s.closed), shown = bench::figures(s.shown);
    std::printf("%-9s %-16s %7.1f %6d  %-5s | %7.1f %7.1f %7.1f ms | %7.1f %7.1f %7.1f ms\n", program.name,
                qPrintable(file.fileName()), file.size() / 1e6, cards, kind, closed.min, closed.med, closed.max,
                shown.min, shown.med, shown.max);
    std::fflush(stdout);
}

// The child of a first-load run: starts the program, loads the file once and
// prints the two spans and the card count.
int firstLoadChild(const Program& program, const QString& path)
{
    const QFileInfo file(path);
    Session session(program, file.absolutePath());
    Timing t;
    if (!session.load(file, t))
        return 1;
    std::printf("%.4f %.4f %d\n", t.closed, t.shown, session.cardCount());
    return 0;
}

// One first load in a fresh process.
bool firstLoad(const Program& program, const QString& path, Timing& t, int& cards)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--first-load"), QString::fromLatin1(program.name), path});
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return false;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 3)
        return false;
    t.closed = fields[0].toDouble();
    t.shown = fields[1].toDouble();
    cards = fields[2].toInt();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::initFonts();
    platform::ModalTest::enable();
    platform::MessageBoxTest::enable();

    int runs = 10;
    QStringList files;
    std::vector<const Program*> programs;
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("--first-load")) {
        const Program* program = findProgram(args[1]);
        if (!program)
            return 2;
        app.setApplicationName(QString::fromLatin1(program->name));
        return firstLoadChild(*program, args[2]);
    }
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size()) {
            runs = std::max(1, args[++i].toInt());
        } else if (args[i] == QLatin1String("--program") && i + 1 < args.size()) {
            const Program* program = findProgram(args[++i]);
            if (!program) {
                std::fprintf(stderr, "loadbench: no program %s (merkzug or zweiblick)\n", qPrintable(args[i]));
                return 2;
            }
            programs.push_back(program);
        } else {
            files << args[i];
        }
    }
    if (programs.empty()) {
        for (const Program& p : Programs)
            programs.push_back(&p);
    }
    if (files.isEmpty()) {
        files = bench::defaultFiles();
        if (files.contains(QString())) {
            std::fprintf(stderr, "loadbench: cannot generate the card files with %s\n", CARDGEN_PATH);
            return 1;
        }
    }

    std::printf("OK click to first card shown, %d runs each: first = first load in a fresh process, "
                "later = later load in a running program (after one warm-up load)\n",
                runs);
    std::printf("%-9s %-16s %7s %6s  %-5s | %-26s | %-26s\n", "program", "file", "MB", "cards", "load",
                "dialog closed min/med/max", "card shown min/med/max");
    bool allShown = true;
    for (const Program* program : programs) {
        app.setApplicationName(QString::fromLatin1(program->name));
        for (const QString& path : files) {
            const QFileInfo file(path);
            Series first;
            int cards = 0;
            for (int run = 0; run < runs; ++run) {
                Timing t;
                if (!firstLoad(*program, file.absoluteFilePath(), t, cards)) {
                    allShown = false;
                    break;
                }
                first.add(t);
            }
            printRow(*program, file, "first", cards, first);

            Session session(*program, file.absolutePath());
            Series later;
            for (int run = 0; run <= runs; ++run) {
                Timing t;
                if (!session.load(file, t)) {
                    allShown = false;
                    break;
                }
                if (run > 0) // the warm-up: the first load also fills caches and the font database
                    later.add(t);
                QCoreApplication::processEvents(); // let the dialog's deferred deletion run
            }
            printRow(*program, file, "later", session.cardCount(), later);
        }
    }
    return allShown ? 0 : 1;
}
