#pragma once

#include "auction/chance_backtest.h"
#include "auction/typing_time.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// What choosing the best plan wins on a month it has not seen: each month left out in turn,
// the best plan chosen on the others (as 最佳方案 ranks them), and that plan's chance on the
// month left out. Chosen and scored on the same months a plan looks better than it is; this
// is the figure to expect of the next month.
struct LeaveOneOut {
    // Fewer months than this and the figures move with every month added.
    static constexpr int SteadyFrom = 12;

    struct Fold {
        std::string header;               // the month left out
        std::optional<PlanChoice> chosen; // none when no plan wins anything on the others
        double chance = 0;                // the chosen plan's chance on the month left out
    };
    std::vector<Fold> folds;

    int months() const { return static_cast<int>(folds.size()); }
    double expected() const;
    // "换成没见过的月份：5 个月中预计成交 3.5 个（留一检验）".
    std::string text() const;
};

LeaveOneOut leaveOneOut(const ChanceBacktest &backtest, const TypingTime &typing);

// With fewer than LeaveOneOut::SteadyFrom months, that the figures are unsteady and how to
// add months; empty from then on.
std::string unsteadyMonthsText(int months);

} // namespace kestrova
