#pragma once
// Running cardtool as a user runs it, and the card files its tests share.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace cardtooltest {

struct Run {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

inline Run cardtool(const QStringList& args, const QString& workDir = {}, const QString& outFile = {})
{
    QProcess process;
    if (!outFile.isEmpty())
        process.setStandardOutputFile(outFile);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C"); // the default date in a known format
    process.setProcessEnvironment(env);
    if (!workDir.isEmpty())
        process.setWorkingDirectory(workDir);
    process.start(QStringLiteral(CARDTOOL_PATH), args);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.code = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

inline QByteArray crlf(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

inline const QByteArray WorkedExample = crlf(
    {"\"Tovaleksystem V.3\"", "2", "\"Lektion 1\"", "\"14.12.2026\"", "\"Englisch\"", "\"Buch\"",
     "\"LA\"", "\"Haus\"", "\"das Haus@die H\xE4user\"", "\"house\"", "\"\"", "\"haus\"",
     "\"gehen\"", "\"\"", "\"to go\"", "\"went, gone\"", "\"gou\""});

// All bytes but the quote, inside the fields of one card.
inline QByteArray everyByteFile()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        if (b != '"')
            all += char(b);
    }
    return crlf({"\"Tovaleksystem V.3\"", "1", "\"T\"", "\"1.2.2003\"", "\"L\"", "\"S\"",
                 "\"" + all + "\"", "\"" + all + "\"", "\"\x80\x81\"", "\"\r\n\"", "\"\"", "\"" + all.right(100) + "\""});
}

// A fresh folder for the files of one test.
struct Folder {
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }
    QString put(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write fixture");
        return path(name);
    }
    static QByteArray get(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

} // namespace cardtooltest
