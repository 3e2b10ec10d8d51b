// The open and save commands of the editor window.
#include "editor/EditorCommands.h"
#include "cardfiles/QtCardText.h"

namespace editor {

void EditorCommands::openCommand(const std::function<void()>& showDialog)
{
    m_view.setInfo(QStringLiteral("Öffnen gedrückt"));
    showDialog();
    if (m_state.setLoaded)
        m_view.setCaption(QStringLiteral("Geladene Vokabeln: "));
    // Whether or not a file was loaded.
    ApplyFonts();
    const cards::CardSet& set = m_state.set;
    SelectLanguageByName(cardfiles::toQString(set.language));
    ShowSpecialChars();
    m_view.showSaveButton();
    setBox(HeaderBox::FileName, m_state.currentFileName);
    // What the fields show goes to the scratch position 0; card 1 comes up.
    m_state.currentCard = 0;
    stepForwardButton();
    setBox(HeaderBox::Title, cardfiles::toQString(set.title));
    setBox(HeaderBox::Language, cardfiles::toQString(set.language));
    setBox(HeaderBox::Source, cardfiles::toQString(set.source));
    setBox(HeaderBox::FontCode, cardfiles::toQString(set.fontCode));
    if (m_state.set.fontCode.size() > 3)
        m_state.set.fontCode = u"alt"; // the box keeps the long text
}

void EditorCommands::saveCommand(const std::function<void()>& showDialog)
{
    stepForwardButton();
    jumpToLast();
    m_state.set.title = cardfiles::toCardText(m_view.boxText(HeaderBox::Title));
    m_state.set.language = cardfiles::toCardText(m_view.boxText(HeaderBox::Language));
    m_state.set.source = cardfiles::toCardText(m_view.boxText(HeaderBox::Source));
    m_state.set.fontCode = cardfiles::toCardText(m_view.boxText(HeaderBox::FontCode));
    showDialog();
}

} // namespace editor
