// The font modes and sizes of the five card fields.
#include "editor/EditorCommands.h"
#include "cardfiles/QtCardText.h"
#include "shared_ui/FontModes.h"

namespace editor {

void EditorCommands::ApplyFonts()
{
    // A negative index, for a code that no mode knows, keeps the current fonts.
    const int mode = shared_ui::fontModeIndex(cardfiles::toQString(m_state.set.fontCode));
    if (mode >= 0) {
        m_state.wordFont = shared_ui::fontModes()[mode].wordFont;
        m_state.phoneticFont = shared_ui::fontModes()[mode].phoneticFont;
    }
    for (int k = 0; k < 5; ++k) {
        // Field 1, the pronunciation, takes the phonetic font and the others take the word font.
        // At the first family that cannot be set, both fonts fall back to Arial and the loop ends,
        // so the later fields keep their old font.
        if (!m_view.setFieldFont(k, k == 1 ? m_state.phoneticFont : m_state.wordFont)) {
            // The fields keep what they have until the next ApplyFonts.
            m_state.wordFont = QStringLiteral("Arial");
            m_state.phoneticFont = QStringLiteral("Arial");
            return;
        }
    }
}

void EditorCommands::chooseFontMode(int i)
{
    if (i < 0 || i >= shared_ui::fontModes().size())
        return;
    const shared_ui::FontMode& mode = shared_ui::fontModes()[i];
    m_state.set.fontCode = cardfiles::toCardText(mode.code);
    m_view.setChosenFont(mode.chosenText);
    ApplyFonts();
    setBox(HeaderBox::FontCode, mode.code);
    m_view.setInfo(QStringLiteral("Schrifttyp geändert"));
}

void EditorCommands::chooseFontSize(int i)
{
    if (i < 0 || i >= shared_ui::fontSizes().size())
        return;
    const shared_ui::FontSizes& size = shared_ui::fontSizes()[i];
    // Field 1 gets the phonetic size, fields 0 and 2 the word size, and fields 3 and 4 the text
    // size; the fonts are then set again.
    m_view.setFieldPointSize(1, size.phonetic);
    for (int k : {0, 2})
        m_view.setFieldPointSize(k, size.word);
    for (int k : {3, 4})
        m_view.setFieldPointSize(k, size.text);
    ApplyFonts();
}

} // namespace editor
