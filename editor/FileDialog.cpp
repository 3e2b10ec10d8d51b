/*
 * Builds the modal window that the editor's open and save dialogs share, from control rows, and
 * lets the commands drive it by control name through DialogView. The constructor builds the rows
 * and picks out the FilePanel named Dateilisten. It gives the panel one kind per button, with the
 * pattern for that button's index, and opens it on the current folder. Text and visibility calls
 * go to the named line edit or label, while folder, pattern and file calls go to the panel. The
 * panel is found in the constructor, before any of these calls can run.
 */
#include "editor/FileDialog.h"

#include "editor/DialogTables.h"
#include "platform/FileLists.h"
#include "platform/Files.h"
#include "platform/Twips.h"
#include "shared_ui/ButtonImageStore.h"
#include "shared_ui/FilePanel.h"
#include "shared_ui/WindowHelpers.h"
#include "shared_ui/WindowKit.h"

#include <QLabel>
#include <QDir>
#include <QLineEdit>

namespace editor {

FileDialog::FileDialog(QWidget* parent, const QString& name, const QList<shared_ui::ControlRow>& rows,
                       int widthTwips, int heightTwips, const QStringList& kindButtons)
    : QDialog(parent)
{
    setObjectName(name);
    setModal(true);
    // A fixed-size dialog with only a title and a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::formGrey());
    setPalette(pal);
    setAutoFillBackground(true);

    m_controls = shared_ui::buildControls(this, rows);
    m_panel = m_controls.get<shared_ui::FilePanel>(QStringLiteral("Dateilisten"));
    shared_ui::FilePanelSetup lists = filePanelPlaces();
    // Kind i gets fileKindPattern(i), so the order of the buttons must match the pattern indices.
    for (int i = 0; i < kindButtons.size(); ++i)
        lists.kinds.append({kindButtons[i], fileKindPattern(i)});
    m_panel->setup(lists, m_controls);
    // The lists start on the process's current folder, as the user left it.
    m_panel->setFolder(platform::currentFolder());
    shared_ui::fixClientSize(this, widthTwips, heightTwips);
    setCursor(shared_ui::ButtonImageStore::editor().cursor(QStringLiteral("Hand2")));
}

QString FileDialog::text(const QString& control) const
{
    QWidget* w = m_controls.widget(control);
    if (auto* t = qobject_cast<QLineEdit*>(w))
        return t->text();
    // Any control that is not a line edit is read as a label.
    return m_controls.get<QLabel>(control)->text();
}

void FileDialog::setText(const QString& control, const QString& text)
{
    QWidget* w = m_controls.widget(control);
    if (auto* t = qobject_cast<QLineEdit*>(w))
        t->setText(text);
    else
        m_controls.get<QLabel>(control)->setText(text);
}

void FileDialog::setShown(const QString& control, bool shown)
{
    // DateienFeld names the panel's file list, not a row of m_controls.
    if (control == QLatin1String("DateienFeld"))
        m_panel->files()->setVisible(shown);
    else
        m_controls.widget(control)->setVisible(shown);
}

QString FileDialog::listFolder() const
{
    return QDir::toNativeSeparators(m_panel->files()->path());
}

bool FileDialog::setListFolder(const QString& folder)
{
    return m_panel->setFolder(folder);
}

QString FileDialog::pattern() const
{
    return m_panel->files()->pattern();
}

void FileDialog::setPattern(const QString& pattern)
{
    m_panel->setPattern(pattern);
}

QString FileDialog::selectedFile() const
{
    return m_panel->files()->selectedFileName();
}

QString FileDialog::filePath(const QString& name) const
{
    return m_panel->filePath(name);
}

void FileDialog::centre()
{
    shared_ui::CentreWindow(this);
}

void FileDialog::thickBorder()
{
    shared_ui::ThickBorder(this);
}

void FileDialog::setTitle(const QString& title)
{
    setWindowTitle(title);
}

void FileDialog::close()
{
    // Ends the dialog with Accepted, so a waiting exec() returns that result.
    done(QDialog::Accepted);
}

platform::MsgAnswer FileDialog::ask(const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon,
                                    const QString& title, int defaultButton)
{
    // Parented to the dialog, so the box stands over it.
    return platform::messageBox(this, text, buttons, icon, title, defaultButton);
}

} // namespace editor
