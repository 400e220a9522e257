/*
 * Replays one plan month by month: the price at the watch second plus the amount makes the bid,
 * which is judged at the plan's arrival moment.
 */
#include "auction/plan_tried.h"

#include "auction/month_price.h"

#include <algorithm>

namespace kestrova {

std::vector<PlanOnMonth> tryPlan(const std::vector<Month> &months, const Plan &plan, const BidRules &rules)
{
    std::vector<PlanOnMonth> outcomes;
    outcomes.reserve(months.size());
    for (const Month &month : months) {
        PlanOnMonth outcome{month.header, std::nullopt, {}};
        // A month without this price still gets an entry, with no bid and a default judgement, so
        // outcomes line up with months by index.
        if (const std::optional<int> price = monthPrice(month, rowOfSecond(plan.watchSecond))) {
            outcome.bid = *price + plan.add;
            outcome.judgement = judgeBid(month, *outcome.bid, arrivalOf(plan), rules);
        }
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

int wonCount(const std::vector<PlanOnMonth> &outcomes)
{
    return static_cast<int>(
        std::count_if(outcomes.begin(), outcomes.end(), [](const PlanOnMonth &o) { return o.judgement.won(); }));
}

} // namespace kestrova
