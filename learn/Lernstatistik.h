#pragma once
// "Lernstatistik …": the plan's numbers for the set in memory as pictures a
// learner would rather look at than read (reviews due per day, cards by
// state, retention of the last 30 days), the same numbers as text for screen
// readers and the keyboard, how the plan works, and its two settings.

#include "learn/PlanLearning.h"
#include "lernplan/PlanSettings.h"
#include "lernplan/Session.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <optional>

namespace learn {

using PlanLearningSync = PlanLearning::SyncChoice;

// The text summary of `stats` (nothing: no set loaded).
QString statisticsSummary(const std::optional<lernplan::Statistics>& stats, QDate today);
// The retention as the window shows it large: "87 %", or "–" without reviews.
QString retentionFigure(const lernplan::Statistics& stats);

class Lernstatistik : public QDialog {
    Q_OBJECT
public:
    Lernstatistik(const std::optional<lernplan::Statistics>& stats, const lernplan::PlanSettings& settings,
                  const QString& setTitle, QDate today, QWidget* parent = nullptr,
                  const PlanLearningSync& sync = {});

    // The settings as the learner left them in the window.
    lernplan::PlanSettings settings() const;
    // The sync folder and the computer's name as the learner left them.
    PlanLearningSync sync() const;
};

// Shows the window modally for the set in memory; keeps changed settings.
void showLernstatistik(QWidget* parent, PlanLearning& plan, const QString& setTitle);

} // namespace learn
