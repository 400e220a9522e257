#pragma once

#include "auction/bid_rules.h"
#include "auction/month_chance.h"
#include "auction/send_timing.h"
#include "auction/typing_time.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrova {

// A plan as its figures name it: read the price at the watch second, add the amount, send at
// the submit moment.
struct PlanChoice {
    int watchSecond = 0;
    int amount = 0;
    Moment submit;

    bool operator==(const PlanChoice &) const = default;
};

// The months a bid wins and ties, arriving at one moment.
struct ExactCount {
    int won = 0;
    int tied = 0;

    double expected() const { return won + tied / 2.0; }
    bool operator==(const ExactCount &) const = default;
};

// Every plan tried on the months under the bidder's timing at once: what a bid made at a
// watch second with an amount comes to on each second it may arrive in (the price met
// depends only on that second), and, once for each submit moment, the chance of arriving
// in each second. A plan's expected figure is then a short sum over seconds.
class ChanceBacktest {
public:
    static constexpr int AmountStep = 100;
    static constexpr int LargestAmount = 3000;
    // The submit moments tried: 11:29:20.0 to the last tenth before the close.
    static constexpr Moment FirstSubmit = FirstMoment;
    static constexpr Moment LastSubmit = LastMomentBeforeClose;

    ChanceBacktest(std::vector<Month> months, const BidRules &rules, const SendTiming &timing);

    int monthCount() const { return static_cast<int>(m_months.size()); }
    const std::vector<Month> &months() const { return m_months; }
    const BidRules &rules() const { return m_rules; }
    const SendTiming &timing() const { return m_timing; }

    // The same, without the month at `index`.
    ChanceBacktest without(std::size_t index) const;

    // The chances of a bid sent at `submit` arriving in each second.
    const ArrivalChances &arrivalsFrom(Moment submit) const;

    // The months a plan is expected to win: each month's chance, added up.
    double expectedWins(const PlanChoice &plan) const;
    // 多付: bid minus close, averaged over the months weighted by each one's chance of
    // winning; none when the plan wins nothing.
    std::optional<double> overpay(const PlanChoice &plan) const;
    // Both at once, as the ranking reads them: the expected wins and the weighted sum of bid
    // minus close (多付 times the expected wins).
    struct Expected {
        double wins = 0;
        double overpaid = 0;
    };
    Expected expected(int watchSecond, int amount, Moment submit) const;
    // The plan's chance on one month, by the month's index.
    double chanceOn(std::size_t index, const PlanChoice &plan) const;

    // The first and last arrival seconds in which a plan wins or ties any month (first >
    // last when none): sent where it cannot arrive in them, it wins nothing.
    std::pair<int, int> winningSeconds(int watchSecond, int amount) const;

    // The months won and tied by a bid arriving at `arrival`.
    ExactCount exactAt(int watchSecond, int amount, Moment arrival) const;
    // Sent on the plan's moment, arriving the middle of the delay range later.
    ExactCount exactAtCentre(const PlanChoice &plan) const;

    // The plan on each month, with why.
    std::vector<MonthChance> monthChances(const PlanChoice &plan) const;

private:
    // A month's prices as the plans meet them, by second from FirstRowSecond: read at a
    // watch second, shown to a bid arriving in a second.
    struct MonthPrices {
        std::array<std::optional<int>, ArrivalChances::SecondCount> read;
        std::array<std::optional<int>, ArrivalChances::SecondCount> shown;
        std::optional<int> close;
    };
    struct Cell {
        double share = 0;    // the months won, a tie half
        double overpaid = 0; // bid minus close over the months won
        int won = 0;
        int tied = 0;
    };
    static MonthPrices pricesOf(const Month &month);
    // What `bid` comes to on `month` if the rules take it: a win, a tie or nothing.
    Cell outcomeIfTaken(const MonthPrices &month, int bid) const;
    // Whether the rules take `bid` arriving in a second: within the window of the price shown.
    bool taken(const MonthPrices &month, int bid, int arrivalSecond) const;
    // How `month` takes the bid of a watch second and an amount arriving in a second.
    Cell outcomeOn(const MonthPrices &month, int watchSecond, int amount, int arrivalSecond) const;
    static void requireTried(int watchSecond, int amount);
    static std::size_t cellIndex(int watchSecond, int amount, int arrivalSecond);
    // Adds a month's outcomes to every cell (`sign` 1), or takes them away (-1).
    void add(const MonthPrices &month, int sign);

    std::vector<Month> m_months;
    std::vector<MonthPrices> m_prices;
    BidRules m_rules;
    SendTiming m_timing;
    // By submit tenth from FirstSubmit; shared by the backtests of the same timing and rules.
    std::shared_ptr<const std::vector<ArrivalChances>> m_arrivals;
    // By watch second, amount and arrival second.
    std::vector<Cell> m_cells;
};

// "5 个月中预计成交 3.5 个": an expected figure, to a tenth, as plans state it.
std::string expectedWinsWords(double expected, int months);

// The heat map of one watch second: the expected months won by amount (columns) and submit
// moment (rows), and the months won exactly at the centre of the delay range; none where the
// submit comes sooner after the watch second than the user's typing time allows.
struct ChanceHeatMap {
    struct Cell {
        double expected = 0;
        ExactCount exact;
    };
    std::vector<int> amounts;
    std::vector<Moment> submits;
    std::vector<std::vector<std::optional<Cell>>> cells; // cells[row][column]
    int months = 0;
};
ChanceHeatMap chanceHeatMap(const ChanceBacktest &backtest, int watchSecond, std::vector<int> amounts,
                            std::vector<Moment> submits, const TypingTime &typing);

} // namespace kestrova
