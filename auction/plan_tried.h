#pragma once

#include "auction/bid_rules.h"
#include "auction/plan.h"
#include "data/month_table.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// A plan tried on a month: the bid it makes there (the price at the watch second plus the
// amount; none when the month has no price then) and how the auction takes it.
struct PlanOnMonth {
    std::string header;
    std::optional<int> bid;
    BidJudgement judgement;
};

// The plan tried on every month, in their order.
std::vector<PlanOnMonth> tryPlan(const std::vector<Month> &months, const Plan &plan, const BidRules &rules);
int wonCount(const std::vector<PlanOnMonth> &outcomes);

} // namespace kestrova
