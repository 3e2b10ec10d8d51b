// Saving files safely: the old file survives every failure, write protection
// and folders are respected, links are followed, mode and owner are kept; and
// a card set saved through it takes its changes only once the file is there.

#include "cardfiles/CardFiles.h"
#include "cardfiles/SafeSave.h"
#include "common/FileSizeLimit.h"

#include "cards/CardTestHelpers.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace cardfiles;
using testutil::FileSizeLimit;

namespace {

// A fixed date for writeCardFile, so the written bytes can be compared with workedExampleBytes.
const QString Today = QStringLiteral("14.12.2026");

// Permission bits with the setuid, setgid and sticky bits (07777), or -1 when stat fails; stat
// follows symbolic links, so a link gives its file's mode.
int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

bool saveBytes(const QString& path, const QByteArray& bytes)
{
    return saveFileSafely(path, QByteArrayView(bytes));
}

} // namespace

class TestSafeSave : public QObject {
    Q_OBJECT

private slots:
    // A new folder for each test lets the folderEntries checks see only what that test made.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>(); // a fresh folder for every test
        QVERIFY(dir_->isValid());
    }
    void cleanup()
    {
        // A read-only folder would keep QTemporaryDir from cleaning up.
        QFile::setPermissions(path("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ExeOwner);
    }

    void replacesWholeAndLeavesNothingBehind();
    void unwritableTargets_data();
    void unwritableTargets();
    void failingWriteKeepsOldFile_data();
    void failingWriteKeepsOldFile();
    void modeAndOwnerKept();
    void symbolicLinksFollowed();
    void cardFileWritten();
    void overwriteQuestion();
    void failedCardSaveLeavesSetAlone();
    void unencodableCharacterAfterTheQuestion();
    void messages();

private:
    QString path(const QString& name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
};

// Three saves over one file: small, large, then empty; the empty one must shrink the file to 0
// bytes, not leave old bytes behind.
void TestSafeSave::replacesWholeAndLeavesNothingBehind()
{
    const QString target = path("k.vkd");
    QVERIFY(saveBytes(target, "neu"));
    QCOMPARE(readBytes(target), QByteArray("neu"));
    // 3 * 1024 * 1024 + 17 = 3145745 bytes, an odd size, so a write in whole blocks cannot cover
    // it exactly.
    const QByteArray large(3 * 1024 * 1024 + 17, 'x'); // well past any buffer
    QVERIFY(saveBytes(target, large));
    QCOMPARE(readBytes(target), large);
    QVERIFY(saveBytes(target, QByteArray()));
    QCOMPARE(QFileInfo(target).size(), 0);
    // Only the target remains, so the save leaves no working file in the folder.
    QCOMPARE(folderEntries(dir_->path()), QStringList{"k.vkd"});
}

void TestSafeSave::unwritableTargets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("reason"); // the start of the line after the message
    // A path that runs through a regular file counts as a missing folder, not as a file that
    // cannot be written.
    QTest::newRow("inside a regular file") << "file-as-folder" << int(WriteFault::FolderMissing)
                                           << "Den Ordner gibt es nicht: ";
    QTest::newRow("folder as target") << "folder" << int(WriteFault::NotAFile)
                                      << "Unter diesem Namen steht schon etwas, das keine Datei ist";
    QTest::newRow("pipe as target") << "pipe" << int(WriteFault::NotAFile)
                                    << "Unter diesem Namen steht schon etwas, das keine Datei ist";
    QTest::newRow("missing folder") << "missing-folder" << int(WriteFault::FolderMissing)
                                    << "Den Ordner gibt es nicht: ";
    // "empty" matches no branch in unwritableTargets, so the target stays an empty QString.
    QTest::newRow("empty path") << "empty" << int(WriteFault::FolderMissing) << "Es ist kein Dateiname angegeben.";
    QTest::newRow("folder without write permission") << "read-only-folder" << int(WriteFault::FolderReadOnly)
                                                     << "Keine Schreibrechte im Ordner ";
    QTest::newRow("write-protected file") << "read-only-file" << int(WriteFault::FileReadOnly)
                                          << QString::fromUtf8("Die Datei ist schreibgeschützt: ");
}

void TestSafeSave::unwritableTargets()
{
    QFETCH(QString, kind);
    QString target;
    // Stays empty for the kinds that have no earlier file, which skips the content check below.
    QByteArray old;
    if (kind == "file-as-folder") {
        QVERIFY(writeBytes(path("datei"), "x"));
        target = path("datei/k.vkd");
    } else if (kind == "folder") {
        target = path("ordner.vkd");
        QVERIFY(QDir().mkpath(target));
    } else if (kind == "pipe") {
        target = path("rohr.vkd");
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0644), 0);
    } else if (kind == "missing-folder") {
        target = path("fehlt/k.vkd");
    } else if (kind == "read-only-folder") {
        if (::geteuid() == 0)
            QSKIP("folder permissions do not stop root");
        QVERIFY(QDir().mkpath(path("ro")));
        target = path("ro/k.vkd");
        old = "alt";
        QVERIFY(writeBytes(target, old));
        // Read and search but no write: the file inside can still be read, but no new entry can be
        // made in the folder.
        QVERIFY(QFile::setPermissions(path("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else if (kind == "read-only-file") {
        // The folder would let a rename replace it; the file's own
        // protection must stop the save all the same.
        if (::geteuid() == 0)
            QSKIP("file permissions do not stop root");
        target = path("ro.vkd");
        old = "alt";
        QVERIFY(writeBytes(target, old));
        QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner));
    }
    // Lists only the test's own folder, so for "ro" it sees the folder itself, not what is inside
    // it.
    const QStringList before = folderEntries(dir_->path());

    QVERIFY(!saveBytes(target, "neu"));
    if (!old.isEmpty())
        QCOMPARE(readBytes(target), old);
    QCOMPARE(folderEntries(dir_->path()), before);
    if (kind == "folder")
        QVERIFY(QFileInfo(target).isDir());
    if (kind == "pipe")
        QVERIFY(!QFileInfo(target).isFile() && QFileInfo::exists(target));

    // The card save refuses the same places, a folder or pipe before it asks.
    cards::CardSet set = workedExampleSet();
    // A successful save fills in a cleared title (cardFileWritten shows this), so an unchanged set
    // proves the failed save did not touch it.
    set.title.clear();
    const cards::CardSet before2 = set;
    int asked = 0;
    // Counts each overwrite question and always agrees, so only the target itself can stop the
    // save.
    const Result result = writeCardFile(target, set, Today, [&] { ++asked; return true; });
    QCOMPARE(int(result.status), int(Status::Failed));
    QCOMPARE(int(result.reason), int(Reason::CannotWrite));
    QFETCH(int, fault);
    QFETCH(QString, reason);
    QCOMPARE(int(result.fault), fault);
    // The old message word for word, the system's reason on the next line.
    QVERIFY2(result.message.startsWith(QString::fromUtf8(WriteFailedMessage) + QLatin1Char('\n') + reason),
             qPrintable(result.message));
    QVERIFY(set == before2);
    // For the other kinds the question may come before the failure; only a folder or a pipe must
    // be refused without asking.
    if (kind == "folder" || kind == "pipe")
        QCOMPARE(asked, 0);
    // The card save, too, must leave no working file behind.
    QCOMPARE(folderEntries(dir_->path()), before);
}

void TestSafeSave::failingWriteKeepsOldFile_data()
{
    // A full disk at various points of the new file: nothing, inside what
    // is buffered, inside one large write, and one byte short of the end.
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");
    // Limit 0: the very first byte written already goes past it.
    QTest::newRow("first byte") << 1000 << 0;
    QTest::newRow("small file, fails at the flush") << 5000 << 1000;
    QTest::newRow("large file, write falls short") << 400000 << 300000;
    QTest::newRow("last byte of a small file") << 5000 << 4999;
    QTest::newRow("last byte of a large file") << 400000 << 399999;
}

void TestSafeSave::failingWriteKeepsOldFile()
{
    QFETCH(int, size);
    QFETCH(int, limit);
    const QString target = path("alt.vkd");
    const QByteArray old = workedExampleBytes();
    QVERIFY(writeBytes(target, old));
    const QByteArray bytes(size, 'n');
    {
        // The limit lasts only until this block ends, so the retry further down runs without it.
        FileSizeLimit full(limit);
        QVERIFY(!saveBytes(target, bytes));
    }
    // Unchanged old bytes and no extra entry show that the failed save touched neither the target
    // nor the folder.
    QCOMPARE(readBytes(target), old);
    QCOMPARE(folderEntries(dir_->path()), QStringList{"alt.vkd"});

    // With room again the same save goes through.
    QVERIFY(saveBytes(target, bytes));
    QCOMPARE(readBytes(target), bytes);
}

void TestSafeSave::modeAndOwnerKept()
{
    const QString target = path("p.vkd");
    QVERIFY(writeBytes(target, "alt"));
    // 0604 is unlike a default mode, so a save that created a fresh file would show up here.
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0604), 0);
    const bool root = ::geteuid() == 0;
    // Only root may give a file to other user and group ids; other runs check the mode alone.
    if (root)
        QCOMPARE(::chown(QFile::encodeName(target).constData(), 4321, 4322), 0);
    QVERIFY(saveBytes(target, "neu"));
    QCOMPARE(modeOf(target), 0604);
    if (root) {
        QCOMPARE(int(QFileInfo(target).ownerId()), 4321);
        QCOMPARE(int(QFileInfo(target).groupId()), 4322);
    }

    // A new file gets the usual mode for new files.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    QVERIFY(saveBytes(path("neu.vkd"), "neu"));
    QCOMPARE(modeOf(path("neu.vkd")), int(0666 & ~mask));
}

void TestSafeSave::symbolicLinksFollowed()
{
    QVERIFY(QDir().mkpath(path("echt")));
    const QString real = path("echt/k.vkd");
    QVERIFY(writeBytes(real, "alt"));
    QCOMPARE(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    QVERIFY(QFile::link(real, path("link.vkd")));
    // A relative link pointing at that link: a chain of two.
    QCOMPARE(::symlink("link.vkd", QFile::encodeName(path("kette.vkd")).constData()), 0);

    QVERIFY(saveBytes(path("kette.vkd"), "neu"));
    QVERIFY(QFileInfo(path("kette.vkd")).isSymLink());
    QVERIFY(QFileInfo(path("link.vkd")).isSymLink());
    QCOMPARE(readBytes(real), QByteArray("neu"));
    // The real file keeps its 0640, and the save left nothing extra in echt.
    QCOMPARE(modeOf(real), 0640);
    QCOMPARE(folderEntries(path("echt")), QStringList{"k.vkd"});
    // The parentheses keep the braced list with its commas as a single macro argument.
    QCOMPARE(folderEntries(dir_->path()), (QStringList{"echt", "kette.vkd", "link.vkd"}));

    // A link whose file is not there yet gets it.
    QVERIFY(QFile::link(path("echt/neu.vkd"), path("vorweg.vkd")));
    // Saving through a link whose file does not exist creates the file where the link points and
    // keeps the link.
    QVERIFY(saveBytes(path("vorweg.vkd"), "erst"));
    QVERIFY(QFileInfo(path("vorweg.vkd")).isSymLink());
    QCOMPARE(readBytes(path("echt/neu.vkd")), QByteArray("erst"));
}

void TestSafeSave::cardFileWritten()
{
    cards::CardSet set = workedExampleSet();
    set.title.clear();
    // An empty trailing card counted in cardCount = 3; after the save the count is 2, so the save
    // drops it.
    set.cards.push_back({u"", u"", u"x", u"", u""}); // a trailing card without a German word
    set.cardOrder.push_back(3);
    set.cardCount = 3;
    const QString target = path("Lektion01.vkd");
    // An empty callback is fine here: with no file there, nothing is asked.
    const Result result = writeCardFile(target, set, Today, {});
    QCOMPARE(int(result.status), int(Status::Done));
    QVERIFY(result.message.isEmpty());
    QCOMPARE(readBytes(target),
             workedExampleBytes().replace("Lektion 1", "Quenrik Tarmelos Vokabeltrainer"));
    QCOMPARE(folderEntries(dir_->path()), QStringList{"Lektion01.vkd"});

    // The set holds what the file holds.
    QCOMPARE(set.cardCount, std::int16_t(2));
    QCOMPARE(qs(set.title), QString("Quenrik Tarmelos Vokabeltrainer"));
    cards::CardSet read;
    QCOMPARE(int(cards::ReadCardFile(fsPath(target), false, read).status), int(cards::ReadStatus::Valid));
    // The first card and the date are taken from the set before comparing, so the comparison
    // covers everything else read back.
    read.cards[0] = set.cards[0];
    read.date = set.date;
    QVERIFY(read == set);
}

void TestSafeSave::overwriteQuestion()
{
    const QString target = path("da.vkd");
    int asked = 0;
    cards::CardSet set = workedExampleSet();
    QCOMPARE(int(writeCardFile(target, set, Today, [&] { ++asked; return false; }).status),
             int(Status::Done));
    QCOMPARE(asked, 0); // no file, no question

    // CR LF and a lone high byte must come through a declined save byte for byte.
    const QByteArray old = "alter Inhalt\r\n\xE4";
    QVERIFY(writeBytes(target, old));
    set = workedExampleSet();
    set.title.clear();
    const cards::CardSet before = set;
    const Result no = writeCardFile(target, set, Today, [&] { ++asked; return false; });
    QCOMPARE(int(no.status), int(Status::Declined));
    QCOMPARE(int(no.reason), int(Reason::Declined));
    QVERIFY(no.message.isEmpty());
    QCOMPARE(asked, 1);
    QCOMPARE(readBytes(target), old);
    QVERIFY(set == before);
    QCOMPARE(folderEntries(dir_->path()), QStringList{"da.vkd"});

    // With no callback and a file already there, the save declines, as if the user had said no.
    QCOMPARE(int(writeCardFile(target, set, Today, {}).status), int(Status::Declined));
    QCOMPARE(readBytes(target), old);

    // Only agreeing writes the file; the asked count goes from 1 to 2, so each save asks once.
    QCOMPARE(int(writeCardFile(target, set, Today, [&] { ++asked; return true; }).status),
             int(Status::Done));
    QCOMPARE(asked, 2);
    QVERIFY(readBytes(target).startsWith("\"Tovaleksystem V.3\"\r\n2\r\n\"Quenrik"));
}

void TestSafeSave::failedCardSaveLeavesSetAlone()
{
    cards::CardSet set = workedExampleSet();
    set.title.clear();
    // Straight quotes, which a successful save turns into ” (checked at the end); a failed save
    // must keep them.
    set.cards[1].foreignWord = u"say \"hi\"";
    set.cards.push_back(cards::Card{}); // dropped only by a save that works
    set.cardOrder.push_back(3);
    set.cardCount = 3;
    const cards::CardSet before = set;
    const QString target = path("alt.vkd");
    const QByteArray old = workedExampleBytes();
    QVERIFY(writeBytes(target, old));

    Result result;
    {
        // 100 bytes is smaller than the file, so the write fails with FileTooLarge.
        FileSizeLimit full(100);
        result = writeCardFile(target, set, Today, [] { return true; });
    }
    QCOMPARE(int(result.status), int(Status::Failed));
    QCOMPARE(int(result.reason), int(Reason::CannotWrite));
    QCOMPARE(int(result.fault), int(WriteFault::FileTooLarge));
    // The fixed message, then the system's reason with the target in native separators on the next
    // line.
    QCOMPARE(result.message, QString::fromUtf8(WriteFailedMessage) + QLatin1Char('\n')
                                 + QString::fromUtf8("Die Datei wird größer, als das System eine Datei werden lässt: ")
                                 + QDir::toNativeSeparators(target));
    QVERIFY(set == before);
    QCOMPARE(readBytes(target), old);
    QCOMPARE(folderEntries(dir_->path()), QStringList{"alt.vkd"});

    // The same save without the limit goes through, and only then do the dropped card and the
    // changed quotes show in the set.
    QCOMPARE(int(writeCardFile(target, set, Today, [] { return true; }).status),
             int(Status::Done));
    QCOMPARE(set.cardCount, std::int16_t(2));
    QCOMPARE(qs(set.cards[1].foreignWord), QString::fromUtf8("say ”hi”"));
}

void TestSafeSave::unencodableCharacterAfterTheQuestion()
{
    const QString target = path("u.vkd");
    QVERIFY(writeBytes(target, "alt"));
    cards::CardSet set = workedExampleSet();
    // U+3042 cannot be written to the file; the failure comes after the question, so asked is 1,
    // and the old file stays as it was.
    set.cards[2].germanText = u"\u3042";
    const cards::CardSet before = set;
    int asked = 0;
    const Result result = writeCardFile(target, set, Today, [&] { ++asked; return true; });
    QCOMPARE(int(result.status), int(Status::Failed));
    QCOMPARE(int(result.reason), int(Reason::Unencodable));
    QVERIFY2(result.message.contains(QString::fromUtf8("Karte 2, Feld „Text für Deutsch“")),
             qPrintable(result.message));
    QCOMPARE(asked, 1);
    QVERIFY(set == before);
    QCOMPARE(readBytes(target), QByteArray("alt"));
    QCOMPARE(folderEntries(dir_->path()), QStringList{"u.vkd"});
}

void TestSafeSave::messages()
{
    // The user-facing texts are compared word for word, including old spellings and the example
    // path.
    QCOMPARE(QString::fromUtf8(OverwriteQuestion), QString("Datei schon da. Soll ich sie überschreiben?"));
    QCOMPARE(QString::fromUtf8(WriteFailedMessage),
             QString::fromUtf8("Fehler beim Schließen der Datei. Bitte erneut versuchen. Es darf z.B. "
                               "nicht 'a:\\test.vke' etc. eingegeben werden. Laufwerk und Verzeichnis "
                               "in den anderen Fenstern anwählen. Bei Vokabeln von der CD ist zu "
                               "beachten, daß sie schreibgeschützt sind. Am besten man speichert sie "
                               "neu unter anderem Namen. Oder ändert mit entsprechendem Programm ihr "
                               "Attribut."));
}

QTEST_GUILESS_MAIN(TestSafeSave)
#include "tst_safesave.moc"
