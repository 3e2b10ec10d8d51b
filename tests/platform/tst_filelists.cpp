/*
 * Tests the platform file-picking widgets. FileList shows the files of one folder that match a
 * pattern, FolderList shows a folder's chain of parents and its subfolders, and DriveList offers
 * volumes and the home folder. LinkedFileLists ties the three together so that a change in one
 * moves the others. Every test works on one temporary tree, built once in initTestCase under
 * "Lektionen", with hidden entries, mixed-case extensions and a deeper subfolder. Mouse and key
 * events go through QTest to a shown widget's viewport, and QSignalSpy counts check that a path
 * signal fires only when the path really changes and never for a refused path.
 */
#include "platform/FileLists.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace platform;

namespace {

// Returns item texts in display order, so a comparison against an expected list checks the sorting
// as well as the contents.
QStringList texts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Returns the first exact match, or null when there is none; doubleClick verifies the item before
// using it.
QListWidgetItem* itemNamed(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

void touch(const QString& path)
{
    // Opening WriteOnly creates the file empty, and it is closed again when f goes out of scope.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// As a user double-clicks: press and release, then the double click.
void doubleClick(QListWidget* list, QListWidgetItem* item)
{
    QVERIFY(item);
    // Aims at the item's centre in viewport coordinates; the single click comes first, so the
    // double click follows a press just as a real one does.
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

bool runningAsRoot()
{
#ifdef Q_OS_UNIX
    // Root bypasses permission bits, so the locked-folder check in unreadableFolderIsIgnored runs
    // only for other users.
    return ::geteuid() == 0;
#else
    return false;
#endif
}

} // namespace

class TestFileLists : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void filesByPattern_data();
    void filesByPattern();
    void fileClicksAndSelection();
    void folderListShowsChainAndSubfolders();
    void folderChangeSignalsOnlyOnRealChange();
    void unreadableFolderIsIgnored();
    void drivesListVolumesAndHome();
    void linkedListsFollowEachOther();

private:
    // m_tmp lives as long as the test object, so the tree built in initTestCase serves every test;
    // m_root is the cleaned path of its Lektionen folder.
    QTemporaryDir m_tmp;
    QString m_root;
};

void TestFileLists::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    QDir d(m_tmp.path());
    // sub1/deep gives a subfolder below a current folder, Sub2 differs in case from sub1, and
    // .versteckt is hidden and must not be listed.
    QVERIFY(d.mkpath("Lektionen/sub1/deep"));
    QVERIFY(d.mkpath("Lektionen/Sub2"));
    QVERIFY(d.mkpath("Lektionen/.versteckt"));
    m_root = QDir::cleanPath(d.filePath("Lektionen"));
    // Each name serves a pattern case: Z.VKD has an upper-case extension, x.vkdx must not match
    // *.vkd, noext has no dot and .hidden.vkd is hidden.
    for (const char* name : { "a.vkd", "B.vkd", "Z.VKD", "c.fak", "noext", "x.vkdx", ".hidden.vkd" })
        touch(m_root + "/" + name);
    touch(m_root + "/sub1/inner.vkd");
}

void TestFileLists::filesByPattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("expected");
    // Z.VKD matches despite its case, and .hidden.vkd is left out.
    QTest::newRow("vkd") << "*.vkd" << QStringList{ "a.vkd", "B.vkd", "Z.VKD" };
    QTest::newRow("fak") << "*.fak" << QStringList{ "c.fak" };
    // Every file, those without a dot too.
    QTest::newRow("all") << "*.*" << QStringList{ "a.vkd", "B.vkd", "c.fak", "noext", "x.vkdx", "Z.VKD" };
    // Patterns separated by ';', with a space after it, are combined.
    QTest::newRow("two patterns") << "*.vkd; *.fak" << QStringList{ "a.vkd", "B.vkd", "c.fak", "Z.VKD" };
    QTest::newRow("no match") << "*.vkx" << QStringList{};
}

void TestFileLists::filesByPattern()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, expected);
    FileList files;
    files.setPattern(pattern);
    QVERIFY(files.setPath(m_root));
    QCOMPARE(texts(&files), expected);
    // pattern() returns the text exactly as it was set.
    QCOMPARE(files.pattern(), pattern);
}

void TestFileLists::fileClicksAndSelection()
{
    FileList files;
    files.setPattern("*.vkd");
    files.resize(200, 200);
    QVERIFY(files.setPath(m_root));
    files.show();
    QVERIFY(QTest::qWaitForWindowExposed(&files));
    // Nothing is selected until the user picks a file.
    QCOMPARE(files.selectedFileName(), QString());

    QSignalSpy clicked(&files, &FileList::fileClicked);
    QSignalSpy doubled(&files, &FileList::fileDoubleClicked);
    const QRect bRect = files.visualItemRect(itemNamed(&files, "B.vkd"));
    QTest::mouseClick(files.viewport(), Qt::LeftButton, {}, bRect.center());
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.first().first().toString(), QStringLiteral("B.vkd"));
    QCOMPARE(files.selectedFileName(), QStringLiteral("B.vkd"));
    // A double click that follows its press adds one double-click signal but no second click
    // signal.
    QTest::mouseDClick(files.viewport(), Qt::LeftButton, {}, bRect.center());
    QCOMPARE(doubled.size(), 1);
    QCOMPARE(clicked.size(), 1);
    // A double click that comes without its press (a test tool, a remote desktop) picks
    // the file first.
    QTest::mouseDClick(files.viewport(), Qt::LeftButton, {}, files.visualItemRect(itemNamed(&files, "a.vkd")).center());
    QCOMPARE(clicked.size(), 2);
    QCOMPARE(clicked.last().first().toString(), QStringLiteral("a.vkd"));
    QCOMPARE(doubled.size(), 2);
    QCOMPARE(doubled.last().first().toString(), QStringLiteral("a.vkd"));
    QCOMPARE(files.selectedFileName(), QStringLiteral("a.vkd"));
    QVERIFY(files.selectFileName("B.vkd"));
    // The first double-click signal, from earlier, carried B.vkd.
    QCOMPARE(doubled.first().first().toString(), QStringLiteral("B.vkd"));

    // The selection survives a new pattern that still shows the file.
    files.setPattern("*.vkd;*.fak");
    QCOMPARE(files.selectedFileName(), QStringLiteral("B.vkd"));
    // Under *.fak, B.vkd is no longer shown, so the selection empties.
    files.setPattern("*.fak");
    QCOMPARE(files.selectedFileName(), QString());

    QVERIFY(files.selectFileName("c.fak"));
    QCOMPARE(files.selectedFileName(), QStringLiteral("c.fak"));
    // A name that is not in the list returns false.
    QVERIFY(!files.selectFileName("fehlt.fak"));

    // A file that appears later shows after refresh.
    touch(m_root + "/neu.fak");
    // refresh rereads the folder; the new file is removed afterwards so later tests see the tree
    // as initTestCase left it.
    files.refresh();
    QCOMPARE(texts(&files), QStringList({ "c.fak", "neu.fak" }));
    QFile::remove(m_root + "/neu.fak");
}

void TestFileLists::folderListShowsChainAndSubfolders()
{
    FolderList folders;
    QVERIFY(folders.setPath(m_root + "/sub1/"));
    // The trailing slash is dropped from path().
    QCOMPARE(folders.path(), m_root + "/sub1");
    const QStringList shown = texts(&folders);
    // ... the parents down to "Lektionen", the folder itself, then its subfolder.
    QCOMPARE(shown.mid(shown.size() - 3), QStringList({ "Lektionen", "sub1", "deep" }));
    // The chain begins at the file system root, written with native separators.
    QCOMPARE(shown.first(), QDir::toNativeSeparators(QDir::rootPath()));
    // The current item is the folder itself, not one of its parents or subfolders.
    QCOMPARE(folders.currentItem()->text(), QStringLiteral("sub1"));

    QVERIFY(folders.setPath(m_root));
    const QStringList top = texts(&folders);
    QCOMPARE(top.mid(top.size() - 3), QStringList({ "Lektionen", "sub1", "Sub2" })); // no hidden folders
}

void TestFileLists::folderChangeSignalsOnlyOnRealChange()
{
    FolderList folders;
    folders.resize(250, 300);
    QSignalSpy changed(&folders, &FolderList::pathChanged);
    QVERIFY(folders.setPath(m_root));
    QVERIFY(folders.setPath(m_root + "/"));
    QVERIFY(folders.setPath(m_root + "/sub1/.."));
    // The same folder reached with a trailing slash or through "sub1/.." is no change, so three
    // calls give one signal.
    QCOMPARE(changed.size(), 1);

    folders.show();
    QVERIFY(QTest::qWaitForWindowExposed(&folders));
    // A double click enters the folder: one change.
    doubleClick(&folders, itemNamed(&folders, "Sub2"));
    QCOMPARE(folders.path(), m_root + "/Sub2");
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.last().first().toString(), m_root + "/Sub2");
    // A double click on the parent in the chain goes back up (third signal), and setPath to Sub2
    // gives the fourth.
    QTest::mouseDClick(folders.viewport(), Qt::LeftButton, {}, folders.visualItemRect(itemNamed(&folders, "Lektionen")).center());
    QCOMPARE(folders.path(), m_root);
    QVERIFY(folders.setPath(m_root + "/Sub2"));
    QCOMPARE(changed.size(), 4);

    // A parent in the chain leads back up.
    QListWidgetItem* up = itemNamed(&folders, "Lektionen");
    QVERIFY(up);
    folders.setCurrentItem(up);
    // Return on the current item enters that folder, just as a double click does.
    QTest::keyClick(&folders, Qt::Key_Return);
    QCOMPARE(folders.path(), m_root);
    QCOMPARE(changed.size(), 5);
}

void TestFileLists::unreadableFolderIsIgnored()
{
    FolderList folders;
    FileList files;
    QVERIFY(folders.setPath(m_root));
    QVERIFY(files.setPath(m_root));
    QSignalSpy folderChanged(&folders, &FolderList::pathChanged);
    QSignalSpy filesChanged(&files, &FileList::pathChanged);
    const QStringList before = texts(&folders);

    // A missing folder, a file and an empty path are each refused, and path and items stay as they
    // were.
    QVERIFY(!folders.setPath(m_root + "/gibt-es-nicht"));
    QVERIFY(!folders.setPath(m_root + "/a.vkd")); // a file is no folder
    QVERIFY(!folders.setPath(QString()));
    QVERIFY(!files.setPath(m_root + "/gibt-es-nicht"));
    QCOMPARE(folders.path(), m_root);
    QCOMPARE(texts(&folders), before);
    QCOMPARE(files.path(), m_root);

    if (!runningAsRoot()) {
        const QString locked = m_root + "/gesperrt";
        QVERIFY(QDir().mkpath(locked));
        // Removing every permission makes the folder unreadable; the owner's rights are restored
        // afterwards so that rmdir can remove it.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
        QVERIFY(!folders.setPath(locked));
        QVERIFY(!files.setPath(locked));
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir().rmdir(locked);
    }
    // No refused path emitted a change signal.
    QCOMPARE(folderChanged.size(), 0);
    QCOMPARE(filesChanged.size(), 0);
}

void TestFileLists::drivesListVolumesAndHome()
{
    DriveList drives;
    QStringList roots;
    for (int i = 0; i < drives.count(); ++i)
        roots << drives.itemData(i).toString();
    QVERIFY2(roots.contains(QDir::cleanPath(homeFolder())), qPrintable(roots.join(", ")));
    for (const QString& r : roots) {
        // Virtual file systems under /proc, /sys and /dev are never offered.
        QVERIFY2(!r.startsWith("/proc") && !r.startsWith("/sys") && !r.startsWith("/dev"), qPrintable(r));
        QVERIFY2(QFileInfo(r).isDir(), qPrintable(r));
    }
#ifndef Q_OS_WIN
    QVERIFY(roots.contains("/"));
#endif

    QSignalSpy changed(&drives, &DriveList::driveChanged);
    QVERIFY(drives.setDrive(homeFolder()));
    QVERIFY(drives.setDrive(homeFolder()));
    // Setting the same drive twice emits one signal.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(drives.drive(), QDir::cleanPath(homeFolder()));
    QVERIFY(drives.currentText().contains(QDir::toNativeSeparators(QDir::cleanPath(homeFolder()))));

    // A drive that cannot be read changes nothing.
    QVERIFY(!drives.setDrive("/gibt/es/nicht"));
    QVERIFY(!drives.setDrive(QString()));
    QCOMPARE(drives.drive(), QDir::cleanPath(homeFolder()));
    QCOMPARE(changed.size(), 1);

    // Picked by the user (a drive without a medium): the list goes back to the drive it had.
    drives.addItem("x: [leer]", QString("/gibt/es/nicht"));
    drives.show();
    drives.setFocus();
    // End picks the last entry, the one just added; the list falls back to home without emitting a
    // signal.
    QTest::keyClick(&drives, Qt::Key_End);
    QCOMPARE(drives.drive(), QDir::cleanPath(homeFolder()));
    QCOMPARE(drives.itemData(drives.currentIndex()).toString(), QDir::cleanPath(homeFolder()));
    QCOMPARE(changed.size(), 1);
    // A readable one picked by the user is taken.
    QTest::keyClick(&drives, Qt::Key_Home);
    QCOMPARE(drives.drive(), drives.itemData(0).toString());
    QCOMPARE(changed.size(), 2);

    // The drive of a path: the home folder stands for everything below it.
    QCOMPARE(DriveList::driveOf(homeFolder() + "/Dokumente/x.vkd"), QDir::cleanPath(homeFolder()));
    QVERIFY(!DriveList::driveOf(m_root).isEmpty());
    // The drive of any path is a prefix of that path.
    QVERIFY(m_root.startsWith(DriveList::driveOf(m_root)));
}

void TestFileLists::linkedListsFollowEachOther()
{
    QWidget window;
    auto* drives = new DriveList(&window);
    auto* folders = new FolderList(&window);
    auto* files = new FileList(&window);
    folders->setGeometry(0, 30, 200, 250);
    files->setGeometry(210, 30, 200, 250);
    files->setPattern("*.vkd");
    // The three lists are children of window, which owns them; LinkedFileLists connects them.
    LinkedFileLists linked(drives, folders, files);
    QSignalSpy changed(&linked, &LinkedFileLists::folderChanged);
    QSignalSpy filePathChanged(files, &FileList::pathChanged);

    QVERIFY(linked.setFolder(m_root));
    QVERIFY(linked.setFolder(m_root + "/"));
    // The second setFolder, with a trailing slash, is no change: the link and the file list each
    // signal once.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(filePathChanged.size(), 1);
    QCOMPARE(linked.folder(), m_root);
    QCOMPARE(folders->path(), m_root);
    QCOMPARE(files->path(), m_root);
    // The drive box follows along to the drive of the folder.
    QCOMPARE(drives->drive(), DriveList::driveOf(m_root));

    window.resize(420, 290);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Entering a folder in the folder list moves the file list along.
    doubleClick(folders, itemNamed(folders, "sub1"));
    QCOMPARE(linked.folder(), m_root + "/sub1");
    QCOMPARE(files->path(), m_root + "/sub1");
    // Only inner.vkd matches *.vkd in sub1, so the file list really moved along.
    QCOMPARE(texts(files), QStringList{ "inner.vkd" });
    QCOMPARE(changed.size(), 2);

    // Choosing a drive puts the folder list on its root.
    QVERIFY(drives->setDrive(homeFolder()));
    // Both lists go to the drive's root, which here is the home folder, and the link signals once
    // more.
    QCOMPARE(folders->path(), QDir::cleanPath(homeFolder()));
    QCOMPARE(files->path(), QDir::cleanPath(homeFolder()));
    QCOMPARE(changed.size(), 3);

    // An unreadable folder leaves all three where they were.
    QVERIFY(!linked.setFolder(m_root + "/gibt-es-nicht"));
    // The refused folder leaves the link on home and adds no signal.
    QCOMPARE(linked.folder(), QDir::cleanPath(homeFolder()));
    QCOMPARE(changed.size(), 3);

    // Lists may be left out.
    LinkedFileLists filesOnly(nullptr, nullptr, files);
    QVERIFY(filesOnly.setFolder(m_root));
    QCOMPARE(files->path(), m_root);
}


// QTEST_MAIN creates the QApplication that the shown widgets need.
QTEST_MAIN(TestFileLists)
#include "tst_filelists.moc"
