#pragma once

#include "data/price_table.h"

#include <array>
#include <string>
#include <vector>

namespace kestrova {

// One month's closing minute: its header and one cell per table row (an absent cell is
// empty).
struct Month {
    std::string header;
    std::array<std::string, TableRowCount> cells;

    // Two months are the same when their headers, prices and submission times are; the
    // mark row is not part of a month's record.
    bool sameRecordAs(const Month &other) const;
};

// The months in use: the built-in five, then the user's own, in the grid's column order.
// The grid holds at most Capacity of them.
class MonthTable {
public:
    static constexpr int Capacity = 24;
    static constexpr int BuiltInMonthCount = MonthCount;

    // The built-in months of `builtIn`, headed "1月" to "5月".
    MonthTable(const PriceTableCells &builtIn = PriceTable); // NOLINT(google-explicit-constructor)

    int monthCount() const { return static_cast<int>(m_months.size()); }
    const Month &month(int index) const;
    const std::string &label(int row) const;
    // The text of a month's cell as stored; rows and months outside the table raise.
    const std::string &cell(int row, int month) const;

    const std::vector<Month> &months() const { return m_months; }

    // Adds a month after the last; false when the grid is full.
    bool append(Month month);
    std::vector<Month> userMonths() const;

private:
    std::array<std::string, TableRowCount> m_labels;
    std::vector<Month> m_months;
};

} // namespace kestrova
