#pragma once
// Drive, folder and file lists kept in step, with a file-name pattern.
// On systems without drive letters the "drives" are the mounted volumes plus
// the home folder; homeFolder() stands in wherever a drive "C:" is meant.
// Change signals fire only when a value really changes. Unreadable drives and
// folders are ignored (the lists keep their state).

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>

namespace platform {

QString homeFolder();

class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);
    QString drive() const;           // root path of the chosen drive
    bool setDrive(const QString& d); // false (and unchanged) when unreadable
    void refresh();
    // The drive (volume root or home) that holds `path`.
    static QString driveOf(const QString& path);
signals:
    void driveChanged(const QString& drive);
    // The user chose a drive that cannot be read (no medium); the list stays where it was.
    void driveRefused(const QString& driveText);
private:
    QString m_drive;
};

class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);
    QString path() const;
    bool setPath(const QString& folder); // false (and unchanged) when unreadable
signals:
    void pathChanged(const QString& folder);
protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
private:
    QString m_path;
    void fill();
};

class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);
    QString path() const;
    bool setPath(const QString& folder);
    QString pattern() const;
    void setPattern(const QString& pattern); // e.g. "*.vkd", "*.*"; ";"-separated allowed
    QString selectedFileName() const;        // empty when none selected
    bool selectFileName(const QString& name);
    void refresh();
signals:
    void pathChanged(const QString& folder);
    void fileClicked(const QString& name);
    void fileDoubleClicked(const QString& name);
protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
private:
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};

// Links the three: drive -> folder -> files. Any of them may be null.
class LinkedFileLists : public QObject {
    Q_OBJECT
public:
    LinkedFileLists(DriveList* drives, FolderList* folders, FileList* files, QObject* parent = nullptr);
    // Puts all three on `folder` (and its drive); false when unreadable.
    bool setFolder(const QString& folder);
    QString folder() const;
signals:
    void folderChanged(const QString& folder);
private:
    DriveList* m_drives;
    FolderList* m_folders;
    FileList* m_files;
    QString m_folder;
    bool m_updating = false; // set while setFolder moves the three lists
};

} // namespace platform
