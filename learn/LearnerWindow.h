#pragma once
// What the learn window of merkzug and the compare window of zweiblick share:
// the program's state and the learning state, the controls built from a
// table, the fonts of the card fields, and the commands that act alike in
// both. Each window builds itself in the same steps: menu, controls, commands,
// hints.

#include "learn/LearningState.h"
#include "shared_ui/ControlTable.h"
#include "shared_ui/FontModes.h"
#include "shared_ui/LearnerState.h"

#include <QMainWindow>
#include <QString>

class QLabel;
class QLineEdit;

namespace learn {

class LearnerWindow : public QMainWindow, protected LearningView {
    Q_OBJECT
public:
    // The window's controls by name ("Taste", "Schrift_setzen(2)").
    const shared_ui::Controls& controls() const { return m_controls; }
    const LearningState& learning() const { return m_learning; }
    QString wordFont() const { return m_wordFont; }
    QString phoneticFont() const { return m_phoneticFont; }

    // Commands both windows have.
    void ApplyFonts();
    void setFontSize(int index); // Schrift_Größe(index)
    void endAtOnce();            // mnu_Beenden

protected:
    LearnerWindow(shared_ui::LearnerState& state, Random& random, Variant variant, QWidget* parent);

    // Makes the controls of `rows` on the client area with their pictures from
    // the learners' store, fixes the client size (twips) with each frame in
    // `frames` counted where it shows, and finds the controls both windows use.
    void buildFromTable(const QList<shared_ui::ControlRow>& rows, const QList<shared_ui::LookRow>& looks,
                        int clientWidth, int clientHeight, const QList<shared_ui::ShownPlace>& frames);
    // The title of the set in memory.
    QString title() const;

    // LearningView, alike in both windows.
    void setTotalText(const QString& text) override;
    void setTitleText(const QString& text) override;

    shared_ui::LearnerState& m_state;
    LearningState m_learning;
    QString m_wordFont;
    QString m_phoneticFont;

    QWidget* m_client = nullptr;
    shared_ui::Controls m_controls;
    QLabel* m_titelText = nullptr;
    QLabel* m_infoFeld = nullptr;
    QLineEdit* m_maxVokFeld = nullptr;
    shared_ui::CardFields m_cardFields; // the fields the fonts and sizes apply to; set by the window
};

} // namespace learn
