#pragma once

#include "data/month_table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// Where a months file breaks the layout and what was expected there. Lines and columns
// count from 1, as a spreadsheet shows them.
struct MonthFileError {
    int line = 0;
    int column = 0;
    std::string expected;

    // "第 3 行，第 2 列：应为……"
    std::string describe() const;
};

struct MonthFileReading {
    std::vector<Month> months;
    std::optional<MonthFileError> error; // the first problem found
};

// The most characters a month's header and a submission time may have.
inline constexpr int MaxHeaderLength = 16;
inline constexpr int MaxSubmissionLength = 8;

// Reads months laid out as the grid shows them: a header row ("时间", then one header a
// month), then the table's 43 rows, each starting with its label. Prices are five-digit
// integers that never fall from one second to the next; the mark row is ignored; a
// submission time is free text of at most 8 characters. `labels` gives the row labels.
MonthFileReading readMonthFile(std::string_view utf8, const MonthTable &labels);

// The months in the same layout, as UTF-8 CSV without a byte-order mark.
std::string writeMonthFile(const std::vector<Month> &months, const MonthTable &labels);

} // namespace kestrova
