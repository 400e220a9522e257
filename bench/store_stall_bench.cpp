// The window's longest stall while the stores work on a slow disk: every fsync made slower
// by the disk shim (preloaded; without it, the disk's own speed), a timer meant to run every
// 10 ms on the window's thread, and the longest it went without running from a command to
// the end of its save; and another program adding one round to a record of 100,000 rounds
// (7.8 MB), from its write to the record having followed it. Target: under 100 ms each.
// Prints milliseconds, the median and the worst of several runs.
#include "auction/practice_file.h"
#include "auction/practice_record.h"
#include "model/months_store.h"
#include "model/practice_store.h"
#include "model/text_encoding.h"
#include "month_fixtures.h"
#include "practice_fixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int Runs = 5;
constexpr int LongRecord = 100000;

using SetDelay = void (*)(int);
const auto shimDelay = reinterpret_cast<SetDelay>(dlsym(RTLD_DEFAULT, "kestrova_shim_set_fsync_ms"));

// The longest the event loop went without a 10 ms timer from `work` until `settled`.
qint64 longestStall(const std::function<void()> &work, const std::function<bool()> &settled)
{
    qint64 longest = 0;
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
    sinceTick.start();
    ticks.start();
    work();
    longest = std::max(longest, sinceTick.elapsed());
    if (!QTest::qWaitFor(settled, 120000))
        std::fprintf(stderr, "never settled\n");
    return std::max(longest, sinceTick.elapsed());
}

kestrova::PracticeRound roundNumber(int number)
{
    kestrova::PracticeRound round = roundOf("1月", 89500, 55.4);
    round.when = "2026-12-17 " + std::to_string(number);
    return round;
}

void report(const char *what, std::vector<qint64> stalls)
{
    std::sort(stalls.begin(), stalls.end());
    std::printf("| %-52s | %5lld ms | %5lld ms |\n", what, static_cast<long long>(stalls[stalls.size() / 2]),
                static_cast<long long>(stalls.back()));
}

void savesOnADiskOf(int delayMs)
{
    if (shimDelay)
        shimDelay(delayMs);
    else if (delayMs > 0)
        return;
    std::vector<qint64> rounds;
    std::vector<qint64> months;
    for (int run = 0; run < Runs; ++run) {
        const QTemporaryDir data;
        PracticeStore practice(data.filePath(QStringLiteral("practice.csv")));
        MonthsStore store(data.filePath(QStringLiteral("months.csv")), {[](const QString &) { return false; }});
        rounds.push_back(longestStall([&] { practice.add(roundNumber(run)); }, [&] { return practice.settled(); }));
        months.push_back(
            longestStall([&] { store.add(januaryRaisedBy("2026年" + std::to_string(run + 1) + "月", 100)); },
                         [&] { return store.settled(); }));
    }
    const std::string disk = "fsync +" + std::to_string(delayMs) + " ms: ";
    report((disk + "a round recorded").c_str(), rounds);
    report((disk + "a month added").c_str(), months);
}

void anotherWriterOfALongRecord()
{
    if (shimDelay)
        shimDelay(0);
    const QTemporaryDir data;
    const QString path = data.filePath(QStringLiteral("practice.csv"));
    std::vector<kestrova::PracticeRound> record;
    record.reserve(LongRecord);
    for (int number = 0; number < LongRecord; ++number)
        record.push_back(roundNumber(number));
    const std::string text = Utf8ByteOrderMark + kestrova::writePracticeFile(record);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()))
            return;
    }
    PracticeStore practice(path);
    std::vector<qint64> stalls;
    for (int run = 0; run < Runs; ++run) {
        const std::size_t expected = practice.rounds().size() + 1;
        stalls.push_back(longestStall(
            [&] {
                QFile file(path);
                if (file.open(QIODevice::Append))
                    file.write(kestrova::practiceFileLine(roundNumber(LongRecord + run)).c_str());
            },
            [&] { return practice.rounds().size() == expected && practice.settled(); }));
    }
    report("another program adds a round to 100,000", stalls);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (!shimDelay)
        std::printf("(no disk shim preloaded: the disk's own speed only)\n");
    std::printf("| %-52s | %8s | %8s |\n", "the window's longest stall", "median", "worst");
    for (const int delayMs : {0, 50, 500})
        savesOnADiskOf(delayMs);
    anotherWriterOfALongRecord();
    return 0;
}
