// The cost of each analysis operation, on the built-in table and on a full grid of 24
// months (the built-in five and 19 of the user's).
#include "auction/best_plans.h"
#include "auction/plan_backtest.h"
#include "auction/plan_heat_map.h"
#include "auction/practice_file.h"
#include "auction/practice_summary.h"
#include "auction/rise_table.h"
#include "auction/typing_time.h"
#include "formats/month_file.h"
#include "grid/summary_lines.h"
#include "grid/views.h"
#include "grid/workspace.h"

#include "month_fixtures.h"
#include "practice_fixtures.h"

#include <benchmark/benchmark.h>

using namespace kestrova;

namespace {

void InitialView(benchmark::State &state)
{
    const MonthTable table = tableOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PriceGrid grid;
        SummaryList summary;
        buildInitialView(grid, summary, table);
        benchmark::DoNotOptimize(grid.rowCount());
    }
}

void CostPriceView(benchmark::State &state)
{
    Workspace workspace(tableOf(static_cast<int>(state.range(0))));
    for (auto _ : state)
        workspace.showCostPriceView();
}

void RelativeView(benchmark::State &state)
{
    Workspace workspace(tableOf(static_cast<int>(state.range(1))));
    const int baseRow = static_cast<int>(state.range(0));
    for (auto _ : state)
        workspace.showRelativeView(baseRow);
}

void ClosingPriceLines(benchmark::State &state)
{
    const Workspace workspace;
    for (auto _ : state) {
        SummaryList summary;
        appendClosingPriceLines(workspace.grid(), summary);
    }
}

void RiseLines(benchmark::State &state)
{
    Workspace workspace;
    workspace.showRelativeView(10);
    for (auto _ : state) {
        SummaryList summary;
        appendRiseLines(workspace.grid(), summary);
    }
}

void MarkByValue(benchmark::State &state)
{
    Workspace workspace(tableOf(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(workspace.markByValue("89500", false));
}

void ClearMarks(benchmark::State &state)
{
    Workspace workspace;
    for (auto _ : state)
        workspace.clearMarks();
}

// Reading a months file that fills the grid: 19 months after the built-in five.
void ReadMonthFile24(benchmark::State &state)
{
    const MonthTable table = tableOf(MonthTable::Capacity);
    const std::string text = writeMonthFile(table.userMonths());
    for (auto _ : state)
        benchmark::DoNotOptimize(readMonthFile(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The rise table over a full grid: every base second, every amount.
void RiseTable24(benchmark::State &state)
{
    const MonthTable table = tableOf(MonthTable::Capacity);
    for (auto _ : state)
        benchmark::DoNotOptimize(RiseTable(table.months()));
}

// Every plan (watch 20 to 59 s, +100 to +3000, submit by the tenth) tried on a full grid
// under the bid window, and the ten best of them: a change of the months or of the rules
// is followed at once when this stays within 20 ms.
void BestPlans24(benchmark::State &state)
{
    const MonthTable table = tableOf(MonthTable::Capacity);
    for (auto _ : state) {
        const PlanBacktest backtest(table.months(), BidRules());
        benchmark::DoNotOptimize(bestPlans(backtest, 5, TypingTime(), 10));
    }
}

// The heat map of one watch second, once the plans are tried: within 2 ms.
void PlanHeatMap24(benchmark::State &state)
{
    const PlanBacktest backtest(tableOf(MonthTable::Capacity).months(), BidRules());
    for (auto _ : state)
        benchmark::DoNotOptimize(planHeatMap(backtest, 48, 5, TypingTime()));
}

// A practice record of 100,000 rounds (7.8 MB), a long year of daily practice: what the
// program does with the whole of it when the record is opened, and when a round is added.
std::vector<PracticeRound> longRecord()
{
    std::vector<PracticeRound> rounds;
    rounds.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        rounds.push_back(roundOf(i % 3 ? "3月" : "2026年11月", 89400 + 100 * (i % 3), 540 + i % 30));
    return rounds;
}

void WritePracticeFile100k(benchmark::State &state)
{
    const std::vector<PracticeRound> rounds = longRecord();
    for (auto _ : state)
        benchmark::DoNotOptimize(writePracticeFile(rounds));
}

void ReadPracticeFile100k(benchmark::State &state)
{
    const std::string file = writePracticeFile(longRecord());
    for (auto _ : state)
        benchmark::DoNotOptimize(readPracticeFile(file));
}

void PracticeSummary100k(benchmark::State &state)
{
    const std::vector<PracticeRound> rounds = longRecord();
    for (auto _ : state) {
        benchmark::DoNotOptimize(practiceSummary(rounds));
        benchmark::DoNotOptimize(typingTime(rounds));
    }
}

} // namespace

BENCHMARK(InitialView)->Arg(5)->Arg(24);
BENCHMARK(CostPriceView)->Arg(5)->Arg(24);
BENCHMARK(RelativeView)->Args({5, 5})->Args({25, 5})->Args({36, 5})->Args({5, 24})->Args({36, 24});
BENCHMARK(ClosingPriceLines);
BENCHMARK(RiseLines);
BENCHMARK(MarkByValue)->Arg(5)->Arg(24);
BENCHMARK(ClearMarks);
BENCHMARK(ReadMonthFile24);
BENCHMARK(RiseTable24);
BENCHMARK(BestPlans24)->Unit(benchmark::kMillisecond);
BENCHMARK(PlanHeatMap24)->Unit(benchmark::kMicrosecond);

BENCHMARK(WritePracticeFile100k)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadPracticeFile100k)->Unit(benchmark::kMillisecond);
BENCHMARK(PracticeSummary100k)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
