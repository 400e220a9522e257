#pragma once

// Rounds of the practice record that the tests work with.

#include "auction/practice_record.h"

#include <optional>

// A round in `month` played to 48 s + 700 with 55.0 s planned, the price read 88800 and the
// close 89500: the bid, when there was one, and when it arrived (none: too late, sent at
// 59.8 s); sent half a second before it arrived, once, and judged by the close alone.
inline kestrova::PracticeRound roundOf(const char *month, std::optional<int> bid, std::optional<double> arrivedAt)
{
    kestrova::PracticeRound round;
    round.when = "2026-12-17 10:00:00";
    round.month = month;
    round.watchSecond = 48;
    round.add = 700;
    round.submitSecond = 55.0;
    round.priceRead = 88800;
    round.bid = bid;
    round.sentAt = arrivedAt ? std::optional(*arrivedAt - 0.5) : std::optional(59.8);
    round.arrivedAt = arrivedAt;
    round.close = 89500;
    round.tries = bid ? 1 : 0;
    round.outcome = !bid            ? "未出价"
                    : !arrivedAt    ? "未到达"
                    : *bid >= 89500 ? "成交"
                                    : "差 " + std::to_string(89500 - *bid);
    return round;
}
