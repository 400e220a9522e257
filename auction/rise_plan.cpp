/*
 * Words a plan in two ways: how it fared on the months, from the rise table and the judged
 * outcomes, and how it is expected to fare under the bidder's timing. planText ends with the
 * losses grouped by reason; expectedPlanText opens with a semicolon, so it reads on from such a
 * sentence. The caller must pass outcomes of the same plan and months as the table, as nothing
 * here compares them.
 */
#include "auction/rise_plan.h"

#include "auction/chance_backtest.h"
#include "auction/month_chance.h"
#include "auction/plan_words.h"

#include <algorithm>
#include <array>
#include <map>
#include <sstream>
#include <utility>

namespace kestrova {

namespace {

using Kind = BidJudgement::Kind;

// The ways a month is not won, in the order they are said, each by the judge's own name
// (the one the heat map and the practice record use); a bid short of the close by how much,
// "差 100", the least first.
constexpr std::array<std::pair<Kind, const char *>, 6> LossNames = {{
    {Kind::Tie, "平价"},
    {Kind::OutOfWindow, "超出区间"},
    {Kind::Short, nullptr},
    {Kind::NotArrived, "未到达"},
    {Kind::NotWholeStep, "不是整百"},
    {Kind::NoPrice, "无价格"},
}};

// Gives the bracketed list of losses, or an empty string when there are none. A kind without an
// entry in LossNames is left out of it.
std::string lossesOf(const std::vector<PlanOnMonth> &outcomes)
{
    std::vector<std::string> losses;
    const auto say = [&losses](int count, const std::string &name) {
        if (count > 0)
            losses.push_back(std::to_string(count) + " 个" + name);
    };
    for (const auto &loss : LossNames) {
        const Kind kind = loss.first;
        if (kind == Kind::Short) {
            // The map's ascending keys put the least shortfall first: 300, 100 and 100 read "2 个差
            // 100、1 个差 300".
            std::map<int, int> byAmount; // how far short, and in how many months
            for (const PlanOnMonth &outcome : outcomes) {
                if (outcome.judgement.kind == Kind::Short)
                    ++byAmount[outcome.judgement.by];
            }
            for (const auto &[by, count] : byAmount)
                say(count, "差 " + std::to_string(by));
            // Short's name is null and must not reach say, which builds a std::string from it.
            continue;
        }
        say(static_cast<int>(std::count_if(outcomes.begin(), outcomes.end(),
                                           [kind](const PlanOnMonth &o) { return o.judgement.kind == kind; })),
            loss.second);
    }
    std::string text;
    for (const std::string &said : losses)
        text += (text.empty() ? "（" : "、") + said;
    return text.empty() ? text : text + "）";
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

double expectedPlanWins(const std::vector<Month> &months, int watchSecond, int amount, Moment submit,
                        const SendTiming &timing, const BidRules &rules)
{
    // Arrival depends on the send and the timing, not on the month, so one table serves the whole
    // loop.
    const ArrivalChances arrivals = arrivalChances(submit, timing, rules.lastMoment);
    double expected = 0;
    for (const Month &month : months)
        expected += monthChance(month, watchSecond, amount, arrivals, rules).chance;
    // Chances add up to an expected count: 0.9, 0.6 and 0 make 1.5 months.
    return expected;
}

std::string expectedPlanText(const std::vector<Month> &months, int watchSecond, int amount, Moment submit,
                             const SendTiming &timing, const BidRules &rules)
{
    const double expected = expectedPlanWins(months, watchSecond, amount, submit, timing, rules);
    // Counted out of all the months given, including those without a price at the watched second.
    return "；按你的出价时刻预计：" + expectedWinsWords(expected, static_cast<int>(months.size())) + "（" +
           timing.text() + "）";
}

} // namespace kestrova
