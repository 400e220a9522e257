// The months file's save killed (kill -9) right after each step of its swap, in a child
// process the disk shim kills (KESTROVA_SHIM_KILL_AFTER_STEP): the next start finds the file
// whole, as it was or as saved, and the backup holding what it was before the save.
#include "model/months_store.h"
#include "model/spreadsheet_files.h"
#include "month_file_bytes.h"
#include "month_fixtures.h"
#include "storage/safe_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace {

const kestrova::Month November = januaryRaisedBy("2026年11月", 100);
const kestrova::Month December = januaryRaisedBy("2026年12月", 200);
const kestrova::Month January = januaryRaisedBy("2027年1月", 300);

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class KilledSaveTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aSaveKilledAtAnyStepOfTheSwapLeavesABackup_data();
    void aSaveKilledAtAnyStepOfTheSwapLeavesABackup();
};

void KilledSaveTest::initTestCase()
{
    QVERIFY2(dlsym(RTLD_DEFAULT, "kestrova_shim_set_fsync_ms"), "run with the disk shim preloaded");
}

void KilledSaveTest::aSaveKilledAtAnyStepOfTheSwapLeavesABackup_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("saved");
    QTest::newRow("the old file linked at the backup's new name") << 1 << false;
    QTest::newRow("the new file swapped in") << 2 << true;
    QTest::newRow("the old file named as the backup") << 3 << true;
}

void KilledSaveTest::aSaveKilledAtAnyStepOfTheSwapLeavesABackup()
{
    QFETCH(int, step);
    QFETCH(bool, saved);
    const QTemporaryDir data;
    const QString target = data.filePath(QStringLiteral("months.csv"));
    const QString backup = target + QStringLiteral(".bak");
    const QByteArray before = fileOf({November, December});
    const QByteArray after = fileOf({November, December, January});
    write(backup, fileOf({November}));
    write(target, before);

    const pid_t child = fork();
    if (child == 0) {
        setenv("KESTROVA_SHIM_KILL_AFTER_STEP", std::to_string(step).c_str(), 1);
        kestrova::replaceKeepingBackup(fileSystemPath(target), fileSystemPath(backup), after.toStdString());
        _exit(0); // not killed: the save has fewer steps than the test thinks
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the save was not killed at the step");

    // The next start.
    const MonthsStore store(target, {[](const QString &) { return false; }});
    QCOMPARE(bytesOf(target), saved ? after : before);
    QCOMPARE(bytesOf(backup), before);
    QCOMPARE(QDir(data.path()).entryList({QStringLiteral("*.saving-*")}, QDir::Files), QStringList());
    QCOMPARE(store.table().userMonths().size(), std::size_t(saved ? 3 : 2));
}

QTEST_GUILESS_MAIN(KilledSaveTest)
#include "killed_save_test.moc"
