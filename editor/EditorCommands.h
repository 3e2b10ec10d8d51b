#pragma once
// The editor's commands: card entry and stepping, the header boxes, facts
// mode, languages and special characters, fonts, start, new set and leave.
// They work on the editor state and show their effects through an
// EditorView; the window only forwards its events here.

#include "editor/EditorState.h"
#include "editor/EditorView.h"
#include "platform/Speech.h"
#include "shared_ui/Announcer.h"

#include <Qt>
#include <QString>
#include <cstdint>
#include <functional>

namespace editor {

// Picture names of the traffic lights.
inline const QString LightOff = QStringLiteral("Ampel_aus");
inline const QString LightYellow = QStringLiteral("Ampel_gelb");
inline const QString LightGreen = QStringLiteral("Ampel_grün");
inline const QString LightRed = QStringLiteral("Ampel_rot");

// What a key in a card field asks the field to do with it.
enum class KeyOutcome {
    Handled,   // the editor used the key; the field does not see it
    LineBreak, // Ctrl+Enter: the field breaks the line if it takes several lines
    PassOn,    // an ordinary key: the field types it
};

// ApplyFonts on the five card fields (the pronunciation field takes the
// phonetic font): the fonts of `fontCode`, Arial for both after a failure.
void applyFieldFonts(const QString& fontCode, EditorState& state, EditorView& view);

// "Vokabel 3 von 12", with ", neu" for an empty card: the card a screen
// reader is told of after a step or jump.
QString CardTold(std::int16_t currentCard, std::int16_t cardCount, bool empty);

// " 3 von  12": each number with a leading blank unless negative.
QString PositionText(std::int16_t currentCard, std::int16_t cardCount);

class EditorCommands {
public:
    EditorCommands(EditorState& state, EditorView& view);

    // ---- card entry and stepping
    void LoadCard();
    void StoreCard();
    // StoreCard and the clean-up a step gives the stored texts.
    void StoreCleanCard();
    void ResizeCardSet();
    // False when the set cannot go further (the shown card stays, stored and counted).
    bool StepForward();
    void StepBack();
    void AdvanceCard();
    void NextField(int k);
    void ActivateField(int k);
    KeyOutcome fieldKey(int k, int key, Qt::KeyboardModifiers modifiers);
    // The user changed a field's text without a key (the mouse pasted or dropped it).
    void fieldEdited();
    void stepBackButton();    // SuchTaste(0)
    void stepForwardButton(); // SuchTaste(1)
    void jumpToFirst();       // An_den_Anfang_Taste
    void jumpToLast();        // WeiterEnde
    void clearFields();       // Leeren_Taste
    void factsMode();         // Taste_Fakten
    // What the speech key says for field k: its text, in German for the
    // German fields and in the language box's language for the foreign ones
    // (German in facts mode). The pronunciation field says the foreign word
    // it belongs to: its own letters only mean something in the phonetic font.
    platform::Utterance spokenField(int k) const;

    // ---- header boxes
    // The box's text changed, by the user or by the program.
    void boxChanged(HeaderBox box, const QString& text);
    void boxClicked(HeaderBox box);
    // Shows `text` in the box and runs its change handler when it differs.
    void setBox(HeaderBox box, const QString& text);

    // ---- languages and special characters
    void chooseLanguage(int i); // Taste_Sprachen(i)
    void ShowSpecialChars();
    void ToggleGermanChars();
    void SelectLanguageByName(const QString& name);
    void InsertCharacter(const QString& caption);

    // ---- fonts
    void ApplyFonts();
    void chooseFontMode(int i); // Schrift_setzen(i)
    void chooseFontSize(int i); // Schrift_Größe(i)

    // ---- open and save: `showDialog` shows the dialog modally and returns when it is gone
    void openCommand(const std::function<void()>& showDialog);  // DateiÖffnen
    void saveCommand(const std::function<void()>& showDialog);  // SichereDatei
    // Ctrl+S: the shown card and the header boxes into the set, no card
    // added, then back into the file the set came from without the dialog;
    // a fresh set gets the dialog.
    void saveBack(const std::function<void()>& showDialog);
    // A file dropped on the window: asks first when there are unsaved
    // changes; `load` reads or imports it, and when it did, the open
    // command's steps follow. A file that could not be taken changes nothing.
    void dropCommand(const std::function<bool()>& load);
    // Ctrl+Umschalt+E: the set, with the shown card and the header boxes as
    // Ctrl+S takes them, as an Anki package or table (by the name's
    // extension) to the file `choose` names from a proposed path (empty:
    // cancelled). The set itself gains no card.
    void exportCommand(const std::function<QString(const QString& proposed)>& choose);
    // Ctrl+Entf: deletes the shown card after a question.
    void deleteCurrentCard();

    // ---- start, new set, leave
    void windowLoad();
    void InitEditor();
    void deleteSet(); // loescheVokabelsatz
    void leave();     // Verlassen_Taste
    // The window is being closed (close box, end of the desktop session):
    // true when it may close. Asks first when there are unsaved changes.
    bool mayClose();
    void openWebPage(); // MyWeb

    void setInfo(const QString& text);

    EditorState& state() { return m_state; }
    const EditorState& state() const { return m_state; }

private:
    EditorState& m_state;
    EditorView& m_view;

    // What a command tells a screen reader is gathered while it runs (commands
    // call each other: opening steps forward, saving jumps to the end) and told
    // once when the outermost one ends, with the card it shows when it showed
    // one (a cancelled command did not) and asked for it.
    shared_ui::Announcer m_announcer;
    using Telling = shared_ui::Announcer::Burst;
    void tellBurst();
    // The info line, told as a status as well.
    void status(const QString& text);
    // The same, told only when the user asked for this command itself: a
    // language chosen while a file opens is no news.
    void ownStatus(const QString& text);

    void setPositionText();
    // Positions beyond the 16-bit range cannot be reached: says so and
    // keeps the shown card, counted, so that it reaches the file.
    bool refuseStepPastEnd();
    bool askLeave();
    // The save command's forward step, jump and header.
    void prepareSave();
    // Ctrl+S and the export: the shown card stored and cleaned up as a step
    // stores it, counted when it holds text, and the header boxes into the
    // header; no step, no card added.
    void keepShownCard();
    void takeHeaderBoxes();
    // The shown card again when a save changed it (characters replaced).
    void showStoredCard();
};

} // namespace editor
