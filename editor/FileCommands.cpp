// The open and save commands of the editor window.
#include "editor/EditorCommands.h"
#include "platform/CardTextConv.h"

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
    SelectLanguageByName(platform::toQString(set.language));
    ShowSpecialChars();
    m_view.showSaveButton();
    setBox(HeaderBox::FileName, m_state.currentFileName);
    // What the fields show goes to the scratch position 0; card 1 comes up.
    m_state.currentCard = 0;
    stepForwardButton();
    setBox(HeaderBox::Title, platform::toQString(set.title));
    setBox(HeaderBox::Language, platform::toQString(set.language));
    setBox(HeaderBox::Source, platform::toQString(set.source));
    setBox(HeaderBox::FontCode, platform::toQString(set.fontCode));
    if (m_state.set.fontCode.size() > 3)
        m_state.set.fontCode = u"alt"; // the box keeps the long text
}

void EditorCommands::saveCommand(const std::function<void()>& showDialog)
{
    stepForwardButton();
    jumpToLast();
    m_state.set.title = platform::toCardText(m_view.boxText(HeaderBox::Title));
    m_state.set.language = platform::toCardText(m_view.boxText(HeaderBox::Language));
    m_state.set.source = platform::toCardText(m_view.boxText(HeaderBox::Source));
    m_state.set.fontCode = platform::toCardText(m_view.boxText(HeaderBox::FontCode));
    showDialog();
}

} // namespace editor
