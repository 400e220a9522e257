#pragma once

// Rounds of the practice record that the tests work with.

#include "auction/practice_record.h"

#include <optional>
#include <vector>

// A round in `month` played to 48 s + 700 with 55.0 s planned, the price read 88800 and the
// close 89500: the bid, when there was one, and when it arrived, in tenths past 11:29 (none:
// too late, sent at 59.8 s); sent half a second before it arrived, once, and judged by the
// close alone.
inline kestrova::PracticeRound roundOf(const char *month, std::optional<int> bid, std::optional<int> arrivedTenths)
{
    using kestrova::Moment;
    using Kind = kestrova::BidJudgement::Kind;
    kestrova::PracticeRound round;
    round.when = "2026-12-17 10:00:00";
    kestrova::PlannedResult &result = round.result;
    result.month = month;
    result.watchSecond = 48;
    result.add = 700;
    result.submit = Moment::inTenths(550);
    result.priceRead = 88800;
    result.bid = bid;
    if (bid)
        result.sent = Moment::inTenths(arrivedTenths ? *arrivedTenths - 5 : 598);
    if (arrivedTenths)
        result.arrived = Moment::inTenths(*arrivedTenths);
    result.close = 89500;
    result.tries = bid ? 1 : 0;
    if (bid) {
        result.outcome = !arrivedTenths  ? kestrova::BidOutcome{Kind::NotArrived}
                         : *bid >= 89500 ? kestrova::BidOutcome{Kind::Won}
                                         : kestrova::BidOutcome{Kind::Short, 89500 - *bid};
    }
    return round;
}

// Four rounds, worked out by hand: covered twice (89500 arriving at 55.0 and at 56.5); short
// once, a typing slip (89400 for 88800 + 700); too late once, a slip too (99999). Sent -0.5,
// 0.0, +4.8 and +1.0 s from the planned 55.0 s: a median of +0.5 (between 0.0 and 1.0), a
// mean of 1.325, deviations squaring to 17.2675, over 3 a variance of 5.756, a standard
// deviation of 2.40. The last month's name would be a formula.
inline std::vector<kestrova::PracticeRound> fourRounds()
{
    return {roundOf("1月", 89500, 550), roundOf("2月", 89400, 555), roundOf("3月", 99999, std::nullopt),
            roundOf("=1+1", 89500, 565)};
}
