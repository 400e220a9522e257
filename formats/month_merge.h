#pragma once

#include "data/month_table.h"
#include "formats/month_header.h"

#include <string>
#include <vector>

namespace kestrova {

// What adding a file's months to the months in use came to. Nothing is added unless all
// of the file's new months can be.
struct MonthMerge {
    enum class Outcome {
        Added,       // `added` months were appended (0 when all were in use already)
        HeaderInUse, // `header` looks the same as `headerInUse`, a month in use whose cells differ
        TooMany,     // the grid has room for `room` more months only
    };
    Outcome outcome = Outcome::Added;
    int added = 0;
    std::string header;
    std::string headerInUse;
    int room = 0;
};

// Appends to `table` the months that are not in use already. A month with the header and
// cells of one in use is skipped, so adding an exported table adds only what is new; a
// month whose header looks the same as one in use (`headerKey`) or one before it in
// `months` but differs is refused; the same month twice in `months` is added once.
MonthMerge mergeMonths(MonthTable &table, const std::vector<Month> &months,
                       const UnicodeForms &forms = unchangedForms());

// The message that says why a merge was refused, and what came of it ("没有导入任何月份"; none
// when the caller says so itself), or empty when it was not refused.
std::string refusalText(const MonthMerge &merge, const std::string &cameOfIt = "没有导入任何月份");

} // namespace kestrova
