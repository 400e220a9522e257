/*
 * Starts real copies of the probe program and checks which one reports itself first, using the
 * runtime, home and data folders each is given. A copy decides once, prints its answer and keeps
 * what it took until its input closes, so each test reads an answer before it starts the next copy
 * or ends one. Tests share one runtime folder, and its marker file is deleted after each. The last
 * test also takes the data folder's lock in this process, to see the lock object react to changes
 * on disk.
 */
#include "storage/folder_lock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Passed to the probe as its argument; the marker file on disk is this name with ".lock" added.
const QString MarkerName = QStringLiteral("Qelvo2019");

QProcessEnvironment environmentWith(const QString &name, const QString &value)
{
    // A full copy of this process's environment, so that the probe differs from the test in the
    // one variable.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(name, value);
    return environment;
}

// How many copies start together, and how often: more where the slow checks ask for it.
int fromEnvironment(const char *name, int fallback)
{
    // Unset, not a number, zero or negative all give the fallback, so a mistyped setting cannot
    // turn the race into no rounds or no copies.
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// One copy of the probe, ended (and waited for) when it goes out of scope.
class Probe {
public:
    explicit Probe(const QString &runtimeDir) : Probe(environmentWith(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir)) {}
    // With a data folder, the copy also takes that folder's lock, as the program does.
    explicit Probe(const QProcessEnvironment &environment, const QString &dataFolder = {})
    {
        m_process.setProcessEnvironment(environment);
        // Without a data folder the probe gets one argument and takes the marker alone. start()
        // does not wait for the decision; answer() does.
        m_process.start(QStringLiteral(INSTANCE_PROBE),
                        dataFolder.isEmpty() ? QStringList{MarkerName}
                                             : QStringList{MarkerName, dataFolder + QStringLiteral("/kestrova.lock")});
    }
    ~Probe() { end(); }

    // "first" or "exists", once the probe has decided.
    QString answer()
    {
        // canReadLine() comes first because a line already buffered would bring no further
        // readyRead. A wait that times out or finds the process ended stops the loop, and the
        // answer is then usually empty, which fails the caller's comparison.
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
        }
        return QString::fromLatin1(m_process.readLine()).trimmed();
    }
    // The probe writes its errors before its answer, so call this after answer(). Reading consumes
    // the text.
    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

    void end()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        // End of input ends the probe's reading loop, so it leaves main normally and its guards
        // are destroyed.
        m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
    }
    // SIGKILL lets no destructor run, so whatever frees the locks is not the probe's own code.
    // Call it on a running copy, after its answer.
    void crash()
    {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        // Waits until the process is gone, so that the next copy cannot meet a lock still being
        // dropped.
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
    // Also runs between data rows, so every race round starts without a marker file. The result is
    // ignored: some tests never create one here.
    void cleanup() { QFile::remove(m_runtime.filePath(MarkerName + ".lock")); }

    void secondCopyIsRefusedWhileTheFirstRuns();
    void refusedCopyKeepsTheMarkerUntilItEnds();
    void crashLeavesNoStaleMarker();
    void copiesStartedTogetherYieldExactlyOneFirst_data();
    void copiesStartedTogetherYieldExactlyOneFirst();
    void unsafeDirectoryIsReportedAndTheCopyStillRuns_data();
    void unsafeDirectoryIsReportedAndTheCopyStillRuns();
    void aCopyFrozenWhileHoldingTheGateDelaysAStartButNeverStopsIt();
    void withoutARuntimeFolderTheMarkerLivesInTheUsersHome();
    void aSecondCopyOnTheSameDataFolderIsRefused();
    void theLockFollowsTheFolder();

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
    // The marker file left by the earlier copies must not draw a complaint either.
    QCOMPARE(third.errors(), QString());
}

void InstanceTest::refusedCopyKeepsTheMarkerUntilItEnds()
{
    auto first = std::make_unique<Probe>(m_runtime.path());
    QCOMPARE(first->answer(), QStringLiteral("first"));
    Probe refused(m_runtime.path());
    QCOMPARE(refused.answer(), QStringLiteral("exists"));
    // From here the refused copy is the only one running, so the next "exists" can come from its
    // hold alone.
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
    const int rounds = fromEnvironment("KESTROVA_RACE_ROUNDS", 5);
    for (int round = 1; round <= rounds; ++round)
        QTest::addRow("round %d", round) << fromEnvironment("KESTROVA_RACE_COPIES", 8);
}

void InstanceTest::copiesStartedTogetherYieldExactlyOneFirst()
{
    QFETCH(int, copies);
    std::vector<std::unique_ptr<Probe>> probes;
    probes.reserve(std::size_t(copies));
    // All are started before any answer is read, and all stay open until the test ends; a slow
    // starter therefore cannot find the marker free again. With 8 copies the answers must be one
    // "first" and seven "exists".
    for (int i = 0; i < copies; ++i)
        probes.push_back(std::make_unique<Probe>(m_runtime.path()));
    int firsts = 0;
    for (auto &probe : probes) {
        const QString answer = probe->answer();
        // Without this an empty answer from a copy that failed would pass as merely not first.
        QVERIFY2(answer == "first" || answer == "exists", qPrintable(answer));
        firsts += answer == "first";
    }
    QCOMPARE(firsts, 1);
}

void InstanceTest::unsafeDirectoryIsReportedAndTheCopyStillRuns_data()
{
    QTest::addColumn<QString>("unsafe");
    QTest::addColumn<QString>("reason");
    QTest::newRow("open to others") << "mode"
                                    << "has mode 0777";
    QTest::newRow("a symbolic link") << "link"
                                     << "is a symbolic link";
    if (geteuid() == 0) // only root can give a folder away
        QTest::newRow("another user's") << "owner"
                                        << "is owned by user 65534";
}

void InstanceTest::unsafeDirectoryIsReportedAndTheCopyStillRuns()
{
    QFETCH(QString, unsafe);
    QFETCH(QString, reason);
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("runtime"));
    if (unsafe == "link") {
        // The link leads to a folder that is itself acceptable, so being a link is the one thing
        // to complain of.
        QVERIFY(QFile::link(m_runtime.path(), folder));
    } else {
        QVERIFY(QDir().mkdir(folder));
        // The mode is set by chmod because the umask would strip bits from a mode given at
        // creation. Each condition lets the call run for its own row only.
        QVERIFY(unsafe != "mode" || ::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        QVERIFY(unsafe != "owner" || ::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
    }
    Probe probe(folder);
    QCOMPARE(probe.answer(), QStringLiteral("first"));
    const QString errors = probe.errors();
    QVERIFY2(errors.contains(folder + QLatin1Char(' ') + reason), qPrintable(errors));
}

void InstanceTest::aCopyFrozenWhileHoldingTheGateDelaysAStartButNeverStopsIt()
{
    // This process stands for the frozen copy: it holds the gate byte and never lets go.
    const QByteArray marker = QFile::encodeName(m_runtime.filePath(MarkerName + ".lock"));
    // Close-on-exec matters: a probe inheriting this descriptor would share the lock.
    const int fd = ::open(marker.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    // Zeroed, so the range starts at byte 0, and l_pid is 0 as F_OFD_SETLK demands.
    struct flock gate {};
    gate.l_type = F_WRLCK;
    gate.l_whence = SEEK_SET;
    gate.l_len = 1;
    QVERIFY(::fcntl(fd, F_OFD_SETLK, &gate) == 0);

    QElapsedTimer waited;
    waited.start();
    Probe probe(m_runtime.path());
    QCOMPARE(probe.answer(), QStringLiteral("first"));
    // The gate's 2 s waited, and no more than ten times that.
    QVERIFY2(waited.elapsed() >= 1900 && waited.elapsed() < 20000, qPrintable(QString::number(waited.elapsed())));
    QVERIFY(probe.errors().contains(QStringLiteral("held the instance marker's gate")));
    ::close(fd);
}

void InstanceTest::withoutARuntimeFolderTheMarkerLivesInTheUsersHome()
{
    QTemporaryDir home;
    QProcessEnvironment environment = environmentWith(QStringLiteral("HOME"), home.path());
    // Both are removed so that the tester's own settings cannot decide the place; HOME is what
    // remains.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.remove(QStringLiteral("XDG_STATE_HOME"));
    Probe first(environment);
    QCOMPARE(first.answer(), QStringLiteral("first"));
    QCOMPARE(first.errors(), QString());
    const QString folder = home.filePath(QStringLiteral(".local/state/kestrova"));
    QVERIFY(QFile::exists(folder + QLatin1Char('/') + MarkerName + ".lock"));
    struct stat info {};
    QVERIFY(::stat(QFile::encodeName(folder).constData(), &info) == 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0700));
    Probe second(environment);
    QCOMPARE(second.answer(), QStringLiteral("exists"));
}

// Copies with homes and runtime folders of their own (a shared profile, a second login)
// but one data folder: only the first may use it, and a copy that ends, even by a crash,
// leaves it free.
void InstanceTest::aSecondCopyOnTheSameDataFolderIsRefused()
{
    QTemporaryDir data;
    QTemporaryDir otherRuntime;
    // Its own runtime folder and home give this copy a separate marker, so a refusal can come from
    // the data folder's lock alone.
    QProcessEnvironment other = environmentWith(QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime.path());
    other.insert(QStringLiteral("HOME"), otherRuntime.path());

    Probe first(environmentWith(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path()), data.path());
    QCOMPARE(first.answer(), QStringLiteral("first"));
    Probe second(other, data.path());
    QCOMPARE(second.answer(), QStringLiteral("exists"));
    second.end();
    QTemporaryDir otherData;
    // Same environment as the refused copy, another data folder: the answer turns on the folder.
    Probe elsewhere(other, otherData.path());
    QCOMPARE(elsewhere.answer(), QStringLiteral("first"));
    elsewhere.end();

    first.crash();
    Probe afterwards(other, data.path());
    QCOMPARE(afterwards.answer(), QStringLiteral("first"));
    QCOMPARE(afterwards.errors(), QString());
}

// The lock file deleted under a running copy (or the folder removed and restored): the
// copy takes it afresh at its next write, unless another copy took it first, and then it
// writes nothing.
void InstanceTest::theLockFollowsTheFolder()
{
    QTemporaryDir data;
    QTemporaryDir otherRuntime;
    QProcessEnvironment other = environmentWith(QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime.path());
    const QString lockFile = data.filePath(QStringLiteral("kestrova.lock"));
    DataFolderLock lock(QFile::encodeName(lockFile).toStdString());
    QCOMPARE(QString::fromStdString(lock.confirm()), QString());

    // Removing the file takes away its name, while the lock stays on the nameless file, where a
    // new copy would not meet it.
    QVERIFY(QFile::remove(lockFile));
    QCOMPARE(QString::fromStdString(lock.confirm()), QString());
    QVERIFY(QFile::exists(lockFile));
    {
        // Another process confirms that the recreated file is really locked.
        Probe second(other, data.path());
        QCOMPARE(second.answer(), QStringLiteral("exists"));
    }

    QVERIFY(QFile::remove(lockFile));
    Probe first(other, data.path()); // in before this copy's next write
    QCOMPARE(first.answer(), QStringLiteral("first"));
    QCOMPARE(QString::fromStdString(lock.confirm()), QStringLiteral("另一个副本正在使用这个数据文件夹"));
    first.end();
    // The refusal is not final: once the other copy has ended, confirm() takes the lock again, as
    // the last probe shows.
    QCOMPARE(QString::fromStdString(lock.confirm()), QString());
    Probe afterwards(other, data.path());
    QCOMPARE(afterwards.answer(), QStringLiteral("exists"));
}

QTEST_GUILESS_MAIN(InstanceTest)
#include "instance_test.moc"
