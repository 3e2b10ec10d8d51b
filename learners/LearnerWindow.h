#pragma once
// What the learn window of merkzug and the compare window of zweiblick share:
// the program's state and the learning state, the controls built from a
// table, the fonts of the card fields, and the commands that act alike in
// both: file and info menus, hints, hint fields, help frame, font modes,
// exit and web windows, and the fetch that starts each load reset. Each
// window builds itself in the same steps: menu, controls, commands, hints.
// Both take the keyboard alike: Space held on the card, Tab over the
// controls a mouse can press, and screen readers told the face in view.

#include "learners/FaceAnnouncement.h"
#include "learners/KeyHold.h"
#include "learners/LearnerHelp.h"
#include "learners/LearnerState.h"
#include "learners/LearningState.h"
#include "platform/Speech.h"
#include "shared_ui/ControlTable.h"
#include "shared_ui/FontModes.h"

#include <QMainWindow>
#include <QTimer>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;

namespace shared_ui {
class SpeechCommands;
}

namespace learners {

class LearnerWindow : public QMainWindow, protected LearningView {
    Q_OBJECT
public:
    // The window's controls by name ("Taste", "Schrift_setzen(2)").
    const shared_ui::Controls& controls() const { return m_controls; }
    const LearningState& learning() const { return m_learning; }
    QString wordFont() const { return m_wordFont; }
    QString phoneticFont() const { return m_phoneticFont; }

    // The window's load: centre, sunken edge, load reset (the open dialog, or a
    // file named on the command line).
    virtual void windowStart() = 0;
    // Shows the window as its program starts: centred before it appears, so
    // it does not jump when the window start centres it again. The window start
    // runs once the window is on screen, so the open dialog it shows first
    // appears over it; with a file named on the command line it runs before
    // the first paint, and the window appears with the set.
    void showAtStart(const QString& startFile);
    // Names the card file the next fetch loads in place of showing the open
    // dialog (a file named on the command line).
    void setStartFile(const QString& path) { m_startFile = path; }

    // The load reset: fetches a set (the open dialog) and starts a new pass on it.
    virtual void loadReset() = 0;

    // Commands both windows have.
    void ApplyFonts();
    void setFontSize(int index); // Schrift_Größe(index)
    void endAtOnce();            // mnu_Beenden
    // What must be closed before the program ends at once (a database).
    virtual void beforeEnd() {}
    void setFontMode(int index); // Schrift_setzen(index)
    void toggleHintFields();     // TextTaste
    void toggleHelpFrame();      // HilfeTaste
    void showExit();             // OK_Taste
    void showWeb();              // MyWeb

protected:
    LearnerWindow(LearnerState& state, Random& random, Variant variant, QWidget* parent);

    // Makes the controls of `rows` on the client area with their pictures from
    // the learners' store, fixes the client size (twips) with each frame in
    // `frames` counted where it shows, and finds the controls both windows use.
    void buildFromTable(const QList<shared_ui::ControlRow>& rows, const QList<shared_ui::LookRow>& looks,
                        int clientWidth, int clientHeight, const QList<shared_ui::ShownPlace>& frames);
    // The title of the set in memory.
    QString title() const;

    // The captions of the menu entries both windows have; they differ only
    // in their access keys.
    struct MenuCaptions {
        QString file, open, leave, end; // mnu_Datei and its entries
        QString info, help, web;        // mnu_Info and its entries
    };
    // mnu_Datei, the first menu of the bar.
    void addFileMenu(QMenuBar* bar, const MenuCaptions& captions);
    // The entries of the learn menu that step through the set: one up, one
    // down, a separator line named `separatorName`, first, last.
    QList<shared_ui::MenuRow> stepMenuRows(const QString& separatorName);
    // mnu_Info, the last menu of the bar, with the keys of the buttons.
    void addInfoMenu(QMenuBar* bar, const MenuCaptions& captions);
    // "Vorlesen" and "Jede neue Vokabel vorlesen" at the end of the learn menu.
    void addSpeechEntries(QMenu* learnMenu);

    // The help frame `name` among the controls: where it shows, and its texts.
    void setUpHelpFrame(const QString& name, int shownLeft, int shownTop, const QList<HelpTextRow>& texts);
    // The hint fields TextTaste hides and shows.
    void setHintFields(const QStringList& names) { m_hintFields = names; }
    // What the info field says when Schrift_setzen is pressed (empty: nothing)
    // and once the fonts are set.
    void setFontModeMessages(const QString& pressed, const QString& done);
    // The hints over the controls; moving over `titleBack` puts the title back
    // after a message. The bare window gives `backgroundHint`, on a move and,
    // when `alsoOnEnter`, on entering it.
    void setUpHints(const QList<shared_ui::HintRow>& hints, const QStringList& titleBack,
                    const QString& backgroundHint, bool alsoOnEnter);
    // The steps both window starts take: centred, sunken edge, no set
    // loaded, load reset.
    void centreAndLoad();
    // The fetch that starts a load reset: the start file once, when one is
    // named, else the open dialog; the keyboard comes back to the window.
    void fetchCardSet();
    // The commands of the controls both windows have, added to `rows`.
    void addCommonCommands(QList<shared_ui::CommandRow>& rows);

    // The card area (pixels of the client area): it has the keyboard when no
    // control has, and shows a frame then. `tabOrder` names the controls Tab
    // reaches after it, in order.
    void setUpKeyboard(const QRect& cardArea, const QStringList& tabOrder);

    // Space held while the card area has the keyboard (no button has it).
    virtual void spaceDown() = 0;
    virtual void spaceUp() = 0;
    // The faces of the card as the window shows them now, in reading order.
    virtual QList<FaceInView> facesInView() const = 0;
    // The card those faces belong to (0: none).
    virtual std::int16_t cardInView() const { return m_learning.currentCard(); }
    // Tells screen readers, on the card, what the last command did and the
    // faces in view; the announcer calls it once the event is done.
    void announceFaces();

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // LearningView, alike in both windows.
    void setTotalText(const QString& text) override;
    void setTitleText(const QString& text) override;
    void removed() override;
    void readmitted() override;

    LearnerState& m_state;
    LearningState m_learning;
    QString m_wordFont;
    QString m_phoneticFont;

    QWidget* m_client = nullptr;
    QWidget* m_card = nullptr; // the card control: holds the keyboard for the client area
    shared_ui::Controls m_controls;
    QLabel* m_titelText = nullptr;
    QLabel* m_infoFeld = nullptr;
    QLineEdit* m_maxVokFeld = nullptr;
    shared_ui::CardFields m_cardFields; // the fields the fonts and sizes apply to; set by the window
    QGroupBox* m_hilfeSeite = nullptr;

    KeyHold m_spaceHold;
    QTimer* m_spaceSettle = nullptr; // lets a released Space take effect unless a repeat's press follows
    FaceAnnouncer m_announcer;

private:
    // The faces in view changed: screen readers hear them, and a new card is
    // spoken when the learner asked for each one.
    void facesChanged();
    // The faces in view that are not covered, in the language each is spoken in.
    QList<platform::Utterance> spokenFaces() const;

    shared_ui::SpeechCommands* m_speech = nullptr;
    std::int16_t m_cardInView = -1; // the card last in view, to tell a new card from a turn
    QString m_startFile;
    QStringList m_hintFields;
    int m_helpShownLeft = 0;
    int m_helpShownTop = 0;
    QString m_fontPressedMessage;
    QString m_fontDoneMessage;
    QString m_backgroundHint;
    bool m_backgroundHintOnEnter = false;
};

} // namespace learners
