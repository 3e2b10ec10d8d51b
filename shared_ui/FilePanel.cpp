/*
 * Builds the panel's drive, folder and file lists, colours them from one TextLook, and joins them
 * through a LinkedFileLists whose folderChanged the panel passes on as its own signal. setup()
 * must follow construction once the window's controls exist: it names and places the lists and
 * wires each kind button to chooseKind, which sets the file list's pattern and then emits
 * kindChosen. filePanelRow gives the table row whose factory makes the panel.
 */
#include "shared_ui/FilePanel.h"

#include "platform/FileLists.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

#include <QAbstractButton>
#include <QDir>

namespace shared_ui {

FilePanel::FilePanel(QWidget* parent, const TextLook& look)
    : QWidget(parent)
    , m_drives(new platform::DriveList(this))
    , m_folders(new platform::FolderList(this))
    , m_files(new platform::FileList(this))
{
    // The three lists get the same palette and font, so they read as one control.
    for (QWidget* list : {static_cast<QWidget*>(m_drives), static_cast<QWidget*>(m_folders),
                          static_cast<QWidget*>(m_files)}) {
        QPalette p = list->palette();
        for (auto role : {QPalette::Base, QPalette::Window, QPalette::Button})
            p.setColor(role, look.background);
        for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            p.setColor(role, look.foreground);
        // The chosen entry stands out dark on the list's colour.
        p.setColor(QPalette::Highlight, QColor(20, 40, 110));
        p.setColor(QPalette::HighlightedText, Qt::white);
        list->setPalette(p);
        list->setAutoFillBackground(true);
        list->setFont(platform::font(look.family, look.points, look.bold));
    }
    m_drives->setAccessibleName(QStringLiteral("Laufwerk"));
    m_folders->setAccessibleName(QStringLiteral("Verzeichnis"));
    m_files->setAccessibleName(QStringLiteral("Dateien"));
    // Made only after all three lists exist, since it is handed each of them.
    m_links = new platform::LinkedFileLists(m_drives, m_folders, m_files, this);
    connect(m_links, &platform::LinkedFileLists::folderChanged, this, &FilePanel::folderChanged);
}

void FilePanel::setup(const FilePanelSetup& setup, const Controls& controls)
{
    // The names are references into `setup`, which outlives this loop.
    const struct {
        QWidget* list;
        const QString& name;
        Place place;
    } lists[] = {
        {m_drives, setup.driveName, setup.drives},
        {m_folders, setup.folderName, setup.folders},
        {m_files, setup.fileName, setup.files},
    };
    // The places are window coordinates; subtracting the panel's own pos() turns them into
    // coordinates inside the panel, so the panel must already stand at its place. Example: a list
    // at (120, 80) pixels with the panel at (100, 50) lands at (20, 30).
    for (const auto& l : lists) {
        l.list->setObjectName(l.name);
        // Placed as the window's table gives it, whatever the rounding of the panel's own place.
        l.list->setGeometry(platform::twipsRect(l.place.left, l.place.top, l.place.width, l.place.height)
                                .translated(-pos()));
    }
    // Each button's lambda captures only the index, so chooseKind reads the pattern from m_kinds
    // at click time.
    m_kinds = setup.kinds;
    for (int i = 0; i < m_kinds.size(); ++i)
        connect(controls.get<QAbstractButton>(m_kinds[i].button), &QAbstractButton::clicked, this,
                [this, i] { chooseKind(i); });
}

bool FilePanel::setFolder(const QString& folder)
{
    return m_links->setFolder(folder);
}

QString FilePanel::folder() const
{
    return m_links->folder();
}

void FilePanel::setPattern(const QString& pattern)
{
    m_files->setPattern(pattern);
}

void FilePanel::chooseKind(int index)
{
    // An index outside m_kinds changes no pattern and emits nothing.
    if (index < 0 || index >= m_kinds.size())
        return;
    m_files->setPattern(m_kinds[index].pattern);
    emit kindChosen(index);
}

QString FilePanel::filePath(const QString& name) const
{
    // Example: a list path "C:/Daten" on Windows becomes "C:\Daten\" before the name; a path that
    // already ends in a separator, such as a drive root, gets none added.
    QString f = QDir::toNativeSeparators(m_files->path());
    if (!f.endsWith(QDir::separator()))
        f += QDir::separator();
    return f + name;
}

ControlRow filePanelRow(const QString& name, Place place, const TextLook& look)
{
    // A Custom row whose factory makes the panel with the row's look; setup() is still needed
    // afterwards to place the lists.
    return {ControlKind::Custom, name, place, {}, {}, look, {}, {},
            [](QWidget* parent, const ControlRow& row) { return new FilePanel(parent, row.look); }};
}

} // namespace shared_ui
