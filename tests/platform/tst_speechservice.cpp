// Speaking through the real speech service, then ending the program: it ends
// at once, whether speech is idle, speaking or the service hangs, and no
// thread of the speech outlives the window. Each case is a process of its
// own (this test run as a child, or merkzug and zweiblick under an X server
// of the test's own), with a speech-dispatcher of the test's own that plays
// into ALSA's null device. The time limit only guards against a hang.

#include "platform/Speech.h"
#include "platform/System.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

constexpr int HangGuard = 10000; // ms: far above the second the program may take

// The names of the process's threads.
QStringList threads()
{
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        names << (comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll().trimmed()) : task);
    }
    names.sort();
    return names;
}

const QString LongText = QStringLiteral(
    "Dies ist ein langer Satz, den die Sprachausgabe noch spricht, während das Programm endet. "
    "Er geht weiter und weiter, damit die Stimme nicht vor dem Ende fertig ist.");

// The child: a window and speech through the service; once told on its
// input ("ende"), a few more words and the end: the window closes (the
// program's last window) or the program ends at once (F12, "Verlassen").
// Closed, it prints the names of its threads before the first word and
// after its end.
int child(const QString& speak, const QString& ending)
{
    int argc = 1;
    char name[] = "speechchild";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QWidget window;
    window.resize(200, 100);
    window.show();
    const QStringList before = threads();
    const QLocale german(QLocale::German, QLocale::Germany);
    if (speak != QLatin1String("nichts"))
        platform::speech::say({{speak == QLatin1String("lang") ? LongText : QStringLiteral("Hallo."), german}});
    std::printf("bereit\n");
    std::fflush(stdout);
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &window, [&] {
        input.setEnabled(false);
        if (speak != QLatin1String("nichts"))
            platform::speech::say({{QStringLiteral("Noch ein Satz."), german}});
        if (ending == QLatin1String("sofort"))
            platform::endProcess();
        else
            window.close();
    });
    const int code = app.exec();
    // A thread that has finished leaves the system's list a moment later.
    QStringList after = threads();
    for (int i = 0; i < 30 && after != before; ++i) {
        QThread::msleep(100);
        after = threads();
    }
    std::printf("threads %s | %s\n", qPrintable(before.join(u',')), qPrintable(after.join(u',')));
    return code;
}

// What the service wrote to its log so far: how often it sent sound to the
// device and how often it finished speaking.
struct Heard {
    int sound = 0;
    int ended = 0;
};

} // namespace

class TestSpeechService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void ends_data();
    void ends();
    void programsEnd_data();
    void programsEnd();

private:
    QTemporaryDir m_dir;
    QProcess m_service;
    QString m_socket;
    QProcessEnvironment serviceEnvironment() const;
    void holdService(bool hold);
    Heard heard() const;
    // Waits until the service sends sound after `before` (and, with
    // `toTheEnd`, has finished speaking): the words really went through it.
    bool waitForSpeech(const Heard& before, bool toTheEnd) const;
};

Heard TestSpeechService::heard() const
{
    QFile log(m_dir.filePath(QStringLiteral("log/speech-dispatcher.log")));
    Heard h;
    if (!log.open(QIODevice::ReadOnly))
        return h;
    const QByteArray text = log.readAll();
    h.sound = int(text.count("Sent to audio."));
    h.ended = int(text.count("playback thread reporting end"));
    return h;
}

bool TestSpeechService::waitForSpeech(const Heard& before, bool toTheEnd) const
{
    // Connecting lists every voice of the service first: that takes a while.
    for (int i = 0; i < 900; ++i) {
        const Heard now = heard();
        if (now.sound > before.sound && (!toTheEnd || now.ended > before.ended))
            return true;
        QTest::qWait(100);
    }
    return false;
}

QProcessEnvironment TestSpeechService::serviceEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("SPEECHD_ADDRESS"), QStringLiteral("unix_socket:") + m_socket);
    return env;
}

void TestSpeechService::holdService(bool hold)
{
    ::kill(pid_t(m_service.processId()), hold ? SIGSTOP : SIGCONT);
}

void TestSpeechService::initTestCase()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher"));
    if (daemon.isEmpty())
        QSKIP("speech-dispatcher is not installed (scripts/setup.sh installs it)");
    if (!QFile::exists(QStringLiteral("/usr/lib/speech-dispatcher-modules/sd_espeak-ng")))
        QSKIP("speech-dispatcher-espeak-ng is not installed (scripts/setup.sh installs it)");
    QVERIFY(m_dir.isValid());
    // The service's own settings: the system's, playing into ALSA's null
    // device, so that it speaks to the end without a sound card.
    const QString config = m_dir.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(config + QStringLiteral("/modules")));
    QVERIFY(QDir().mkpath(config + QStringLiteral("/clients")));
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("home"))));
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("run"))));
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("log"))));
    QFile::setPermissions(m_dir.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile system(QStringLiteral("/etc/speech-dispatcher/speechd.conf"));
    if (!system.open(QIODevice::ReadOnly))
        QSKIP("speech-dispatcher has no /etc/speech-dispatcher/speechd.conf");
    QFile own(config + QStringLiteral("/speechd.conf"));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write(system.readAll()
              + "\nAudioOutputMethod \"alsa\"\n"
                "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\nDefaultModule espeak-ng\n");
    own.close();
    for (const QString& folder : {QStringLiteral("modules"), QStringLiteral("clients")})
        for (const QFileInfo& f :
             QDir(QStringLiteral("/etc/speech-dispatcher/") + folder).entryInfoList(QDir::Files))
            QFile::copy(f.absoluteFilePath(), config + QLatin1Char('/') + folder + QLatin1Char('/') + f.fileName());
    QFile asound(m_dir.filePath(QStringLiteral("home/.asoundrc")));
    QVERIFY(asound.open(QIODevice::WriteOnly));
    asound.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n");
    asound.close();

    m_socket = m_dir.filePath(QStringLiteral("run/speechd.sock"));
    m_service.setProcessEnvironment(serviceEnvironment());
    m_service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_service.start(daemon, {QStringLiteral("-s"), QStringLiteral("-l"), QStringLiteral("4"), QStringLiteral("-t"),
                             QStringLiteral("0"), QStringLiteral("-c"),
                             QStringLiteral("unix_socket"), QStringLiteral("-S"), m_socket, QStringLiteral("-C"),
                             config, QStringLiteral("-L"), m_dir.filePath(QStringLiteral("log")),
                             QStringLiteral("-P"), m_dir.filePath(QStringLiteral("run/speechd.pid"))});
    if (!m_service.waitForStarted())
        QSKIP("speech-dispatcher does not start");
    for (int i = 0; i < 100 && !QFile::exists(m_socket); ++i)
        QTest::qWait(100);
    if (!QFile::exists(m_socket))
        QSKIP("speech-dispatcher started but opened no socket within ten seconds");
}

void TestSpeechService::cleanupTestCase()
{
    if (m_service.state() == QProcess::NotRunning)
        return;
    holdService(false);
    m_service.terminate();
    if (!m_service.waitForFinished(5000))
        m_service.kill();
}

void TestSpeechService::ends_data()
{
    QTest::addColumn<QString>("speak");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("serviceHangs");
    QTest::newRow("idle, window closed") << "nichts" << "Fenster" << false;
    QTest::newRow("speaking, window closed") << "lang" << "Fenster" << false;
    QTest::newRow("spoken, window closed") << "kurz" << "Fenster" << false;
    QTest::newRow("service hangs, window closed") << "kurz" << "Fenster" << true;
    QTest::newRow("speaking, ended at once") << "lang" << "sofort" << false;
    QTest::newRow("service hangs, ended at once") << "kurz" << "sofort" << true;
}

void TestSpeechService::ends()
{
    QFETCH(QString, speak);
    QFETCH(QString, ending);
    QFETCH(bool, serviceHangs);
    QProcess program;
    QProcessEnvironment env = serviceEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    const Heard before = heard();
    program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), speak, ending});
    QVERIFY(program.waitForStarted());
    auto stop = qScopeGuard([&] {
        holdService(false);
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });
    QVERIFY2(program.waitForReadyRead(HangGuard), "the program never got ready");
    QCOMPARE(program.readLine().trimmed(), QByteArray("bereit"));
    if (speak != QLatin1String("nichts"))
        QVERIFY2(waitForSpeech(before, speak == QLatin1String("kurz")), "the service never spoke");
    if (serviceHangs)
        holdService(true);
    program.write("ende\n");
    QVERIFY2(program.waitForFinished(HangGuard), "the program hangs at its end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QByteArray rest = program.readAllStandardOutput().trimmed();
    if (ending == QLatin1String("sofort") || serviceHangs) {
        // Ended at once: no thread was waited for, none is left.
        QVERIFY2(!rest.startsWith("threads"), rest.constData());
        return;
    }
    // The window closed: the program went on to its end with no thread left
    // that was not there before the first word.
    QVERIFY2(rest.startsWith("threads "), rest.constData());
    const QList<QByteArray> lists = rest.mid(8).split('|');
    QCOMPARE(lists.size(), 2);
    QCOMPARE(lists[1].trimmed(), lists[0].trimmed());
}

void TestSpeechService::programsEnd_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("serviceHangs");
    QTest::newRow("merkzug") << VOKABEL_MERKZUG << false;
    QTest::newRow("zweiblick") << VOKABEL_ZWEIBLICK << false;
    QTest::newRow("merkzug, service hangs") << VOKABEL_MERKZUG << true;
}

// The learners end with F12 after Strg+Umschalt+V has spoken the card.
void TestSpeechService::programsEnd()
{
    QFETCH(QString, program);
    QFETCH(bool, serviceHangs);
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed (scripts/setup.sh installs it)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed (scripts/setup.sh installs it)");
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                        QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!xvfb.waitForReadyRead(HangGuard))
        QSKIP("Xvfb does not start");
    const QString display = QLatin1Char(':') + QString::fromLatin1(xvfb.readLine().trimmed());
    auto stopX = qScopeGuard([&] {
        xvfb.terminate();
        xvfb.waitForFinished(5000);
    });

    QProcessEnvironment env = serviceEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    auto xdotool = [&](const QStringList& args) {
        QProcess x;
        x.setProcessEnvironment(env);
        x.start(QStringLiteral("xdotool"), args);
        return x.waitForFinished(HangGuard) && x.exitCode() == 0 ? x.readAllStandardOutput().trimmed() : QByteArray();
    };
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, {QStringLiteral(VOKABEL_SOURCE_DIR "/samples/Englisch01.vkd")});
    QVERIFY(p.waitForStarted());
    auto stopProgram = qScopeGuard([&] {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
    });
    const QByteArray window = xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--pid"), QString::number(p.processId())});
    QVERIFY2(!window.isEmpty(), "the program's window never showed");
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(window.split('\n').first())});
    const Heard before = heard();
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("F1"),
             QStringLiteral("ctrl+shift+v")});
    QVERIFY2(waitForSpeech(before, false), "the service never spoke");
    if (serviceHangs) {
        holdService(true);
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+v")}); // these words wait for the service
        QTest::qWait(300);
    }
    xdotool({QStringLiteral("key"), QStringLiteral("F12")});
    const bool ended = p.waitForFinished(HangGuard);
    holdService(false);
    QVERIFY2(ended, "the program hangs at its end");
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
}

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return child(QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]));
    QApplication app(argc, argv);
    TestSpeechService test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_speechservice.moc"
