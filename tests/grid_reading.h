#pragma once

// Reading a grid's month cells back, for the core's tests.

#include "data/price_table.h"
#include "grid/marks.h"
#include "grid/price_grid.h"

#include <string>
#include <vector>

inline std::vector<std::string> monthCells(const kestrova::GridRow &row)
{
    std::vector<std::string> cells;
    cells.reserve(kestrova::MonthCount);
    for (int month = 0; month < kestrova::MonthCount; ++month)
        cells.push_back(row.subItem(month));
    return cells;
}

// The mark row as one character a month: 'x' for a star, '.' for anything else.
inline std::string starPattern(const kestrova::PriceGrid &grid)
{
    std::string pattern;
    for (const std::string &cell : monthCells(grid.markRow()))
        pattern += cell == kestrova::Star ? 'x' : '.';
    return pattern;
}
