#pragma once

// The user's months that the tests and benchmarks work with: copies of the built-in months
// under new headers, their prices raised.

#include "data/month_table.h"

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

// A month under `header` whose price changes at the given rows: each price holds from its
// row up to the next change, the last to the close.
inline kestrova::Month steppedMonth(const std::string &header, std::initializer_list<std::pair<int, int>> pricesFromRow)
{
    kestrova::Month month;
    month.header = header;
    for (const auto &[fromRow, price] : pricesFromRow) {
        for (int row = fromRow; row <= kestrova::CloseRow; ++row)
            month.cells[static_cast<std::size_t>(row)] = std::to_string(price);
    }
    month.cells[kestrova::LastTableRow] = "56S";
    return month;
}

// `month` under `header`, every price from `fromRow` to the close raised by `rise`, and no
// mark.
inline kestrova::Month raisedCopy(const kestrova::Month &month, const std::string &header, int rise, int fromRow = 0)
{
    kestrova::Month copy = month;
    copy.header = header;
    for (int row = fromRow; row <= kestrova::CloseRow; ++row) {
        std::string &cell = copy.cells[static_cast<std::size_t>(row)];
        cell = std::to_string(std::stoi(cell) + rise);
    }
    copy.cells[kestrova::MarkTableRow].clear();
    return copy;
}

// The built-in January under `header`, its prices raised by `rise`.
inline kestrova::Month januaryRaisedBy(const std::string &header, int rise, int fromRow = 0)
{
    return raisedCopy(kestrova::MonthTable().month(0), header, rise, fromRow);
}

// `count` months in use (at most as many as the grid holds): the built-in five, then copies
// of them in turn, each 100 dearer than the one before.
inline kestrova::MonthTable tableOf(int count)
{
    kestrova::MonthTable table;
    for (int added = 0; table.monthCount() < count; ++added) {
        const kestrova::Month &builtIn = table.month(added % kestrova::MonthTable::BuiltInMonthCount);
        if (!table.append(raisedCopy(builtIn, "第" + std::to_string(added + 1) + "期", 100 * (added + 1))))
            throw std::length_error("the grid holds no more months");
    }
    return table;
}
