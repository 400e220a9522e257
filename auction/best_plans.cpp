#include "auction/best_plans.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace kestrova {

namespace {

// Better first: more months won, then more with more delay, then the larger smallest margin.
auto rankOf(const RankedPlan &plan)
{
    return std::make_tuple(plan.won, plan.wonWithMoreDelay,
                           plan.smallestMargin.value_or(std::numeric_limits<int>::min()));
}

} // namespace

std::vector<RankedPlan> bestPlans(const PlanBacktest &backtest, int delayTenths, const TypingTime &typing,
                                  std::size_t count)
{
    const int moreDelayTenths = delayTenths + 5;
    std::vector<RankedPlan> best;
    for (int watch = PlanBacktest::FirstWatchSecond; watch <= PlanBacktest::LastWatchSecond; ++watch) {
        for (int amount = PlanBacktest::AmountStep; amount <= PlanBacktest::LargestAmount;
             amount += PlanBacktest::AmountStep) {
            std::optional<RankedPlan> chosen;
            for (int submit = typing.earliestSubmitTenths(watch); submit <= LastMomentBeforeClose.tenths(); ++submit) {
                RankedPlan plan;
                const Moment arrival = arrivalOf(Moment::inTenths(submit), delayTenths);
                plan.won = backtest.won(watch, amount, arrival);
                plan.wonWithMoreDelay =
                    backtest.won(watch, amount, arrivalOf(Moment::inTenths(submit), moreDelayTenths));
                plan.smallestMargin = backtest.smallestMargin(watch, amount, arrival);
                // Of the submit moments that rank the same, the first: the most time to spare.
                if (!chosen || rankOf(plan) > rankOf(*chosen)) {
                    plan.plan = Plan{watch, amount, Moment::inTenths(submit), delayTenths, true};
                    chosen = plan;
                }
            }
            if (chosen && chosen->won > 0)
                best.push_back(*chosen);
        }
    }
    // Watch seconds and amounts were tried in order: a stable sort keeps the earlier and
    // smaller first among equals.
    std::stable_sort(best.begin(), best.end(),
                     [](const RankedPlan &a, const RankedPlan &b) { return rankOf(a) > rankOf(b); });
    best.resize(std::min(best.size(), count));
    for (RankedPlan &plan : best) {
        for (std::size_t d = 0; d < RankedPlan::DelaysTenths.size(); ++d) {
            plan.wonAt[d] = backtest.won(plan.plan.watchSecond, plan.plan.add,
                                         arrivalOf(plan.plan.submit, RankedPlan::DelaysTenths[d]));
        }
    }
    return best;
}

} // namespace kestrova
