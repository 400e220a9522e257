#include "auction/plan_heat_map.h"

#include "auction/plan.h"

namespace kestrova {

namespace {

// The submit moments shown: every half second from 11:29:40, and every tenth over the last
// two seconds, where a tenth decides whether a bid is in time.
constexpr Moment FirstSubmitShown = Moment::atSecond(40);
constexpr Moment TenthsShownFrom = Moment::atSecond(58);
constexpr int HalfSecond = 5; // tenths
// The amounts shown reach at least this far, past what the months' rises call for.
constexpr int LeastLargestAmountShown = 1500;

} // namespace

PlanHeatMap planHeatMap(const PlanBacktest &backtest, int watchSecond, int delayTenths, const TypingTime &typing)
{
    PlanHeatMap map;
    map.months = backtest.monthCount();
    map.amounts = backtest.usefulAmounts(watchSecond, LeastLargestAmountShown);
    for (Moment submit = FirstSubmitShown; submit <= LastMomentBeforeClose;
         submit = Moment::inTenths(submit.tenths() + (submit < TenthsShownFrom ? HalfSecond : 1)))
        map.submits.push_back(submit);
    const int earliest = typing.earliestSubmitTenths(watchSecond);
    for (const Moment submit : map.submits) {
        std::vector<std::optional<int>> row;
        row.reserve(map.amounts.size());
        for (const int amount : map.amounts) {
            if (submit.tenths() < earliest)
                row.emplace_back();
            else
                row.emplace_back(backtest.won(watchSecond, amount, arrivalOf(submit, delayTenths)));
        }
        map.won.push_back(std::move(row));
    }
    return map;
}

} // namespace kestrova
