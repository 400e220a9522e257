#pragma once

#include <chrono>
#include <optional>
#include <vector>

// What 当天 announces as the closing minute comes, on whatever clock it is given: the watch
// second and the moment to send, each once in the second after it comes, and the last time
// check once in the minute from 11:25:00 (Beijing). Nothing at or after 11:30:00, when the
// auction is closed. A moment is told once whatever the clock does after (set back by a
// check included); tomorrow's is another moment.
namespace kestrova::day {

using Clock = std::chrono::nanoseconds; // since 1970-01-01 00:00 UTC

enum class Cue { Watch, Send, LastCheck };

// Whether `now` is in the closing minute, from 11:29:00 to 11:30:00: no time check of the
// window's own accord then, so that neither the clock nor the window's texts change under
// the bidder.
bool inClosingMinute(Clock now);

class DayCues {
public:
    // The cues due at `now`, for today's watch and send moments, in the order they come.
    std::vector<Cue> due(Clock now, Clock watchAt, Clock sendAt);

private:
    // Whether the cue of the moment `at` is due at `now` within `lasting`, told once.
    static bool once(std::optional<Clock> &told, Clock now, Clock at, Clock lasting);

    std::optional<Clock> m_watchTold;
    std::optional<Clock> m_sendTold;
    std::optional<Clock> m_lastCheckTold;
};

} // namespace kestrova::day
