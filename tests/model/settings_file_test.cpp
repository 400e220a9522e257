// kestrova.ini kept as the user's other files are: read once at the start, where no FIFO,
// folder or link is read or waited on and what is no settings file is said; written whole
// beside itself off the window's thread, never waiting on a lock file; a failed write said
// once; what another program wrote to it kept, and taken.
#include "another_program.h"
#include "child_process.h"
#include "model/day_servers.h"
#include "model/plan_settings.h"
#include "model/settings_file.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <functional>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const kestrova::Plan Standard{48, 700, kestrova::Moment::inTenths(550), 5, true};

#ifndef Q_OS_WIN
// Two changes of the plan, `meanwhile` done after the start, and what the file told of
// their writes: "1<message>" for a warning, "0<message>" else, split by "|". (The failed
// writes it tells of are POSIX tests.)
std::string changeThePlanIn(
    const QString &path, const std::function<void()> &meanwhile = [] {})
{
    SettingsFile settings(path);
    PlanSettingsStore store(settings);
    meanwhile();
    QStringList told;
    QObject::connect(&settings, &SettingsFile::told,
                     [&](const QString &message, bool warning) { told << QString::number(int(warning)) + message; });
    QSignalSpy written(&settings, &SettingsFile::written);
    store.setPlan({true, {50, 700, kestrova::Moment::inTenths(550), 5, true}});
    if (!written.wait(30000))
        return "never written";
    store.setPlan({true, {51, 700, kestrova::Moment::inTenths(550), 5, true}}); // a second failure is not told again
    if (!written.wait(30000))
        return "never written again";
    if (store.plan().watchSecond != 51)
        return "the change was lost to the run";
    return told.join(QLatin1Char('|')).toStdString();
}
#endif

} // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_data = std::make_unique<QTemporaryDir>(); }
    void whatIsNoSettingsFileIsRefusedAtTheStartAndSaid_data();
    void whatIsNoSettingsFileIsRefusedAtTheStartAndSaid();
    void aWriteThatFailsIsSaidOnce_data();
    void aWriteThatFailsIsSaidOnce();
    void anotherProgramsSettingsAreKeptAndTaken();
    void aLockFileHeldElsewhereIsNotWaitedOn();
    void nothingIsWrittenWhileTheFolderIsAnotherCopys();
    void serversAreNeverReplacedUnseen();

private:
    QString settingsPath() const { return m_data->filePath(QStringLiteral("kestrova.ini")); }

    std::unique_ptr<QTemporaryDir> m_data;
};

void SettingsFileTest::whatIsNoSettingsFileIsRefusedAtTheStartAndSaid_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("said");
#ifndef Q_OS_WIN
    QTest::newRow("a FIFO") << 0 << "命名管道";
    QTest::newRow("a link") << 2 << "符号链接";
#endif
    QTest::newRow("a folder") << 1 << "文件夹";
    QTest::newRow("binary garbage") << 3 << "无法识别";
    QTest::newRow("a 1 MB servers line") << 4 << "64 KB";
}

// The start goes on (a FIFO opened to read would wait for a writer for ever), with the
// standard settings; nothing of the thing in the file's place is changed.
void SettingsFileTest::whatIsNoSettingsFileIsRefusedAtTheStartAndSaid()
{
    QFETCH(int, kind);
    QFETCH(QString, said);
    const QByteArray path = QFile::encodeName(settingsPath());
    const QByteArray serversLine = "[day]\nservers=" + QByteArray(1 << 20, 'a') + "\n[plan]\nwatch=40\n";
    switch (kind) {
#ifndef Q_OS_WIN
    case 0: QCOMPARE(mkfifo(path.constData(), 0600), 0); break;
#endif
    case 1: QVERIFY(QDir(m_data->path()).mkdir(QStringLiteral("kestrova.ini"))); break;
    case 2:
        writeFile(m_data->filePath(QStringLiteral("elsewhere.ini")), "[plan]\nwatch=40\n");
        QVERIFY(QFile::link(m_data->filePath(QStringLiteral("elsewhere.ini")), settingsPath()));
        break;
    case 3: writeFile(settingsPath(), QByteArray("[plan]\nwatch=40\n\0\xff\xfe garbage", 26)); break;
    default: writeFile(settingsPath(), serversLine); break;
    }
    SettingsFile settings(settingsPath());
    QVERIFY2(settings.startupProblem().contains(said), qPrintable(settings.startupProblem()));
    QVERIFY(settings.startupProblem().contains(QDir::toNativeSeparators(settingsPath())));
    PlanSettingsStore store(settings);
    QCOMPARE(store.plan(), Standard);
    DayServersStore servers(settings);
    QCOMPARE(servers.servers(), DayServersStore::standard());
    if (kind == 4)
        QCOMPARE(fileBytes(settingsPath()), serversLine);
}

void SettingsFileTest::aWriteThatFailsIsSaidOnce_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("a folder put in its place") << 0 << "是文件夹";
    QTest::newRow("a FIFO put in its place") << 1 << "是命名管道";
    QTest::newRow("a read-only file") << 2 << "只读";
    QTest::newRow("a full disk") << 3 << "磁盘已满";
}

// The change stands for the run and the user is told once, as a warning; the file, or what
// is in its place, is as it was.
void SettingsFileTest::aWriteThatFailsIsSaidOnce()
{
#ifdef Q_OS_WIN
    QSKIP("FIFOs, permissions and file size limits are POSIX tests");
#else
    QFETCH(int, kind);
    QFETCH(QString, said);
    const QString path = settingsPath();
    const QByteArray before = "[plan]\nwatch=40\n";
    std::string told;
    switch (kind) {
    case 0:
        told = inChild([] {},
                       [&] {
                           SettingsFile settings(path);
                           PlanSettingsStore store(settings);
                           QDir(m_data->path()).mkdir(QStringLiteral("kestrova.ini"));
                           return changeThePlanIn(path);
                       });
        break;
    case 1:
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        told = changeThePlanIn(path);
        break;
    case 2:
        writeFile(path, before);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // Nobody may write to the folder: the file could be renamed over, were it not read-only.
        QVERIFY(QFile::setPermissions(m_data->path(), QFileDevice::Permissions(0x7777)));
        told = inChildWithoutPrivileges([&] { return changeThePlanIn(path); });
        QCOMPARE(fileBytes(path), before);
        // Said at the start too.
        QVERIFY(QString::fromStdString(inChildWithoutPrivileges([&] {
                    return SettingsFile(path).startupProblem().toStdString();
                })).contains(QStringLiteral("是只读文件")));
        break;
    default:
        writeFile(path, before);
        // Room for the file as it is, not for the plan changed.
        told = inChildWithFileSizeLimit(20, [&] { return changeThePlanIn(path); });
        QCOMPARE(fileBytes(path), before);
        // Reading takes no room on the disk: the start has the file's plan.
        QCOMPARE(inChildWithFileSizeLimit(0,
                                          [&] {
                                              SettingsFile settings(path);
                                              return std::to_string(PlanSettingsStore(settings).plan().watchSecond);
                                          }),
                 std::string("40"));
        break;
    }
    const QString message = QString::fromStdString(told);
    QVERIFY2(message.startsWith(QLatin1Char('1')) && !message.contains(QLatin1Char('|')), told.c_str());
    QVERIFY2(message.contains(said) && message.contains(QStringLiteral("未能保存设置")), told.c_str());
#endif
}

// Another program (a second copy on a shared folder, an editor) wrote the file since it was
// read: its servers and its delay are kept in the file and taken; of a value it changed as
// well, its own is kept and taken, and the user told.
void SettingsFileTest::anotherProgramsSettingsAreKeptAndTaken()
{
    writeFile(settingsPath(), "[plan]\nwatch=40\nadd=500\n");
    SettingsFile settings(settingsPath());
    PlanSettingsStore store(settings);
    DayServersStore servers(settings);
    QSignalSpy told(&settings, &SettingsFile::told);
    QSignalSpy planChanged(&store, &PlanSettingsStore::planChanged);

    writeAsAnotherProgram(settingsPath(), "[plan]\nwatch=40\nadd=500\ndelay=1.5\n[day]\nservers=127.0.0.1:50123\n");
    store.setPlan({true, {42, 500, kestrova::Moment::inTenths(550), 5, true}});
    QTRY_VERIFY(!settings.writing());
    QSettings file(settingsPath(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("plan/watch")).toInt(), 42);
    QCOMPARE(file.value(QStringLiteral("plan/on")).toBool(), true);
    QCOMPARE(file.value(QStringLiteral("plan/delay")).toDouble(), 1.5);
    QCOMPARE(file.value(QStringLiteral("day/servers")).toString(), QStringLiteral("127.0.0.1:50123"));
    QCOMPARE(store.plan(), (kestrova::Plan{42, 500, kestrova::Moment::inTenths(550), 15, true}));
    QCOMPARE(servers.text(), QStringLiteral("127.0.0.1:50123"));
    QCOMPARE(planChanged.count(), 2); // ours, then the delay taken
    QCOMPARE(told.count(), 0);

    writeAsAnotherProgram(settingsPath(), "[plan]\nwatch=50\non=true\nadd=500\ndelay=1.5\n");
    store.setPlan({true, {45, 500, kestrova::Moment::inTenths(550), 15, true}});
    QTRY_VERIFY(!settings.writing());
    file.sync();
    QCOMPARE(file.value(QStringLiteral("plan/watch")).toInt(), 50);
    QCOMPARE(store.plan().watchSecond, 50);
    QCOMPARE(told.count(), 1);
    QVERIFY(told.at(0).at(0).toString().contains(QStringLiteral("plan/watch")));
    QCOMPARE(servers.servers(), DayServersStore::standard()); // the other removed them
}

// QSettings would wait on kestrova.ini.lock, up to half a minute for one another machine
// holds: the program never takes it.
void SettingsFileTest::aLockFileHeldElsewhereIsNotWaitedOn()
{
#ifdef Q_OS_WIN
    QSKIP("the lock is held by a child process: a POSIX test");
#else
    int ready[2];
    QCOMPARE(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        QLockFile lock(settingsPath() + QStringLiteral(".lock"));
        const char locked = lock.tryLock(0) ? 'y' : 'n';
        [[maybe_unused]] const ssize_t said = ::write(ready[1], &locked, 1);
        pause();
        _exit(0);
    }
    char locked = 0;
    QCOMPARE(::read(ready[0], &locked, 1), ssize_t{1});
    QCOMPARE(locked, 'y');
    {
        SettingsFile settings(settingsPath());
        PlanSettingsStore store(settings);
        store.setPlan({true, {44, 700, kestrova::Moment::inTenths(550), 5, true}});
        QTRY_VERIFY(!settings.writing());
    }
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    QCOMPARE(QSettings(settingsPath(), QSettings::IniFormat).value(QStringLiteral("plan/watch")).toInt(), 44);
#endif
}

void SettingsFileTest::nothingIsWrittenWhileTheFolderIsAnotherCopys()
{
    SettingsFile settings(settingsPath(), [] { return QStringLiteral("数据文件夹已由另一个副本使用"); });
    PlanSettingsStore store(settings);
    QSignalSpy told(&settings, &SettingsFile::told);
    store.setPlan({true, {44, 700, kestrova::Moment::inTenths(550), 5, true}});
    QVERIFY(told.wait());
    QVERIFY(told.at(0).at(0).toString().contains(QStringLiteral("另一个副本")));
    QTRY_VERIFY(!settings.writing());
    QVERIFY(!QFile::exists(settingsPath()));
}

// The data folder cannot be read when 当天 opens: the standard servers are asked, no
// servers are set over the user's unseen ones, and once the folder can be read the user's
// are asked and shown. As an ordinary user: root reads any folder.
void SettingsFileTest::serversAreNeverReplacedUnseen()
{
#ifdef Q_OS_WIN
    QSKIP("the folder's permissions are a POSIX test");
#else
    const std::string said = inChildWithoutPrivileges([]() -> std::string {
        char folderName[] = "/tmp/kestrova-settings-XXXXXX";
        if (!mkdtemp(folderName))
            return "no folder";
        const QString path = QDir(QString::fromLocal8Bit(folderName)).filePath(QStringLiteral("kestrova.ini"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("[day]\nservers=127.0.0.1:50123\n") <= 0)
            return "no file";
        file.close();
        ::chmod(folderName, 0);
        std::string result;
        {
            SettingsFile settings(path);
            DayServersStore servers(settings);
            if (settings.startupProblem().isEmpty() || servers.known() ||
                servers.servers() != DayServersStore::standard())
                result += "the unreadable file not said; ";
            if (!servers.setText(QStringLiteral("time.windows.com")).contains(QStringLiteral("未能读取")))
                result += "servers set over unseen ones; ";
            ::chmod(folderName, 0700);
            // OK pressed on what was shown while the file could not be read: the file's are said.
            if (!servers.setText(QStringLiteral("time.windows.com")).contains(QStringLiteral("127.0.0.1:50123")))
                result += "servers set over ones the user had not seen; ";
            if (servers.text() != QStringLiteral("127.0.0.1:50123") || !servers.known())
                result += "the user's servers not taken once readable; ";
        }
        QFile::remove(path);
        ::rmdir(folderName);
        return result.empty() ? "ok" : result;
    });
    QCOMPARE(said, std::string("ok"));
#endif
}

QTEST_GUILESS_MAIN(SettingsFileTest)
#include "settings_file_test.moc"
