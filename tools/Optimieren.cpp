/*
 * Fits the scheduler's weights to a review log and prints them as one tab-separated line with four
 * decimals.
 */
#include "tools/Optimieren.h"

#include "lernplan/FsrsOptimizer.h"
#include "tools/ReviewLog.h"

#include <QStringList>

#include <cstdio>

int optimizeWeights(const QString& logPath)
{
    const ReviewLog log = readReviewLog(logPath);
    // A failed read leaves a message in log.error and prints no weights.
    if (!log.error.isEmpty()) {
        std::fprintf(stderr, "cardtool: %s\n", log.error.toUtf8().constData());
        return 1;
    }
    const auto fit = lernplan::fitWeights(lernplan::formItems(log.grades));
    // An empty result prints nothing here and exits with 1.
    if (!fit)
        return 1;
    QStringList fields;
    for (double w : fit->weights)
        fields << QString::number(w, 'f', 4);
    const QByteArray line = (fields.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8();
    if (std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout) != std::size_t(line.size())
        || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "cardtool: stdout: Ausgabe fehlgeschlagen.\n");
        return 1;
    }
    // The weights line is printed either way; stderr then notes when there were too few reviews,
    // so that only the defaults or just w0 to w3 apply.
    if (fit->kind == lernplan::FitKind::Defaults)
        std::fprintf(stderr, "cardtool: Zu wenige Wiederholungen für eine Anpassung (%zu, nötig sind %zu); "
                             "es gelten die Standardwerte.\n",
                     fit->items, lernplan::MinItemsToFit);
    else if (fit->kind == lernplan::FitKind::InitialStability)
        std::fprintf(stderr, "cardtool: Wenige Wiederholungen (%zu, für alle Parameter nötig sind %zu); "
                             "angepasst sind nur die Anfangsstabilitäten w0 bis w3.\n",
                     fit->items, lernplan::MinItemsToTrain);
    return 0;
}
