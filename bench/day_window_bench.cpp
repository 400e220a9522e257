// 当天 while it is open, on the real clock: the share of one core its clock takes beyond an
// idle program (target 1 %), every tenth of a second shown once and in order across a run
// (60 s), and, during a check with a time server on 127.0.0.1 that never answers, the
// longest stall of the window's event loop (target 60 ms): the clock's updates wait no
// longer than that. Then three checks with a server flooding each request with 100,000
// junk replies from its own thread: the longest stall (target 100 ms) and the memory the
// program holds after each (target: flat, within 1 MB of the first).
//
//   day_window_bench [SECONDS]     the length of the run, 60 by default
#include "fake_time_server.h"
#include "model/day_servers.h"
#include "model/plan_settings.h"
#include "model/settings_file.h"
#include "model/sntp_time_check.h"
#include "ui/day/day_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <ctime>
#include <fstream>
#include <iostream>
#include <string>

namespace {

double processCpuSeconds()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

// The share of one core the program takes over `seconds` of its event loop.
double coreShareOver(double seconds)
{
    const double cpuBefore = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(static_cast<int>(seconds * 1000));
    return (processCpuSeconds() - cpuBefore) / (static_cast<double>(wall.nsecsElapsed()) / 1e9);
}

// The tenths the clock label shows, as each is drawn: one that is not the one after the
// last is counted.
class TenthsDrawn : public QObject {
public:
    explicit TenthsDrawn(QLabel *clock) : m_clock(clock) { clock->installEventFilter(this); }

    int drawn() const { return m_drawn; }
    int outOfStep() const { return m_outOfStep; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_clock->text() != m_last) {
            const int tenth = tenthOfDay(m_clock->text());
            if (m_tenth >= 0 && tenth != (m_tenth + 1) % TenthsADay)
                ++m_outOfStep;
            m_tenth = tenth;
            m_last = m_clock->text();
            ++m_drawn;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int TenthsADay = 864000;
    static int tenthOfDay(const QString &shown) // "11:29:40.3"
    {
        return shown.left(2).toInt() * 36000 + shown.mid(3, 2).toInt() * 600 + shown.mid(6, 2).toInt() * 10 +
               shown.mid(9, 1).toInt();
    }

    QLabel *m_clock;
    QString m_last;
    int m_tenth = -1;
    int m_drawn = 0;
    int m_outOfStep = 0;
};

// The memory the program holds now (its resident set), in kB.
long residentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// The longest gap between two turns of the event loop, over `ms`.
qint64 longestStallOver(int ms)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer turn;
    turn.setTimerType(Qt::PreciseTimer);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    turn.start(1);
    QTest::qWait(ms);
    return longest / 1000000;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const QTemporaryDir data;
    const QString settingsFile = data.filePath(QStringLiteral("kestrova.ini"));
    SettingsFile file(settingsFile);
    PlanSettingsStore settings(file);
    DayServersStore servers(file);
    FakeServer silent([](const kestrova::sntp::Timestamp &) { return std::vector<QByteArray>(); });
    servers.setText(lineOf(silent.server()));
    SntpTimeCheck check;

    const double idle = coreShareOver(5.0);
    DayWindow window(settings, servers, check);
    window.setMonths(kestrova::MonthTable());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    // The check of the opening is under way: its server stays silent for its second.
    const qint64 stall = longestStallOver(SntpTimeCheck::ServerWaitMs + 500);
    std::cout << "longest stall of the event loop during a check with a silent server: " << stall
              << " ms (target <= 60)\n";

    TenthsDrawn tenths(window.findChild<QLabel *>(QStringLiteral("lblDayClock")));
    const double open = coreShareOver(seconds);
    std::cout << "the clock's share of one core: " << (open - idle) * 100 << " % (target <= 1; open " << open * 100
              << " %, idle " << idle * 100 << " %)\n";
    std::cout << "tenths drawn in " << seconds << " s: " << tenths.drawn() << ", out of step: " << tenths.outOfStep()
              << " (target 0)\n";

    FloodServer flood(100000);
    servers.setText(lineOf(flood.server()));
    long firstKb = -1;
    for (int round = 1; round <= 3; ++round) {
        window.checkTime();
        const qint64 floodStall = longestStallOver(SntpTimeCheck::ServerWaitMs + 500);
        const long kb = residentKb();
        if (firstKb < 0)
            firstKb = kb;
        std::cout << "check " << round << " with a flood of 100,000 junk replies a request: longest stall "
                  << floodStall << " ms (target <= 100), memory " << kb << " kB (" << (kb - firstKb)
                  << " kB beyond the first; target flat, <= 1024)\n";
    }
    std::cout << "the line: " << window.findChild<QLabel *>(QStringLiteral("lblDayOffset"))->text().toStdString()
              << "\n";
    return 0;
}
