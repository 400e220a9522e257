#pragma once

#include "mark_memory.h"
#include "marks.h"
#include "price_grid.h"
#include "summary_list.h"
#include "views.h"

#include <string>
#include <vector>

// The state the window keeps, started with the initial view as the window does.
struct Workspace {
    kestrova::PriceGrid grid;
    kestrova::SummaryList summary;
    kestrova::MarkMemory memory;

    Workspace() { kestrova::buildInitialView(grid, summary); }
};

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
