/*
 * Keeps the months in use as one list, the built-in ones first and later ones added at the end.
 * The constructor copies the table's text into strings of its own, and reads by row or month raise
 * when the index is out of range. userMonths() finds the user's months by position alone, so the
 * built-in ones must stay in front.
 */
#include "data/month_table.h"

#include <stdexcept>

namespace kestrova {

namespace {
void checkRow(int row)
{
    if (row < 0 || row >= TableRowCount)
        throw std::out_of_range("the table has no row " + std::to_string(row));
}
} // namespace

bool Month::sameRecordAs(const Month &other) const
{
    if (header != other.header)
        return false;
    for (int row = 0; row < TableRowCount; ++row) {
        if (row != MarkTableRow && cells[static_cast<std::size_t>(row)] != other.cells[static_cast<std::size_t>(row)])
            return false;
    }
    return true;
}

MonthTable::MonthTable(const PriceTableCells &builtIn)
{
    for (int row = 0; row < TableRowCount; ++row)
        m_labels[static_cast<std::size_t>(row)] = cellText(builtIn, row, 0);
    for (int month = 0; month < BuiltInMonthCount; ++month) {
        // The reference is good only until the next emplace_back, which may move the months, so
        // each is filled before another is added.
        Month &added = m_months.emplace_back();
        added.header = std::to_string(month + 1) + "月";
        for (int row = 0; row < TableRowCount; ++row)
            added.cells[static_cast<std::size_t>(row)] = cellText(builtIn, row, monthColumn(month));
    }
}

const Month &MonthTable::month(int index) const
{
    if (index < 0 || index >= monthCount())
        throw std::out_of_range("the table has no month " + std::to_string(index));
    return m_months[static_cast<std::size_t>(index)];
}

const std::string &MonthTable::label(int row) const
{
    checkRow(row);
    return m_labels[static_cast<std::size_t>(row)];
}

const std::string &MonthTable::cell(int row, int month) const
{
    checkRow(row);
    return this->month(month).cells[static_cast<std::size_t>(row)];
}

bool MonthTable::append(Month month)
{
    if (monthCount() >= Capacity)
        return false;
    // Growing the list may move its months: a reference from month() or cell() must not be kept
    // across this call.
    m_months.push_back(std::move(month));
    return true;
}

std::vector<Month> MonthTable::userMonths() const { return {m_months.begin() + BuiltInMonthCount, m_months.end()}; }

} // namespace kestrova
