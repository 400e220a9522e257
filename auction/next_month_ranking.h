#pragma once

#include "auction/chance_backtest.h"
#include "auction/typing_time.h"
#include "auction/wilson.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// A plan ranked for the next month, with what it is expected to come to there.
struct NextMonthPlan {
    PlanChoice plan;
    double expected = 0;           // months won, each by its chance, a tie half
    std::optional<double> overpay; // 多付; none when it wins nothing
    ExactCount exact;              // sent on the moment, arriving the middle of the delay range later
    WilsonInterval interval;       // where its share of wins may lie: on the expected wins rounded
    std::string worstMonth;        // the month it does worst on, and why
};

// Expected wins closer than this count as equal: a hundredth of a month is no difference the
// next month will show.
inline constexpr double ExpectedTolerance = 0.01;

// The `count` best plans for the next month, one for each watch second and amount at its
// best submit moment (no sooner after the watch second than the typing time allows): most
// expected wins first, figures within ExpectedTolerance of each other counting as equal;
// then less 多付; then the earlier watch second; then the smaller amount; of the submit
// moments that rank the same, the earliest (the most time to spare). Equal is taken from the
// top: the plan winning the most of all and every plan within the tolerance of it rank by
// the rest of the order, then the same for the plans left. Plans expected to win nothing
// are left out.
std::vector<NextMonthPlan> bestForNextMonth(const ChanceBacktest &backtest, const TypingTime &typing,
                                            std::size_t count);

// The first of them alone, without what the rows show beside it.
std::optional<PlanChoice> bestChoice(const ChanceBacktest &backtest, const TypingTime &typing);

// The month a plan does worst on and why: the least chance, then the least over the close,
// then the first: "2月：一半机会：58.0–59.0 秒到达超出区间 +500，59.0 秒后成交".
std::string worstMonthText(const std::vector<MonthChance> &chances);

} // namespace kestrova
