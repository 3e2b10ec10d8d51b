// picturebake: draws every picture once at the build, for displays of plain
// pixel density, so the programs show them without drawing SVG at start.
//
//   picturebake SOURCE_DIR OUT_DIR relative/path.svg ...
//
// writes OUT_DIR/relative/path.svg.px for each. The drawing is the programs'
// own (renderSvg), with the fonts of this machine, as the programs would draw
// them here.

#include "images/SvgRender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    // Text in pictures needs the font database, which needs a platform; none
    // is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: picturebake SOURCE_DIR OUT_DIR FILE.svg ...\n");
        return 2;
    }
    // The pictures' text is set in DejaVu Sans; drawn here with another font,
    // they would show it wherever the programs run.
    if (!QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")))
        std::fprintf(stderr, "picturebake: warning: the font DejaVu Sans is not installed "
                             "(fonts-dejavu-core); the pictures' text is drawn with another\n");
    const QDir source(args.at(1));
    const QDir out(args.at(2));
    for (qsizetype i = 3; i < args.size(); ++i) {
        const QString rel = args.at(i);
        const QImage img = images::renderSvg(source.filePath(rel), 1.0);
        if (img.isNull()) {
            std::fprintf(stderr, "picturebake: %s is no picture\n", qPrintable(rel));
            return 1;
        }
        const QString target = out.filePath(rel + QStringLiteral(".px"));
        QDir().mkpath(QFileInfo(target).path());
        QSaveFile f(target);
        if (!f.open(QIODevice::WriteOnly) || f.write(images::packPicture(img)) < 0 || !f.commit()) {
            std::fprintf(stderr, "picturebake: cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}
