// A disk that takes its time to sync: the stores' writes run off the window's thread, the
// event loop (a window's drawing, the replay's clock) goes on meanwhile, and nothing
// written in that time is lost. The disk is made slow by this program's own fsync, which
// the file layer calls in place of the C library's.
#include "model/months_store.h"
#include "model/practice_store.h"
#include "month_fixtures.h"
#include "practice_fixtures.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

std::atomic<int> syncDelayMs{0};

} // namespace

extern "C" int fsync(int fd)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(syncDelayMs.load()));
    using Fsync = int (*)(int);
    static const auto systemFsync = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    return systemFsync(fd);
}

namespace {

constexpr int SlowSyncMs = 300;

// How long `work` took, and the longest the event loop went without running a timer
// meant to run every 10 ms while it did.
struct Watched {
    qint64 tookMs = 0;
    qint64 longestGapMs = 0;
};

Watched watchEventLoop(const std::function<void()> &work)
{
    Watched watched;
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout,
                     [&] { watched.longestGapMs = std::max(watched.longestGapMs, sinceTick.restart()); });
    QElapsedTimer took;
    took.start();
    sinceTick.start();
    ticks.start();
    work();
    watched.longestGapMs = std::max(watched.longestGapMs, sinceTick.elapsed());
    watched.tookMs = took.elapsed();
    return watched;
}

MonthsStore::Decisions keepingOurs()
{
    return {[](const QString &) { return false; }, [] { return false; }};
}

} // namespace

class SlowDiskTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_data = std::make_unique<QTemporaryDir>();
        syncDelayMs = SlowSyncMs;
    }
    void cleanup() { syncDelayMs = 0; }
    void theEventLoopRunsWhileEveryWriteWaitsOnTheDisk_data();
    void theEventLoopRunsWhileEveryWriteWaitsOnTheDisk();
    void aRoundEndedDuringASaveIsWrittenBeforeItEnds();

private:
    QString file(const char *name) const { return m_data->filePath(QString::fromUtf8(name)); }

    std::unique_ptr<QTemporaryDir> m_data;
};

void SlowDiskTest::theEventLoopRunsWhileEveryWriteWaitsOnTheDisk_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("a month added") << 0;
    QTest::newRow("the months moved to the backup") << 1;
    QTest::newRow("a round recorded") << 2;
}

void SlowDiskTest::theEventLoopRunsWhileEveryWriteWaitsOnTheDisk()
{
    QFETCH(int, command);
    MonthsStore months(file("months.csv"), keepingOurs());
    PracticeStore practice(file("practice.csv"));
    syncDelayMs = 0;
    QVERIFY(months.add(januaryRaisedBy("2026年11月", 100)).done);
    syncDelayMs = SlowSyncMs;

    Outcome outcome;
    const Watched watched = watchEventLoop([&] {
        switch (command) {
        case 0: outcome = months.add(januaryRaisedBy("2026年12月", 200)); break;
        case 1: outcome = months.removeAll(); break;
        default: outcome = practice.add(roundOf("1月", 89500, 554)); break;
        }
    });

    QVERIFY2(outcome.done, qPrintable(outcome.message));
    QVERIFY2(watched.tookMs >= SlowSyncMs, "the disk was not slow");
    QVERIFY2(watched.longestGapMs < 100, qPrintable(QString::number(watched.longestGapMs)));
    syncDelayMs = 0;
    const std::size_t expectedMonths = command == 0 ? 2 : command == 1 ? 0 : 1;
    QCOMPARE(MonthsStore(file("months.csv"), keepingOurs()).table().userMonths().size(), expectedMonths);
    QCOMPARE(PracticeStore(file("practice.csv")).rounds().size(), std::size_t(command == 2 ? 1 : 0));
}

void SlowDiskTest::aRoundEndedDuringASaveIsWrittenBeforeItEnds()
{
    PracticeStore practice(file("practice.csv"));
    Outcome during;
    QTimer::singleShot(SlowSyncMs / 2, &practice, [&] { during = practice.add(roundOf("2月", 89400, 560)); });

    QVERIFY(practice.add(roundOf("1月", 89500, 554)).done);

    QVERIFY(during.done);
    syncDelayMs = 0;
    QCOMPARE(PracticeStore(file("practice.csv")).rounds(),
             (std::vector{roundOf("1月", 89500, 554), roundOf("2月", 89400, 560)}));
}

QTEST_GUILESS_MAIN(SlowDiskTest)
#include "slow_disk_test.moc"
