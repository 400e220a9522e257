#pragma once

#include "auction/bid_rules.h"
#include "data/moment.h"
#include "data/month_table.h"

#include <optional>
#include <vector>

namespace kestrova {

// Every plan tried on the months at once: how many months a bid made at a watch second with
// an amount wins when it arrives in a given second. A bid arriving anywhere in a second
// meets the same price, so this answers for every submit moment and delay.
class PlanBacktest {
public:
    static constexpr int AmountStep = 100;
    static constexpr int LargestAmount = 3000;
    // The watch seconds tried: 20 to 59.
    static constexpr int FirstWatchSecond = FirstRowSecond;
    static constexpr int LastWatchSecond = LastSecondBeforeClose;

    PlanBacktest(const std::vector<Month> &months, const BidRules &rules);

    int monthCount() const { return m_monthCount; }
    const BidRules &rules() const { return m_rules; }
    // The months a plan wins.
    int won(int watchSecond, int amount, Moment arrival) const;
    // The smallest bid minus close over the months the plan wins; none when it wins none.
    std::optional<int> smallestMargin(int watchSecond, int amount, Moment arrival) const;
    // The amounts worth showing for a watch second: AmountStep up to the largest rise to the
    // close from it plus the bid window, at least `atLeast`, at most LargestAmount.
    std::vector<int> usefulAmounts(int watchSecond, int atLeast) const;

private:
    struct Cell {
        int won = 0;
        int smallestMargin = 0;
    };
    const Cell &cell(int watchSecond, int amount, int arrivalSecond) const;

    int m_monthCount = 0;
    BidRules m_rules;
    std::vector<int> m_largestRise; // a watch second's largest rise to the close
    // By watch second, amount and arrival second (the close's included).
    std::vector<Cell> m_cells;
};

} // namespace kestrova
