/*
 * Tests the choosing of a plan on months it was not chosen from: leaveOneOut fills one fold for
 * each month, and expected and text sum the folds up.
 */
#include "auction/leave_one_out.h"

#include "auction/next_month_ranking.h"

namespace kestrova {

double LeaveOneOut::expected() const
{
    double sum = 0;
    for (const Fold &fold : folds)
        sum += fold.chance;
    return sum;
}

std::string LeaveOneOut::text() const
{
    return "换成没见过的月份：" + expectedWinsWords(expected(), months()) + "（留一检验）";
}

LeaveOneOut leaveOneOut(const ChanceBacktest &backtest, const TypingTime &typing)
{
    LeaveOneOut result;
    result.folds.reserve(backtest.months().size());
    for (std::size_t month = 0; month < backtest.months().size(); ++month) {
        LeaveOneOut::Fold fold;
        fold.header = backtest.months()[month].header;
        fold.chosen = bestChoice(backtest.without(month), typing);
        // The full backtest is asked, since the reduced one no longer holds this month. Without a
        // chosen plan the chance stays 0, yet the fold still counts as a month.
        if (fold.chosen)
            fold.chance = backtest.chanceOn(month, *fold.chosen);
        result.folds.push_back(std::move(fold));
    }
    return result;
}

std::string unsteadyMonthsText(int months)
{
    if (months >= LeaveOneOut::SteadyFrom)
        return {};
    return "只有 " + std::to_string(months) + " 个月，以上数字还不稳：右键表格选“我的月份…”加入月份，满 " +
           std::to_string(LeaveOneOut::SteadyFrom) + " 个月后较为可靠";
}

} // namespace kestrova
