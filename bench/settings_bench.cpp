// kestrova.ini under a slow disk and a lock held elsewhere: how long a plan change keeps the
// event loop from running (each fsync 500 ms slower, the disk shim preloaded), and
// what reading the largest servers line the file takes, and a 1 MB one, cost 当天's opening.
#include "model/day_servers.h"
#include "model/plan_settings.h"
#include "model/settings_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Steps of the plan a user clicks through, 50 ms apart: the longest a change took to return
// and the longest the event loop did not run, both in ms, until the last is on the disk.
void planSteps(const QString &path, const char *condition)
{
    SettingsFile settings(path);
    PlanSettingsStore store(settings);
    qint64 longestChange = 0;
    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setInterval(5);
    QObject::connect(&ticks, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    sinceTick.start();
    ticks.start();
    QElapsedTimer took;
    took.start();
    for (int watch = 40; watch < 50; ++watch) {
        QElapsedTimer change;
        change.start();
        store.setPlan({true, {watch, 700, kestrova::Moment::inTenths(550), 5, true}});
        longestChange = std::max(longestChange, change.elapsed());
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 50)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    while (settings.writing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    std::printf("10 plan steps, %s: longest change %lld ms, longest event loop stall %lld ms, all on the disk "
                "after %lld ms\n",
                condition, static_cast<long long>(longestChange), static_cast<long long>(longestGap),
                static_cast<long long>(took.elapsed()));
}

void openingWithServersLine(const QTemporaryDir &data, int length)
{
    const QString path = data.filePath(QStringLiteral("servers.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("[day]\nservers=" + QByteArray(length, 'a') + "\n");
    file.close();
    QElapsedTimer took;
    took.start();
    SettingsFile settings(path);
    DayServersStore servers(settings);
    std::printf("a servers line of %d characters: read and 当天's servers taken in %.1f ms\n", length,
                double(took.nsecsElapsed()) / 1e6);
}

} // namespace

int main(int argc, char *argv[])
{
    if (!std::getenv("KESTROVA_SHIM_FSYNC_MS")) {
        setenv("LD_PRELOAD", KESTROVA_DISK_SHIM, 1);
        setenv("KESTROVA_SHIM_FSYNC_MS", "500", 1);
        execv("/proc/self/exe", argv);
        return 1;
    }
    QCoreApplication application(argc, argv);
    const QTemporaryDir data;
    const QString path = data.filePath(QStringLiteral("kestrova.ini"));
    std::printf("each fsync %s ms slower\n", std::getenv("KESTROVA_SHIM_FSYNC_MS"));
    planSteps(path, "a slow disk");

    const pid_t holder = fork();
    if (holder == 0) {
        QLockFile lock(path + QStringLiteral(".lock"));
        if (lock.tryLock(0))
            pause();
        _exit(0);
    }
    usleep(200 * 1000);
    planSteps(path, "kestrova.ini.lock held by another process");
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);

    openingWithServersLine(data, 60 * 1000);
    openingWithServersLine(data, 1 << 20);
    return 0;
}
