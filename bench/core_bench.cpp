// The cost of each analysis operation on the built-in table.
#include "analysis/summary_lines.h"
#include "analysis/views.h"
#include "analysis/workspace.h"

#include <benchmark/benchmark.h>

using namespace kestrova;

namespace {

void InitialView(benchmark::State &state)
{
    for (auto _ : state) {
        PriceGrid grid;
        SummaryList summary;
        buildInitialView(grid, summary);
        benchmark::DoNotOptimize(grid.rowCount());
    }
}

void CostPriceView(benchmark::State &state)
{
    Workspace workspace;
    for (auto _ : state)
        workspace.showCostPriceView();
}

void RelativeView(benchmark::State &state)
{
    Workspace workspace;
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
    Workspace workspace;
    for (auto _ : state)
        benchmark::DoNotOptimize(workspace.markByValue("89500", false));
}

void ClearMarks(benchmark::State &state)
{
    Workspace workspace;
    for (auto _ : state)
        workspace.clearMarks();
}

} // namespace

BENCHMARK(InitialView);
BENCHMARK(CostPriceView);
BENCHMARK(RelativeView)->Arg(5)->Arg(25)->Arg(36);
BENCHMARK(ClosingPriceLines);
BENCHMARK(RiseLines);
BENCHMARK(MarkByValue);
BENCHMARK(ClearMarks);

BENCHMARK_MAIN();
