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

#include "common/Timing.h"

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
            double cpu = bench::threadCpuMs();
            {
                QPainter p(&image);
                p.setFont(font);
                p.drawText(4, 60, text);
            }
            fresh.push_back(double(t.nsecsElapsed()) / 1e6);
            freshCpu.push_back(bench::threadCpuMs() - cpu);
            t.restart();
            cpu = bench::threadCpuMs();
            {
                QPainter p(&image);
                p.setFont(known);
                p.drawText(4, 60, text);
            }
            again.push_back(double(t.nsecsElapsed()) / 1e6);
            againCpu.push_back(bench::threadCpuMs() - cpu);
        }
    }
    std::printf("%s, %zu sizes and weights, medians in ms:  wall     CPU\n", qPrintable(family), fresh.size());
    std::printf("  text in a font not yet used                  %.3f   %.3f\n", bench::median(fresh), bench::median(freshCpu));
    std::printf("  the same text in a font in use               %.3f   %.3f\n", bench::median(again), bench::median(againCpu));
    return 0;
}
