#include "grid/views.h"

#include "formats/text_conversion.h"
#include "grid/marks.h"
#include "grid/summary_lines.h"

#include <stdexcept>

namespace kestrova {

namespace {

// The size the mark memory is given whenever it captures.
constexpr int MarkMemorySize = 42;

template <typename CellFunction>
void appendTableRow(PriceGrid &grid, const MonthTable &table, int row, CellFunction monthCell)
{
    GridRow &gridRow = grid.appendRow();
    gridRow.setCaption(table.label(row));
    for (int month = 0; month < table.monthCount(); ++month)
        gridRow.appendSubItem(monthCell(month));
}

// Only prices are five characters long: the rise turns every price cell into a
// number and leaves the mark row and the submission times ("57", "56.5") as they are.
// A submission time is never a price, even one that reads as a five-digit number.
std::string riseCell(const MonthTable &table, int row, int baseRow, int month)
{
    std::string text = trim(table.cell(row, month));
    if (row > CloseRow || text.size() != 5 || !tryStrToInt(text))
        return text;
    return std::to_string(strToInt(text) - strToInt(trim(table.cell(baseRow, month))));
}

void captureMarks(const PriceGrid &grid, MarkMemory &memory)
{
    memory.resize(MarkMemorySize);
    if (grid.rowCount() < 3)
        return; // no mark row yet
    const GridRow &markRow = grid.markRow();
    for (int month = 0; month < grid.monthCount(); ++month) {
        if (markRow.subItem(month) == Star)
            memory.remember(month);
    }
}

void restoreMarks(PriceGrid &grid, const MarkMemory &memory)
{
    GridRow &markRow = grid.markRow();
    for (int month = 0; month < grid.monthCount(); ++month) {
        if (memory.isRemembered(month))
            markRow.putSubItem(month, Star);
    }
}

} // namespace

void buildInitialView(PriceGrid &grid, SummaryList &summary, const MonthTable &table)
{
    UpdateGuard summaryUpdate(summary);
    {
        UpdateGuard update(grid);
        for (int row = 0; row < TableRowCount; ++row)
            appendTableRow(grid, table, row, [&](int month) { return trim(table.cell(row, month)); });
    }
    appendClosingPriceLines(grid, summary);
}

void buildCostPriceView(PriceGrid &grid, SummaryList &summary, const MonthTable &table)
{
    UpdateGuard update(grid);
    UpdateGuard summaryUpdate(summary);
    summary.clear();
    grid.clear();
    for (int row = 0; row < TableRowCount; ++row)
        appendTableRow(grid, table, row, [&](int month) { return table.cell(row, month); });
    appendClosingPriceLines(grid, summary);
}

void buildRelativeView(PriceGrid &grid, SummaryList &summary, MarkMemory &memory, int baseRow, const MonthTable &table)
{
    // From row 41 on a view would lack its final-price row.
    if (baseRow < 0 || baseRow > CloseRow)
        throw std::invalid_argument("no relative view starts at row " + std::to_string(baseRow));
    captureMarks(grid, memory);
    UpdateGuard update(grid);
    UpdateGuard summaryUpdate(summary);
    grid.clear();
    summary.clear();
    for (int row = baseRow; row < TableRowCount; ++row)
        appendTableRow(grid, table, row, [&](int month) { return riseCell(table, row, baseRow, month); });
    appendRiseLines(grid, summary);
    restoreMarks(grid, memory);
}

} // namespace kestrova
