#pragma once

#include "grid/price_grid.h"
#include "grid/summary_list.h"

namespace kestrova {

// Appends "<price>x:<count>" when some month's final-price cell equals `price`.
void appendPriceLine(const PriceGrid &grid, SummaryList &summary, int price);

// Appends "<rise> 共:<count>" when some month's final-price cell equals `rise`.
void appendRiseLine(const PriceGrid &grid, SummaryList &summary, int rise);

// One line per closing price present, ascending.
void appendClosingPriceLines(const PriceGrid &grid, SummaryList &summary);

// One line per rise above 0 present, ascending.
void appendRiseLines(const PriceGrid &grid, SummaryList &summary);

} // namespace kestrova
