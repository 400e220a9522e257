// 当天's cues on a clock the test moves: each once as its moment comes, the last check at
// 11:25, none at or after 11:30:00, none twice when the clock is set back, again tomorrow.
#include "clock/day_cues.h"

#include <gtest/gtest.h>

#include <utility>

using namespace kestrova::day;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

namespace {

// 2026-12-17 11:29:00 in Beijing (03:29:00 UTC).
constexpr Clock ElevenTwentyNine = seconds(1797478140);

// `second` seconds after 11:29:00 that day (negative: before).
constexpr Clock at(double second) { return ElevenTwentyNine + milliseconds(static_cast<long long>(second * 1000)); }

using Told = std::vector<std::pair<Cue, Clock>>;

// The cues told as a clock read every 25 ms goes from `from` to `to`.
Told toldFrom(DayCues &cues, Clock from, Clock to, Clock watchAt, Clock sendAt)
{
    Told told;
    for (Clock now = from; now <= to; now += milliseconds(25)) {
        for (const Cue cue : cues.due(now, watchAt, sendAt))
            told.emplace_back(cue, now);
    }
    return told;
}

} // namespace

// From 11:24 to 11:31 with the plan 48 s / 55.0 s: three cues, each at its moment.
TEST(DayCues, EachIsToldOnceAsItsMomentComes)
{
    DayCues cues;
    const Told told = toldFrom(cues, at(-300), at(120), at(48), at(55));
    const Told expected = {{Cue::LastCheck, at(-240)}, {Cue::Watch, at(48)}, {Cue::Send, at(55)}};
    EXPECT_EQ(told, expected);
}

// A send at 59.9 s is told at 11:29:59.9; one at 11:30:00 or later (a plan out of range,
// 75.5 s) never is, nor anything else after 11:30:00.
TEST(DayCues, NothingIsToldAtOrAfterElevenThirty)
{
    DayCues late;
    EXPECT_EQ(toldFrom(late, at(50), at(300), at(59.9), at(60)), (Told{{Cue::Watch, at(59.9)}}));
    DayCues outOfRange;
    EXPECT_EQ(toldFrom(outOfRange, at(58), at(300), at(75.5), at(60.5)), Told{});
}

// Set back after its moment (a check finding the clock fast), the watch second is not told
// again; the same moments tomorrow are.
TEST(DayCues, NoneTwiceWhenTheClockIsSetBackAgainTomorrow)
{
    DayCues cues;
    EXPECT_EQ(toldFrom(cues, at(47), at(48.5), at(48), at(55)), (Told{{Cue::Watch, at(48)}}));
    EXPECT_EQ(toldFrom(cues, at(46), at(50), at(48), at(55)), Told{});
    const Clock day = hours(24);
    EXPECT_EQ(toldFrom(cues, day + at(47), day + at(56), day + at(48), day + at(55)),
              (Told{{Cue::Watch, day + at(48)}, {Cue::Send, day + at(55)}}));
}

TEST(DayCues, TheClosingMinuteIsFromElevenTwentyNineToElevenThirty)
{
    EXPECT_FALSE(inClosingMinute(at(-0.1)));
    EXPECT_TRUE(inClosingMinute(at(0)));
    EXPECT_TRUE(inClosingMinute(at(59.9)));
    EXPECT_FALSE(inClosingMinute(at(60)));
    EXPECT_FALSE(inClosingMinute(at(-3600 * 12)));
}

// A clock that first reads after a moment: within its second (or the last check's minute)
// the cue is told at once; later, never.
TEST(DayCues, ACueIsToldLateOnlyWithinItsSecond)
{
    DayCues jumped;
    EXPECT_EQ(jumped.due(at(48.3), at(48), at(55)), std::vector{Cue::Watch});
    DayCues late;
    EXPECT_EQ(late.due(at(49), at(48), at(55)), std::vector<Cue>{});
    DayCues openedAt1125;
    EXPECT_EQ(openedAt1125.due(at(-210), at(48), at(55)), std::vector{Cue::LastCheck});
    DayCues openedAt1126;
    EXPECT_EQ(openedAt1126.due(at(-180), at(48), at(55)), std::vector<Cue>{});
}
