// The cost of each analysis operation, on the built-in table and on a full grid of 24
// months (the built-in five and 19 of the user's).
#include "analysis/month_file.h"
#include "analysis/summary_lines.h"
#include "analysis/views.h"
#include "analysis/workspace.h"

#include <benchmark/benchmark.h>

using namespace kestrova;

namespace {

// The table with `months` months in use: the built-in ones, then copies of them under
// new headers, each a little dearer.
MonthTable tableWith(int months)
{
    MonthTable table;
    for (int added = 0; table.monthCount() < months; ++added) {
        Month month = table.month(added % MonthTable::BuiltInMonthCount);
        month.header = "2026年" + std::to_string(added + 1) + "期";
        for (int row = 0; row <= CloseRow; ++row)
            month.cells[static_cast<std::size_t>(row)] =
                std::to_string(std::stoi(month.cells[static_cast<std::size_t>(row)]) + 100 * (added + 1));
        month.cells[MarkTableRow].clear();
        table.append(month);
    }
    return table;
}

void InitialView(benchmark::State &state)
{
    const MonthTable table = tableWith(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PriceGrid grid;
        SummaryList summary;
        buildInitialView(grid, summary, table);
        benchmark::DoNotOptimize(grid.rowCount());
    }
}

void CostPriceView(benchmark::State &state)
{
    Workspace workspace(tableWith(static_cast<int>(state.range(0))));
    for (auto _ : state)
        workspace.showCostPriceView();
}

void RelativeView(benchmark::State &state)
{
    Workspace workspace(tableWith(static_cast<int>(state.range(1))));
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
    Workspace workspace(tableWith(static_cast<int>(state.range(0))));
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
    const MonthTable table = tableWith(MonthTable::Capacity);
    const std::string text = writeMonthFile(table.userMonths());
    for (auto _ : state)
        benchmark::DoNotOptimize(readMonthFile(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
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

BENCHMARK_MAIN();
