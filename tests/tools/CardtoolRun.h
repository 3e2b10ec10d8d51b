/*
 * Runs cardtool as a separate process, the way a user would, and hands back its exit code and both
 * output streams in a Run. The run gets the system environment with LC_ALL set to C, plus any
 * per-run locale changes. Folder gives each test its own temporary directory for writing fixture
 * files and reading back what cardtool produced.
 */
#pragma once
// Running cardtool as a user runs it.

#include "common/CardFileFixtures.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace cardtooltest {

using namespace cardfixtures;

struct Run {
    // Stays -1, with out and err empty, when cardtool does not finish within 60 s or does not exit
    // normally.
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// locale: variables set for this run (an empty value unsets one).
inline Run cardtool(const QStringList& args, const QString& workDir = {}, const QString& outFile = {},
                    const QList<QPair<QString, QString>>& locale = {})
{
    QProcess process;
    if (!outFile.isEmpty())
        process.setStandardOutputFile(outFile);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The locale entries are applied afterwards, so a test can override or unset LC_ALL too.
    env.insert("LC_ALL", "C"); // the default date in a known format
    for (const auto& [name, value] : locale) {
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    }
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

// A fresh folder for the files of one test.
struct Folder {
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }
    // qFatal stops the whole test binary when a fixture cannot be written. Returns the fixture's
    // full path.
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
        // A missing file reads as "<missing>" instead of empty bytes, so it never equals an
        // expected empty output.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

} // namespace cardtooltest
