#pragma once
// The Lernstatistik window's part for the parameter fit: its rows, and the
// view ParameterFit talks to. It only forwards clicks and shows.

#include "learn/ParameterFit.h"
#include "shared_ui/ControlTable.h"

#include <QList>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace learn {

// The rows, `top` twips down the window; they take FitPanelHeight twips.
QList<shared_ui::ControlRow> fitPanelRows(int top);
inline constexpr int FitPanelHeight = 1500;

class FitPanel : private ParameterFitView {
public:
    FitPanel(const shared_ui::Controls& controls, const std::optional<lernplan::Weights>& weights, FitLogs logs,
             ParameterFit::Keep keep);
    ~FitPanel() override;

    std::optional<lernplan::Weights> weights() const { return m_fit->weights(); }
    // The first and last control in the keyboard's order.
    QWidget* first() const;
    QWidget* last() const;

private:
    QLabel* m_text;
    QProgressBar* m_progress;
    QRadioButton* m_set;
    QRadioButton* m_all;
    QPushButton* m_fitButton;
    QPushButton* m_defaults;
    std::unique_ptr<ParameterFit> m_fit;

    void fitText(const QString& text) override;
    void fitProgress(int percent) override;
    void fitCommands(bool fit, bool defaults, bool scope) override;
};

} // namespace learn
