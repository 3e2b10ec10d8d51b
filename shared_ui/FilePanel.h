#pragma once
// The linked drive, folder and file lists of an open or save dialog, and the
// buttons that choose which kind of file the list shows. The panel lies at
// its row's place and holds the three lists; the kind buttons are controls of
// the window, wherever its table puts them. Each dialog gives its own places,
// names, kind buttons and patterns in a FilePanelSetup.

#include "shared_ui/ControlTable.h"
#include "shared_ui/WindowKit.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace platform {
class DriveList;
class FileList;
class FolderList;
class LinkedFileLists;
} // namespace platform

namespace shared_ui {

// One kind button: its name among the window's controls, and what it lists.
struct FileKindRow {
    QString button;
    QString pattern; // "*.vkd", "*.*"; several joined by ";"
};

struct FilePanelSetup {
    // Places of the lists in the window (twips), inside the panel's place.
    Place drives;
    Place folders;
    Place files;
    QString driveName = QStringLiteral("Laufwerk");
    QString folderName = QStringLiteral("Verzeichnis");
    QString fileName = QStringLiteral("DateienFeld");
    QList<FileKindRow> kinds;
};

class FilePanel : public QWidget {
    Q_OBJECT
public:
    // The lists take the look's family, size and colours (text on background).
    FilePanel(QWidget* parent, const TextLook& look);

    // Places and names the lists and connects the kind buttons of `controls`.
    void setup(const FilePanelSetup& setup, const Controls& controls);

    platform::DriveList* drives() const { return m_drives; }
    platform::FolderList* folders() const { return m_folders; }
    platform::FileList* files() const { return m_files; }
    platform::LinkedFileLists* links() const { return m_links; }

    // Puts the three lists on `folder`; false, and nothing changed, when it cannot be read.
    bool setFolder(const QString& folder);
    QString folder() const;

    // The file list's pattern, set without a kind button (no kindChosen).
    void setPattern(const QString& pattern);
    // As a click on kind button `index`: its pattern, then kindChosen. Other indexes do nothing.
    void chooseKind(int index);

    // The path of `name` in the file list's folder as the user reads it:
    // native separators, one separator between folder and name.
    QString filePath(const QString& name) const;

signals:
    void folderChanged(const QString& folder);
    // A kind button was clicked (or chooseKind called); the list shows its pattern.
    void kindChosen(int index);

private:
    platform::DriveList* m_drives;
    platform::FolderList* m_folders;
    platform::FileList* m_files;
    platform::LinkedFileLists* m_links;
    QList<FileKindRow> m_kinds;
};

// The table row of a FilePanel: its lists take the row's look.
ControlRow filePanelRow(const QString& name, Place place, const TextLook& look);

} // namespace shared_ui
