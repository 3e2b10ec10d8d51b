#pragma once
// What the benchmarks that load card files share: their generated files in
// bench/data/ and the figures they print.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

// bench/data/<name>, made with cardgen and `cardgenArgs` when missing; empty when that failed.
inline QString ensureFile(const QString& name, const QStringList& cardgenArgs)
{
    const QString path = QStringLiteral(BENCH_DATA_DIR "/") + name;
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(QStringLiteral(BENCH_DATA_DIR));
    std::printf("generating %s ...\n", qPrintable(path));
    std::fflush(stdout);
    if (QProcess::execute(QStringLiteral(CARDGEN_PATH), cardgenArgs + QStringList{path}) != 0)
        return {};
    return path;
}

// The two sets of 32767 cards both benchmarks measure: about 100 bytes per
// card, like a real vocabulary set, and the generator's default long texts.
inline QStringList defaultFiles()
{
    return {ensureFile(QStringLiteral("load_32767.vkd"), {"--bytes", "3300000"}),
            ensureFile(QStringLiteral("cards_32767.vkd"), {})};
}

struct Figures {
    double min, med, max;
};
inline Figures figures(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return {v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.back()};
}

} // namespace bench
