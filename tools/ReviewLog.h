#pragma once
// A review log as cardtool reads it: one grade a line, card, UTC date
// (YYYY-MM-DD, or YYYY-MM-DD HH:MM) and grade 1..4, separated by tabs,
// in time order.

#include "lernplan/FsrsItems.h"

#include <QString>

#include <vector>

struct ReviewLog {
    std::vector<lernplan::LoggedGrade> grades; // cards numbered in order of appearance
    QString error;                              // German, with the line; empty when read
};

ReviewLog readReviewLog(const QString& path);
