// The editor's commands: card entry and stepping, the header boxes, facts
// mode, languages and special characters, fonts, start, a new set and
// leaving. Open, save and export are in EditorFileCommands.cpp.
#include "editor/EditorCommands.h"

#include "cardfiles/QtCardText.h"
#include "editor/EntryFields.h"
#include "editor/Languages.h"
#include "editor/TextCleanup.h"
#include "platform/Fonts.h"
#include "platform/System.h"
#include "shared_ui/CardSpeech.h"
#include "shared_ui/FontModes.h"
#include "shared_ui/WebLinks.h"

#include <algorithm>
#include <limits>

namespace editor {

// ---------------------------------------------------------------- card entry and stepping, facts mode

namespace {

// One row per entry field, read by field index k: NextField takes the prompt and the two
// traffic-light pictures of the field it moves to, and ActivateField takes the info hint.
struct FieldLook {
    const char* prompt; // SPRLetter after NextField
    // References to the inline Light constants of EditorCommands.h, which live as long as the
    // program, so the rows never outlive what they refer to.
    const QString& left;
    const QString& right;
    const char* hint; // InfoFeld after ActivateField
};
// Rows in field index order. Example: NextField from field 0 moves to field 1 and shows
// "Aussprache eingeben" with the yellow light on the left and the red one on the right.
const FieldLook Looks[EntryFieldCount] = {
    {"Vokabel eingeben", LightYellow, LightOff, "Fremdsprache eingeben"},
    {"Aussprache eingeben", LightYellow, LightRed, "Aussprache eingeben"},
    {"Deutsch eingeben", LightGreen, LightOff, "Deutsch eingeben"},
    {"Text für die Vokabel", LightYellow, LightYellow, "Ergänzung zur Fremsprache"},
    {"Text für Deutsch eingeben", LightGreen, LightGreen, "Ergänzung zu Deutsch"},
};

// The highest position a 16-bit card number reaches; refuseStepPastEnd stops a step here, so
// currentCard + 1 never wraps round to a negative number.
constexpr std::int16_t LastPosition = std::numeric_limits<std::int16_t>::max();

// A blank where a minus sign would stand, so positive and negative numbers take the same width:
// number(3) gives " 3", number(-1) gives "-1", number(0) gives " 0".
QString number(std::int16_t n)
{
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

} // namespace

// Example: (3, 12) gives " 3" + " von " + " 12", that is " 3 von  12", with two blanks before 12.
QString PositionText(std::int16_t currentCard, std::int16_t cardCount)
{
    return number(currentCard) + QStringLiteral(" von ") + number(cardCount);
}

// Unpadded numbers, unlike PositionText, because the text is spoken: (3, 12, true) gives "Vokabel
// 3 von 12, neu".
QString CardTold(std::int16_t currentCard, std::int16_t cardCount, bool empty)
{
    QString told = QStringLiteral("Vokabel %1 von %2").arg(currentCard).arg(cardCount);
    if (empty)
        told += QStringLiteral(", neu");
    return told;
}

// The announcer calls back tellBurst, which reads m_state and m_view; these are declared before
// m_announcer, so both are bound by the time the announcer exists.
EditorCommands::EditorCommands(EditorState& state, EditorView& view)
    : m_state(state)
    , m_view(view)
    , m_announcer(nullptr, [this] { tellBurst(); }, shared_ui::Announcer::Statuses::Last)
{
}

// Called once when the outermost burst ends: the gathered status first, then the card when a step
// or jump marked the view changed. Both are joined by ". ", for example "Vokabel gelöscht. Vokabel
// 2 von 4". Nothing is told when neither is present.
void EditorCommands::tellBurst()
{
    QStringList told;
    if (const QString status = m_announcer.takeStatus(); !status.isEmpty())
        told << status;
    if (m_announcer.takeViewChanged()) {
        // The card counts as new only when all the fields are blank, which adds ", neu".
        bool empty = true;
        for (int k = 0; k < EntryFieldCount; ++k)
            empty = empty && m_view.fieldText(k).isEmpty();
        told << CardTold(m_state.currentCard, m_state.set.cardCount, empty);
    }
    if (!told.isEmpty())
        m_view.tell(told.join(QStringLiteral(". ")));
}

void EditorCommands::status(const QString& text)
{
    m_view.setInfo(text);
    m_announcer.status(text);
}

void EditorCommands::ownStatus(const QString& text)
{
    m_view.setInfo(text);
    m_announcer.ownStatus(text);
}

void EditorCommands::setInfo(const QString& text)
{
    m_view.setInfo(text);
}

// Each step, jump and delete comes through here, so the announcer's changed mark is what makes
// tellBurst speak the card.
void EditorCommands::setPositionText()
{
    m_announcer.changed();
    m_view.setPosition(PositionText(m_state.currentCard, m_state.set.cardCount));
}

// Each field is filled from the card at currentCard, or blanked when that position lies past the
// arrays. A negative currentCard converts to a huge size_t, so it also gives blank fields.
void EditorCommands::LoadCard()
{
    const auto pos = std::size_t(m_state.currentCard);
    for (int k = 0; k < EntryFieldCount; ++k) {
        const cards::Card* card = pos < m_state.set.cards.size() ? &m_state.set.cards[pos] : nullptr;
        m_view.setFieldText(k, card ? cardfiles::toQString(cards::field(*card, CardFieldOf[k])) : QString());
    }
}

// A negative position stores nothing; any other position takes the fields' texts as typed, with no
// clean-up.
void EditorCommands::StoreCard()
{
    if (m_state.currentCard < 0)
        return;
    const auto pos = std::size_t(m_state.currentCard);
    // A save that dropped empty cards at the end may leave the shown card
    // past the arrays: they grow to take it again.
    if (pos >= m_state.set.cards.size()) {
        // Both arrays grow to the same length; the new cardOrder entries are 0 until a step or
        // delete numbers them.
        m_state.set.cards.resize(pos + 1);
        m_state.set.cardOrder.resize(pos + 1, 0);
    }
    for (int k = 0; k < EntryFieldCount; ++k)
        cards::field(m_state.set.cards[pos], CardFieldOf[k]) = cardfiles::toCardText(m_view.fieldText(k));
}

// Example: cardCount 12 gives 14 slots, numbered 0 to 13. A negative count is taken as 0, which
// gives 2 slots. Shrinking drops every slot past the new size.
void EditorCommands::ResizeCardSet()
{
    // 0..CardCount+1: the slot after the last card is ready for the next one.
    const auto size = std::size_t(std::max<int>(m_state.set.cardCount, 0)) + 2;
    m_state.set.cards.resize(size);
    m_state.set.cardOrder.resize(size, 0);
}

// Returns false at every position below 32767, so an ordinary step goes ahead.
bool EditorCommands::refuseStepPastEnd()
{
    if (m_state.currentCard < LastPosition)
        return false;
    // The shown card is the last one a card file can hold: keep it, counted,
    // so the next save writes it.
    StoreCard();
    // The count only rises here; a set already counting past this card keeps its count.
    if (m_state.set.cardCount < m_state.currentCard)
        m_state.set.cardCount = m_state.currentCard;
    setPositionText();
    status(QStringLiteral("Mehr Vokabeln fasst eine Datei nicht: diese ist die letzte."));
    return true;
}

// The store comes before the advance so the texts land at the old position; LoadCard after it
// shows the new one.
bool EditorCommands::StepForward()
{
    if (refuseStepPastEnd())
        return false;
    StoreCleanCard();
    AdvanceCard();
    LoadCard();
    return true;
}

// Only the stored copy is cleaned; the fields on screen keep the raw text until a load shows it
// again.
void EditorCommands::StoreCleanCard()
{
    StoreCard();
    const auto pos = std::size_t(m_state.currentCard);
    // Reached when currentCard is negative: StoreCard stored nothing, and the position converts to
    // a huge index.
    if (pos >= m_state.set.cards.size())
        return;
    cards::Card& card = m_state.set.cards[pos];
    for (int k = 0; k < EntryFieldCount; ++k) {
        cards::Text& stored = cards::field(card, CardFieldOf[k]);
        QString text = cardfiles::toQString(stored);
        ReplaceQuotes(text);
        if (k != PronunciationField) // the pronunciation keeps its marks as typed
            SpaceAfterPunctuation(text);
        stored = cardfiles::toCardText(text);
    }
}

// Used by Ctrl+S and the export: the typed card joins the set without stepping to the next slot.
void EditorCommands::keepShownCard()
{
    const std::int16_t pos = m_state.currentCard;
    if (pos < 1)
        return; // the scratch position of an empty set: no card is shown
    bool empty = true;
    for (int k = 0; k < EntryFieldCount; ++k)
        empty = empty && m_view.fieldText(k).isEmpty();
    // Example: count 5, card 6 shown with text: count becomes 6, the arrays 8 slots, and
    // cardOrder[6] becomes 6. An empty card 6 is still stored below, but not counted.
    if (pos > m_state.set.cardCount && !empty) {
        // The card being typed counts from now on; an empty one is left out.
        m_state.set.cardCount = pos;
        ResizeCardSet();
        m_state.set.cardOrder[std::size_t(pos)] = pos;
        setPositionText();
    }
    StoreCleanCard();
}

// Moves to the next position and resets the entry to the foreign-word field. Example: count 5,
// step from card 5 to 6: count becomes 6, the arrays 8 slots, and cardOrder[6] becomes 6.
void EditorCommands::AdvanceCard()
{
    m_view.focusField(ForeignWordField);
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
        if (std::size_t(m_state.currentCard) >= m_state.set.cards.size())
            ResizeCardSet();
        m_state.set.cardOrder[std::size_t(m_state.currentCard)] = m_state.currentCard;
    }
    setPositionText();
}

// Stores before moving and clamps at 1, so a step back from card 1 reloads card 1; stepping never
// shows position 0.
void EditorCommands::StepBack()
{
    StoreCard();
    m_state.currentCard = std::int16_t(m_state.currentCard - 1);
    if (m_state.currentCard < 1)
        m_state.currentCard = 1;
    LoadCard();
    m_view.setPrompt(QString());
    m_view.setLights(LightYellow, LightOff);
    m_view.focusField(ForeignWordField);
    setPositionText();
}

// Wraps round: with five fields, k = 4 gives 5, which is not below the count, so the foreign-word
// field follows.
void EditorCommands::NextField(int k)
{
    k = k + 1 < EntryFieldCount ? k + 1 : ForeignWordField;
    m_view.setPrompt(QString::fromUtf8(Looks[k].prompt));
    m_view.setLights(Looks[k].left, Looks[k].right);
    ActivateField(k);
}

// Every arrow and white background is cleared before only field k gets both. currentField records
// k, and InsertCharacter uses it.
void EditorCommands::ActivateField(int k)
{
    for (int i = 0; i < EntryFieldCount; ++i) {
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

// Every key, even one passed on, clears the white highlight and marks the set unsaved. With Enter,
// Shift wins over Alt and Alt over Ctrl; plain Enter moves to the next field.
KeyOutcome EditorCommands::fieldKey(int k, int key, Qt::KeyboardModifiers modifiers)
{
    for (int i = 0; i < EntryFieldCount; ++i)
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
    // The burst ends when this scope closes, so everything gathered is told after all the steps
    // below; true asks for the shown card to be told.
    const Telling telling(m_announcer, true);
    m_state.unsavedChanges = true;
    StepBack();
    ActivateField(ForeignWordField);
    m_view.showSaveButton();
}

void EditorCommands::stepForwardButton()
{
    const Telling telling(m_announcer, true);
    m_state.unsavedChanges = true;
    if (StepForward())
        ActivateField(ForeignWordField); // else the info line keeps saying why the step stopped
    m_view.showSaveButton();
}

void EditorCommands::jumpToFirst()
{
    const Telling telling(m_announcer, true);
    // The shown card's fields are replaced without a store first.
    m_state.currentCard = 1;
    LoadCard();
    m_view.focusField(ForeignWordField);
    setPositionText();
    m_view.setInfo(QStringLiteral("Anfang der Vokabeln"));
}

void EditorCommands::jumpToLast()
{
    const Telling telling(m_announcer, true);
    // With an empty set the count is 0, so position 0 is loaded.
    m_state.currentCard = m_state.set.cardCount;
    LoadCard();
    m_view.focusField(ForeignWordField);
    setPositionText();
    m_view.setInfo(QStringLiteral("Ans Ende der Vokabeln"));
}

void EditorCommands::clearFields()
{
    for (int k = 0; k < EntryFieldCount; ++k)
        m_view.editFieldText(k, QString());
    ActivateField(ForeignWordField);
}

// The language box decides the foreign voice; facts mode passes true so the foreign fields are
// spoken as German. Any index besides the first four speaks the German text field.
platform::Utterance EditorCommands::spokenField(int k) const
{
    const QString language = m_view.boxText(HeaderBox::Language);
    const bool facts = m_state.fileKind == FileKind::Facts;
    switch (k) {
    case ForeignWordField:
    case PronunciationField:
        return shared_ui::foreignFace(m_view.fieldText(ForeignWordField), QString(), language, facts);
    case GermanWordField:
        return shared_ui::germanFace(m_view.fieldText(GermanWordField), QString());
    case ForeignTextField:
        return shared_ui::foreignFace(QString(), m_view.fieldText(ForeignTextField), language, facts);
    default:
        return shared_ui::germanFace(QString(), m_view.fieldText(GermanTextField));
    }
}

void EditorCommands::factsMode()
{
    const Telling telling(m_announcer, false);
    // From here on, spokenField treats the foreign fields as German.
    m_state.fileKind = FileKind::Facts;
    m_state.infoText = QStringLiteral("Fakten lernen");
    status(QStringLiteral("Fakten lernen"));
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
    // Unchanged text runs no handler, so setting a box twice to the same text runs boxChanged
    // once.
    if (m_view.boxText(box) == text)
        return;
    m_view.setBoxText(box, text);
    boxChanged(box, text);
}

// Only the file name box changes state; each of the others hides the red arrow numbered for it.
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

// Writes only the info line; the font code box leaves the info line unchanged.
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

// ---------------------------------------------------------------- languages and the special-character buttons

void EditorCommands::chooseLanguage(int i)
{
    const Telling telling(m_announcer, false);
    // The German button must also be an index below languages().size(), or this check turns it
    // away.
    if (i < 0 || i >= languages().size())
        return;
    m_state.fileKind = FileKind::Language;
    m_view.setBoxEnabled(HeaderBox::Language, true);
    m_view.setRedArrowShown(0, false);
    // All buttons are hidden first, so a language with fewer characters leaves none of the
    // previous language's characters showing.
    for (int j = 0; j < SpecialCharButtons; ++j)
        m_view.hideSpecialChar(j);
    // The German button toggles the German characters and leaves set.language and specialChars as
    // they were.
    if (i == GermanLanguageButton) {
        ToggleGermanChars();
    } else {
        m_state.set.language = cardfiles::toCardText(languages()[i].language);
        m_state.specialChars = languages()[i].specialChars;
    }
    ShowSpecialChars();
    ownStatus(QStringLiteral("Sprache bestimmt"));
}

void EditorCommands::ShowSpecialChars()
{
    const QString language = cardfiles::toQString(m_state.set.language);
    setBox(HeaderBox::Language, language);
    // Each button gets one UTF-16 unit of the string; characters past the last button are not
    // shown.
    const qsizetype shown = std::min<qsizetype>(m_state.specialChars.size(), SpecialCharButtons);
    for (qsizetype j = 0; j < shown; ++j)
        m_view.setSpecialChar(int(j), m_state.specialChars.mid(j, 1));
    m_view.setFieldFont(1, m_state.phoneticFont);
    setBox(HeaderBox::Language, language);
}

// Flips each button, so a second call restores the first state.
void EditorCommands::ToggleGermanChars()
{
    for (int j = 0; j < germanChars().size(); ++j)
        m_view.setGermanCharShown(j, !m_view.germanCharShown(j));
}

// Looks only at the indices below the German button and takes the first exact, case-sensitive
// match; an unknown name changes nothing.
void EditorCommands::SelectLanguageByName(const QString& name)
{
    for (int i = 0; i < GermanLanguageButton; ++i) {
        if (languages()[i].language == name) {
            chooseLanguage(i);
            return;
        }
    }
}

void EditorCommands::InsertCharacter(const QString& caption)
{
    // Through the clipboard, so the character is also at hand for pasting elsewhere.
    platform::setClipboardText(caption);
    // The field gets what the clipboard hands back, appended at the end of the text rather than at
    // the cursor.
    const QString character = platform::clipboardText();
    const int k = m_state.currentField;
    m_view.editFieldText(k, m_view.fieldText(k) + character);
    m_view.focusField(k, true);
}

// ---------------------------------------------------------------- the font modes and sizes of the five card fields

void applyFieldFonts(const QString& fontCode, EditorState& state, EditorView& view)
{
    // One target per field: the flag marks the pronunciation field for the phonetic font. The
    // lambdas hold the view by reference and are used only within the applyFonts call.
    QList<shared_ui::FontTarget> fields;
    for (int k = 0; k < EntryFieldCount; ++k)
        fields.append({k == PronunciationField,
                       [&view, k](const QString& family) { return view.setFieldFont(k, family); }});
    shared_ui::applyFonts(fontCode, state.wordFont, state.phoneticFont, fields,
                          shared_ui::FontFailure::FieldsKeepTheirs);
}

void EditorCommands::ApplyFonts()
{
    applyFieldFonts(cardfiles::toQString(m_state.set.fontCode), m_state, m_view);
}

void EditorCommands::chooseFontMode(int i)
{
    const Telling telling(m_announcer, false);
    if (i < 0 || i >= shared_ui::fontModes().size())
        return;
    const shared_ui::FontMode& mode = shared_ui::fontModes()[i];
    // The code goes into the set before ApplyFonts, which reads it from there.
    m_state.set.fontCode = cardfiles::toCardText(mode.code);
    m_view.setChosenFont(mode.chosenText);
    ApplyFonts();
    setBox(HeaderBox::FontCode, mode.code);
    ownStatus(QStringLiteral("Schrifttyp geändert"));
}

// The pronunciation field takes the phonetic size, the two word fields the word size and the two
// text fields the text size; ApplyFonts then sets the families again.
void EditorCommands::chooseFontSize(int i)
{
    if (i < 0 || i >= shared_ui::fontSizes().size())
        return;
    const shared_ui::FontSizes& size = shared_ui::fontSizes()[i];
    m_view.setFieldPointSize(PronunciationField, size.phonetic);
    for (int k : {ForeignWordField, GermanWordField})
        m_view.setFieldPointSize(k, size.word);
    for (int k : {ForeignTextField, GermanTextField})
        m_view.setFieldPointSize(k, size.text);
    ApplyFonts();
}

void EditorCommands::deleteCurrentCard()
{
    const Telling telling(m_announcer, true);
    const int pos = m_state.currentCard;
    // Only positions 1 to cardCount hold counted cards; a typed card past the count is not stored.
    const bool stored = pos >= 1 && pos <= m_state.set.cardCount;
    bool empty = true;
    for (int k = 0; k < EntryFieldCount; ++k)
        empty = empty && m_view.fieldText(k).isEmpty();
    if (!stored && empty)
        return; // the slot of the next card: nothing there to delete
    if (m_view.ask(QStringLiteral("Die angezeigte Vokabel löschen?"), platform::MsgButtons::YesNo,
                   platform::MsgIcon::Question, QStringLiteral("Vokabel löschen"), 2)
        != platform::MsgAnswer::Yes)
        return;
    m_state.unsavedChanges = true;
    if (stored) {
        cards::CardSet& set = m_state.set;
        // Later cards move down by one and the order is renumbered 0, 1, 2 and so on. Example:
        // deleting card 2 of 5 gives a count of 4, 6 slots and card 2 shown. Deleting card 5 of 5
        // clamps to 4; deleting the only card leaves position 1.
        set.cards.erase(set.cards.begin() + pos);
        set.cardCount = std::int16_t(set.cardCount - 1);
        ResizeCardSet();
        for (std::size_t i = 0; i < set.cardOrder.size(); ++i)
            set.cardOrder[i] = std::int16_t(i);
        m_state.currentCard = std::int16_t(std::clamp<int>(pos, 1, std::max<int>(set.cardCount, 1)));
    }
    LoadCard();
    setPositionText();
    ActivateField(ForeignWordField);
    status(QStringLiteral("Vokabel gelöscht"));
}

// ---------------------------------------------------------------- start, a new set, leaving, and the web page

void EditorCommands::windowLoad()
{
    // InitEditor comes first; the thick border is set after centring and resetting.
    InitEditor();
    m_state.rememberedFolder.clear();
    m_view.thickBorder();
}

// The count is zeroed and the arrays resized before LoadCard. The resize keeps slots 0 and 1, so
// position 1 shows whatever slot 1 still holds.
void EditorCommands::InitEditor()
{
    m_view.setFieldWhite(ForeignWordField, true);
    for (int k = ForeignWordField + 1; k < EntryFieldCount; ++k)
        m_view.setFieldWhite(k, false);
    m_state.loadedFilePath.reset();
    m_state.savedFile.reset();
    m_state.currentFileName = QStringLiteral("Lektion01");
    m_state.fileKind = FileKind::Unknown;
    platform::ScreenPointer::normal();
    m_view.centre();
    m_state.infoText = QStringLiteral("Fremdsprache");
    m_state.unsavedChanges = false;
    m_state.setLoaded = false;
    m_state.set.cardCount = 0;
    m_state.wordFont = QStringLiteral("Arial");
    m_state.phoneticFont = platform::OldPhoneticFontName;
    ResizeCardSet();
    m_view.setCaption(QStringLiteral("NEUE VOKABELN"));
    setBox(HeaderBox::FileName, QStringLiteral("Lektion01"));
    setBox(HeaderBox::Language, QStringLiteral("Sprache eingeben"));
    chooseFontMode(0);
    m_state.currentCard = 1;
    LoadCard();
    m_view.setPrompt(QStringLiteral("Fremdspache"));
    m_view.setLights(LightYellow, LightOff);
    setPositionText();
    platform::ScreenPointer::normal();
}

void EditorCommands::deleteSet()
{
    const Telling telling(m_announcer, false);
    const platform::MsgAnswer answer =
        m_view.ask(QStringLiteral("Wirklich Löschen um neu zu beginnen?"), platform::MsgButtons::YesNoCancel,
                   platform::MsgIcon::Question, QStringLiteral("LÖSCHEN DER VOKABELN"), 1);
    // Only Yes goes on; No and Cancel both keep the set.
    if (answer != platform::MsgAnswer::Yes)
        return;
    m_state.unsavedChanges = false;
    m_state.setLoaded = false;
    m_state.set.cardCount = 1;
    m_state.currentCard = 1;
    ResizeCardSet();
    InitEditor();
    // Blanks the fields after InitEditor, whose LoadCard may show slot 1's old text; the stored
    // slot keeps that text until the next store overwrites it.
    for (int k = 0; k < EntryFieldCount; ++k)
        m_view.setFieldText(k, QString());
    status(QStringLiteral("Neue Vokabeln eingeben"));
}

bool EditorCommands::askLeave()
{
    const QString text = QStringLiteral("Das Programm wirklich verlassen? Es wurde an einer Datei gearbeitet, die "
                                        "nicht gesichert worden ist.\n\r'Ja' zum Verlassen (ohne zu sichern), "
                                        "'nein' um doch zu sichern.");
    // Only Yes means leaving without saving; every other answer keeps the program.
    return m_view.ask(text, platform::MsgButtons::YesNo, platform::MsgIcon::Critical,
                      QStringLiteral("Wirklich beenden?"), 2)
           == platform::MsgAnswer::Yes;
}

// Ends the process itself, whereas mayClose only returns the answer and the closing window acts on
// it.
void EditorCommands::leave()
{
    if (!m_state.unsavedChanges || askLeave())
        platform::endProcess();
}

bool EditorCommands::mayClose()
{
    return !m_state.unsavedChanges || askLeave();
}

void EditorCommands::openWebPage()
{
    // The caption shows the address that is also opened in the browser.
    const QString address = shared_ui::homePageAddress();
    m_view.setCaption(address);
    m_view.openInBrowser(address);
}

} // namespace editor
