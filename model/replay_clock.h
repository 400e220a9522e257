#pragma once

#include <chrono>
#include <functional>

// The monotonic clock the replay reads at every update and at every bid. While a clock is
// set (tests stand in for time this way), it is read instead of the system's.
std::chrono::nanoseconds replayClockNow();

using ReplayClock = std::function<std::chrono::nanoseconds()>;
void setReplayClock(ReplayClock clock);
