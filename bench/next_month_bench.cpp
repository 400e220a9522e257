// The plans' figures for the next month under the bidder's timing (the assumed send error and
// the usual delay range, 0.2–0.8 s) on a full grid of 24 months: 最佳方案 within 20 ms, one
// watch second's heat map within 2 ms, the leave-one-out line within 200 ms.
#include "auction/leave_one_out.h"
#include "auction/next_month_ranking.h"
#include "auction/plan_heat_map.h"

#include "month_fixtures.h"

#include <benchmark/benchmark.h>

using namespace kestrova;

namespace {

const SendTiming Usual{SendError(), DelayRange()};

// Every plan (watch 20 to 59 s, +100 to +3000, submit by the tenth) under the timing, from
// the months and rules to the ten best rows.
void BestForNextMonth24(benchmark::State &state)
{
    const std::vector<Month> months = tableOf(MonthTable::Capacity).months();
    for (auto _ : state) {
        const ChanceBacktest backtest(months, BidRules(), Usual);
        benchmark::DoNotOptimize(bestForNextMonth(backtest, TypingTime(), 10));
    }
}

// The heat map of one watch second (its rows and columns as 方案回测 lays them out), once
// the plans are tried.
void ChanceHeatMap24(benchmark::State &state)
{
    const std::vector<Month> months = tableOf(MonthTable::Capacity).months();
    const PlanHeatMap layout = planHeatMap(PlanBacktest(months, BidRules()), 48, 5, TypingTime());
    const ChanceBacktest backtest(months, BidRules(), Usual);
    for (auto _ : state)
        benchmark::DoNotOptimize(chanceHeatMap(backtest, 48, layout.amounts, layout.submits, TypingTime()));
}

// Each month left out in turn, the best plan chosen on the other 23, from the months.
void LeaveOneOut24(benchmark::State &state)
{
    const std::vector<Month> months = tableOf(MonthTable::Capacity).months();
    for (auto _ : state)
        benchmark::DoNotOptimize(leaveOneOut(ChanceBacktest(months, BidRules(), Usual), TypingTime()));
}

} // namespace

BENCHMARK(BestForNextMonth24)->Unit(benchmark::kMillisecond);
BENCHMARK(ChanceHeatMap24)->Unit(benchmark::kMicrosecond);
BENCHMARK(LeaveOneOut24)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
