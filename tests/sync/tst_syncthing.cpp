// Two installations of the plan, each with its own data folder, and one
// sync folder kept in step by two real Syncthing instances on 127.0.0.1
// (discovery, relays, NAT, usage reports and upgrades off, configured
// before their first start). Grades on one computer reach the other's
// plan; grades made on both while the devices are paused merge once they
// meet again, with no conflict copy, and each installation's file only grows.
// The waits are hang guards: Syncthing takes what it takes.

#include "lernplan/Session.h"
#include "lernplan/SyncFolder.h"
#include "lernplan/SyncLog.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace lernplan;

namespace {

// The hang guards: StartWaitMs covers process starts, key generation and the first answer;
// SyncWaitMs covers Syncthing carrying files between the two folders.
constexpr int StartWaitMs = 60000;
constexpr int SyncWaitMs = 120000;

int freePort()
{
    QTcpServer server;
    // Listening on port 0 makes the system pick a free loopback port. The server closes when the
    // function returns, which leaves the port for Syncthing. It returns 0 on failure, and prepare
    // checks for that.
    return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
}

// Checks done every 200 ms with QTest::qWait, which keeps the event loop running. Returns false
// once more than ms have passed; with SyncWaitMs that is at most about 600 polls.
bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(200);
    }
    return true;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty array, which copied treats as not yet carried.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

cards::CardSet numberedSet(int count)
{
    cards::CardSet set;
    set.resize(std::int16_t(count));
    // Fills cards 1 to count, matching the 1-based card numbers that grade passes as indexes into
    // keysOf.
    for (int i = 1; i <= count; ++i) {
        set.cards[std::size_t(i)].foreignWord = QStringLiteral("word %1").arg(i).toStdU16String();
        set.cards[std::size_t(i)].germanWord = QStringLiteral("Wort %1").arg(i).toStdU16String();
    }
    return set;
}

// One computer: a Syncthing instance, its sync folder and the learner's plan.
struct Computer {
    QString name;
    // home holds Syncthing's keys and config, folder is the shared sync folder, and data holds
    // this installation's plan store.
    QTemporaryDir home, folder, data;
    QString deviceId;
    int guiPort = 0;
    int listenPort = 0;
    // A fresh installation id serves as the GUI API key; it is written into the config and sent by
    // rest.
    QByteArray apiKey;
    QProcess syncthing;
    std::unique_ptr<ReviewStore> store;
    qint64 setId = 0;

    explicit Computer(QString n)
        : name(std::move(n))
        , apiKey(synclog::newInstallationId())
    {
    }
    // Stopping in the destructor ends both Syncthing processes even when the test skips or fails
    // partway.
    ~Computer() { stop(); }

    void stop()
    {
        if (syncthing.state() == QProcess::NotRunning)
            return;
        syncthing.terminate();
        // Gives Syncthing 10 s to exit on terminate, then kills it.
        if (!syncthing.waitForFinished(10000)) {
            syncthing.kill();
            syncthing.waitForFinished(5000);
        }
    }

    // The file in the sync folder that belongs to this installation; its name is derived from the
    // SyncFolder id.
    QString ownFile() { return QDir(folder.path()).filePath(synclog::fileNameFor(SyncFolder(*store).id())); }

    // Grades a card and writes it into our file at once, as merkzug does.
    void grade(const cards::CardSet& set, int card, Grade grade, const QDateTime& when)
    {
        const auto keys = keysOf(set);
        // The first grade chooses the plan for lektion.vkd and keeps its id; later grades reuse
        // that plan.
        if (!setId)
            setId = choosePlan(*store, data.filePath(QStringLiteral("lektion.vkd")), keys, true)->id;
        QVERIFY(store->grade(setId, keys[std::size_t(card)], grade, when).ok);
        SyncReport report;
        // Writing after every grade makes the own file in the sync folder grow at once, so
        // Syncthing can pick it up.
        QVERIFY(SyncFolder(*store).writeOwn(report));
        QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join('\n')));
    }
    CardStates states(const cards::CardSet& set)
    {
        const auto keys = keysOf(set);
        // keys[0] is left out, so the lookup gets only the keys for cards 1 to count that grade
        // uses.
        return store->find(QString(), {keys.begin() + 1, keys.end()})->states;
    }
    std::vector<SyncFolder::Logged> log(const cards::CardSet& set)
    {
        const auto keys = keysOf(set);
        return *SyncFolder(*store).log(store->find(QString(), {keys.begin() + 1, keys.end()})->id);
    }
};

QString config(const Computer& self, const Computer& other)
{
    // Everything that would reach beyond this machine is off; the one folder is shared with the one peer.
    return QStringLiteral(R"(<configuration version="36">
    <folder id="lernplan" label="Lernplan" path="%1" type="sendreceive" rescanIntervalS="2" fsWatcherEnabled="true" fsWatcherDelayS="1" ignorePerms="false" autoNormalize="true">
        <filesystemType>basic</filesystemType>
        <device id="%2" introducedBy=""></device>
        <device id="%3" introducedBy=""></device>
        <minDiskFree unit="%">0</minDiskFree>
        <markerName>.stfolder</markerName>
    </folder>
    <device id="%2" name="%4" compression="metadata" introducer="false"><address>dynamic</address></device>
    <device id="%3" name="%5" compression="metadata" introducer="false"><address>tcp://127.0.0.1:%6</address></device>
    <gui enabled="true" tls="false" debugging="false"><address>127.0.0.1:%7</address><apikey>%8</apikey></gui>
    <options>
        <listenAddress>tcp://127.0.0.1:%9</listenAddress>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <urAccepted>-1</urAccepted>
        <urSeen>3</urSeen>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <crashReportingEnabled>false</crashReportingEnabled>
        <startBrowser>false</startBrowser>
        <announceLANAddresses>false</announceLANAddresses>
        <stunKeepaliveStartS>0</stunKeepaliveStartS>
        <reconnectionIntervalS>1</reconnectionIntervalS>
        <minHomeDiskFree unit="%">0</minHomeDiskFree>
        <setLowPriority>false</setLowPriority>
    </options>
</configuration>
)")
        .arg(self.folder.path(), self.deviceId, other.deviceId, self.name, other.name)
        .arg(other.listenPort)
        .arg(self.guiPort)
        .arg(QString::fromLatin1(self.apiKey))
        .arg(self.listenPort);
}

} // namespace

class TestSyncthing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void twoComputersOnePlan();

private:
    // Path of the syncthing executable, found in initTestCase; the test skips when it is empty.
    QString m_syncthing;
    QNetworkAccessManager m_network;
    // A REST call; the HTTP status, 0 when none came.
    int rest(Computer& computer, const QByteArray& method, const QString& path);
    QString prepare(Computer& self, Computer& other);
};

void TestSyncthing::initTestCase()
{
    m_syncthing = QStandardPaths::findExecutable(QStringLiteral("syncthing"));
    if (m_syncthing.isEmpty())
        QSKIP("syncthing is not installed (Debian's package syncthing, scripts/setup.sh installs it)");
}

int TestSyncthing::rest(Computer& computer, const QByteArray& method, const QString& path)
{
    // Only the loopback GUI port is used, with the API key in the X-API-Key header.
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(computer.guiPort).arg(path)));
    request.setRawHeader("X-API-Key", computer.apiKey);
    request.setTransferTimeout(5000);
    QNetworkReply* reply = m_network.sendCustomRequest(request, method);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Blocks in a local event loop until the reply finishes. The 5 s transfer timeout means
    // finished is always emitted, even when Syncthing does not answer.
    loop.exec();
    // With no HTTP response the attribute is invalid and toInt gives 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

// Keys and config before the first start; empty, or why it cannot run.
QString TestSyncthing::prepare(Computer& self, Computer& other)
{
    Q_UNUSED(other);
    QProcess generate;
    // generate creates the keys and a default config in home. That config is overwritten later,
    // before the first serve.
    generate.start(m_syncthing, {QStringLiteral("generate"), QStringLiteral("--home=") + self.home.path(),
                                 QStringLiteral("--no-default-folder"), QStringLiteral("--skip-port-probing")});
    if (!generate.waitForFinished(StartWaitMs) || generate.exitCode() != 0)
        return QStringLiteral("syncthing generate failed: ") + QString::fromUtf8(generate.readAllStandardError());
    QProcess id;
    id.start(m_syncthing, {QStringLiteral("serve"), QStringLiteral("--home=") + self.home.path(),
                           QStringLiteral("--device-id")});
    if (!id.waitForFinished(StartWaitMs) || id.exitCode() != 0)
        return QStringLiteral("syncthing serve --device-id failed");
    // The device id is read back from stdout, because both configs need both ids.
    self.deviceId = QString::fromLatin1(id.readAllStandardOutput()).trimmed();
    self.guiPort = freePort();
    self.listenPort = freePort();
    // A missing id or port makes the whole test skip instead of failing.
    if (self.deviceId.isEmpty() || !self.guiPort || !self.listenPort)
        return QStringLiteral("no device id or no free loopback port");
    return {};
}

void TestSyncthing::twoComputersOnePlan()
{
    Computer a(QStringLiteral("Desktop")), b(QStringLiteral("Laptop"));
    // Both installations are prepared before either config is written, because each config needs
    // the other's device id and listen port.
    for (auto [self, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        const QString why = prepare(*self, *other);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }
    for (auto [self, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        QFile file(QDir(self->home.path()).filePath(QStringLiteral("config.xml")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(config(*self, *other).toUtf8()) > 0);
        file.close();
        // The folder config names .stfolder as its marker, so it must exist before Syncthing
        // starts.
        QVERIFY(QDir(self->folder.path()).mkdir(QStringLiteral(".stfolder")));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("STNOUPGRADE"), QStringLiteral("1"));
        env.insert(QStringLiteral("STNORESTART"), QStringLiteral("1"));
        env.insert(QStringLiteral("STNODEFAULTFOLDER"), QStringLiteral("1"));
        self->syncthing.setProcessEnvironment(env);
        self->syncthing.setProcessChannelMode(QProcess::MergedChannels);
        // Stdout and stderr are merged, so a skip can quote the last 600 bytes of output.
        self->syncthing.start(m_syncthing, {QStringLiteral("serve"), QStringLiteral("--home=") + self->home.path(),
                                            QStringLiteral("--no-browser"), QStringLiteral("--no-restart"),
                                            QStringLiteral("--no-upgrade")});
        if (!self->syncthing.waitForStarted(StartWaitMs))
            QSKIP("syncthing serve does not start here");
    }
    for (Computer* c : {&a, &b}) {
        // Polls until each process is running and /rest/system/ping returns 200.
        if (!waitFor([&] { return c->syncthing.state() == QProcess::Running
                                  && rest(*c, "GET", QStringLiteral("/rest/system/ping")) == 200; },
                     StartWaitMs))
            QSKIP(qPrintable(QStringLiteral("Syncthing does not answer on 127.0.0.1: ")
                             + QString::fromUtf8(c->syncthing.readAll().right(600))));
    }

    // The learner sets the sync folder on both computers.
    for (Computer* c : {&a, &b}) {
        auto opened = ReviewStore::open(c->data.path());
        QVERIFY(opened.store);
        c->store = std::move(opened.store);
        SyncFolder sync(*c->store);
        // Same folder path on both sides is not required; each store points at its own temporary
        // folder, which Syncthing shares. The name set here appears in arrival texts as "vom
        // Desktop".
        QVERIFY(sync.setFolder(c->folder.path()));
        QVERIFY(sync.setName(c->name));
    }
    const cards::CardSet set = numberedSet(5);
    const QDate today = QDate::currentDate();
    // Three reviews on A: card 1 once and card 2 twice. B later reports them as "3 Wiederholungen
    // vom Desktop".
    a.grade(set, 1, Grade::Good, QDateTime(today.addDays(-3), QTime(8, 0)));
    a.grade(set, 2, Grade::Again, QDateTime(today.addDays(-3), QTime(8, 1)));
    a.grade(set, 2, Grade::Good, QDateTime(today.addDays(-1), QTime(8, 0)));
    QVERIFY(b.store);
    QVERIFY(SyncFolder(*b.store).synchronise().problems.isEmpty()); // B's own file exists before the pause too

    // Waiting for the engine: B's copy of A's file is A's file.
    const QString aName = QFileInfo(a.ownFile()).fileName();
    const QString bName = QFileInfo(b.ownFile()).fileName();
    // True when the source file is non-empty and the other folder holds a byte-identical copy.
    auto copied = [&](Computer& from, Computer& to, const QString& name) {
        const QByteArray original = readAll(QDir(from.folder.path()).filePath(name));
        return !original.isEmpty() && readAll(QDir(to.folder.path()).filePath(name)) == original;
    };
    QVERIFY2(waitFor([&] { return copied(a, b, aName) && copied(b, a, bName); }, SyncWaitMs),
             "Syncthing did not carry the files within the hang guard");
    SyncReport report = SyncFolder(*b.store).synchronise();
    QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join('\n')));
    // B gets exactly one arrival, A's three reviews, and then its card states equal A's.
    QCOMPARE(report.arrivals.size(), 1u);
    QCOMPARE(arrivalText(report.arrivals[0]), QStringLiteral("3 Wiederholungen vom Desktop"));
    QCOMPARE(b.states(set), a.states(set));

    // Apart: both devices paused, both computers learn.
    std::map<QString, QByteArray> grown = {{aName, readAll(a.ownFile())}, {bName, readAll(b.ownFile())}};
    QCOMPARE(rest(a, "POST", QStringLiteral("/rest/system/pause")), 200);
    QCOMPARE(rest(b, "POST", QStringLiteral("/rest/system/pause")), 200);
    a.grade(set, 3, Grade::Good, QDateTime(today, QTime(7, 0)));
    b.grade(set, 1, Grade::Hard, QDateTime(today, QTime(7, 30)));
    a.grade(set, 1, Grade::Easy, QDateTime(today, QTime(8, 0)));
    b.grade(set, 4, Grade::Again, QDateTime(today, QTime(8, 30)));
    QTest::qWait(3000); // time for a paused engine to do what it should not
    // A's new grade must not have reached B's copy while both were paused.
    QVERIFY(!copied(a, b, aName));
    QCOMPARE(rest(a, "POST", QStringLiteral("/rest/system/resume")), 200);
    QCOMPARE(rest(b, "POST", QStringLiteral("/rest/system/resume")), 200);
    QVERIFY2(waitFor([&] { return copied(a, b, aName) && copied(b, a, bName); }, SyncWaitMs),
             "Syncthing did not carry the files after the pause within the hang guard");

    // After the resume, each side gets one arrival of 2 reviews: the other side's two grades
    // during the pause.
    for (Computer* c : {&a, &b}) {
        report = SyncFolder(*c->store).synchronise();
        QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join('\n')));
        QCOMPARE(report.arrivals.size(), 1u);
        QCOMPARE(report.arrivals[0].reviews, 2);
    }
    // Both hold every review of both, in the same order, and the same plan.
    const auto log = a.log(set);
    // 7 reviews in total: 3 before the pause and 4 during it.
    QCOMPARE(log.size(), 7u);
    const auto other = b.log(set);
    QCOMPARE(other.size(), log.size());
    for (std::size_t i = 0; i < log.size(); ++i)
        QVERIFY(log[i].card == other[i].card && log[i].timeMs == other[i].timeMs && log[i].grade == other[i].grade);
    QCOMPARE(b.states(set), a.states(set));
    // Card 1 was graded three times: A Good, then B Hard, then A Easy.
    QCOMPARE(a.states(set).at(keysOf(set)[1]).reps, 3);

    // No conflict copy anywhere, and each file only grew.
    for (Computer* c : {&a, &b}) {
        // Hidden entries and subdirectories are included, since Syncthing names conflict copies
        // with ".sync-conflict".
        QDirIterator it(c->folder.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QVERIFY2(!path.contains(QStringLiteral(".sync-conflict")), qPrintable(path));
        }
        for (const auto& [name, before] : grown) {
            const QByteArray now = readAll(QDir(c->folder.path()).filePath(name));
            // Strictly longer and starting with the old bytes means the file was only appended to.
            QVERIFY2(now.size() > before.size() && now.startsWith(before), qPrintable(name));
        }
    }
}

QTEST_GUILESS_MAIN(TestSyncthing)
#include "tst_syncthing.moc"
