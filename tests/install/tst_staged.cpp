// The suite installed into a staging folder (DESTDIR): every file in its
// place, the desktop files, metainfo and MIME types valid for the tools a
// desktop reads them with, the documentation as Debian wants it, and the
// installed programs starting and finding their data folder.

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Result of one child process. `code` stays -1 when the process timed out or did not exit
// normally, so a caller's check for 0 fails in both cases.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Starts `program` with `env` and waits up to 120 seconds. On a timeout or an abnormal exit it
// returns the default Run, with code -1 and empty output. Otherwise it returns the exit code and
// the UTF-8 decoded standard output and error, which are read only after the process has finished.
Run run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Looks the tool up on PATH. If it is absent, the result is empty and a warning names the package
// to install. Every caller then QVERIFYs a non-empty path, so a missing tool fails the test
// instead of skipping it.
QString tool(const char* name, const char* package)
{
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (path.isEmpty())
        qWarning("%s is missing: apt-get install %s (bash scripts/setup.sh test installs it)", name, package);
    return path;
}

// True for a gzip file that carries neither the original name nor a time.
bool plainGzip(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(8);
    // Needs a full 8-byte header. By the gzip format, the first three bytes are the magic and the
    // deflate method, flag bit 0x08 means a stored file name, and bytes 4 to 7 hold the
    // modification time, which must be zero. A shorter or unreadable file gives false.
    return head.size() == 8 && head.startsWith("\x1f\x8b\x08") && !(head[3] & 0x08) && head.mid(4) == QByteArray(4, 0);
}

// Decompresses with the gzip found on PATH and waits 60 seconds. A failed start, a timeout, a
// crash or a non-zero exit all give an empty array, which callers then compare with the expected
// content.
QByteArray gunzip(const QString& path)
{
    QProcess p;
    p.start("gzip", {"-dc", path});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// Programs and Desktop run in parallel: index i pairs a binary with its desktop-file and icon
// name. Desktop[i].toLower() equals Programs[i]; desktopFilesAreValid relies on this for the Exec
// line, e.g. "Merkzug" gives "Exec=merkzug %f".
const QStringList Programs = {"merkzug", "zweiblick", "wortwerk"};
const QStringList Desktop = {"Merkzug", "Zweiblick", "Wortwerk"};

} // namespace

// Installs the build once into a temporary stage in initTestCase. Every later test reads only the
// staged tree through prefix_ and data_.
class TestStaged : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(stage_.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With DESTDIR set, cmake --install puts every file under the stage folder instead of
        // under the real prefix.
        env.insert("DESTDIR", stage_.path());
        // CMAKE_COMMAND_PATH and BUILD_DIR come in as macros. A failed install shows its combined
        // output.
        const Run installed = run(QStringLiteral(CMAKE_COMMAND_PATH), {"--install", QStringLiteral(BUILD_DIR)}, env);
        QVERIFY2(installed.code == 0, qPrintable(installed.out + installed.err));
        // The stage path and INSTALL_PREFIX are concatenated as strings, e.g. a stage of /tmp/s
        // and a prefix of /usr give /tmp/s/usr.
        prefix_ = stage_.path() + QStringLiteral(INSTALL_PREFIX);
        data_ = prefix_ + "/share/" DATA_NAME;
    }

    void everyFileInItsPlace()
    {
        // Files that appear once, whatever the programs are; DATA_NAME and VOKABEL_APP_ID are
        // joined in at compile time by literal concatenation.
        QStringList expected = {"bin/cardtool", "share/" DATA_NAME "/fonts/LautschriftTarmelos2.ttf",
                                "share/" DATA_NAME "/samples/Englisch01.vkd",
                                "share/" DATA_NAME "/samples/Erdkunde01.fak",
                                "share/metainfo/" VOKABEL_APP_ID ".metainfo.xml", "share/mime/packages/vokabelsuite.xml",
                                "share/icons/hicolor/scalable/mimetypes/application-x-vokabelsuite-vkd.svg",
                                "share/icons/hicolor/scalable/mimetypes/application-x-vokabelsuite-fak.svg",
                                "share/doc/" DATA_NAME "/copyright", "share/doc/" DATA_NAME "/changelog.gz",
                                "share/man/man1/cardtool.1.gz"};
        // Four files per program, e.g. for i = 0: bin/merkzug, the desktop file and the app icon
        // named with "Merkzug", and the man page merkzug.1.gz.
        for (int i = 0; i < Programs.size(); ++i) {
            expected << "bin/" + Programs[i] << "share/applications/" VOKABEL_APP_ID "." + Desktop[i] + ".desktop"
                     << "share/icons/hicolor/scalable/apps/" VOKABEL_APP_ID "." + Desktop[i] + ".svg"
                     << "share/man/man1/" + Programs[i] + ".1.gz";
        }
        // Each missing file fails the test with its path relative to the prefix as the message.
        for (const QString& file : expected)
            QVERIFY2(QFile::exists(prefix_ + '/' + file), qPrintable(file));
    }

    void desktopFilesAreValid()
    {
        const QString validate = tool("desktop-file-validate", "desktop-file-utils");
        QVERIFY(!validate.isEmpty());
        for (const QString& name : Desktop) {
            const QString file = prefix_ + "/share/applications/" VOKABEL_APP_ID "." + name + ".desktop";
            const Run r = run(validate, {file});
            // Passing needs both exit code 0 and an empty standard output, so anything the
            // validator prints fails the test even when it exits with 0.
            QVERIFY2(r.code == 0 && r.out.isEmpty(), qPrintable(name + ": " + r.out + r.err));
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            QVERIFY(text.contains("Categories=Education;Languages;"));
            QVERIFY(text.contains("MimeType=application/x-vokabelsuite-vkd;application/x-vokabelsuite-fak;"));
            // The Exec line is built from the lowercased desktop name and must take a single file
            // argument.
            QVERIFY(text.contains(QStringLiteral("Exec=%1 %f").arg(name.toLower())));
        }
    }

    void metainfoIsValid()
    {
        const QString appstream = tool("appstreamcli", "appstream");
        QVERIFY(!appstream.isEmpty());
        // --no-net keeps the validation offline.
        const Run r = run(appstream, {"validate", "--no-net", prefix_ + "/share/metainfo/" VOKABEL_APP_ID ".metainfo.xml"});
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    }

    // Compressed as Debian wants it: gzip without a name or a time, so two
    // builds give the same bytes; the pages are those tests/manpages checks.
    void manualPagesAsBuilt_data()
    {
        QTest::addColumn<QString>("page");
        // One row per program plus cardtool, each named after its program. The data is the page
        // name, e.g. "cardtool.1".
        for (const QString& program : Programs + QStringList{"cardtool"})
            QTest::newRow(qPrintable(program)) << program + ".1";
    }
    void manualPagesAsBuilt()
    {
        QFETCH(QString, page);
        // The installed page is compressed; the built one in BUILD_DIR/man is not.
        const QString installed = prefix_ + "/share/man/man1/" + page + ".gz";
        QVERIFY(plainGzip(installed));
        QFile built(QStringLiteral(BUILD_DIR "/man/") + page);
        QVERIFY(built.open(QIODevice::ReadOnly));
        // The decompressed installed page must match the built page byte for byte.
        QCOMPARE(gunzip(installed), built.readAll());
    }

    // The changelog names this version first; the copyright file is in the
    // machine-readable format and gives each installed font the licence it
    // came with.
    void changelogAndCopyright()
    {
        const QString doc = prefix_ + "/share/doc/" DATA_NAME;
        QVERIFY(plainGzip(doc + "/changelog.gz"));
        // The first entry of the changelog must begin with the package name and this version in
        // parentheses, followed by a space.
        QVERIFY(gunzip(doc + "/changelog.gz").startsWith(DATA_NAME " (" VOKABEL_VERSION ") "));

        QFile file(doc + "/copyright");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString copyright = QString::fromUtf8(file.readAll());
        // The first line must be exactly this format header, including its newline.
        QVERIFY(copyright.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
        // Paragraphs are the blocks between blank lines. Only a bare "\n\n" separates them.
        const QStringList paragraphs = copyright.split("\n\n");
        // The fonts come from the installed data folder, so every font actually installed must
        // have an entry. An empty folder fails.
        const QStringList fonts = QDir(data_ + "/fonts").entryList({"*.ttf"}, QDir::Files);
        QVERIFY(!fonts.isEmpty());
        for (const QString& font : fonts) {
            const auto own = std::find_if(paragraphs.begin(), paragraphs.end(), [&](const QString& p) {
                // A paragraph belongs to a font when its first line starts with "Files: " and ends
                // in "/" plus the font name. A font listed elsewhere than at the end of that line
                // is not found.
                return p.startsWith("Files: ") && p.section('\n', 0, 0).endsWith("/" + font);
            });
            QVERIFY2(own != paragraphs.end(), qPrintable(font));
            // The licence must be named inside that same paragraph. On failure the paragraph is
            // shown.
            QVERIFY2(own->contains("\nLicense: bitstream-vera"), qPrintable(*own));
        }
        // The full licence text must also stand as its own License paragraph somewhere in the
        // file.
        QVERIFY(copyright.contains("\n\nLicense: bitstream-vera\n Permission is hereby granted"));
    }

    // Card files are known by their extension, and by their first line when
    // the extension says nothing.
    void cardFilesAreRecognised_data()
    {
        // Columns: the file name to create in the stage, the bytes to write into it, and the MIME
        // type expected for it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("type");
        const QByteArray card = "\"Tovaleksystem V.3\"\r\n0\r\n\"T\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"LA\"\r\n";
        QTest::newRow("vkd") << "a.vkd" << card << "application/x-vokabelsuite-vkd";
        QTest::newRow("fak") << "a.fak" << card << "application/x-vokabelsuite-fak";
        // Without an extension, only the content can give the card type.
        QTest::newRow("no extension") << "liste" << card << "application/x-vokabelsuite-vkd";
        QTest::newRow("first line unquoted") << "liste2" << QByteArray("Tovaleksystem V.3\r\n0\r\n")
                                             << "application/x-vokabelsuite-vkd";
        // A different first line with no extension must fall back to plain text.
        QTest::newRow("other text") << "notiz" << QByteArray("Tovaleksystem V.2\r\n") << "text/plain";
    }
    void cardFilesAreRecognised()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, type);
        const QString mimeDir = prefix_ + "/share/mime";
        // The stage is fresh, so the first row builds mime.cache; later rows find it and skip this
        // step.
        if (!QFile::exists(mimeDir + "/mime.cache")) {
            const QString update = tool("update-mime-database", "shared-mime-info");
            QVERIFY(!update.isEmpty());
            const Run r = run(update, {mimeDir});
            QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
            // Qt reads the folders once, at its first look-up.
            qputenv("XDG_DATA_DIRS", (prefix_ + "/share:/usr/local/share:/usr/share").toLocal8Bit());
        }
        // The sample file goes into the stage root, outside the installed tree.
        QFile f(stage_.filePath(name));
        // The write must store every byte of the row.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        // Closing flushes the bytes to disk before the type is looked up by name and content.
        f.close();
        QCOMPARE(QMimeDatabase().mimeTypeForFile(f.fileName()).name(), type);
    }

    // No window system is needed: the answers come before any window.
    void helpAndVersionInGerman()
    {
        QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
        // With every display variable removed, a program that needs a window system cannot answer.
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            bare.remove(v);
        for (const QString& program : Programs) {
            const Run help = run(prefix_ + "/bin/" + program, {"--help"}, bare);
            QCOMPARE(help.code, 0);
            // The first line of the help must be exactly the usage line for this program.
            QVERIFY2(help.out.startsWith("Aufruf: " + program + " [DATEI]\n"), qPrintable(help.out));
            QVERIFY(help.out.contains("diese Hilfe zeigen"));
            const Run version = run(prefix_ + "/bin/" + program, {"--version"}, bare);
            QCOMPARE(version.code, 0);
            // The whole version output is compared. The data folder it reports must be the staged
            // one, not the configured prefix.
            QCOMPARE(version.out, program + " " VOKABEL_VERSION " (Vokabelsuite)\nDatenordner: " + data_ + "\n");
        }
        const Run cardtool = run(prefix_ + "/bin/cardtool", {"--version"}, bare);
        // cardtool prints no data-folder line, and its exit code is not checked.
        QCOMPARE(cardtool.out, QString("cardtool " VOKABEL_VERSION " (Vokabelsuite)\n"));
    }

    // Each program comes up on a sample set and stays up, with nothing to
    // say about its font or its samples.
    void programsStartOffscreen_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("sample");
        QTest::newRow("merkzug") << "merkzug" << "Englisch01.vkd";
        QTest::newRow("zweiblick") << "zweiblick" << "Erdkunde01.fak";
        QTest::newRow("wortwerk") << "wortwerk" << "Englisch01.vkd";
    }
    void programsStartOffscreen()
    {
        QFETCH(QString, program);
        QFETCH(QString, sample);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the programs open their windows without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(prefix_ + "/bin/" + program, {data_ + "/samples/" + sample});
        QVERIFY(p.waitForStarted());
        // The program must still be running after 2 seconds. If it has ended, its standard error
        // becomes the message.
        QVERIFY2(!p.waitForFinished(2000), qPrintable(program + " ended: " + p.readAllStandardError()));
        p.kill();
        // Killing and then waiting makes the whole standard error readable.
        p.waitForFinished();
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // Standard error must contain neither of these two words, whatever else it says.
        QVERIFY2(!err.contains("Datenordner") && !err.contains("fehlt"), qPrintable(err));
    }

private:
    // Created with the test object and removed with it, along with the whole installed tree.
    QTemporaryDir stage_;
    QString prefix_;
    QString data_;
};

QTEST_GUILESS_MAIN(TestStaged)
#include "tst_staged.moc"
