#pragma once

#include "data/month_table.h"
#include "grid/mark_memory.h"
#include "grid/price_grid.h"
#include "grid/summary_list.h"

namespace kestrova {

// Each view shows every month of `table`, in its order.

// Every row of the table with trimmed month cells, then the closing-price lines.
// Expects an empty grid and summary list.
void buildInitialView(PriceGrid &grid, SummaryList &summary, const MonthTable &table);

// Every row of the table with month cells as stored, then the closing-price lines.
// Shows no stars and leaves the mark memory alone.
void buildCostPriceView(PriceGrid &grid, SummaryList &summary, const MonthTable &table);

// Rows `baseRow` to the end, each price turned into its rise since `baseRow`, then the
// rise lines. Stars of the current grid are remembered first and every remembered month
// is starred again afterwards.
void buildRelativeView(PriceGrid &grid, SummaryList &summary, MarkMemory &memory, int baseRow, const MonthTable &table);

} // namespace kestrova
