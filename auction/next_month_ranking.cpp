#include "auction/next_month_ranking.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace kestrova {

namespace {

// A chance this small is no chance: the sums' rounding, not a month.
constexpr double Nothing = 1e-9;

struct Candidate {
    PlanChoice plan;
    double wins = 0;
    double overpay = 0;

    // 多付 to a millionth of a yuan: equal figures reached by different sums are equal.
    long long overpayKey() const { return std::llround(overpay * 1e6); }
};

// The submit moment that ranks best for a watch second and an amount, sent no sooner than
// `earliest` (in tenths); none when no moment wins anything.
std::optional<Candidate> bestSubmit(const ChanceBacktest &backtest, int watch, int amount, int earliest,
                                    std::vector<Candidate> &tried)
{
    tried.clear();
    const auto [firstWinning, lastWinning] = backtest.winningSeconds(watch, amount);
    double most = 0;
    for (int tenths = std::max(earliest, ChanceBacktest::FirstSubmit.tenths());
         tenths <= ChanceBacktest::LastSubmit.tenths(); ++tenths) {
        const Moment submit = Moment::inTenths(tenths);
        const ArrivalChances &arrivals = backtest.arrivalsFrom(submit);
        if (arrivals.lastSecond < firstWinning || arrivals.firstSecond > lastWinning)
            continue; // arriving where it wins nothing
        const ChanceBacktest::Expected figures = backtest.expected(watch, amount, submit);
        tried.push_back(
            {{watch, amount, submit}, figures.wins, figures.wins > Nothing ? figures.overpaid / figures.wins : 0});
        most = std::max(most, figures.wins);
    }
    if (most <= Nothing)
        return std::nullopt;
    const Candidate *chosen = nullptr;
    for (const Candidate &candidate : tried) {
        if (candidate.wins > Nothing && candidate.wins >= most - ExpectedTolerance &&
            (!chosen || candidate.overpayKey() < chosen->overpayKey()))
            chosen = &candidate;
    }
    return *chosen;
}

// Every watch second and amount at its best submit moment, best first.
std::vector<Candidate> ranked(const ChanceBacktest &backtest, const TypingTime &typing)
{
    std::vector<Candidate> candidates;
    std::vector<Candidate> tried;
    for (int watch = FirstRowSecond; watch < CloseSecond; ++watch) {
        const int earliest = typing.earliestSubmitTenths(watch);
        for (int amount = ChanceBacktest::AmountStep; amount <= ChanceBacktest::LargestAmount;
             amount += ChanceBacktest::AmountStep) {
            if (const std::optional<Candidate> best = bestSubmit(backtest, watch, amount, earliest, tried))
                candidates.push_back(*best);
        }
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return std::make_tuple(-a.wins, a.plan.watchSecond, a.plan.amount) <
               std::make_tuple(-b.wins, b.plan.watchSecond, b.plan.amount);
    });
    // Figures within the tolerance of the best of their group are equal: the group goes by
    // the rest of the order. Groups are taken from the top, so that equal is well defined.
    for (auto first = candidates.begin(); first != candidates.end();) {
        const double floor = first->wins - ExpectedTolerance;
        const auto end = std::find_if(first, candidates.end(), [floor](const Candidate &c) { return c.wins < floor; });
        std::sort(first, end, [](const Candidate &a, const Candidate &b) {
            return std::make_tuple(a.overpayKey(), a.plan.watchSecond, a.plan.amount) <
                   std::make_tuple(b.overpayKey(), b.plan.watchSecond, b.plan.amount);
        });
        first = end;
    }
    return candidates;
}

} // namespace

std::vector<NextMonthPlan> bestForNextMonth(const ChanceBacktest &backtest, const TypingTime &typing, std::size_t count)
{
    std::vector<Candidate> candidates = ranked(backtest, typing);
    candidates.resize(std::min(candidates.size(), count));
    std::vector<NextMonthPlan> best;
    best.reserve(candidates.size());
    for (const Candidate &candidate : candidates) {
        NextMonthPlan row;
        row.plan = candidate.plan;
        row.expected = candidate.wins;
        row.overpay = candidate.overpay;
        row.exact = backtest.exactAtCentre(candidate.plan);
        row.interval = wilsonInterval(static_cast<int>(std::lround(candidate.wins)), backtest.monthCount());
        row.worstMonth = worstMonthText(backtest.monthChances(candidate.plan));
        best.push_back(std::move(row));
    }
    return best;
}

std::optional<PlanChoice> bestChoice(const ChanceBacktest &backtest, const TypingTime &typing)
{
    const std::vector<Candidate> candidates = ranked(backtest, typing);
    if (candidates.empty())
        return std::nullopt;
    return candidates.front().plan;
}

std::string worstMonthText(const std::vector<MonthChance> &chances)
{
    const auto rank = [](const MonthChance &chance) {
        return std::make_pair(std::llround(chance.chance / Nothing),
                              chance.margin().value_or(std::numeric_limits<int>::min()));
    };
    const auto worst =
        std::min_element(chances.begin(), chances.end(),
                         [&rank](const MonthChance &a, const MonthChance &b) { return rank(a) < rank(b); });
    return worst == chances.end() ? std::string() : worst->text();
}

} // namespace kestrova
