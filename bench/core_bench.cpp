// The cost of each analysis operation on the built-in table.
#include "marking.h"
#include "summary_lines.h"
#include "views.h"

#include <benchmark/benchmark.h>

using namespace kestrova;

namespace {

struct Workspace {
    PriceGrid grid;
    SummaryList summary;
    MarkMemory memory;
    Workspace() { buildInitialView(grid, summary); }
};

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
        buildCostPriceView(workspace.grid, workspace.summary);
}

void RelativeView(benchmark::State &state)
{
    Workspace workspace;
    const int baseRow = static_cast<int>(state.range(0));
    for (auto _ : state)
        buildRelativeView(workspace.grid, workspace.summary, workspace.memory, baseRow);
}

void ClosingPriceLines(benchmark::State &state)
{
    Workspace workspace;
    for (auto _ : state) {
        workspace.summary.clear();
        appendClosingPriceLines(workspace.grid, workspace.summary);
    }
}

void RiseLines(benchmark::State &state)
{
    Workspace workspace;
    buildRelativeView(workspace.grid, workspace.summary, workspace.memory, 10);
    for (auto _ : state) {
        workspace.summary.clear();
        appendRiseLines(workspace.grid, workspace.summary);
    }
}

void MarkByValue(benchmark::State &state)
{
    Workspace workspace;
    for (auto _ : state)
        benchmark::DoNotOptimize(markByValue(workspace.grid, "89500", false));
}

void ClearMarks(benchmark::State &state)
{
    Workspace workspace;
    for (auto _ : state)
        clearMarks(workspace.grid, workspace.memory);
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
