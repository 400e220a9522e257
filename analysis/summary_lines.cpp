/*
 * Counts the months whose final-price cell holds a given value and appends a summary line for each
 * value that occurs. The range functions go through the single-value ones in ascending order, so
 * the lines come out sorted and worded alike.
 */
#include "analysis/summary_lines.h"

#include "analysis/text_conversion.h"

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
    // Three months at 90000 give "90000x:3"; a value without months gives no line.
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

// Only multiples of 100 can produce a line, so the loops step by 100.
void appendClosingPriceLines(const PriceGrid &grid, SummaryList &summary)
{
    for (int price = 80000; price <= 100000; price += 100)
        appendPriceLine(grid, summary, price);
}

void appendRiseLines(const PriceGrid &grid, SummaryList &summary)
{
    // Rises are sought in the same final-price row, so they match only while it shows rises.
    for (int rise = 100; rise <= 4000; rise += 100)
        appendRiseLine(grid, summary, rise);
}

} // namespace kestrova
