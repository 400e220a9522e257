#pragma once

#include "analysis/rise_table.h"

#include <string>

namespace kestrova {

// The plan a cell of the rise table stands for, at the row's second adding the amount:
// "48秒加700：5 个月中覆盖 4 个（80%）": the plan and how many of the months with a price at
// that second it covers, the share rounded to a whole per cent.
std::string planText(const RiseTable &table, int row, int amount);

} // namespace kestrova
