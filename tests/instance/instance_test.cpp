#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <vector>

namespace {

const QString MarkerName = QStringLiteral("Qelvo2019");

// One copy of the probe, ended (and waited for) when it goes out of scope.
class Probe {
public:
    explicit Probe(const QString &runtimeDir)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral(INSTANCE_PROBE), {MarkerName});
    }
    ~Probe() { end(); }

    // "first" or "exists", once the probe has decided.
    QString answer()
    {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
        }
        return QString::fromLatin1(m_process.readLine()).trimmed();
    }
    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

    void end()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
    }
    void crash()
    {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
};

} // namespace

class InstanceTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_runtime.isValid()); }
    void cleanup() { QFile::remove(m_runtime.filePath(MarkerName + ".lock")); }

    void secondCopyIsRefusedWhileTheFirstRuns();
    void refusedCopyKeepsTheMarkerUntilItEnds();
    void crashLeavesNoStaleMarker();
    void copiesStartedTogetherYieldExactlyOneFirst_data();
    void copiesStartedTogetherYieldExactlyOneFirst();
    void unsafeDirectoryIsReportedAndTheCopyStillRuns();

private:
    QTemporaryDir m_runtime;
};

void InstanceTest::secondCopyIsRefusedWhileTheFirstRuns()
{
    Probe first(m_runtime.path());
    QCOMPARE(first.answer(), QStringLiteral("first"));
    Probe second(m_runtime.path());
    QCOMPARE(second.answer(), QStringLiteral("exists"));
    second.end();
    first.end();
    Probe third(m_runtime.path());
    QCOMPARE(third.answer(), QStringLiteral("first"));
    QCOMPARE(third.errors(), QString());
}

void InstanceTest::refusedCopyKeepsTheMarkerUntilItEnds()
{
    auto first = std::make_unique<Probe>(m_runtime.path());
    QCOMPARE(first->answer(), QStringLiteral("first"));
    Probe refused(m_runtime.path());
    QCOMPARE(refused.answer(), QStringLiteral("exists"));
    first.reset();

    Probe whileRefusedIsOpen(m_runtime.path());
    QCOMPARE(whileRefusedIsOpen.answer(), QStringLiteral("exists"));
    whileRefusedIsOpen.end();
    refused.end();

    Probe afterwards(m_runtime.path());
    QCOMPARE(afterwards.answer(), QStringLiteral("first"));
}

void InstanceTest::crashLeavesNoStaleMarker()
{
    Probe crashed(m_runtime.path());
    QCOMPARE(crashed.answer(), QStringLiteral("first"));
    crashed.crash();
    Probe next(m_runtime.path());
    QCOMPARE(next.answer(), QStringLiteral("first"));
}

void InstanceTest::copiesStartedTogetherYieldExactlyOneFirst_data()
{
    QTest::addColumn<int>("copies");
    for (int round = 1; round <= 5; ++round)
        QTest::addRow("round %d", round) << 8;
}

void InstanceTest::copiesStartedTogetherYieldExactlyOneFirst()
{
    QFETCH(int, copies);
    std::vector<std::unique_ptr<Probe>> probes;
    probes.reserve(std::size_t(copies));
    for (int i = 0; i < copies; ++i)
        probes.push_back(std::make_unique<Probe>(m_runtime.path()));
    int firsts = 0;
    for (auto &probe : probes) {
        const QString answer = probe->answer();
        QVERIFY2(answer == "first" || answer == "exists", qPrintable(answer));
        firsts += answer == "first";
    }
    QCOMPARE(firsts, 1);
}

void InstanceTest::unsafeDirectoryIsReportedAndTheCopyStillRuns()
{
    QVERIFY(QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner | QFileDevice::WriteOther |
                                                        QFileDevice::ReadOther | QFileDevice::ExeOther));
    Probe open(m_runtime.path());
    QCOMPARE(open.answer(), QStringLiteral("first"));
    QVERIFY(open.errors().contains(QStringLiteral("is not a private directory owned by this user")));
    open.end();

    const QString link = m_runtime.filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(QDir::tempPath(), link));
    Probe linked(link);
    QCOMPARE(linked.answer(), QStringLiteral("first"));
    QVERIFY(!linked.errors().isEmpty());
    QVERIFY(QFile::setPermissions(m_runtime.path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

QTEST_GUILESS_MAIN(InstanceTest)
#include "instance_test.moc"
