#pragma once
// The compare window of zweiblick: both faces of a card side by side (foreign
// left, German right), covers over either side, and the card commands of the
// shared learning state in its compare variant.

#include "learn/LearningState.h"
#include "shared_ui/ControlTable.h"
#include "shared_ui/FontModes.h"
#include "shared_ui/LearnerState.h"

#include <QHash>
#include <QMainWindow>
#include <array>
#include <cstdint>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

namespace platform { class ImageButton; }

namespace compare {

class Alle : public QMainWindow, private learn::LearningView {
    Q_OBJECT
public:
    Alle(shared_ui::LearnerState& state, learn::Random& random, QWidget* parent = nullptr);
    ~Alle() override;

    // The window's load: centre, sunken edge, load reset, default pointer, no covers.
    void windowStart();

    // Both faces of card `card` on screen; "@" in its texts becomes a carriage
    // return, stored back into the set.
    void ShowCard(std::int16_t card);

    // Commands, as the controls and the menu reach them.
    void loadReset();
    void loadAndGoToFirst();        // Kopf, TitelText
    void cardCommand(int index);    // Taste(index): 0 next card, 1 remove
    void readmitAll();              // Neu_mischen_Taste
    void coverCommand(int index);   // Abdeckung_Button(index): 0 right, 1 left
    void fontMode(int index);       // Schrift_setzen(index)
    void fontSize(int index);       // Schrift_Größe(index)
    void ApplyFonts();
    void toggleHintFields();        // TextTaste
    void toggleHelp();              // HilfeTaste
    void exitWindow();              // OK_Taste
    void endAtOnce();               // mnu_Beenden
    void webLinks();                // MyWeb

    bool coverLeft() const { return m_coverLeft; }
    bool coverRight() const { return m_coverRight; }
    QString wordFont() const { return m_wordFont; }
    QString phoneticFont() const { return m_phoneticFont; }
    learn::LearningState& learning() { return m_learning; }

    // The fixed texts of the window that tests and the help frame share.
    static const QString Caption;
    static const QString ReadmitMessage;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // learn::LearningView
    void setRestText(const QString& text) override;
    void setTotalText(const QString& text) override;
    void setStepText(const QString& text) override;
    void setTitleText(const QString& text) override;
    void showCard(std::int16_t card) override;
    void readmitted() override;

    void buildControls();
    void buildHelpFrame();
    void buildMenu();
    void connectControls();
    void setHints();
    QString title() const;
    QString cardCountText() const;

    shared_ui::LearnerState& m_state;
    learn::LearningState m_learning;

    bool m_coverLeft = false;
    bool m_coverRight = false;
    QString m_wordFont;
    QString m_phoneticFont;

    // Controls, found by name after the table has built them.
    QWidget* m_client = nullptr;
    shared_ui::Controls m_controls;
    platform::ImageButton* m_kopf = nullptr;
    QLabel* m_titelText = nullptr;
    QLabel* m_seitenInfo = nullptr;
    QLineEdit* m_maxVokFeld = nullptr;
    QLabel* m_maxLernFeld = nullptr;
    QLabel* m_vokNr = nullptr;
    std::array<QLabel*, 2> m_vokabelFeld{};
    std::array<QLabel*, 2> m_textFeld{};
    QLabel* m_lautschriftFeld = nullptr;
    QLabel* m_infoFeld = nullptr;
    std::array<platform::ImageButton*, 2> m_taste{};
    platform::ImageButton* m_neuMischen = nullptr;
    platform::ImageButton* m_tasteho = nullptr;
    platform::ImageButton* m_tasteun1 = nullptr;
    platform::ImageButton* m_tunten = nullptr;
    platform::ImageButton* m_thoch = nullptr;
    platform::ImageButton* m_neueVokabelnHolen = nullptr;
    platform::ImageButton* m_textTaste = nullptr;
    platform::ImageButton* m_hilfeTaste = nullptr;
    platform::ImageButton* m_okTaste = nullptr;
    platform::ImageButton* m_myWeb = nullptr;
    std::array<QPushButton*, 4> m_schriftSetzen{};
    std::array<QPushButton*, 4> m_schriftGroesse{};
    std::array<QPushButton*, 2> m_abdeckungButton{};
    std::array<QGroupBox*, 2> m_abdeckung{};
    QGroupBox* m_hilfeSeite = nullptr;
    shared_ui::CardFields m_cardFields; // the fields the fonts and sizes apply to
};

} // namespace compare
