// Start, a new set, leaving, and the web page.
#include "editor/EditorCommands.h"
#include "platform/Fonts.h"
#include "platform/System.h"
#include "shared_ui/WebLinks.h"

namespace editor {

void EditorCommands::windowLoad()
{
    // The remembered folder is cleared after the set-up, so a start never keeps a remembered
    // folder.
    InitEditor();
    m_state.rememberedFolder.clear();
    m_view.thickBorder();
}

void EditorCommands::InitEditor()
{
    // Only field 0 starts white. Fields 1 to 4 do not.
    m_view.setFieldWhite(0, true);
    for (int k = 1; k < 5; ++k)
        m_view.setFieldWhite(k, false);
    m_state.loadedFilePath = QStringLiteral("C:\\");
    m_state.currentFileName = QStringLiteral("Lektion01");
    m_state.fileKind = QStringLiteral("unbekannt");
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
    // Card 1 is loaded only after the card count, the fonts and the font mode are set.
    m_state.currentCard = 1;
    LoadCard();
    m_view.setPrompt(QStringLiteral("Fremdspache"));
    m_view.setLights(LightYellow, LightOff);
    setPositionText();
    platform::ScreenPointer::normal();
}

void EditorCommands::deleteSet()
{
    const platform::MsgAnswer answer =
        m_view.ask(QStringLiteral("Wirklich Löschen um neu zu beginnen?"), platform::MsgButtons::YesNoCancel,
                   platform::MsgIcon::Question, QStringLiteral("LÖSCHEN DER VOKABELN"), 1);
    // No and Cancel both keep the set as it is.
    if (answer != platform::MsgAnswer::Yes)
        return;
    m_state.unsavedChanges = false;
    m_state.setLoaded = false;
    m_state.set.cardCount = 1;
    m_state.currentCard = 1;
    ResizeCardSet();
    InitEditor();
    // The five card fields are emptied after InitEditor has loaded card 1 into them.
    for (int k = 0; k < 5; ++k)
        m_view.setFieldText(k, QString());
    m_view.setInfo(QStringLiteral("Neue Vokabeln eingeben"));
}

bool EditorCommands::askLeave()
{
    const QString text = QStringLiteral("Das Programm wirklich verlassen? Es wurde an einer Datei gearbeitet, die "
                                        "nicht gesichert worden ist.\n\r'Ja' zum Verlassen (ohne zu sichern), "
                                        "'nein' um doch zu sichern.");
    // The second button, No, is the default, so pressing Enter does not discard unsaved work.
    return m_view.ask(text, platform::MsgButtons::YesNo, platform::MsgIcon::Critical,
                      QStringLiteral("Wirklich beenden?"), 2)
           == platform::MsgAnswer::Yes;
}

void EditorCommands::leave()
{
    // With nothing unsaved, the process ends without asking.
    if (!m_state.unsavedChanges || askLeave())
        platform::endProcess();
}

bool EditorCommands::mayClose()
{
    // Makes the same test as leave but only answers it, leaving the ending of the process to the
    // caller.
    return !m_state.unsavedChanges || askLeave();
}

void EditorCommands::openWebPage()
{
    const QString address = shared_ui::homePageAddress();
    // The address is also shown in the caption while the browser opens.
    m_view.setCaption(address);
    m_view.openInBrowser(address);
}

} // namespace editor
