#pragma once
// The compare window of zweiblick: both faces of a card side by side (foreign
// left, German right), covers over either side, and the card commands of the
// shared learning state in its compare variant.

#include "learners/LearnerWindow.h"

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;

namespace platform { class ImageButton; }

namespace compare {

class Alle : public learners::LearnerWindow {
    Q_OBJECT
public:
    Alle(learners::LearnerState& state, learners::Random& random, QWidget* parent = nullptr);
    ~Alle() override;

    // The window's load: centre, sunken edge, load reset, default pointer, no covers.
    void windowStart() override;

    // Both faces of card `card` on screen; "@" in its texts becomes a carriage
    // return, stored back into the set.
    void ShowCard(std::int16_t card);

    // Commands, as the controls and the menu reach them.
    void loadReset() override;
    void loadAndGoToFirst();        // Kopf, TitelText
    void cardCommand(int index);    // Taste(index): 0 next card, 1 remove
    void readmitAll();              // Neu_mischen_Taste
    void coverCommand(int index);   // Abdeckung_Button(index): 0 right, 1 left

    bool coverLeft() const { return m_coverLeft; }
    bool coverRight() const { return m_coverRight; }

    // The fixed texts of the window that tests and the help frame share.
    static const QString Caption;
    static const QString ReadmitMessage;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // LearningView
    void setRestText(const QString& text) override;
    void setStepText(const QString& text) override;
    void showCard(std::int16_t card) override;
    void readmitted() override;
    // LearnerWindow
    void spaceDown() override;
    void spaceUp() override;
    QList<learners::FaceInView> facesInView() const override;

    // The covers as the flags say, lifted while Space is held.
    void showCovers();

    void buildMenu();
    void buildControls();
    void connectCommands();
    void setHints();
    QString cardCountText() const;

    bool m_coverLeft = false;
    bool m_coverRight = false;
    bool m_peeking = false; // Space held: the covers are lifted

    // Controls, found by name after the table has built them.
    QLabel* m_seitenInfo = nullptr;
    QLabel* m_maxLernFeld = nullptr;
    QLabel* m_vokNr = nullptr;
    std::array<QLabel*, 2> m_vokabelFeld{};
    std::array<QLabel*, 2> m_textFeld{};
    QLabel* m_lautschriftFeld = nullptr;
    platform::ImageButton* m_neuMischen = nullptr;
    std::array<QPushButton*, 2> m_abdeckungButton{};
    std::array<QGroupBox*, 2> m_abdeckung{};
};

} // namespace compare
