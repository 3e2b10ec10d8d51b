#include "editor/OpenFile.h"

#include "cardfiles/CardFiles.h"
#include "editor/ImportFile.h"
#include "editor/SaveBack.h"
#include "editor/SaveName.h"
#include "cardfiles/QtCardText.h"
#include "platform/Files.h"
#include "editor/EditorCommands.h"
#include "platform/Fonts.h"
#include "shared_ui/CardFileMessages.h"

#include <QDir>
#include <QFileInfo>

namespace editor {

namespace {

const QString Kennung0 = QStringLiteral("Kennungsfeld(0)");
const QString Kennung1 = QStringLiteral("Kennungsfeld(1)");

// The message of a read that found no card file, or could not read one,
// through the view's own boxes.
template<class View>
void reportFailedRead(View& view, const cardfiles::Result& r)
{
    const shared_ui::CardFileMessage message = shared_ui::readFailureMessage(r, shared_ui::ReadingProgram::Editor);
    view.ask(message.text, platform::MsgButtons::Ok, message.icon, QString(), 1);
}

// The fonts a loaded set's code asks for; a file of the old version had Arial
// and the old phonetic font.
void applyLoadedFonts(EditorState& state, EditorView& editorWindow)
{
    const QString code = cardfiles::toQString(state.set.fontCode);
    if (code == QLatin1String("- Datei alter Version -")) {
        state.wordFont = QStringLiteral("Arial");
        state.phoneticFont = platform::OldPhoneticFontName;
    }
    applyFieldFonts(code, state, editorWindow);
}

// What the open button does once the set is read.
void takeLoadedSet(EditorState& state, EditorView& editorWindow)
{
    state.importedProgress.reset();
    state.infoText = cardfiles::toQString(state.set.language);
    state.setLoaded = true;
    state.unsavedChanges = false;
    applyLoadedFonts(state, editorWindow);
}

} // namespace

bool openNamedFile(EditorState& state, EditorView& editorWindow, const QString& path)
{
    const QFileInfo file(path);
    state.fullFilePath = QDir::toNativeSeparators(file.absoluteFilePath());
    state.currentFileName = nameBeforeExtension(file.fileName());
    state.loadedFilePath = state.fullFilePath;
    if (!state.fullFilePath.contains(QLatin1Char('.')))
        return false; // as the open button, which opens no name without a dot
    const cardfiles::Result r = cardfiles::readCardFile(state.fullFilePath, false, state.set);
    if (!r.ok()) {
        reportFailedRead(editorWindow, r);
        return false;
    }
    takeLoadedSet(state, editorWindow);
    rememberSavedFile(state, state.fullFilePath);
    return true;
}

OpenFile::OpenFile(EditorState& state, DialogView& view, EditorView& editorWindow)
    : m_state(state), m_view(view), m_editor(editorWindow)
{
}

void OpenFile::hideDelete()
{
    for (const char* name : {"Loesche", "LöschenFeld", "ÖFFNEN"})
        m_view.setShown(QString::fromUtf8(name), false);
}

void OpenFile::load()
{
    if (!m_state.rememberedFolder.isEmpty() && !m_view.setListFolder(m_state.rememberedFolder))
        recover();
    chooseKind(2);
    m_view.thickBorder();
    hideDelete();
    m_view.centre();
    if (m_state.set.language.empty())
        m_state.set.language = u"Fremdsprache";
    m_view.setText(QStringLiteral("SPRachen_Feld"), cardfiles::toQString(m_state.set.language));
}

void OpenFile::recover()
{
    // The remembered folder is gone or its drive not ready: the program's folder.
    m_state.programFolder = platform::programFolder();
    m_view.setListFolder(m_state.programFolder);
    m_view.setPattern(fileKindRow(m_state.fileKind).pattern);
    chooseKind(0);
}

void OpenFile::chooseKind(int i)
{
    if (i < 0 || i >= fileKinds().size())
        return;
    m_view.setText(Kennung0, fileKinds()[i].pattern);
    m_view.setPattern(m_view.text(Kennung0));
    m_view.setText(Kennung1, fileKinds()[i].description);
    m_state.fileKind = fileKinds()[i].kind;
}

void OpenFile::driveChanged()
{
    hideDelete();
}

void OpenFile::folderChanged()
{
    if (!m_view.text(Kennung0).isEmpty())
        m_view.setPattern(m_view.text(Kennung0));
    m_view.setText(Kennung1, QStringLiteral("Suche gemäß der Einstellung: ") + m_view.pattern());
    m_view.setText(QStringLiteral("Verzeichnis_Feld"), m_view.listFolder());
    hideDelete();
    m_view.setShown(QStringLiteral("DateienFeld"), true);
}

void OpenFile::fileClicked(const QString& name)
{
    m_state.fullFilePath = m_view.filePath(name);
    m_state.currentFileName = nameBeforeExtension(name);
    m_view.setText(QStringLiteral("DateiNamensFeld"), m_state.currentFileName);
    m_state.loadedFilePath = m_state.fullFilePath;
    m_view.setText(QStringLiteral("Verzeichnis_Feld"), m_state.fullFilePath);
    PeekFile();
}

void OpenFile::PeekFile()
{
    if (!m_state.fullFilePath.contains(QLatin1Char('.')))
        return;
    if (isImportFile(m_state.fullFilePath)) {
        hideDelete(); // a table is no card file, but no fault either: it opens by import
        return;
    }
    cards::CardSet untouched; // a preview never changes the set being edited
    showOutcome(cardfiles::readCardFile(m_state.fullFilePath, true, untouched));
}

bool OpenFile::showOutcome(const cardfiles::Result& r)
{
    if (!r.ok()) {
        hideDelete();
        reportFailedRead(m_view, r);
        return false;
    }
    for (const char* name : {"Loesche", "LöschenFeld", "ÖFFNEN"})
        m_view.setShown(QString::fromUtf8(name), true);
    m_view.setText(QStringLiteral("LöschenFeld"), m_view.text(QStringLiteral("DateiNamensFeld")));
    m_view.setText(QStringLiteral("MaxVokabeln_Feld"), QString::number(r.header.cardCount));
    m_view.setText(QStringLiteral("TitelAnzeigeFeld"), cardfiles::toQString(r.header.title));
    m_view.setText(QStringLiteral("DatumsFeld"), cardfiles::toQString(r.header.date));
    m_view.setText(QStringLiteral("SPRachen_Feld"), cardfiles::toQString(r.header.language));
    m_view.setText(QStringLiteral("QuelleFeld"), cardfiles::toQString(r.header.source));
    m_view.setText(QStringLiteral("SchriftenCode_Feld"), cardfiles::toQString(r.header.fontCode));
    return true;
}

void OpenFile::open()
{
    if (!m_state.fullFilePath.contains(QLatin1Char('.')))
        return;
    const QString name = m_view.selectedFile();
    if (!name.isEmpty()) {
        m_state.fullFilePath = m_view.filePath(name);
        m_state.currentFileName = nameBeforeExtension(name);
    }
    if (isImportFile(m_state.fullFilePath)) {
        const Asker ask = [this](const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon,
                                 const QString& title, int defaultButton) {
            return m_view.ask(text, buttons, icon, title, defaultButton);
        };
        if (importFile(m_state, m_editor, ask, m_state.fullFilePath))
            m_view.close();
        return; // a table with a fault leaves the dialog open to pick another
    }
    // The reader replaces the set only when the whole file was read.
    const cardfiles::Result r = cardfiles::readCardFile(m_state.fullFilePath, false, m_state.set);
    if (!showOutcome(r)) {
        if (r.reason == cardfiles::Reason::NotACardFile)
            m_view.close();
        return; // a file that cannot be read leaves the dialog open to pick another
    }
    takeLoadedSet(m_state, m_editor);
    rememberSavedFile(m_state, m_state.fullFilePath);
    m_view.close();
}

void OpenFile::deleteFile()
{
    const QString path = m_view.text(QStringLiteral("Verzeichnis_Feld"));
    // To the trash, so a slip of the mouse costs no card set; for good only when asked.
    if (!platform::moveToTrash(path)
        && m_view.ask(QStringLiteral("Die Datei kann nicht in den Papierkorb gelegt werden. Endgültig löschen?"),
                      platform::MsgButtons::YesNo, platform::MsgIcon::Question, QStringLiteral("Datei löschen"), 2)
               == platform::MsgAnswer::Yes)
        platform::removeFile(path);
    m_view.setShown(QStringLiteral("DateienFeld"), false);
    m_view.setShown(QStringLiteral("ÖFFNEN"), true);
}

void OpenFile::remember()
{
    m_state.rememberedFolder = m_view.listFolder();
    m_view.setText(QStringLiteral("MerkePfad"), QStringLiteral("Merken: ") + m_state.rememberedFolder);
}

void OpenFile::leave()
{
    m_view.close();
}

} // namespace editor
