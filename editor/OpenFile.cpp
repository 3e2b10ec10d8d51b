#include "editor/OpenFile.h"

#include "cardfiles/CardFiles.h"
#include "editor/SaveName.h"
#include "cardfiles/QtCardText.h"
#include "platform/Files.h"
#include "platform/Fonts.h"
#include "shared_ui/CardFileMessages.h"
#include "shared_ui/FontModes.h"

namespace editor {

namespace {

const QString Kennung0 = QStringLiteral("Kennungsfeld(0)");
const QString Kennung1 = QStringLiteral("Kennungsfeld(1)");

} // namespace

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
    m_view.setPattern(fileKinds()[fileKindRow(m_state.fileKind)].pattern);
    chooseKind(0);
}

void OpenFile::chooseKind(int i)
{
    if (i < 0 || i >= fileKinds().size())
        return;
    m_view.setText(Kennung0, fileKinds()[i].pattern);
    m_view.setPattern(m_view.text(Kennung0));
    m_view.setText(Kennung1, fileKinds()[i].description);
    m_state.fileKind = fileKinds()[i].openKind;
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
    cards::CardSet untouched; // a preview never changes the set being edited
    showOutcome(cardfiles::readCardFile(m_state.fullFilePath, true, untouched));
}

bool OpenFile::showOutcome(const cardfiles::Result& r)
{
    if (!r.ok()) {
        hideDelete();
        const shared_ui::CardFileMessage message = shared_ui::readFailureMessage(r, shared_ui::ReadingProgram::Editor);
        m_view.ask(message.text, platform::MsgButtons::Ok, message.icon, QString(), 1);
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
    // The reader replaces the set only when the whole file was read.
    const cardfiles::Result r = cardfiles::readCardFile(m_state.fullFilePath, false, m_state.set);
    if (!showOutcome(r)) {
        if (r.reason == cardfiles::Reason::NotACardFile)
            m_view.close();
        return; // a file that cannot be read leaves the dialog open to pick another
    }
    m_state.infoText = cardfiles::toQString(m_state.set.language);
    m_state.setLoaded = true;
    m_state.unsavedChanges = false;
    ApplyLoadedFonts();
    m_view.close();
}

void OpenFile::ApplyLoadedFonts()
{
    const QString code = cardfiles::toQString(m_state.set.fontCode);
    const int mode = shared_ui::fontModeIndex(code);
    if (mode >= 0) {
        m_state.wordFont = shared_ui::fontModes()[mode].wordFont;
        m_state.phoneticFont = shared_ui::fontModes()[mode].phoneticFont;
    } else if (code == QLatin1String("- Datei alter Version -")) {
        m_state.wordFont = QStringLiteral("Arial");
        m_state.phoneticFont = platform::OldPhoneticFontName;
    }
    for (int k = 0; k < 5; ++k) {
        if (!m_editor.setFieldFont(k, k == 1 ? m_state.phoneticFont : m_state.wordFont)) {
            m_state.wordFont = QStringLiteral("Arial");
            m_state.phoneticFont = QStringLiteral("Arial");
            return;
        }
    }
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
