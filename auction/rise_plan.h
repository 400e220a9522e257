#pragma once

#include "auction/plan_tried.h"
#include "auction/rise_table.h"
#include "auction/send_timing.h"

#include <string>
#include <vector>

namespace kestrova {

// The plan a cell of the rise table stands for, at the row's second adding the amount, sent
// at `submit`, in both figures: how many of the months with a price at that second
// its rise covers, and how many the auction's rules let it win (`outcomes`, the plan tried
// on each month), with why the others are lost:
// "48秒加700，55.0秒出价：覆盖 3 个月，按出价区间成交 0 个（5 个超出区间）".
std::string planText(const RiseTable &table, int row, int amount, Moment submit,
                     const std::vector<PlanOnMonth> &outcomes);

// The months a plan is expected to win under the bidder's timing, a tie counted half.
double expectedPlanWins(const std::vector<Month> &months, int watchSecond, int amount, Moment submit,
                        const SendTiming &timing, const BidRules &rules);

// What the same plan is expected to win under the bidder's timing, with the timing assumed:
// "；按你的出价时刻预计：5 个月中预计成交 3.5 个（延迟 0.2–0.8 秒；出价时刻 中位 准时，标准差 0.3 秒）".
std::string expectedPlanText(const std::vector<Month> &months, int watchSecond, int amount, Moment submit,
                             const SendTiming &timing, const BidRules &rules);

} // namespace kestrova
