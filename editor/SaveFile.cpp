/*
 * Runs the save dialog's commands on the editor state, reaching its controls by name through the
 * DialogView. load fills the header fields and then picks a folder, a kind and a name. chooseKind
 * and every name change end in BuildFullName, which makes the full name from the name field and
 * the kind's extension. save checks that name, settles the characters the code page lacks, writes
 * the file and updates the state. Whatever the outcome, save closes the dialog afterwards.
 */
#include "editor/SaveFile.h"

#include "apkg/PlanProgress.h"
#include "cardfiles/CardFiles.h"
#include "cardfiles/QtCardText.h"
#include "editor/SaveBack.h"
#include "editor/SaveName.h"
#include "platform/FileLists.h"
#include "platform/Files.h"
#include "platform/System.h"

#include <QFileInfo>

#include <utility>

namespace editor {

namespace {

// The names of the dialog controls that these commands read and write.
const QString NameField = QStringLiteral("DateiNamen_Feld");
const QString FullName = QStringLiteral("Datei_NamensFeld_Save");
const QString Kennung0 = QStringLiteral("Kennungsfeld(0)");
const QString Kennung1 = QStringLiteral("Kennungsfeld(1)");

} // namespace

SaveFile::SaveFile(EditorState& state, DialogView& view) : m_state(state), m_view(view) {}

void SaveFile::load()
{
    m_view.centre();
    m_view.thickBorder();
    if (!m_state.rememberedFolder.isEmpty())
        m_view.setListFolder(m_state.rememberedFolder);
    m_view.setText(NameField, m_state.currentFileName); // its change handler builds the full name
    m_view.setTitle(QStringLiteral("Tovaleksystem V.3"));
    const cards::CardSet& set = m_state.set;
    m_view.setText(QStringLiteral("MaxVokabeln_Feld"), QStringLiteral(" MaxVokabeln: ") + QString::number(set.cardCount));
    m_view.setText(QStringLiteral("TitelAnzeigeFeld"), QLatin1Char(' ') + cardfiles::toQString(set.title));
    m_view.setText(QStringLiteral("SPRache_Feld"), QLatin1Char(' ') + cardfiles::toQString(set.language));
    m_view.setText(QStringLiteral("QuelleFeld"), QLatin1Char(' ') + cardfiles::toQString(set.source));
    m_view.setText(QStringLiteral("OPTionen_Box"), QLatin1Char(' ') + cardfiles::toQString(set.fontCode));
    m_view.setText(QStringLiteral("DatumsFeld"), cardfiles::toQString(set.date));
    m_view.setText(QStringLiteral("InfoFeld"), m_state.loadedFilePath
                                                   ? QStringLiteral("Geladene Datei: \r") + *m_state.loadedFilePath
                                                   : QStringLiteral("Neu Datei zu sichern."));
    // The folder is chosen by priority. The remembered folder comes first, then the current
    // folder, and a saved file's folder, if it still exists, overrides both.
    if (m_state.rememberedFolder.isEmpty())
        m_view.setListFolder(platform::currentFolder());
    // A set read from a file goes back to it: its folder, its name, its kind.
    const QFileInfo savedFile(m_state.savedFile.value_or(QString()));
    if (m_state.savedFile && savedFile.absoluteDir().exists())
        m_view.setListFolder(savedFile.absolutePath());
    m_view.setText(QStringLiteral("Verzeichis_Feld_Save"), m_view.listFolder());
    platform::ScreenPointer::normal();
    const QString suffix = savedFile.suffix().toLower();
    // The suffix is lowercased, so "VKD" gives kind 0. A new set also gets kind 0, "fak" gives
    // kind 1, and any other suffix gives the all-files kind.
    chooseKind(!m_state.savedFile || suffix == QLatin1String("vkd") ? 0 : suffix == QLatin1String("fak") ? 1 : 2);
    // Say the saved file is "Lektion03.txt" and the name field holds "Lektion03": chooseKind has
    // just built "Lektion03.vkx", and this line puts "Lektion03.txt" back.
    if (m_state.savedFile && cutAtLastDot(savedFile.fileName()) == m_view.text(NameField))
        m_view.setText(FullName, savedFile.fileName()); // an extension of its own stays
}

void SaveFile::BuildFullName()
{
    // "Lektion01.vkd" typed into the field becomes "Lektion01", and "a.b.vkd" becomes "a.b".
    const QString name = cutAtLastDot(m_view.text(NameField));
    if (m_view.text(NameField) != name) {
        // Writing the field fires its change handler again. The flag makes nameChanged skip that
        // second build.
        m_building = true;
        m_view.setText(NameField, name);
        m_building = false;
    }
    const FileKindRow& row = fileKindRow(m_state.fileKind);
    m_view.setText(FullName, name + row.extension);
    m_view.setText(QStringLiteral("Label2"), row.nameCaption);
}

void SaveFile::nameChanged()
{
    if (!m_building)
        BuildFullName();
}

void SaveFile::chooseKind(int i)
{
    // An index outside the kind table is ignored and changes nothing.
    if (i < 0 || i >= fileKinds().size())
        return;
    const FileKindRow& row = fileKinds()[i];
    m_view.setText(Kennung0, row.pattern);
    // The list filter is read back from the field just set, so both show the same pattern.
    m_view.setPattern(m_view.text(Kennung0));
    m_view.setText(Kennung1, row.description);
    m_state.fileKind = row.kind;
    BuildFullName();
}

void SaveFile::driveChanged()
{
    // Always ".vkd", whatever kind is chosen.
    m_view.setText(FullName, m_view.text(NameField) + QStringLiteral(".vkd"));
}

void SaveFile::driveRefused(const QString& driveText)
{
    m_view.ask(QStringLiteral("Falsches Laufwerk\rSetze jetzt auf <C:> um einen Absturz des Programms\r"
                              "und Datenverlust zu vermeiden.\rBitte neu anwählen."),
               platform::MsgButtons::Ok, platform::MsgIcon::Critical,
               QStringLiteral("<") + driveText + QStringLiteral(">") + QStringLiteral(" wurde angegeben"), 1);
    // The home folder stands in for drive C:.
    m_view.setListFolder(platform::homeFolder());
    // This also resets the full name to the name with ".vkd".
    driveChanged();
}

void SaveFile::folderChanged()
{
    m_view.setText(QStringLiteral("Verzeichis_Feld_Save"), m_view.listFolder());
    platform::setCurrentFolder(m_view.listFolder());
    // The user retypes the name, picks a file or a kind to get a real name back.
    m_view.setText(FullName, m_view.pattern());
}

void SaveFile::fileClicked(const QString& name)
{
    m_view.setText(FullName, name);
}

void SaveFile::remember()
{
    // The list moves only when a folder is remembered. The caption is shown either way, empty
    // after that prefix when no folder is remembered.
    if (!m_state.rememberedFolder.isEmpty())
        m_view.setListFolder(m_state.rememberedFolder);
    m_view.setText(QStringLiteral("MerkePfad"), QStringLiteral("Merken: ") + m_state.rememberedFolder);
}

void SaveFile::pointerOverFullName()
{
    m_view.setText(QStringLiteral("Label2"), QStringLiteral("Dateiname und/oder Kennung ändern"));
}

void SaveFile::save()
{
    const QString fullName = m_view.text(FullName);
    // The path is stored before any check, so a refused or cancelled save still leaves it in the
    // state.
    m_state.fullFilePath = m_view.filePath(fullName);
    if (forbiddenFileName(fullName)) {
        // A pattern or a character a file name cannot hold: refused, nothing written.
        m_view.ask(QString::fromUtf8(cardfiles::WriteFailedMessage) + QLatin1Char('\n')
                       + QString::fromUtf8("Kein gültiger Dateiname: „%1“ (nicht erlaubt sind \\ / : * ? \" < > |)")
                             .arg(fullName),
                   platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QString(), 1);
        m_view.close();
        return;
    }
    // When the user declines the replacement, nothing is written and the set keeps its characters.
    if (!settleUnencodable(m_state.set, [this](const QString& text, platform::MsgButtons buttons,
                                               platform::MsgIcon icon, const QString& title, int defaultButton) {
            return m_view.ask(text, buttons, icon, title, defaultButton);
        })) {
        m_view.close();
        return;
    }
    const cardfiles::Result r = cardfiles::writeCardFile(
        m_state.fullFilePath, m_state.set, cardfiles::today(), [this] {
            // The second button, No, is the default for the overwrite question.
            return m_view.ask(QString::fromUtf8(cardfiles::OverwriteQuestion), platform::MsgButtons::YesNo,
                              platform::MsgIcon::None, QString(), 2)
                   == platform::MsgAnswer::Yes;
        });
    if (r.status == cardfiles::Status::Done) {
        m_state.setLoaded = true;
        m_state.unsavedChanges = false;
        rememberSavedFile(m_state, m_state.fullFilePath);
        // Exchanging the pointer for nullptr means the imported reviews go into a plan at most
        // once.
        if (const auto progress = std::exchange(m_state.importedProgress, nullptr)) {
            // The imported deck's reviews go into the plan of the set now saved.
            const apkg::ProgressIn in = apkg::importProgress(*progress, m_state.set, m_state.fullFilePath);
            m_view.ask(in.message, platform::MsgButtons::Ok,
                       in.ok ? platform::MsgIcon::Information : platform::MsgIcon::Exclamation, QString(), 1);
        }
    } else if (r.status == cardfiles::Status::Failed) {
        // Any status other than Done or Failed closes the dialog without a message.
        m_view.ask(r.message, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QString(), 1);
    }
    m_view.close();
}

void SaveFile::leave()
{
    m_view.close();
}

} // namespace editor
