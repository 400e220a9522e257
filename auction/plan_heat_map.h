#pragma once

#include "auction/plan_backtest.h"
#include "auction/typing_time.h"

#include <optional>
#include <vector>

namespace kestrova {

// The heat map of one watch second and delay: months won by amount (columns) and submit
// moment (rows: every half second from 11:29:40, every tenth over the last two seconds).
struct PlanHeatMap {
    std::vector<int> amounts;
    std::vector<Moment> submits;
    // won[row][column]; none where the submit comes sooner after the watch second than the
    // user's typing time allows.
    std::vector<std::vector<std::optional<int>>> won;
    int months = 0;
};
PlanHeatMap planHeatMap(const PlanBacktest &backtest, int watchSecond, int delayTenths, const TypingTime &typing);

} // namespace kestrova
