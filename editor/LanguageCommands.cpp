// Languages and the special-character buttons.
#include "editor/EditorCommands.h"
#include "cardfiles/QtCardText.h"
#include "editor/Languages.h"
#include "platform/System.h"

namespace editor {

// Indices outside the language table are ignored. All special-character buttons are hidden first,
// so a shorter set leaves no captions from the previous language on the buttons beyond it.
void EditorCommands::chooseLanguage(int i)
{
    if (i < 0 || i >= languages().size())
        return;
    m_state.fileKind = QStringLiteral("Sprache");
    m_view.setBoxEnabled(HeaderBox::Language, true);
    m_view.setRedArrowShown(0, false);
    for (int j = 0; j < SpecialCharButtons; ++j)
        m_view.hideSpecialChar(j);
    // The German button changes neither the language nor the set; it toggles the German row, and
    // ShowSpecialChars shows the current set again.
    if (i == GermanLanguageButton) {
        ToggleGermanChars();
    } else {
        m_state.set.language = cardfiles::toCardText(languages()[i].language);
        m_state.specialChars = languages()[i].specialChars;
    }
    ShowSpecialChars();
    m_view.setInfo(QStringLiteral("Sprache bestimmt"));
}

void EditorCommands::ShowSpecialChars()
{
    const QString language = cardfiles::toQString(m_state.set.language);
    setBox(HeaderBox::Language, language);
    // At most as many characters as there are buttons; each button gets one UTF-16 unit.
    const qsizetype shown = std::min<qsizetype>(m_state.specialChars.size(), SpecialCharButtons);
    for (qsizetype j = 0; j < shown; ++j)
        m_view.setSpecialChar(int(j), m_state.specialChars.mid(j, 1));
    m_view.setFieldFont(1, m_state.phoneticFont);
    setBox(HeaderBox::Language, language);
}

void EditorCommands::ToggleGermanChars()
{
    // Each press flips every German button, so a second press restores the earlier state.
    for (int j = 0; j < germanChars().size(); ++j)
        m_view.setGermanCharShown(j, !m_view.germanCharShown(j));
}

void EditorCommands::SelectLanguageByName(const QString& name)
{
    // Only rows before the German one are searched, so its empty language never matches; an
    // unknown name changes nothing.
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
    const QString character = platform::clipboardText();
    const int k = m_state.currentField;
    // The character goes at the end of the field, not at the caret, and the caret then moves
    // there.
    m_view.setFieldText(k, m_view.fieldText(k) + character);
    m_view.focusField(k, true);
}

} // namespace editor
