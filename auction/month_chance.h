#pragma once

#include "auction/bid_rules.h"
#include "auction/send_timing.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// A plan's chance on one month under the bidder's timing: its bid (the price at the watch
// second plus the amount) judged in every second it may arrive in, each weighted by the
// chance of arriving then. A win counts 1, a tie (平价) half, anything else nothing.
struct MonthChance {
    // Arrival seconds, next to each other, where the bid is judged alike.
    struct Span {
        Moment from;
        Moment to; // the end of the span; for a bid not arrived, the last moment
        BidJudgement judgement;
        double chance = 0;
    };

    std::string header;
    std::optional<int> bid; // none when the month has no price at the watch second
    std::optional<int> close;
    double chance = 0;
    // In order of arrival: before the first price (无价格), in the seconds of the minute,
    // after the last moment (未到达). A second less likely than NamedFrom is counted in the
    // chance but makes no span: a bid arriving three spreads from the middle is no way the
    // bidder plans for, and naming it would widen the span beside it. Empty when there is no
    // bid.
    std::vector<Span> spans;

    static constexpr double NamedFrom = 0.001;

    // The bid minus the close, when both are known.
    std::optional<int> margin() const;
    // "2月：一半机会：58.0–59.0 秒到达超出区间 +500，59.0 秒后成交"; one way of being
    // judged: "3月：必成：成交，高出收盘 100".
    std::string text() const;
};

MonthChance monthChance(const Month &month, int watchSecond, int amount, const ArrivalChances &arrivals,
                        const BidRules &rules);

// A chance in words: "必成", "无机会", "一半机会", "机会 73%".
std::string chanceWords(double chance);

} // namespace kestrova
