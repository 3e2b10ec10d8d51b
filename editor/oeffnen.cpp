/*
 * Builds the editor's open dialog on top of FileDialog. The constructor gives the controls their
 * looks from two image stores and wires the file panel's signals and the named buttons to the
 * OpenFile commands. It then sets the tab order, lets the commands load and puts focus on the file
 * list. showOpenDialog owns one dialog for one modal run; what the run did is read from the editor
 * state afterwards.
 */
#include "editor/oeffnen.h"

#include "editor/DialogTables.h"
#include "platform/FileLists.h"
#include "platform/System.h"
#include "shared_ui/ButtonImageStore.h"
#include "shared_ui/FilePanel.h"
#include "shared_ui/TabChain.h"

namespace editor {

namespace {

// The three kind buttons, handed to FileDialog and walked again for the tab chain; their images
// come from the second button store.
const QStringList KindButtons = {"Taste_Sprachen(0)", "Taste_Sprachen(1)", "Taste_Sprachen(2)"};

} // namespace

oeffnen::oeffnen(EditorState& state, EditorView& editorWindow, QWidget* parent)
    : FileDialog(parent, QStringLiteral("oeffnen"), openDialogControls(), DialogWidth, DialogHeight, KindButtons)
    , m_commands(state, *this, editorWindow)
{
    setWindowTitle(QStringLiteral("ÖFFNEN EINER VOKABELDATEI"));
    // The dialog's own controls take their images from the editor store, the kind buttons from
    // editor2.
    shared_ui::applyLooks(m_controls, openDialogLooks(), shared_ui::ButtonImageStore::editor());
    shared_ui::applyLooks(m_controls, kindButtonLooks(), shared_ui::ButtonImageStore::editor2());

    // Every lambda captures this reference to the member m_commands, so each signal and button
    // reaches the one OpenFile the dialog holds.
    OpenFile& c = m_commands;
    connect(m_panel, &shared_ui::FilePanel::kindChosen, this, [&c](int i) { c.chooseKind(i); });
    connect(m_panel->drives(), &platform::DriveList::driveChanged, this, [&c] { c.driveChanged(); });
    connect(m_panel, &shared_ui::FilePanel::folderChanged, this, [&c] { c.folderChanged(); });
    connect(m_panel->files(), &platform::FileList::fileClicked, this, [&c](const QString& n) { c.fileClicked(n); });
    // A double click in the file list opens the file just as OK does.
    connect(m_panel->files(), &platform::FileList::fileDoubleClicked, this, [&c] { c.open(); });
    shared_ui::connectCommands(m_controls,
                               {
                                   {QStringLiteral("OK"), [&c] { c.open(); }},
                                   {QStringLiteral("Verlassen"), [&c] { c.leave(); }},
                                   {QStringLiteral("Loesche"), [&c] { c.deleteFile(); }},
                                   {QStringLiteral("Merken_Button"), [&c] { c.remember(); }},
                               },
                               this);
    // From the files (Return opens the chosen one) to the buttons that open
    // and leave, then the kinds, the lists, deleting and remembering. Enter
    // in the file list must not press a push button too: the chain takes
    // the push buttons out of the dialog's default.
    QList<QWidget*> tabChain = {m_panel->files(), m_controls.widget(QStringLiteral("OK")),
                                m_controls.widget(QStringLiteral("Verlassen"))};
    for (const QString& kind : KindButtons)
        tabChain << m_controls.widget(kind);
    tabChain << m_panel->drives() << m_panel->folders() << m_controls.widget(QStringLiteral("Loesche"))
             << m_controls.widget(QStringLiteral("Merken_Button"));
    shared_ui::setTabChain(tabChain);
    // Loading runs only once every control is wired and the chain is set; focus goes to the file
    // list after it.
    m_commands.load();
    m_panel->files()->setFocus(Qt::OtherFocusReason);
}

void showOpenDialog(EditorState& state, EditorView& editorWindow, QWidget* parent)
{
    // Made with new and deleted as soon as runModal returns, so each call has a dialog of its own.
    auto* dialog = new oeffnen(state, editorWindow, parent);
    platform::runModal(dialog);
    delete dialog;
}

} // namespace editor
