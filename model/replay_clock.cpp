/*
 * Counts nanoseconds from its own first system reading, so only differences between readings mean
 * anything, unless a replacement is set; setting an empty function brings the system clock back.
 */
#include "model/replay_clock.h"

#include <QElapsedTimer>

namespace {

ReplayClock &replacement()
{
    static ReplayClock clock;
    return clock;
}

} // namespace

std::chrono::nanoseconds replayClockNow()
{
    if (replacement())
        return replacement()();
    static QElapsedTimer since = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return std::chrono::nanoseconds(since.nsecsElapsed());
}

void setReplayClock(ReplayClock clock) { replacement() = std::move(clock); }
