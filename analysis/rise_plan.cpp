/*
 * Words one cell of the rise table as a plan with its coverage.
 */
#include "analysis/rise_plan.h"

#include <cmath>

namespace kestrova {

std::string planText(const RiseTable &table, int row, int amount)
{
    const int priced = table.pricedMonths(row);
    const int covered = table.covered(row, amount);
    std::string text = std::to_string(secondOfRow(row)) + "秒加" + std::to_string(amount) + "：";
    // Returns before the division below, which needs a nonzero count; 2 of 3 gives 67%.
    if (priced == 0)
        return text + "没有月份在这一秒有价格";
    return text + std::to_string(priced) + " 个月中覆盖 " + std::to_string(covered) + " 个（" +
           std::to_string(std::lround(100.0 * covered / priced)) + "%）";
}

} // namespace kestrova
