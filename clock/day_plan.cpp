/*
 * Works out the times, texts and prices of the day's plan, keeping no state between calls. Clocks
 * come in and go out as UTC nanoseconds; the shift to Beijing time is made inside, for finding the
 * day and for display. The price functions return nothing when their input gives no answer.
 */
#include "clock/day_plan.h"

#include "auction/bid_rules.h"
#include "data/moment.h"

#include <algorithm>
#include <cstdio>

namespace kestrova::day {

namespace {

using std::chrono::duration_cast;
using Tenths = std::chrono::duration<std::int64_t, std::deci>;
using Days = std::chrono::duration<std::int64_t, std::ratio<86400>>;

constexpr Clock BeijingAhead = std::chrono::hours(8);

// Whole units of `Unit` in `time`, rounded down (toward the past) for times before 1970 too.
template <typename Unit>
std::int64_t floorOf(Clock time)
{
    return std::chrono::floor<Unit>(time).count();
}

} // namespace

std::string beijingClockText(Clock utc)
{
    const std::int64_t tenths = floorOf<Tenths>(utc + BeijingAhead);
    // In C++ the remainder of a negative number is negative, so a day is added and the remainder
    // taken again: -1 tenth becomes 863999, shown as 23:59:59.9.
    const std::int64_t ofDay = ((tenths % 864000) + 864000) % 864000;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%d", static_cast<int>(ofDay / 36000),
                  static_cast<int>(ofDay / 600 % 60), static_cast<int>(ofDay / 10 % 60), static_cast<int>(ofDay % 10));
    return text;
}

Clock todayAt(Clock utcNow, double secondPast1129)
{
    // The day is cut at Beijing's midnight, not UTC's: 17:00 UTC already belongs to the next day
    // there. The offset may be negative or pass 60, so -240 gives 11:25:00.
    const Clock beijingMidnight = duration_cast<Clock>(Days(floorOf<Days>(utcNow + BeijingAhead)));
    const Clock sinceMidnight = std::chrono::hours(11) + std::chrono::minutes(29) +
                                duration_cast<Clock>(std::chrono::duration<double>(secondPast1129));
    return beijingMidnight + sinceMidnight - BeijingAhead;
}

std::string countdownText(Clock now, Clock at)
{
    const Clock left = at - now;
    if (left <= Clock::zero())
        return left > -std::chrono::minutes(1) ? "已到" : "已过";
    // Rounded up so that 0.0 is never shown while time is left: 1 ms still reads 0.1.
    const std::int64_t tenths = std::chrono::ceil<Tenths>(left).count();
    char text[32];
    if (tenths < 600) {
        std::snprintf(text, sizeof text, "还有 %d.%d 秒", static_cast<int>(tenths / 10), static_cast<int>(tenths % 10));
    } else if (tenths < 36000) {
        std::snprintf(text, sizeof text, "还有 %d:%02d.%d", static_cast<int>(tenths / 600),
                      static_cast<int>(tenths / 10 % 60), static_cast<int>(tenths % 10));
    } else {
        // Rounded up again to whole seconds: 36001 tenths become 3601 s, shown as 1:00:01.
        const std::int64_t seconds = (tenths + 9) / 10;
        std::snprintf(text, sizeof text, "还有 %d:%02d:%02d", static_cast<int>(seconds / 3600),
                      static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    }
    return text;
}

std::optional<int> bidFor(const std::string &typed, int add)
{
    // Exactly five ASCII digits, so `std::stoi` below can neither throw nor overflow; 89500 with
    // 700 added gives 90200.
    if (typed.size() != 5 || !std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(typed) + add;
}

std::optional<ArrivalRange> arrivalRange(const std::vector<Month> &months, int priceSeen, const Plan &plan)
{
    const Moment watch = Moment::atSecond(plan.watchSecond);
    const Moment arrival = arrivalOf(plan);
    std::optional<ArrivalRange> range;
    for (const Month &month : months) {
        const std::optional<int> atWatch = priceShownAt(month, watch);
        const std::optional<int> atArrival = priceShownAt(month, arrival);
        if (!atWatch || !atArrival)
            continue;
        // Applies the month's own change between the two moments to the price seen now. Seeing
        // 89500, months that rose 300 and 500 give a range of 89800 to 90000.
        const int price = priceSeen + *atArrival - *atWatch;
        range = range ? ArrivalRange{std::min(range->lowest, price), std::max(range->highest, price)}
                      : ArrivalRange{price, price};
    }
    // Still empty when no month has a price at both moments.
    return range;
}

} // namespace kestrova::day
