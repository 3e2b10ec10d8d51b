#pragma once
// ALLE, the learn window of merkzug: one face of a card, the turn buttons,
// the card commands, fonts, hints, help frame and menu bar.

#include "learn/LearningState.h"
#include "shared_ui/ControlTable.h"
#include "shared_ui/FontModes.h"
#include "shared_ui/LearnerState.h"

#include <QHash>
#include <QMainWindow>
#include <QString>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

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

    void sideSwitch();
    void setFontMode(int index);
    void setFontSize(int index);
    void ApplyFonts();
    void toggleHintFields();
    void toggleHelpFrame();
    void showExit();
    void showWeb();

    const LearningState& learning() const { return m_learning; }
    QString leadingSide() const { return m_leadingSide; }
    QString sideCode() const { return m_sideCode; }
    QString wordFont() const { return m_wordFont; }
    QString phoneticFont() const { return m_phoneticFont; }

    // A control by its name ("Taste", "Schrift_setzen(2)"); null when unknown.
    QWidget* control(const QString& name) const { return m_controls.contains(name) ? m_controls.widget(name) : nullptr; }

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

    void buildControls();
    void buildHelpFrame();
    void buildMenu();
    void connectCommands();
    void setHints();
    QString title() const;
    platform::ImageButton* imageButton(const QString& name) const;

    shared_ui::LearnerState& m_state;
    LearningState m_learning;

    QString m_leadingSide;
    QString m_sideCode;
    QString m_wordFont;
    QString m_phoneticFont;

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
    platform::ImageButton* m_kopf = nullptr;
    platform::ImageButton* m_drehTaste = nullptr;
    platform::ImageButton* m_drehTaste2 = nullptr;
    QGroupBox* m_hilfeseite = nullptr;
    shared_ui::CardFields m_cardFields; // the fields the fonts and sizes apply to
};

} // namespace learn
