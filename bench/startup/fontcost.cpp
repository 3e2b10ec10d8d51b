// What one more font costs a window at its first paint: Qt loads a font engine
// for every family, size and weight a window draws in (fontconfig's
// substitution and match for its rendering settings, FreeType's face and
// size), and renders each letter once. Paired in one process with drawing the
// same text in a font already in use, medians over the sizes tried.
//
//   QT_QPA_PLATFORM=offscreen build-release/bench/startup/fontcost [FAMILY]

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString family = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Liberation Sans");
    const QString text = QStringLiteral("Sprache eingeben – 1 von 0");
    QImage image(600, 80, QImage::Format_RGB32);
    QFont known(family);
    known.setPixelSize(13);
    { // the first font of the process pays fontconfig's and FreeType's start
        QPainter p(&image);
        p.setFont(known);
        p.drawText(4, 60, text);
    }
    std::vector<double> fresh, again, freshCpu, againCpu;
    for (int px = 14; px < 64; ++px) {
        for (const bool bold : {false, true}) {
            QFont font(family);
            font.setPixelSize(px);
            font.setBold(bold);
            QElapsedTimer t;
            t.start();
            double cpu = cpuMs();
            {
                QPainter p(&image);
                p.setFont(font);
                p.drawText(4, 60, text);
            }
            fresh.push_back(double(t.nsecsElapsed()) / 1e6);
            freshCpu.push_back(cpuMs() - cpu);
            t.restart();
            cpu = cpuMs();
            {
                QPainter p(&image);
                p.setFont(known);
                p.drawText(4, 60, text);
            }
            again.push_back(double(t.nsecsElapsed()) / 1e6);
            againCpu.push_back(cpuMs() - cpu);
        }
    }
    std::printf("%s, %zu sizes and weights, medians in ms:  wall     CPU\n", qPrintable(family), fresh.size());
    std::printf("  text in a font not yet used                  %.3f   %.3f\n", median(fresh), median(freshCpu));
    std::printf("  the same text in a font in use               %.3f   %.3f\n", median(again), median(againCpu));
    return 0;
}
