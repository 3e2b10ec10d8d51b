#pragma once
// cardtool lernplan --optimieren: FSRS-6's weights fitted to a review log.

#include <QString>

// Prints the 21 weights, tab-separated, on one line; returns the exit code.
int optimizeWeights(const QString& logPath);
