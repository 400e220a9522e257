#pragma once

#include "auction/bid_rules.h"
#include "auction/planned_round.h"
#include "auction/typing_time.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// A plan tried on a month: the bid it makes there (the price at the watch second plus the
// amount; none when the month has no price then) and how the auction takes it.
struct PlanOnMonth {
    std::string header;
    std::optional<int> bid;
    BidJudgement judgement;
};

// The moment a plan's bid is sent, to the nearest tenth, and the moment it arrives: its
// submit moment plus its delay.
Moment submitOf(const replay::Plan &plan);
Moment arrivalOf(const replay::Plan &plan);

// The plan tried on every month, in their order.
std::vector<PlanOnMonth> tryPlan(const std::vector<Month> &months, const replay::Plan &plan, const BidRules &rules);
int wonCount(const std::vector<PlanOnMonth> &outcomes);

// Every plan tried on the months at once: how many months a bid made at a watch second with
// an amount wins when it arrives in a given second. A bid arriving anywhere in a second
// meets the same price, so this answers for every submit moment and delay.
class PlanBacktest {
public:
    static constexpr int AmountStep = 100;
    static constexpr int LargestAmount = 3000;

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
PlanHeatMap planHeatMap(const PlanBacktest &backtest, int watchSecond, double delay, const TypingTime &typing);

// A plan among the best, with how it fares at the delays a network may have.
struct RankedPlan {
    static constexpr std::array<double, 4> Delays = {0.0, 0.5, 1.0, 1.5};

    replay::Plan plan;
    std::array<int, Delays.size()> wonAt{}; // months won at each of Delays
    int won = 0;                            // at the plan's own delay
    int wonWithMoreDelay = 0;               // at half a second more
    std::optional<int> smallestMargin;
};
// The `count` plans, one for each watch second and amount at its best submit moment, that
// win the most months at `delay`; ties go to the one still winning more with half a second
// more delay, then to the larger smallest margin over the close (the safest), then the
// earlier watch second and the smaller amount.
std::vector<RankedPlan> bestPlans(const PlanBacktest &backtest, double delay, const TypingTime &typing,
                                  std::size_t count);

// "55.0秒": a moment as plans name it.
std::string secondsWords(Moment moment);
// "48秒加700，55.0秒出价": the plan without its delay.
std::string planWords(const replay::Plan &plan);
// "延迟 0.5 秒".
std::string delayWords(double delay);
// The plan, its delay and what it came to: "48秒加700，55.0秒出价，延迟 0.5 秒：5 个月中成交 4 个".
std::string planResultWords(const replay::Plan &plan, const std::vector<PlanOnMonth> &outcomes);
// Each month's outcome, a line each: "1月：出价 89400，超出区间 +400（价格 89000）", "6月：无价格".
std::string outcomeLines(const std::vector<PlanOnMonth> &outcomes);

// The month a plan does worst on, and why: the first it does not win ("3月：超出区间 +400"),
// or, when it wins every month, the one it wins by least ("3月：成交，高出收盘 100").
std::string worstMonth(const std::vector<PlanOnMonth> &outcomes);

} // namespace kestrova
