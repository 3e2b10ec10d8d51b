#pragma once
// "Parameter anpassen" in the Lernstatistik window: FSRS-6's weights fitted
// to the learner's own reviews (the set's plan, or all plans together), off
// the window's thread, its effect said in words; "Standardwerte" goes back.
// The window only forwards the clicks and shows what this class tells it.

#include "lernplan/FsrsOptimizer.h"
#include "lernplan/PlanSettings.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class QObject;

namespace learn {

class ParameterFitView {
public:
    virtual ~ParameterFitView() = default;
    // What the fit did or can do, in words.
    virtual void fitText(const QString& text) = 0;
    // 0..100 while a fit runs; -1 when none does.
    virtual void fitProgress(int percent) = 0;
    // Which commands can be used now.
    virtual void fitCommands(bool fit, bool defaults, bool scope) = 0;
};

// The reviews a fit can learn from.
struct FitLogs {
    std::vector<lernplan::LoggedGrade> set; // the set's plan
    std::vector<lernplan::LoggedGrade> all; // all plans together
};

class ParameterFit {
public:
    // Keeps new weights in the plan's settings (empty: the defaults); false
    // when that failed (the plan has said why).
    using Keep = std::function<bool(const std::optional<lernplan::Weights>&)>;

    ParameterFit(ParameterFitView& view, const std::optional<lernplan::Weights>& weights, FitLogs logs, Keep keep);
    // Stops a running fit and waits for it.
    ~ParameterFit();
    ParameterFit(const ParameterFit&) = delete;
    ParameterFit& operator=(const ParameterFit&) = delete;

    // The learner's choice: all plans together, or the set's.
    void setAllSets(bool all);
    bool allSets() const { return m_allSets; }
    // "Parameter anpassen": the fit starts on another thread.
    void fit();
    // "Standardwerte".
    void useDefaults();
    bool running() const { return m_worker.joinable() && !m_finished; }
    // The weights as the learner left them; empty: the defaults.
    std::optional<lernplan::Weights> weights() const { return m_weights; }

private:
    struct Outcome;

    ParameterFitView& m_view;
    std::optional<lernplan::Weights> m_weights;
    FitLogs m_logs;
    Keep m_keep;
    bool m_allSets = false;
    bool m_finished = true;
    std::size_t m_items = 0; // items of the chosen reviews
    std::atomic<bool> m_cancel{false};
    std::thread m_worker;
    std::unique_ptr<QObject> m_context; // receives the worker's reports on the window's thread

    const std::vector<lernplan::LoggedGrade>& chosenLog() const;
    void showState();
    void finished(const Outcome& outcome);
};

} // namespace learn
