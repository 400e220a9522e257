// A disk that takes its time to sync (the disk shim preloaded, every fsync made slower as
// KESTROVA_SHIM_FSYNC_MS says): the stores' writes run off the window's thread and their
// outcomes come back as events, the event loop (a window's drawing, the replay's clock)
// goes on meanwhile, nothing written in that time is lost, and a round is recorded once.
#include "auction/practice_file.h"
#include "auction/practice_record.h"
#include "model/months_store.h"
#include "model/practice_session.h"
#include "model/practice_store.h"
#include "model/replay_clock.h"
#include "month_fixtures.h"
#include "practice_fixtures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <functional>

using namespace std::chrono_literals;

namespace {

// Far beyond any save the shim slows: a wait that ends sooner says what happened.
constexpr int SettleTimeoutMs = 60000;
// Far more than ten times the longest a command waits on the disk before the window goes on.
constexpr qint64 GenerousStallMs = 400;

// The shim's own control of the delay; none when it is not preloaded.
using SetDelay = void (*)(int);
SetDelay shimDelay() { return reinterpret_cast<SetDelay>(dlsym(RTLD_DEFAULT, "kestrova_shim_set_fsync_ms")); }

int givenDelayMs() { return qEnvironmentVariableIntValue("KESTROVA_SHIM_FSYNC_MS"); }

// How long `work` and what it set going took until `settled`, and the longest the event
// loop went without running a timer meant to run every 10 ms meanwhile.
struct Watched {
    qint64 tookMs = 0;
    qint64 longestGapMs = 0;
    bool settledAtReturn = false; // the work was all done before `work` returned
    bool settled = false;         // and once the wait ended
};

Watched watchEventLoop(const std::function<void()> &work, const std::function<bool()> &settled)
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
    watched.settledAtReturn = settled();
    watched.longestGapMs = std::max(watched.longestGapMs, sinceTick.elapsed());
    watched.settled = QTest::qWaitFor(settled, SettleTimeoutMs);
    watched.longestGapMs = std::max(watched.longestGapMs, sinceTick.elapsed());
    watched.tookMs = took.elapsed();
    return watched;
}

MonthsStore::Decisions keepingOurs()
{
    return {[](const QString &) { return false; }};
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SlowDiskTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void theEventLoopRunsWhileEveryWriteWaitsOnTheDisk_data();
    void theEventLoopRunsWhileEveryWriteWaitsOnTheDisk();
    void aRoundEndedDuringASaveIsSavedAfterIt();
    void commandsThatComeDuringASaveWaitTheirTurn();
    void whatAWaitingCommandCameToIsTold();
    void threePlannedRoundsAreThreeRoundsInTheRecord();

private:
    QString file(const char *name) const { return m_data->filePath(QString::fromUtf8(name)); }
    void slowDisk(bool slow) const { shimDelay()(slow ? givenDelayMs() : 0); }

    std::unique_ptr<QTemporaryDir> m_data;
};

void SlowDiskTest::initTestCase()
{
    QVERIFY2(shimDelay(), "run with the disk shim preloaded");
    QVERIFY2(givenDelayMs() > 0, "KESTROVA_SHIM_FSYNC_MS gives the slow disk's delay");
}

void SlowDiskTest::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    slowDisk(true);
}

void SlowDiskTest::cleanup()
{
    slowDisk(false);
    setReplayClock({});
}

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
    slowDisk(false);
    QVERIFY(months.add(januaryRaisedBy("2026年11月", 100)).done);
    QTRY_VERIFY_WITH_TIMEOUT(months.settled(), SettleTimeoutMs);
    slowDisk(true);

    QSignalSpy toldMonths(&months, &MonthsStore::told);
    QSignalSpy toldPractice(&practice, &PracticeStore::told);
    Outcome outcome;
    const Watched watched = watchEventLoop(
        [&] {
            switch (command) {
            case 0: outcome = months.add(januaryRaisedBy("2026年12月", 200)); break;
            case 1: outcome = months.removeAll(); break;
            default: outcome = practice.add(roundOf("1月", 89500, 554)); break;
            }
        },
        [&] { return months.settled() && practice.settled(); });

    QVERIFY2(outcome.done, qPrintable(outcome.message));
    QVERIFY(watched.settled);
    QVERIFY2(toldMonths.isEmpty() && toldPractice.isEmpty(), "the save under way failed");
    QVERIFY2(watched.tookMs >= givenDelayMs(), "the disk was not slow");
    // The save's outcome came back as an event: the window went on meanwhile.
    QVERIFY2(!watched.settledAtReturn, "the command waited for the disk");
    QVERIFY2(watched.longestGapMs < GenerousStallMs, qPrintable(QString::number(watched.longestGapMs)));
    slowDisk(false);
    const std::size_t expectedMonths = command == 0 ? 2 : command == 1 ? 0 : 1;
    QCOMPARE(MonthsStore(file("months.csv"), keepingOurs()).table().userMonths().size(), expectedMonths);
    QCOMPARE(PracticeStore(file("practice.csv")).rounds().size(), std::size_t(command == 2 ? 1 : 0));
}

// The second round ends while the first is being written: it waits for that save, and
// follows it into the file.
void SlowDiskTest::aRoundEndedDuringASaveIsSavedAfterIt()
{
    PracticeStore practice(file("practice.csv"));
    QSignalSpy told(&practice, &PracticeStore::told);
    QVERIFY(practice.add(roundOf("1月", 89500, 554)).done);
    QVERIFY2(!practice.settled(), "the disk was not slow");
    QCOMPARE(practice.add(roundOf("2月", 89400, 560)).done, true);
    QCOMPARE(practice.rounds().size(), std::size_t(2)); // shown at once

    QTRY_VERIFY_WITH_TIMEOUT(practice.settled(), SettleTimeoutMs);
    QVERIFY2(told.isEmpty(), told.isEmpty() ? "" : qPrintable(told.front().front().toString()));
    slowDisk(false);
    QCOMPARE(PracticeStore(file("practice.csv")).rounds(),
             (std::vector{roundOf("1月", 89500, 554), roundOf("2月", 89400, 560)}));
}

// The months' commands given while a slow save is under way (a second month, then an undo)
// each run once the one before has ended, in the order they came: never inside it, none
// lost, none shown before it is saved.
void SlowDiskTest::commandsThatComeDuringASaveWaitTheirTurn()
{
    MonthsStore months(file("months.csv"), keepingOurs());
    QSignalSpy told(&months, &MonthsStore::told);
    QVERIFY(months.add(januaryRaisedBy("2026年11月", 100)).done);
    QVERIFY2(!months.settled(), "the disk was not slow");
    QVERIFY(months.add(januaryRaisedBy("2026年12月", 200)).done);
    QVERIFY(months.table().userMonths().empty()); // nothing shown before it is saved
    months.undo();
    QTRY_VERIFY_WITH_TIMEOUT(months.settled(), SettleTimeoutMs);
    QVERIFY2(told.isEmpty(), told.isEmpty() ? "" : qPrintable(told.front().front().toString()));
    QCOMPARE(months.table().userMonths().size(), std::size_t(1));
    QCOMPARE(months.history().undoText(), QStringLiteral("新建月份“2026年11月”"));
    QCOMPARE(months.history().redoText(), QStringLiteral("新建月份“2026年12月”"));

    slowDisk(false);
    QCOMPARE(MonthsStore(file("months.csv"), keepingOurs()).table().userMonths().size(), std::size_t(1));
}

// A command that waited its turn answers at once that it is under way; what it came to is
// told once it is done: here a save the data folder's owner forbade by then.
void SlowDiskTest::whatAWaitingCommandCameToIsTold()
{
    const QString forbidden = QStringLiteral("另一个副本正在使用这个数据文件夹");
    std::atomic<bool> forbid = false;
    MonthsStore months(file("months.csv"), keepingOurs(), [&] { return forbid ? forbidden : QString(); });
    QSignalSpy told(&months, &MonthsStore::told);
    QVERIFY(months.add(januaryRaisedBy("2026年11月", 100)).done);
    QVERIFY2(!months.settled(), "the disk was not slow");
    const Outcome waiting = months.add(januaryRaisedBy("2026年12月", 200));
    forbid = true;
    QVERIFY(waiting.done);
    QVERIFY(waiting.message.isEmpty());

    QVERIFY(told.wait(SettleTimeoutMs));
    QCOMPARE(told.front().at(0).toString(), forbidden);
    QCOMPARE(told.front().at(1).toBool(), true);
    QTRY_VERIFY_WITH_TIMEOUT(months.settled(), SettleTimeoutMs);
    QCOMPARE(months.table().userMonths().size(), std::size_t(1));
    QCOMPARE(months.history().undoText(), QStringLiteral("新建月份“2026年11月”"));
}

// Each round's end is recorded while the round's timers still run: the round has ended
// before, and no timer of it can record it again, however long the disk takes.
void SlowDiskTest::threePlannedRoundsAreThreeRoundsInTheRecord()
{
    std::chrono::nanoseconds now = 1000s;
    setReplayClock([&now] { return now; });
    PracticeStore record(file("practice.csv"));
    PracticeSession session(record);
    QSignalSpy finished(&session, &PracticeSession::finished);
    for (int round = 1; round <= 3; ++round) {
        QVERIFY(session.start(kestrova::MonthTable().months(), 2, 1.0, kestrova::Plan{}));
        now += 41s; // past the close: the next tick ends the round
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), round, SettleTimeoutMs);
        QVERIFY(!session.round());
    }
    QTRY_VERIFY_WITH_TIMEOUT(record.settled(), SettleTimeoutMs);
    // Another second of the timers, had any been left running.
    QTest::qWait(1000);
    QCOMPARE(finished.size(), 3);
    QCOMPARE(record.rounds().size(), std::size_t(3));

    slowDisk(false);
    const QByteArray bytes = bytesOf(file("practice.csv"));
    QCOMPARE(bytes.count('\n'), 1 + 3); // the heading and three rounds
    QCOMPARE(kestrova::readPracticeFile(bytes.mid(3).toStdString()).rounds.size(), std::size_t(3));
}

QTEST_GUILESS_MAIN(SlowDiskTest)
#include "slow_disk_test.moc"
