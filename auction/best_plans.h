#pragma once

#include "auction/plan.h"
#include "auction/plan_backtest.h"
#include "auction/typing_time.h"

#include <array>
#include <optional>
#include <vector>

namespace kestrova {

// A plan among the best, with how it fares at the delays a network may have.
struct RankedPlan {
    static constexpr std::array<int, 4> DelaysTenths = {0, 5, 10, 15};

    Plan plan;
    std::array<int, DelaysTenths.size()> wonAt{}; // months won at each of DelaysTenths
    int won = 0;                                  // at the plan's own delay
    int wonWithMoreDelay = 0;                     // at half a second more
    std::optional<int> smallestMargin;
};
// The `count` plans, one for each watch second and amount at its best submit moment, that
// win the most months at `delayTenths`; ties go to the one still winning more with half a second
// more delay, then to the larger smallest margin over the close (the safest), then the
// earlier watch second and the smaller amount.
std::vector<RankedPlan> bestPlans(const PlanBacktest &backtest, int delayTenths, const TypingTime &typing,
                                  std::size_t count);

} // namespace kestrova
