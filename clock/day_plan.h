#pragma once

#include "auction/plan.h"
#include "data/month_table.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The day of the auction in Beijing's time (UTC+8), whatever the computer's time zone: the
// clock to a tenth, a plan's moments on today's date, the countdowns to them, and the bid to
// type for the price seen at the watch second.
namespace kestrova::day {

using Clock = std::chrono::nanoseconds; // since 1970-01-01 00:00 UTC

// Beijing's time of day, cut to the tenth it is in: "11:29:48.3".
std::string beijingClockText(Clock utc);

// Today's moment `secondPast1129` seconds after 11:29:00 in Beijing (today by Beijing's
// date), as a UTC time.
Clock todayAt(Clock utcNow, double secondPast1129);

// What a countdown to `at` shows at `now`: the time left cut up to the tenth, so that it
// reads 0.1 until the moment comes ("还有 8.5 秒", "还有 1:02.3", past an hour "还有 1:05:00"
// in whole seconds); "已到" for a minute after it, then "已过".
std::string countdownText(Clock now, Clock at);

// The bid for the price seen at the watch second, five plain digits: that price plus the
// plan's amount; none for anything else.
std::optional<int> bidFor(const std::string &typed, int add);

// Where the price shown when the plan's bid arrives lay in the months in use, for the price
// seen at the watch second: that price plus each month's rise from the watch second to the
// arrival, at the lowest and the highest; none without a month that has both prices.
struct ArrivalRange {
    int lowest = 0;
    int highest = 0;
};
std::optional<ArrivalRange> arrivalRange(const std::vector<Month> &months, int priceSeen, const Plan &plan);

} // namespace kestrova::day
