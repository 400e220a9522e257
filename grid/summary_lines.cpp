#include "grid/summary_lines.h"

#include "formats/text_conversion.h"

#include <algorithm>
#include <vector>

namespace kestrova {

namespace {

// Months whose final-price cell, read as stored, equals `value`.
int monthsClosingAt(const PriceGrid &grid, int value)
{
    const GridRow &finalRow = grid.finalPriceRow();
    int count = 0;
    for (int month = 0; month < grid.monthCount(); ++month) {
        if (strToInt(finalRow.subItem(month)) == value)
            ++count;
    }
    return count;
}

void appendLineIfAny(const PriceGrid &grid, SummaryList &summary, int value, const char *separator)
{
    if (const int count = monthsClosingAt(grid, value); count > 0)
        summary.append(std::to_string(value) + separator + std::to_string(count));
}

} // namespace

void appendPriceLine(const PriceGrid &grid, SummaryList &summary, int price)
{
    appendLineIfAny(grid, summary, price, "x:");
}

void appendRiseLine(const PriceGrid &grid, SummaryList &summary, int rise)
{
    appendLineIfAny(grid, summary, rise, " 共:");
}

namespace {

// The different values of the final-price row, ascending; a cell that is no integer
// raises, as reading it for a line would.
std::vector<int> closingValues(const PriceGrid &grid)
{
    std::vector<int> values;
    values.reserve(static_cast<std::size_t>(grid.monthCount()));
    const GridRow &finalRow = grid.finalPriceRow();
    for (int month = 0; month < grid.monthCount(); ++month)
        values.push_back(strToInt(finalRow.subItem(month)));
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

} // namespace

// The built-in months close between 80000 and 100000 on the 100 grid and rise by at most
// 4000; the user's may close or rise anywhere, and every value present gets its line.
void appendClosingPriceLines(const PriceGrid &grid, SummaryList &summary)
{
    for (const int price : closingValues(grid))
        appendPriceLine(grid, summary, price);
}

void appendRiseLines(const PriceGrid &grid, SummaryList &summary)
{
    for (const int rise : closingValues(grid)) {
        if (rise > 0)
            appendRiseLine(grid, summary, rise);
    }
}

} // namespace kestrova
