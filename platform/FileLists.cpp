/*
 * Three linked list widgets for picking a file. DriveList is a combo of usable volumes plus the
 * home folder. FolderList shows the chain from the root down to the current folder and then its
 * subfolders, indented by depth through FolderDelegate. FileList shows the folder's files that
 * match a ';'-separated pattern. LinkedFileLists routes a drive choice or a folder activation
 * through setFolder, which moves all three lists to one folder; its m_updating flag stops their
 * change signals from feeding back into it. Every path is first passed through normalFolder
 * (absolute, '/' separators, cleaned) and compared case-insensitively on Windows only.
 */
#include "platform/FileLists.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>

namespace platform {

namespace {

// Item data roles. PathRole holds an entry's normalized path, and DepthRole holds a folder's
// indentation level for FolderDelegate.
constexpr int PathRole = Qt::UserRole;
constexpr int DepthRole = Qt::UserRole + 1;

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity PathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity PathCase = Qt::CaseSensitive;
#endif

// A blank text stays empty. Anything else is made absolute against the working directory and
// cleaned, so "C:\Daten\..\Kurse" becomes "C:/Kurse".
QString normalFolder(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(folder)).absoluteFilePath());
}

bool samePath(const QString& a, const QString& b) { return a.compare(b, PathCase) == 0; }

// A folder we can list and enter.
bool readableFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QFileInfo fi(folder);
    // On a folder, executable means it can be entered. Without that, listing its subfolders or
    // files would fail.
    return fi.exists() && fi.isDir() && fi.isReadable() && fi.isExecutable();
}

bool isUnder(const QString& path, const QString& root)
{
    if (samePath(path, root))
        return true;
    // The separator is added so that "/media/stick2" is not taken for a path under "/media/stick".
    // Because "/" already ends in '/', every absolute path counts as under it.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return path.startsWith(prefix, PathCase);
}

struct DriveEntry {
    QString root;  // "/", "/media/stick", "C:/", or the home folder
    QString label; // what the list shows
};

#ifndef Q_OS_WIN
// Volumes a user keeps files on: not the kernel's pseudo file systems or memory disks
// (their folders stay reachable through "/"), not snap images, not the bind-mounted
// files of a container.
bool userVolume(const QStorageInfo& v)
{
    static const QStringList pseudo = {
        "proc",     "sysfs",      "devtmpfs", "devpts",   "cgroup",     "cgroup2", "pstore",
        "bpf",      "tracefs",    "debugfs",  "securityfs", "configfs", "fusectl", "mqueue",
        "hugetlbfs", "autofs",    "binfmt_misc", "nsfs",   "efivarfs",   "rpc_pipefs", "selinuxfs",
        "squashfs", "ramfs",      "tmpfs",    "fuse.gvfsd-fuse", "fuse.portal",
    };
    const QString root = v.rootPath();
    const QString type = QString::fromLatin1(v.fileSystemType());
    // The system root is always offered, ahead of the validity and type checks that would
    // otherwise apply to it.
    if (root == QLatin1String("/"))
        return true;
    if (!v.isValid() || !v.isReady() || pseudo.contains(type))
        return false;
    for (const char* system : { "/proc", "/sys", "/dev", "/boot", "/snap", "/var/lib", "/etc", "/usr" })
        if (isUnder(root, QLatin1String(system)))
            return false;
    // Removable media are mounted under /run/media on some systems; the rest of /run is
    // the system's own.
    if (isUnder(root, QStringLiteral("/run")) && !isUnder(root, QStringLiteral("/run/media")))
        return false;
    if (type == QLatin1String("overlay"))
        return false;
    return QFileInfo(root).isDir();
}
#endif

QList<DriveEntry> driveEntries()
{
    QList<DriveEntry> entries;
#ifdef Q_OS_WIN
    // On Windows each drive letter is shown in lower case, "C:/" as "c:". The volume name is
    // appended only when the drive is ready, so a drive without a medium shows the bare letter.
    for (const QFileInfo& d : QDir::drives()) {
        const QString root = d.absoluteFilePath();
        QString label = root.left(2).toLower();
        const QStorageInfo info(root);
        if (info.isReady() && !info.name().isEmpty())
            label += QStringLiteral(" [%1]").arg(info.name());
        entries.append({ root, label });
    }
#else
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!userVolume(v))
            continue;
        // Duplicates are dropped by normalized root, so a volume mounted twice at the same place
        // is listed once.
        const QString root = normalFolder(v.rootPath());
        bool seen = false;
        for (const DriveEntry& e : entries)
            seen = seen || samePath(e.root, root);
        if (seen)
            continue;
        QString label = root;
        if (!v.name().isEmpty() && root != QLatin1String("/"))
            label += QStringLiteral(" [%1]").arg(v.name());
        entries.append({ root, label });
    }
    // Sorted as plain strings, so "/" comes first.
    std::sort(entries.begin(), entries.end(),
              [](const DriveEntry& a, const DriveEntry& b) { return a.root < b.root; });
#endif
    const QString home = normalFolder(homeFolder());
    bool homeListed = false;
    for (const DriveEntry& e : entries)
        homeListed = homeListed || samePath(e.root, home);
    // The home folder is added as its own entry when no volume root equals it, giving it a
    // shortcut in the list.
    if (!homeListed && !home.isEmpty())
        entries.append({ home, QStringLiteral("%1 [Persönlicher Ordner]").arg(QDir::toNativeSeparators(home)) });
    return entries;
}

// Indents each folder by its depth, as a folder tree shows it.
class FolderDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int Indent = 12;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        // The left edge is moved right by 12 pixels a level, which shifts the icon and the text
        // together. sizeHint widens by the same amount so nothing gets cut off.
        o.rect.adjust(index.data(DepthRole).toInt() * Indent, 0, 0, 0);
        QStyledItemDelegate::paint(painter, o, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.rwidth() += index.data(DepthRole).toInt() * Indent;
        return s;
    }
};

} // namespace

QString homeFolder() { return QDir::homePath(); }

// ---- DriveList ----

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    refresh();
    // activated comes only from the user. When the chosen drive is refused, the combo goes back to
    // the current drive with signals blocked, so no second activation follows, and then the
    // refusal is reported with the drive's label.
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QString chosen = itemData(index, PathRole).toString();
        if (!setDrive(chosen)) {
            // A drive without a medium is ignored: back to the one we had.
            const QString refused = itemText(index);
            {
                const QSignalBlocker block(this);
                // Before any drive has been set, findData gives -1 and the combo shows no choice.
                setCurrentIndex(findData(m_drive, PathRole));
            }
            emit driveRefused(refused);
        }
    });
}

QString DriveList::drive() const { return m_drive; }

// Rebuilds the list with signals blocked. A current drive that is no longer among the entries is
// appended, so the selection is kept rather than lost.
void DriveList::refresh()
{
    const QSignalBlocker block(this);
    clear();
    for (const DriveEntry& e : driveEntries())
        addItem(e.label, e.root);
    if (!m_drive.isEmpty()) {
        int i = -1;
        for (int k = 0; k < count(); ++k)
            if (samePath(itemData(k, PathRole).toString(), m_drive))
                i = k;
        if (i < 0) {
            addItem(QDir::toNativeSeparators(m_drive), m_drive);
            i = count() - 1;
        }
        setCurrentIndex(i);
    } else {
        setCurrentIndex(-1);
    }
}

bool DriveList::setDrive(const QString& d)
{
    const QString root = normalFolder(d);
    if (!readableFolder(root))
        return false;
#ifdef Q_OS_WIN
    // On Windows a drive letter may exist without a medium. Such a drive is refused here before
    // the list changes.
    if (!QStorageInfo(root).isReady())
        return false;
#endif
    int index = -1;
    for (int k = 0; k < count(); ++k)
        if (samePath(itemData(k, PathRole).toString(), root))
            index = k;
    {
        const QSignalBlocker block(this);
        // A folder that is not a listed root still becomes the current entry, added under its
        // native spelling.
        if (index < 0) {
            // A volume we left out of the list, e.g. a folder on a system volume.
            addItem(QDir::toNativeSeparators(root), root);
            index = count() - 1;
        }
        setCurrentIndex(index);
    }
    // driveChanged is emitted only when the drive really differs; re-selecting the same one is
    // silent.
    if (samePath(root, m_drive))
        return true;
    m_drive = root;
    emit driveChanged(m_drive);
    return true;
}

QString DriveList::driveOf(const QString& path)
{
    const QString p = normalFolder(path);
    if (p.isEmpty())
        return {};
    // The longest listed root containing the path wins. For "/home/user/kurse", with both "/" and
    // "/home/user" listed, the result is "/home/user". Failing that, the volume's mount root is
    // used, and failing that, the file system root.
    QString best;
    for (const DriveEntry& e : driveEntries())
        if (isUnder(p, e.root) && e.root.size() > best.size())
            best = e.root;
    if (best.isEmpty())
        best = normalFolder(QStorageInfo(p).rootPath());
    if (best.isEmpty())
        best = QDir(p).rootPath();
    return best;
}

// ---- FolderList ----

FolderList::FolderList(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new FolderDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Enter (and, where the desktop says so, a single click) activates.
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item)
            setPath(item->data(PathRole).toString());
    });
}

void FolderList::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A double click enters the folder under the mouse, even when no press came first.
    QListWidgetItem* item = e->button() == Qt::LeftButton ? itemAt(e->position().toPoint()) : nullptr;
    if (!item) {
        QListWidget::mouseDoubleClickEvent(e);
        return;
    }
    e->accept();
    setPath(item->data(PathRole).toString());
}

QString FolderList::path() const { return m_path; }

// The list is refilled even when the folder is unchanged, which picks up folders created since.
// pathChanged is emitted only on a real change.
bool FolderList::setPath(const QString& folder)
{
    const QString p = normalFolder(folder);
    if (!readableFolder(p))
        return false;
    const bool changed = !samePath(p, m_path);
    m_path = p;
    fill();
    if (changed)
        emit pathChanged(m_path);
    return true;
}

void FolderList::fill()
{
    // Blocking signals keeps the clear and the setCurrentItem below from reporting selection
    // changes during the rebuild.
    const QSignalBlocker block(this);
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain from the root down to the folder itself...
    QStringList chain;
    QDir d(m_path);
    chain.prepend(d.absolutePath());
    // cdUp walks up until it fails at the root. For "/home/user/kurse" the chain is "/", "/home",
    // "/home/user", "/home/user/kurse" at depths 0 to 3, and the subfolders that follow get depth
    // 4.
    while (d.cdUp())
        chain.prepend(d.absolutePath());
    int depth = 0;
    for (const QString& f : chain) {
        const QString name = QDir(f).isRoot() ? QDir::toNativeSeparators(f) : QFileInfo(f).fileName();
        auto* item = new QListWidgetItem(open, name, this);
        item->setData(PathRole, f);
        item->setData(DepthRole, depth++);
        item->setToolTip(QDir::toNativeSeparators(f));
    }
    // The last chain item is the current folder itself. It gets the selection and the scroll.
    QListWidgetItem* current = item(count() - 1);

    // ...then its subfolders, one level deeper.
    const QStringList subs = QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                   QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& s : subs) {
        auto* item = new QListWidgetItem(closed, s, this);
        const QString full = QDir(m_path).filePath(s);
        item->setData(PathRole, full);
        item->setData(DepthRole, depth);
        item->setToolTip(QDir::toNativeSeparators(full));
    }
    setCurrentItem(current);
    scrollToItem(current);
}

// ---- FileList ----

FileList::FileList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false); // kept in our own order
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item)
            emit fileClicked(item->text());
    });
}

void FileList::mouseDoubleClickEvent(QMouseEvent* e)
{
    QListWidgetItem* item = e->button() == Qt::LeftButton ? itemAt(e->position().toPoint()) : nullptr;
    if (!item) {
        QListWidget::mouseDoubleClickEvent(e);
        return;
    }
    e->accept();
    // A double click without the press before it still picks the file first.
    if (currentItem() != item || !item->isSelected()) {
        setCurrentItem(item);
        item->setSelected(true);
        emit fileClicked(item->text());
    }
    emit fileDoubleClicked(item->text());
}

QString FileList::path() const { return m_path; }

bool FileList::setPath(const QString& folder)
{
    const QString p = normalFolder(folder);
    if (!readableFolder(p))
        return false;
    const bool changed = !samePath(p, m_path);
    m_path = p;
    refresh();
    if (changed)
        emit pathChanged(m_path);
    return true;
}

QString FileList::pattern() const { return m_pattern; }

void FileList::setPattern(const QString& pattern)
{
    if (pattern == m_pattern)
        return;
    m_pattern = pattern;
    refresh();
}

QString FileList::selectedFileName() const
{
    const QListWidgetItem* item = currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

bool FileList::selectFileName(const QString& name)
{
    QListWidgetItem* found = nullptr;
    // An exact match is tried first and a case-insensitive one after it; within each pass the
    // first match in list order wins.
    for (int i = 0; i < count() && !found; ++i)
        if (item(i)->text() == name)
            found = item(i);
    for (int i = 0; i < count() && !found; ++i)
        if (item(i)->text().compare(name, Qt::CaseInsensitive) == 0)
            found = item(i);
    if (!found)
        return false;
    setCurrentItem(found);
    found->setSelected(true);
    scrollToItem(found);
    return true;
}

void FileList::refresh()
{
    // Remembered before the list is cleared and chosen again after relisting when it still exists,
    // so changing the pattern or refreshing keeps the selection.
    const QString selected = selectedFileName();
    clear();
    if (m_path.isEmpty())
        return;
    // "*.*" means every file, with or without a dot, as it always has on the desktop.
    QStringList filters;
    // For "*.txt; *.*" the filters become "*.txt" and "*". An empty pattern also lists every file.
    for (QString f : m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        f = f.trimmed();
        if (f == QLatin1String("*.*"))
            f = QStringLiteral("*");
        if (!f.isEmpty())
            filters << f;
    }
    if (filters.isEmpty())
        filters << QStringLiteral("*");
    const QStringList names = QDir(m_path).entryList(filters, QDir::Files,
                                                     QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    addItems(names);
    if (!selected.isEmpty())
        selectFileName(selected);
}

void FileList::keyPressEvent(QKeyEvent* e)
{
    QListWidgetItem* before = currentItem();
    const bool wasSelected = before && before->isSelected();
    const bool enter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter);
    // The base class moves the current item first. Comparing the items before and after afterwards
    // tells whether the key press changed the choice.
    QListWidget::keyPressEvent(e);
    QListWidgetItem* after = currentItem();
    // Moving through the list with the keys, or typing a name's first letters
    // (which may choose the file the list had marked), counts as a click,
    // Enter as a double click.
    if (enter && after) {
        emit fileDoubleClicked(after->text());
    } else if (after && (after != before || (after->isSelected() && !wasSelected))) {
        emit fileClicked(after->text());
    }
}

// ---- LinkedFileLists ----

LinkedFileLists::LinkedFileLists(DriveList* drives, FolderList* folders, FileList* files, QObject* parent)
    : QObject(parent), m_drives(drives), m_folders(folders), m_files(files)
{
    if (m_drives) {
        connect(m_drives, &DriveList::driveChanged, this, [this](const QString& drive) {
            if (m_updating)
                return;
            // The folder list goes to the chosen drive; if that cannot be read, the
            // lists stay and the drive list goes back.
            if (!setFolder(drive) && !m_folder.isEmpty()) {
                m_updating = true;
                m_drives->setDrive(DriveList::driveOf(m_folder));
                m_updating = false;
            }
        });
    }
    if (m_folders)
        connect(m_folders, &FolderList::pathChanged, this, [this](const QString& folder) {
            if (!m_updating)
                setFolder(folder);
        });
}

bool LinkedFileLists::setFolder(const QString& folder)
{
    const QString p = normalFolder(folder);
    if (!readableFolder(p))
        return false;
    // Each list still tells its own listeners; only the links between them are held back.
    m_updating = true;
    if (m_drives)
        m_drives->setDrive(DriveList::driveOf(p));
    if (m_folders)
        m_folders->setPath(p);
    if (m_files)
        m_files->setPath(p);
    m_updating = false;
    // folderChanged is emitted only when the folder really differs, even though the lists have
    // been refreshed either way.
    if (samePath(p, m_folder))
        return true;
    m_folder = p;
    emit folderChanged(m_folder);
    return true;
}

QString LinkedFileLists::folder() const { return m_folder; }

} // namespace platform
