#pragma once
// ALLE, the learn window of merkzug: one face of a card at a time, the turn
// buttons and the side switch. What zweiblick's window has too (fonts, hints,
// help frame, exit and web windows) comes from the learner window base.

#include "learn/PlanLearning.h"
#include "learners/LearnerWindow.h"

#include <QString>

class QLabel;
class QLineEdit;

namespace platform { class ImageButton; }

namespace learn {

class ALLE : public learners::LearnerWindow, private PlanView {
    Q_OBJECT
public:
    ALLE(learners::LearnerState& state, learners::Random& random, QWidget* parent = nullptr);
    ~ALLE() override;

    // The Load event: centre, sunken edge, load reset, German face leading.
    void windowStart() override;
    // Shows the open dialog and starts a new pass on the set it leaves.
    void loadReset() override;

    // Puts one face of one card on screen. Card 0 is the empty element 0.
    void ShowCard(const QString& sideCode, std::int16_t card);
    void ShowGermanFace();
    void ShowForeignFace();

    // Commands, as the controls and the menu reach them.
    void sideSwitch();            // Sprachumschaltung

    // "nächste" and "raus": the plan's grades while its session runs.
    void nextCard();
    void removeCard();
    // The menu entry "Lernplan" and the statistics window.
    void togglePlan(bool on);
    void showStatistics();
    // Where the plan keeps its database (tests give a temporary folder).
    void setPlanFolder(const QString& folder) { m_plan.setFolder(folder); }
    PlanLearning& plan() { return m_plan; }

    QString leadingSide() const { return m_leadingSide; }
    QString sideCode() const { return m_sideCode; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // LearningView
    void setTitleText(const QString& text) override;
    void setRestText(const QString& text) override;
    void setStepText(const QString& text) override;
    void showCard(std::int16_t card) override;

    // PlanView
    void planShowCard(std::int16_t card) override;
    void planRestText(const QString& text) override;
    void planTitleText(const QString& text) override;
    bool planAskLearnFreely(const QString& text) override;
    void planMessage(const QString& text) override;
    void planChecked(bool on) override;
    void planLearnFreely() override;
    void planNews(const QString& text) override;

    // LearnerWindow
    void spaceDown() override;
    void spaceUp() override;
    QList<learners::FaceInView> facesInView() const override;
    std::int16_t cardInView() const override;

    void buildMenu();
    void buildControls();
    void connectCommands();
    void setHints();

    QString m_leadingSide;
    QString m_sideCode;
    QString m_faceOnScreen; // "D" or "F": the face ShowCard put on screen last
    platform::ImageButton* m_heldBySpace = nullptr;
    PlanLearning m_plan;
    std::int16_t m_shownCard = 0; // the card the plan or the window put on screen last
    QString m_planTitle;          // the session's title line

    // Controls, found by name after the table has built them.
    QLabel* m_vokabelFeld = nullptr;
    QLabel* m_lautschriftFeld = nullptr;
    QLabel* m_textFeld = nullptr;
    QLineEdit* m_maxLernFeld = nullptr;
    QLineEdit* m_vokNr = nullptr;
    platform::ImageButton* m_drehTaste = nullptr;
    platform::ImageButton* m_drehTaste2 = nullptr;
};

} // namespace learn
