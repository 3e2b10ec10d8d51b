// The editor's commands that open, save and export a set.
#include "editor/EditorCommands.h"

#include "cardfiles/CardFiles.h"
#include "cardfiles/QtCardText.h"
#include "editor/EntryFields.h"
#include "editor/ExportFile.h"
#include "editor/SaveBack.h"
#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>

namespace editor {

// Everything after showDialog reads m_state, so the dialog must leave the loaded set, file name
// and setLoaded there before it returns.
void EditorCommands::openCommand(const std::function<void()>& showDialog)
{
    const Telling telling(m_announcer, true);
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
    // Runs after setBox, so the box shows a long code in full while the set holds alt, until
    // takeHeaderBoxes copies the box text back.
    if (m_state.set.fontCode.size() > 3)
        m_state.set.fontCode = u"alt"; // the box keeps the long text
}

// The order matters: step forward, jump to the last card, then read the header boxes, all before
// saveCommand's dialog writes the set.
void EditorCommands::prepareSave()
{
    stepForwardButton();
    jumpToLast();
    takeHeaderBoxes();
}

void EditorCommands::takeHeaderBoxes()
{
    m_state.set.title = cardfiles::toCardText(m_view.boxText(HeaderBox::Title));
    m_state.set.language = cardfiles::toCardText(m_view.boxText(HeaderBox::Language));
    m_state.set.source = cardfiles::toCardText(m_view.boxText(HeaderBox::Source));
    m_state.set.fontCode = cardfiles::toCardText(m_view.boxText(HeaderBox::FontCode));
}

// Compares each entry field k with card field CardFieldOf[k] of the stored card. The first
// difference reloads the whole card, so after a save the screen shows what was stored.
void EditorCommands::showStoredCard()
{
    const auto pos = std::size_t(m_state.currentCard);
    // A card the save left out (no German word at the end of the set) stays
    // on screen as it was typed.
    if (pos >= m_state.set.cards.size() || m_state.currentCard > m_state.set.cardCount)
        return;
    for (int k = 0; k < EntryFieldCount; ++k)
        if (m_view.fieldText(k) != cardfiles::toQString(cards::field(m_state.set.cards[pos], CardFieldOf[k]))) {
            LoadCard();
            return;
        }
}

void EditorCommands::saveCommand(const std::function<void()>& showDialog)
{
    const Telling telling(m_announcer, false);
    prepareSave();
    showDialog();
    showStoredCard();
}

// Writes straight back to savedFile with no dialog, and keeps the shown card where it is instead
// of stepping and jumping as prepareSave does. Without a savedFile it falls back to the dialog.
void EditorCommands::saveBack(const std::function<void()>& showDialog)
{
    const Telling telling(m_announcer, false);
    keepShownCard();
    takeHeaderBoxes();
    if (!m_state.savedFile) {
        showDialog();
        showStoredCard();
        return;
    }
    const QString path = *m_state.savedFile;
    auto ask = [this](const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon, const QString& title,
                      int defaultButton) { return m_view.ask(text, buttons, icon, title, defaultButton); };
    if (!settleUnencodable(m_state.set, ask))
        return;
    showStoredCard();
    // Someone else's changes to the file are not overwritten unasked.
    const bool changed = savedFileChangedOnDisk(m_state);
    // This is writeCardFile's confirmation: it returns true at once when the file is unchanged,
    // and otherwise only on a Yes.
    const cardfiles::Result r = cardfiles::writeCardFile(path, m_state.set, cardfiles::today(), [&] {
        return !changed
               || ask(QStringLiteral("Die Datei %1 wurde seit dem Laden geändert. Trotzdem überschreiben?")
                          .arg(QDir::toNativeSeparators(path)),
                      platform::MsgButtons::YesNo, platform::MsgIcon::Question, QStringLiteral("Datei geändert"), 2)
                      == platform::MsgAnswer::Yes;
    });
    // Done marks the set loaded and saved and remembers the path. Failed shows writeCardFile's
    // message. Any other status only reports that nothing was saved.
    if (r.status == cardfiles::Status::Done) {
        m_state.setLoaded = true;
        m_state.unsavedChanges = false;
        m_state.fullFilePath = QDir::toNativeSeparators(path);
        rememberSavedFile(m_state, path);
        status(QStringLiteral("Gespeichert: %1, %2 Vokabeln").arg(QFileInfo(path).fileName()).arg(m_state.set.cardCount));
    } else if (r.status == cardfiles::Status::Failed) {
        ask(r.message, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QString(), 1);
    } else {
        status(QStringLiteral("Nicht gespeichert."));
    }
}

// Asks only when there are unsaved changes, and any answer but Yes keeps the current set. load
// reads the file itself, so openCommand gets a dialog that does nothing.
void EditorCommands::dropCommand(const std::function<bool()>& load)
{
    if (m_state.unsavedChanges
        && m_view.ask(QStringLiteral("Die Vokabeln wurden nicht gesichert. Trotzdem die Datei öffnen?"),
                      platform::MsgButtons::YesNo, platform::MsgIcon::Question, QStringLiteral("Datei öffnen"), 2)
               != platform::MsgAnswer::Yes)
        return;
    if (!load())
        return; // the set and the card on screen stay as they were
    openCommand([] {});
}

void EditorCommands::exportCommand(const std::function<QString(const QString& proposed)>& choose)
{
    const Telling telling(m_announcer, false);
    // The folder is the saved file's folder first; otherwise the current folder when no full path
    // is remembered; otherwise fullFilePath's folder, converted back from native separators.
    const QString folder = m_state.savedFile ? QFileInfo(*m_state.savedFile).absolutePath()
                           : m_state.fullFilePath.isEmpty()
                               ? platform::currentFolder()
                               : QFileInfo(QDir::fromNativeSeparators(m_state.fullFilePath)).absolutePath();
    // The name of the file the set was saved to, or else the set's name.
    const QString name = m_state.savedFile           ? QFileInfo(*m_state.savedFile).completeBaseName()
                         : m_state.currentFileName.isEmpty() ? QStringLiteral("Vokabeln")
                                                             : m_state.currentFileName;
    // For example, a saved file named Lektion03 with any extension proposes Lektion03.tsv in its
    // folder, and an empty file name proposes Vokabeln.tsv.
    const QString path = choose(QDir(folder).filePath(name + QStringLiteral(".tsv")));
    if (path.isEmpty())
        return;
    // The shown card and the header boxes go into the set only after a path is chosen, so a
    // cancelled export changes nothing.
    keepShownCard();
    takeHeaderBoxes();
    const ExportOutcome outcome = exportFile(m_state.set, path);
    if (!outcome.problem.isEmpty()) {
        m_view.ask(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
                       .arg(QDir::toNativeSeparators(path), outcome.problem),
                   platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Export"), 1);
        return;
    }
    // outcome.cardCount can be lower than the set's count, since exportFile leaves out trailing
    // cards without a German word.
    status(QStringLiteral("Exportiert: %1, %2 Vokabeln").arg(QFileInfo(path).fileName()).arg(outcome.cardCount));
}

} // namespace editor
