#include "editor/frmSave.h"

#include "editor/DialogTables.h"
#include "platform/FileLists.h"
#include "platform/System.h"
#include "shared_ui/ButtonImageStore.h"
#include "shared_ui/FilePanel.h"
#include "shared_ui/TabChain.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace editor {

namespace {

const QStringList KindButtons = {"Taste_Sprachen(0)", "Taste_Sprachen(1)", "Taste_Sprachen(2)"};

} // namespace

frmSave::frmSave(EditorState& state, QWidget* parent)
    : FileDialog(parent, QStringLiteral("frmSave"), saveDialogControls(), DialogWidth, DialogHeight, KindButtons)
    , m_commands(state, *this)
{
    shared_ui::applyLooks(m_controls, saveDialogLooks(), shared_ui::ButtonImageStore::editor());
    shared_ui::applyLooks(m_controls, kindButtonLooks(), shared_ui::ButtonImageStore::editor2());

    SaveFile& c = m_commands;
    connect(m_panel, &shared_ui::FilePanel::kindChosen, this, [&c](int i) { c.chooseKind(i); });
    // After the lists' own cascade, which the panel connected first.
    connect(m_panel->drives(), &platform::DriveList::driveChanged, this, [&c] { c.driveChanged(); });
    connect(m_panel->drives(), &platform::DriveList::driveRefused, this,
            [&c](const QString& drive) { c.driveRefused(drive); });
    connect(m_panel, &shared_ui::FilePanel::folderChanged, this, [&c] { c.folderChanged(); });
    connect(m_panel->files(), &platform::FileList::fileClicked, this, [&c](const QString& n) { c.fileClicked(n); });
    // Every change, typed, pasted or set by the dialog, rebuilds the full name.
    connect(m_controls.get<QLineEdit>(QStringLiteral("DateiNamen_Feld")), &QLineEdit::textChanged, this,
            [&c] { c.nameChanged(); });
    auto* nameField = m_controls.get<QLineEdit>(QStringLiteral("DateiNamen_Feld"));
    nameField->setAccessibleName(QStringLiteral("Dateiname ohne Kennung"));
    nameField->setAccessibleDescription(nameField->toolTip().trimmed());
    auto* fullName = m_controls.get<QLineEdit>(QStringLiteral("Datei_NamensFeld_Save"));
    fullName->setAccessibleName(QStringLiteral("Voller Dateiname mit Kennung"));
    fullName->setMouseTracking(true);
    fullName->installEventFilter(this);
    shared_ui::connectCommands(m_controls,
                               {
                                   {QStringLiteral("cmdSave"), [&c] { c.save(); }},
                                   {QStringLiteral("OKTaste"), [&c] { c.leave(); }},
                                   {QStringLiteral("Merken_Button"), [&c] { c.remember(); }},
                               },
                               this);
    // Return in either name field saves, as "sichern" does.
    connect(nameField, &QLineEdit::returnPressed, this, [&c] { c.save(); });
    connect(fullName, &QLineEdit::returnPressed, this, [&c] { c.save(); });
    // From the name to the buttons that save and leave, then the kinds, the
    // lists and the remembered folder.
    QList<QWidget*> tabChain = {nameField, fullName, m_controls.widget(QStringLiteral("cmdSave")),
                                m_controls.widget(QStringLiteral("OKTaste"))};
    for (const QString& kind : KindButtons)
        tabChain << m_controls.widget(kind);
    tabChain << m_panel->drives() << m_panel->folders() << m_panel->files()
             << m_controls.widget(QStringLiteral("Merken_Button"));
    shared_ui::setTabChain(tabChain);
    m_commands.load();
    // The keyboard starts in the name, ready to be typed over.
    nameField->setFocus(Qt::OtherFocusReason);
    nameField->selectAll();
}

void frmSave::setText(const QString& control, const QString& text)
{
    // A carriage return breaks the line of a label, as on the system the texts were written for.
    if (qobject_cast<QLabel*>(m_controls.widget(control)))
        FileDialog::setText(control, QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    else
        FileDialog::setText(control, text);
}

bool frmSave::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_controls.widget(QStringLiteral("Datei_NamensFeld_Save"))
        && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter))
        m_commands.pointerOverFullName();
    return FileDialog::eventFilter(watched, event);
}

void showSaveDialog(EditorState& state, QWidget* parent)
{
    // Closing by the close box or Escape leaves the dialog as OKTaste does:
    // nothing written, the editor goes on with all its cards.
    auto* dialog = new frmSave(state, parent);
    platform::runModal(dialog);
    delete dialog;
}

} // namespace editor
