// What starting to speak costs a window: the time and CPU time the window's
// thread spends in one "Vorlesen" (the call that hands the faces to the
// speech thread), with the real speech service behind it. The first call
// also starts the speech thread; it is timed on its own.
//
//   speechbench [ROUNDS]      (default 200; prints medians in microseconds)

#include "common/Timing.h"
#include "platform/Speech.h"
#include "shared_ui/CardSpeech.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    int problems = 0;
    platform::speech::setProblemHandler(&app, [&problems](platform::SpeechProblem p, const std::optional<QLocale>&) {
        ++problems;
        std::fprintf(stderr, "speech problem %d\n", int(p));
    });
    const QList<platform::Utterance> faces{shared_ui::germanFace(QStringLiteral("die Nacht"), QString()),
                                           shared_ui::foreignFace(QStringLiteral("night"), QString(),
                                                                  QStringLiteral("Englisch"), false)};
    std::vector<double> wall, cpu;
    double firstWall = 0, firstCpu = 0;
    int round = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        QElapsedTimer timer;
        const double c0 = 1e3 * bench::threadCpuMs();
        timer.start();
        platform::speech::say(faces);
        const double w = timer.nsecsElapsed() / 1e3;
        const double c = 1e3 * bench::threadCpuMs() - c0;
        if (round == 0) {
            firstWall = w;
            firstCpu = c;
        } else {
            wall.push_back(w);
            cpu.push_back(c);
        }
        if (++round > rounds) {
            tick.stop();
            platform::speech::stop();
            app.quit();
        }
    });
    tick.start();
    app.exec();
    std::printf("first say (starts the speech thread): %.1f us wall, %.1f us CPU\n", firstWall, firstCpu);
    std::printf("say, median of %d: %.1f us wall, %.1f us CPU; problems reported: %d\n", rounds, bench::median(wall),
                bench::median(cpu), problems);
    return 0;
}
