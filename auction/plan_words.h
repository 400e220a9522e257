#pragma once

#include "auction/plan.h"
#include "auction/plan_tried.h"

#include <string>
#include <vector>

namespace kestrova {

// "55.0秒": a moment as plans name it.
std::string secondsWords(Moment moment);
// "48秒加700，55.0秒出价": the plan without its delay.
std::string planWords(const Plan &plan);
// "延迟 0.5 秒".
std::string delayWords(int delayTenths);
// The plan, its delay and what it came to: "48秒加700，55.0秒出价，延迟 0.5 秒：5 个月中成交 4 个".
std::string planResultWords(const Plan &plan, const std::vector<PlanOnMonth> &outcomes);
// Each month's outcome, a line each: "1月：出价 89400，超出区间 +400（价格 89000）", "6月：无价格".
std::string outcomeLines(const std::vector<PlanOnMonth> &outcomes);

// The month a plan does worst on, and why: the first it does not win ("3月：超出区间 +400"),
// or, when it wins every month, the one it wins by least ("3月：成交，高出收盘 100").
std::string worstMonth(const std::vector<PlanOnMonth> &outcomes);

} // namespace kestrova
