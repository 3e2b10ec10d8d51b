#pragma once
// ALLE, the learn window of merkzug: one face of a card, the turn buttons,
// the card commands, fonts, hints, help frame and menu bar.

#include "learn/LearningState.h"
#include "shared_ui/ControlTable.h"
#include "shared_ui/FontModes.h"
#include "shared_ui/LearnerState.h"

#include <QMainWindow>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace platform { class ImageButton; }

namespace learn {

class ALLE : public QMainWindow, private LearningView {
    Q_OBJECT
public:
    ALLE(shared_ui::LearnerState& state, Random& random, QWidget* parent = nullptr);
    ~ALLE() override;

    // The Load event: centre, sunken edge, load reset, German face leading.
    void windowStart();
    // Shows the open dialog and starts a new pass on the set it leaves.
    void loadReset();

    // Puts one face of one card on screen. Card 0 is the empty element 0.
    void ShowCard(const QString& sideCode, std::int16_t card);
    void ShowGermanFace();
    void ShowForeignFace();

    // Commands, as the controls and the menu reach them.
    void sideSwitch();            // Sprachumschaltung
    void setFontMode(int index);  // Schrift_setzen(index)
    void setFontSize(int index);  // Schrift_Größe(index)
    void ApplyFonts();
    void toggleHintFields();      // TextTaste
    void toggleHelpFrame();       // HilfeTaste
    void showExit();              // OK_Taste
    void showWeb();               // MyWeb
    void endAtOnce();             // mnu_Beenden

    const LearningState& learning() const { return m_learning; }
    QString leadingSide() const { return m_leadingSide; }
    QString sideCode() const { return m_sideCode; }
    QString wordFont() const { return m_wordFont; }
    QString phoneticFont() const { return m_phoneticFont; }

    // The window's controls by name ("Taste", "Schrift_setzen(2)").
    const shared_ui::Controls& controls() const { return m_controls; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // LearningView
    void setRestText(const QString& text) override;
    void setTotalText(const QString& text) override;
    void setStepText(const QString& text) override;
    void setTitleText(const QString& text) override;
    void showCard(std::int16_t card) override;

    void buildMenu();
    void buildControls();
    void connectCommands();
    void setHints();
    QString title() const;

    shared_ui::LearnerState& m_state;
    LearningState m_learning;

    QString m_leadingSide;
    QString m_sideCode;
    QString m_wordFont;
    QString m_phoneticFont;

    // Controls, found by name after the table has built them.
    QWidget* m_client = nullptr;
    shared_ui::Controls m_controls;
    QLabel* m_titelText = nullptr;
    QLabel* m_vokabelFeld = nullptr;
    QLabel* m_lautschriftFeld = nullptr;
    QLabel* m_textFeld = nullptr;
    QLabel* m_infoFeld = nullptr;
    QLineEdit* m_maxVokFeld = nullptr;
    QLineEdit* m_maxLernFeld = nullptr;
    QLineEdit* m_vokNr = nullptr;
    platform::ImageButton* m_drehTaste = nullptr;
    platform::ImageButton* m_drehTaste2 = nullptr;
    QGroupBox* m_hilfeSeite = nullptr;
    shared_ui::CardFields m_cardFields; // the fields the fonts and sizes apply to
};

} // namespace learn
