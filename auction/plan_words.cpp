/*
 * Puts plans and their outcomes on the months into the Chinese phrases shown to the user. The
 * longer phrases are built from the shorter ones, so a change to how a moment or delay is written
 * reaches each sentence using it.
 */
#include "auction/plan_words.h"

namespace kestrova {

std::string secondsWords(Moment moment)
{
    // Built from whole tenths, so no floating-point rounding shows: 549 tenths reads 54.9秒.
    return std::to_string(moment.second()) + "." + std::to_string(moment.tenths() % 10) + "秒";
}

std::string planWords(const Plan &plan)
{
    return std::to_string(plan.watchSecond) + "秒加" + std::to_string(plan.add) + "，" + secondsWords(plan.submit) +
           "出价";
}

std::string delayWords(int delayTenths)
{
    return "延迟 " + std::to_string(delayTenths / 10) + "." + std::to_string(delayTenths % 10) + " 秒";
}

std::string planResultWords(const Plan &plan, const std::vector<PlanOnMonth> &outcomes)
{
    return planWords(plan) + "，" + delayWords(plan.delayTenths) + "：" + std::to_string(outcomes.size()) +
           " 个月中成交 " + std::to_string(wonCount(outcomes)) + " 个";
}

std::string outcomeLines(const std::vector<PlanOnMonth> &outcomes)
{
    std::string lines;
    for (const PlanOnMonth &outcome : outcomes) {
        lines += (lines.empty() ? "" : "\n") + outcome.header + "：";
        if (outcome.bid)
            lines += "出价 " + std::to_string(*outcome.bid) + "，";
        lines += outcome.judgement.textWithPrice();
    }
    return lines;
}

std::string worstMonth(const std::vector<PlanOnMonth> &outcomes)
{
    const PlanOnMonth *worst = nullptr;
    for (const PlanOnMonth &outcome : outcomes) {
        // The first month not won ends the search, so the margins below are taken from won months,
        // which are relied on to hold both a bid and a close.
        if (!outcome.judgement.won())
            return outcome.header + "：" + outcome.judgement.textWithPrice();
        const int margin = *outcome.bid - *outcome.judgement.close;
        // Strictly less, so the earlier of two equal margins stays.
        if (!worst || margin < *worst->bid - *worst->judgement.close)
            worst = &outcome;
    }
    if (!worst)
        return {};
    return worst->header + "：成交，高出收盘 " + std::to_string(*worst->bid - *worst->judgement.close);
}

} // namespace kestrova
