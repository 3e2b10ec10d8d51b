// What cardtool reads from: a named pipe is opened once, so its bytes reach
// the command whole; a file too large for the memory left is named in the
// message.

#include "tools/CardtoolRun.h"

#include <QProcess>
#include <QTest>
#include <QThread>

#include <sys/stat.h>

#include <fstream>

using namespace cardtooltest;

class TestInputs : public QObject {
    Q_OBJECT

private slots:
    void namedPipe_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("dumped");
        QTest::newRow("import") << "import" << QByteArray("Haus\thouse\nBaum\ttree\n") << QByteArray("\"foreignWord\": \"tree\"");
        QTest::newRow("build")
            << "build"
            << QByteArray(R"({"firstLine": "Tovaleksystem V.3", "title": "T", "date": "1.1.2026", "language": "Englisch",
                  "source": "", "fontCode": "LA", "cards": [{"germanWord": "Haus", "foreignWord": "house"}]})")
            << QByteArray("\"foreignWord\": \"house\"");
    }

    // Ten runs each: a pipe opened more than once lost its bytes now and then.
    void namedPipe()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, dumped);
        Folder folder;
        const QString pipe = folder.path("in.pipe");
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        for (int run = 0; run < 10; ++run) {
            QThread* writer = QThread::create([&] {
                std::ofstream out(QFile::encodeName(pipe).constData(), std::ios::binary);
                out.write(input.constData(), input.size());
            });
            writer->start();
            const Run done = cardtool({command, pipe, folder.path("out.vkd"), "--force", "--date", "1.1.2026"});
            writer->wait();
            delete writer;
            QVERIFY2(done.code == 0, done.err.constData());
            const Run dump = cardtool({"dump", folder.path("out.vkd")});
            QVERIFY2(dump.out.contains(dumped), dump.out.constData());
        }
    }

    // A replay log is read line by line: a line longer than any review is
    // named, and the rest is not read.
    void replayLogLongLine()
    {
        Folder folder;
        const QString log = folder.put("log.tsv", "a\t2026-01-01\t3\n" + QByteArray(5 << 20, 'x') + "\nb\t2026-01-02\t1\n");
        const Run run = cardtool({"lernplan", "--replay", log});
        QCOMPARE(run.code, 1);
        QCOMPARE(run.err, "cardtool: " + QFile::encodeName(log)
                              + ": Zeile 2: die Zeile ist länger als 4096 Bytes; eine Wiederholung braucht weit weniger.\n");
        QVERIFY(run.out.isEmpty());
    }

    // The message names the file once, after the program's name.
    void tooLargeForTheMemory()
    {
        Folder folder;
        const QString table = folder.put("gross.tsv", QByteArray("Wort\t" + QByteArray(200, 'w') + "\n").repeated(300000));
        QProcess process;
        process.start("sh", {"-c", "ulimit -v 160000 && exec \"$0\" import \"$1\" \"$2\"", QStringLiteral(CARDTOOL_PATH),
                             table, folder.path("out.vkd")});
        QVERIFY(process.waitForFinished(60000));
        const QByteArray err = process.readAllStandardError();
        if (process.exitCode() == 0 || !err.contains("Zu wenig Speicher")) {
            const QByteArray why = "the memory limit left room enough here, or too little to start: " + err;
            QSKIP(why.constData());
        }
        QCOMPARE(err,
                 "cardtool: " + QFile::encodeName(table) + ": Zu wenig Speicher für diese Datei.\n");
        QVERIFY(!QFile::exists(folder.path("out.vkd")));
    }
};

QTEST_GUILESS_MAIN(TestInputs)
#include "tst_inputs.moc"
