#include "auction/rise_plan.h"

#include "auction/plan_words.h"

#include <array>
#include <sstream>
#include <utility>

namespace kestrova {

namespace {

using Kind = BidJudgement::Kind;

// The ways a month is not won, in the order they are said, and how.
constexpr std::array<std::pair<Kind, const char *>, 6> LossNames = {{
    {Kind::Tie, "平价"},
    {Kind::OutOfWindow, "超出区间"},
    {Kind::Short, "低于收盘"},
    {Kind::NotArrived, "未到达"},
    {Kind::NotWholeStep, "不是整百"},
    {Kind::NoPrice, "无价格"},
}};

std::string lossesOf(const std::vector<PlanOnMonth> &outcomes)
{
    std::string losses;
    for (const auto &[kind, name] : LossNames) {
        int count = 0;
        for (const PlanOnMonth &outcome : outcomes)
            count += outcome.judgement.kind == kind ? 1 : 0;
        if (count > 0)
            losses += (losses.empty() ? "" : "、") + std::to_string(count) + " 个" + name;
    }
    return losses.empty() ? losses : "（" + losses + "）";
}

} // namespace

std::string planText(const RiseTable &table, int row, int amount, Moment submit,
                     const std::vector<PlanOnMonth> &outcomes)
{
    std::ostringstream text;
    text << secondOfRow(row) << "秒加" << amount << "，" << secondsWords(submit) << "出价：";
    if (table.pricedMonths(row) == 0)
        return text.str() + "没有月份在这一秒有价格";
    text << "覆盖 " << table.covered(row, amount) << " 个月，按出价区间成交 " << wonCount(outcomes) << " 个";
    return text.str() + lossesOf(outcomes);
}

} // namespace kestrova
