// Card entry and stepping, the header boxes and facts mode.
#include "editor/EditorCommands.h"
#include "cardfiles/QtCardText.h"
#include "editor/TextCleanup.h"

#include <limits>

namespace editor {

namespace {

// VokabelInput(k) shows this card field.
constexpr cards::Field FieldOf[5] = {cards::Field::ForeignWord, cards::Field::Phonetic, cards::Field::GermanWord,
                                     cards::Field::ForeignText, cards::Field::GermanText};

struct FieldLook {
    const char* prompt; // SPRLetter after NextField
    const QString& left;
    const QString& right;
    const char* hint; // InfoFeld after ActivateField
};
const FieldLook Looks[5] = {
    {"Vokabel eingeben", LightYellow, LightOff, "Fremdsprache eingeben"},
    {"Aussprache eingeben", LightYellow, LightRed, "Aussprache eingeben"},
    {"Deutsch eingeben", LightGreen, LightOff, "Deutsch eingeben"},
    {"Text für die Vokabel", LightYellow, LightYellow, "Ergänzung zur Fremsprache"},
    {"Text für Deutsch eingeben", LightGreen, LightGreen, "Ergänzung zu Deutsch"},
};

// The largest int16, 32767. Stepping forward stops here, because one more increment would overflow
// currentCard.
constexpr std::int16_t LastPosition = std::numeric_limits<std::int16_t>::max();

// Non-negative numbers get a leading space and negative ones keep their sign: 5 gives " 5" and -1
// gives "-1".
QString number(std::int16_t n)
{
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

} // namespace

// For card 3 of 10: " 3" + " von " + " 10" gives " 3 von  10", with two spaces before the count.
QString PositionText(std::int16_t currentCard, std::int16_t cardCount)
{
    return number(currentCard) + QStringLiteral(" von ") + number(cardCount);
}

EditorCommands::EditorCommands(EditorState& state, EditorView& view) : m_state(state), m_view(view) {}

void EditorCommands::setInfo(const QString& text)
{
    m_view.setInfo(text);
}

void EditorCommands::setPositionText()
{
    m_view.setPosition(PositionText(m_state.currentCard, m_state.set.cardCount));
}

// Copies the five fields of the current card into VokabelInput(0..4) in FieldOf order. A position
// outside the card vector yields empty fields. A negative position also counts as outside, because
// casting it to size_t wraps it to a huge value.
void EditorCommands::LoadCard()
{
    const auto pos = std::size_t(m_state.currentCard);
    for (int k = 0; k < 5; ++k) {
        const cards::Card* card = pos < m_state.set.cards.size() ? &m_state.set.cards[pos] : nullptr;
        m_view.setFieldText(k, card ? cardfiles::toQString(cards::field(*card, FieldOf[k])) : QString());
    }
}

// The reverse of LoadCard. When the position is out of range, the view's text is not written
// anywhere.
void EditorCommands::StoreCard()
{
    const auto pos = std::size_t(m_state.currentCard);
    if (pos >= m_state.set.cards.size())
        return; // the position is always inside the arrays; never write past them
    for (int k = 0; k < 5; ++k)
        cards::field(m_state.set.cards[pos], FieldOf[k]) = cardfiles::toCardText(m_view.fieldText(k));
}

// With a card count of 10 the arrays get 12 slots, indices 0..11. A negative count is treated as
// 0, which gives 2 slots. New cardOrder entries start at 0.
void EditorCommands::ResizeCardSet()
{
    // 0..CardCount+1: the slot after the last card is ready for the next one.
    const auto size = std::size_t(std::max<int>(m_state.set.cardCount, 0)) + 2;
    m_state.set.cards.resize(size);
    m_state.set.cardOrder.resize(size, 0);
}

// Returns true only when currentCard has reached the int16 maximum. In that case the current card
// is stored, the card count is raised to include it, and the position line and info line are
// updated; no step is taken.
bool EditorCommands::refuseStepPastEnd()
{
    if (m_state.currentCard < LastPosition)
        return false;
    // The shown card is the last one a card file can hold: keep it, counted,
    // so the next save writes it.
    StoreCard();
    if (m_state.set.cardCount < m_state.currentCard)
        m_state.set.cardCount = m_state.currentCard;
    setPositionText();
    m_view.setInfo(QStringLiteral("Mehr Vokabeln fasst eine Datei nicht: diese ist die letzte."));
    return true;
}

// First stores the view into the current card. Then it rewrites that card's five fields in place,
// replacing quotes and, except for the pronunciation, spacing after punctuation. Only then does it
// advance and load the next card. It returns false when the step was refused, and
// stepForwardButton relies on that to skip ActivateField.
bool EditorCommands::StepForward()
{
    if (refuseStepPastEnd())
        return false;
    StoreCard();
    cards::Card& card = m_state.set.cards[std::size_t(m_state.currentCard)];
    for (int k = 0; k < 5; ++k) {
        cards::Text& stored = cards::field(card, FieldOf[k]);
        QString text = cardfiles::toQString(stored);
        ReplaceQuotes(text);
        if (k != 1) // the pronunciation keeps its marks as typed
            SpaceAfterPunctuation(text);
        stored = cardfiles::toCardText(text);
    }
    AdvanceCard();
    LoadCard();
    return true;
}

// Cards are counted from 1, as StepBack and jumpToFirst show. Example: with a count of 3, stepping
// from 2 to 3 gives 3 > 2, so the count becomes 4, the arrays get 6 slots and cardOrder[3] = 3.
void EditorCommands::AdvanceCard()
{
    m_view.focusField(0);
    m_view.setPrompt(QStringLiteral("Fremdspache"));
    m_view.setLights(LightYellow, LightOff);
    m_state.currentCard = std::int16_t(m_state.currentCard + 1);
    if (m_state.currentCard > m_state.set.cardCount - 1) {
        // A set already at the largest count a file holds does not grow;
        // its arrays reach that far after a load.
        if (m_state.set.cardCount < cards::MaxCardCount) {
            m_state.set.cardCount = std::int16_t(m_state.set.cardCount + 1);
            ResizeCardSet();
        }
        // Runs when the count could not grow. It makes sure the new position still has a slot,
        // since a resize gives cardCount + 2 entries.
        if (std::size_t(m_state.currentCard) >= m_state.set.cards.size())
            ResizeCardSet();
        m_state.set.cardOrder[std::size_t(m_state.currentCard)] = m_state.currentCard;
    }
    setPositionText();
}

// Stores the view before moving back, so edits are kept. The position never goes below 1.
void EditorCommands::StepBack()
{
    StoreCard();
    m_state.currentCard = std::int16_t(m_state.currentCard - 1);
    if (m_state.currentCard < 1)
        m_state.currentCard = 1;
    LoadCard();
    m_view.setPrompt(QString());
    m_view.setLights(LightYellow, LightOff);
    m_view.focusField(0);
    setPositionText();
}

// Cycles through the five fields: 0→1→2→3→4→0. The prompt and the lights are taken from the field
// being entered.
void EditorCommands::NextField(int k)
{
    k = k >= 4 ? 0 : k + 1;
    m_view.setPrompt(QString::fromUtf8(Looks[k].prompt));
    m_view.setLights(Looks[k].left, Looks[k].right);
    ActivateField(k);
}

// Clears the arrow and the white mark on all five fields, then sets both on field k alone. It
// records k as currentField and shows that field's hint.
void EditorCommands::ActivateField(int k)
{
    for (int i = 0; i < 5; ++i) {
        m_view.setArrowShown(i, false);
        m_view.setFieldWhite(i, false);
        m_view.setInfo(QString());
    }
    m_view.focusField(k);
    m_view.setFieldWhite(k, true);
    m_view.setArrowShown(k, true);
    m_state.currentField = std::int16_t(k);
    m_view.setInfo(QString::fromUtf8(Looks[k].hint));
}

// Clears the white marks on every key. Return or Enter is checked for Shift first, then Alt, then
// Ctrl, so Shift+Alt+Enter steps forward. Ctrl+Enter asks the caller for a line break, and a plain
// Enter moves to the next field. Other keys return PassOn.
KeyOutcome EditorCommands::fieldKey(int k, int key, Qt::KeyboardModifiers modifiers)
{
    for (int i = 0; i < 5; ++i)
        m_view.setFieldWhite(i, false);
    KeyOutcome outcome = KeyOutcome::PassOn;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        outcome = KeyOutcome::Handled;
        if (modifiers & Qt::ShiftModifier)
            stepForwardButton();
        else if (modifiers & Qt::AltModifier)
            stepBackButton();
        else if (modifiers & Qt::ControlModifier)
            outcome = KeyOutcome::LineBreak;
        else
            NextField(k);
    }
    // Every key counts as a change, including keys that are passed on.
    m_state.unsavedChanges = true;
    return outcome;
}

void EditorCommands::fieldEdited()
{
    // Unsaved as after a key: the leave question must not let such text go silently.
    m_state.unsavedChanges = true;
}

void EditorCommands::stepBackButton()
{
    m_state.unsavedChanges = true;
    StepBack();
    ActivateField(0);
    m_view.showSaveButton();
}

// Marks the set unsaved before stepping, so a refused step at the last position still leaves it
// marked.
void EditorCommands::stepForwardButton()
{
    m_state.unsavedChanges = true;
    if (StepForward())
        ActivateField(0); // else the info line keeps saying why the step stopped
    m_view.showSaveButton();
}

// Sets the position straight to card 1 and reloads the view. Unlike StepBack, it does not call
// StoreCard first.
void EditorCommands::jumpToFirst()
{
    m_state.currentCard = 1;
    LoadCard();
    m_view.focusField(0);
    setPositionText();
    m_view.setInfo(QStringLiteral("Anfang der Vokabeln"));
}

void EditorCommands::jumpToLast()
{
    // Sets the position to cardCount, which is the last card when counting from 1.
    m_state.currentCard = m_state.set.cardCount;
    LoadCard();
    m_view.focusField(0);
    setPositionText();
    m_view.setInfo(QStringLiteral("Ans Ende der Vokabeln"));
}

// Empties only the view. The card in the set keeps its text until StoreCard writes the view into
// it.
void EditorCommands::clearFields()
{
    for (int k = 0; k < 5; ++k)
        m_view.setFieldText(k, QString());
    ActivateField(0);
}

// Sets the language box twice, with the box disabled in between. Because setBox acts only on a
// change, each call reaches boxChanged, and the box ends up showing "Fakten lernen".
void EditorCommands::factsMode()
{
    m_state.fileKind = QStringLiteral("Fakten");
    m_state.infoText = QStringLiteral("Fakten lernen");
    m_view.setInfo(QStringLiteral("Fakten lernen"));
    setBox(HeaderBox::FontCode, QStringLiteral("Daten oder Fakten lernen ausgewählt."));
    m_view.focusFontModeButton(2);
    m_view.setChosenFont(QStringLiteral("Ohne Lautschrfit wählen!"));
    setBox(HeaderBox::Language, QStringLiteral("Lerndatei"));
    m_view.setBoxEnabled(HeaderBox::Language, false);
    m_view.setRedArrowShown(0, false);
    setBox(HeaderBox::Language, QStringLiteral("Fakten lernen"));
}

// ---------------------------------------------------------------- header boxes

void EditorCommands::setBox(HeaderBox box, const QString& text)
{
    // Text equal to what is already shown is ignored, so boxChanged runs only when the text really
    // changes.
    if (m_view.boxText(box) == text)
        return;
    m_view.setBoxText(box, text);
    boxChanged(box, text);
}

// Records the file name, or hides the red arrow for the box: title arrow 3, language arrow 2, and
// source or font code arrow 1. Arrow 0 is not touched here.
void EditorCommands::boxChanged(HeaderBox box, const QString& text)
{
    switch (box) {
    case HeaderBox::FileName:
        m_state.currentFileName = text;
        break;
    case HeaderBox::Title:
        m_view.setRedArrowShown(3, false);
        break;
    case HeaderBox::Language:
        m_view.setRedArrowShown(2, false);
        break;
    case HeaderBox::Source:
    case HeaderBox::FontCode: // the font code box shares the source box's arrow
        m_view.setRedArrowShown(1, false);
        break;
    }
}

// Writes an info line for each box. The font code box writes nothing.
void EditorCommands::boxClicked(HeaderBox box)
{
    switch (box) {
    case HeaderBox::FileName:
        m_view.setInfo(QStringLiteral("Lektion geändert"));
        break;
    case HeaderBox::Title:
        m_view.setInfo(QStringLiteral("Titel eingegeben oder geändert"));
        break;
    case HeaderBox::Language:
        m_view.setInfo(QStringLiteral("Sprachenfeld geändert"));
        break;
    case HeaderBox::Source:
        m_view.setInfo(QStringLiteral("Datenquelle ergänzt"));
        break;
    case HeaderBox::FontCode:
        break;
    }
}

} // namespace editor
