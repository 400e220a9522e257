#include "auction/next_month_ranking.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace kestrova {

namespace {

// A chance this small is no chance: the sums' rounding, not a month.
constexpr double Nothing = 1e-9;

// 多付 to a millionth of a yuan: equal figures reached by different sums are equal.
long long overpayKey(double overpay) { return std::llround(overpay * 1e6); }

// A plan tried that wins something.
struct Tried {
    Moment submit;
    double wins = 0;
    double overpay = 0;
};

// A watch second and amount: its plans tried, one for each submit moment, in order.
struct Pair {
    int watch = 0;
    int amount = 0;
    std::size_t first = 0; // into the plans tried
    std::size_t end = 0;
    double most = 0; // the most any of them wins
};

struct Candidate {
    PlanChoice plan;
    double wins = 0;
    double overpay = 0;
};

// Every plan of each watch second and amount sent no sooner than the typing time allows,
// that wins anything; sent where it cannot arrive in a second it wins, it wins nothing.
std::vector<Pair> tryAll(const ChanceBacktest &backtest, const TypingTime &typing, std::vector<Tried> &tried)
{
    std::vector<Pair> pairs;
    for (int watch = FirstRowSecond; watch < CloseSecond; ++watch) {
        const int earliest = std::max(typing.earliestSubmitTenths(watch), ChanceBacktest::FirstSubmit.tenths());
        for (int amount = ChanceBacktest::AmountStep; amount <= ChanceBacktest::LargestAmount;
             amount += ChanceBacktest::AmountStep) {
            const auto [firstWinning, lastWinning] = backtest.winningSeconds(watch, amount);
            Pair pair{watch, amount, tried.size(), tried.size(), 0};
            for (int tenths = earliest; tenths <= ChanceBacktest::LastSubmit.tenths(); ++tenths) {
                const Moment submit = Moment::inTenths(tenths);
                const ArrivalChances &arrivals = backtest.arrivalsFrom(submit);
                if (arrivals.lastSecond < firstWinning || arrivals.firstSecond > lastWinning)
                    continue;
                const ChanceBacktest::Expected figures = backtest.expected(watch, amount, submit);
                if (figures.wins <= Nothing)
                    continue;
                tried.push_back({submit, figures.wins, figures.overpaid / figures.wins});
                pair.most = std::max(pair.most, figures.wins);
            }
            pair.end = tried.size();
            if (pair.end > pair.first)
                pairs.push_back(pair);
        }
    }
    return pairs;
}

// A watch second and amount at its best submit moment of those winning at least `floor`:
// the least 多付, then the earliest (the most time to spare).
Candidate bestOf(const Pair &pair, const std::vector<Tried> &tried, double floor)
{
    const auto end = tried.begin() + static_cast<std::ptrdiff_t>(pair.end);
    const auto within = [floor](const Tried &plan) { return plan.wins >= floor; };
    // Its most is at least the floor: one plan is within it.
    auto chosen = std::find_if(tried.begin() + static_cast<std::ptrdiff_t>(pair.first), end, within);
    for (auto plan = chosen; plan != end; ++plan) {
        if (within(*plan) && overpayKey(plan->overpay) < overpayKey(chosen->overpay))
            chosen = plan;
    }
    return {{pair.watch, pair.amount, chosen->submit}, chosen->wins, chosen->overpay};
}

// The first `count` watch seconds and amounts, each at its best submit moment, best first.
// The plan winning the most of all comes with every watch second and amount that has a
// plan within the tolerance of it, these ranked among themselves; then the same for the
// rest. So the first has the least 多付 of all the plans within the tolerance of the best.
std::vector<Candidate> ranked(const ChanceBacktest &backtest, const TypingTime &typing, std::size_t count)
{
    std::vector<Tried> tried;
    std::vector<Pair> pairs = tryAll(backtest, typing, tried);
    // Stable: watch seconds and amounts were tried in order.
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair &a, const Pair &b) { return a.most > b.most; });
    std::vector<Candidate> rows;
    for (auto group = pairs.begin(); group != pairs.end() && rows.size() < count;) {
        const double floor = group->most - ExpectedTolerance;
        const auto end = std::find_if(group, pairs.end(), [floor](const Pair &pair) { return pair.most < floor; });
        const auto first = static_cast<std::ptrdiff_t>(rows.size());
        for (auto pair = group; pair != end; ++pair)
            rows.push_back(bestOf(*pair, tried, floor));
        std::sort(rows.begin() + first, rows.end(), [](const Candidate &a, const Candidate &b) {
            return std::make_tuple(overpayKey(a.overpay), a.plan.watchSecond, a.plan.amount) <
                   std::make_tuple(overpayKey(b.overpay), b.plan.watchSecond, b.plan.amount);
        });
        group = end;
    }
    rows.resize(std::min(rows.size(), count));
    return rows;
}

} // namespace

std::vector<NextMonthPlan> bestForNextMonth(const ChanceBacktest &backtest, const TypingTime &typing, std::size_t count)
{
    const std::vector<Candidate> candidates = ranked(backtest, typing, count);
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
    const std::vector<Candidate> candidates = ranked(backtest, typing, 1);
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
