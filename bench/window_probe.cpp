/*
 * Measures how fast a window paints, from outside its own code. An event filter on the window
 * notes the time and count of its paints; the probe shows the window, waits for the first paint,
 * then clicks each command and lets the painting die down before reading the filter again.
 * Everything runs on the window's thread, so the event loop turns only where the probe turns it.
 */
#include "bench/window_probe.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QWidget>
#include <QWindow>

#include <sys/resource.h>

#include <ctime>

#include <iostream>

namespace {

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Paints happen when the top-level handles an expose or an update request; the filter
// lets the window handle it first, then notes the time.
class PaintClock : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose && event->type() != QEvent::UpdateRequest)
            return false;
        // With the filter off, events this object receives during its own handling are not counted
        // separately.
        watched->removeEventFilter(this);
        watched->event(event);
        watched->installEventFilter(this);
        lastPaintNs = monotonicNs();
        ++paints;
        // The event has already been handled above; returning false would deliver it a second
        // time.
        return true;
    }

    qint64 lastPaintNs = 0;
    int paints = 0;
};

// Runs the event loop until nothing has been painted for a short while.
void settle(const PaintClock &clock)
{
    // Every new paint restarts this wait. It does not enter the click figures, which end at the
    // last paint.
    constexpr int quietMs = 20;
    QElapsedTimer quiet;
    quiet.start();
    int seen = clock.paints;
    while (quiet.elapsed() < quietMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (clock.paints != seen) {
            seen = clock.paints;
            quiet.restart();
        }
    }
}

} // namespace

QList<QAbstractButton *> viewCommands(QWidget &window)
{
    static const QRegularExpression names(QStringLiteral("^(btn_CostPrice|btn\\d+_\\d+[sS]_?)$"));
    return window.findChildren<QAbstractButton *>(names);
}

int runWindowProbe(QWidget &window, const QList<QAbstractButton *> &commands, int rounds)
{
    PaintClock clock;
    window.winId(); // creates the native window so its first expose can be watched
    window.windowHandle()->installEventFilter(&clock);
    // The native window receives the expose events, while update requests can reach the widget, so
    // both are watched.
    window.installEventFilter(&clock);
    window.show();
    while (clock.paints == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::cout << "first_paint_ns " << clock.lastPaintNs << '\n' << "peak_rss_kib " << usage.ru_maxrss << '\n';
    settle(clock);

    for (int round = 0; round < rounds; ++round) {
        for (QAbstractButton *command : commands) {
            const qint64 start = monotonicNs();
            const int paintsBefore = clock.paints;
            command->click();
            settle(clock);
            // Without a new paint, `lastPaintNs` would still date from before the click and the
            // figure would be negative.
            if (clock.paints == paintsBefore) {
                std::cerr << "no repaint after " << command->objectName().toStdString() << '\n';
                return 1;
            }
            std::cout << "click_ns " << clock.lastPaintNs - start << " paints " << clock.paints - paintsBefore << '\n';
        }
    }
    std::cout.flush();
    return 0;
}
