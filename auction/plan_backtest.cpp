#include "auction/plan_backtest.h"

#include "auction/month_price.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <tuple>

namespace kestrova {

namespace {

constexpr int FirstWatchSecond = FirstRowSecond;
constexpr int WatchSecondCount = CloseSecond - FirstWatchSecond;     // 20 to 59
constexpr int ArrivalSecondCount = CloseSecond - FirstRowSecond + 1; // 20 to the close
constexpr int AmountCount = PlanBacktest::LargestAmount / PlanBacktest::AmountStep;

int tenthsOf(double seconds) { return static_cast<int>(std::lround(seconds * 10)); }

// A month's prices as the plans meet them.
struct MonthPrices {
    std::array<std::optional<int>, WatchSecondCount> read;    // by watch second: the grid's price there
    std::array<std::optional<int>, ArrivalSecondCount> shown; // by arrival second
    std::optional<int> close;
};

MonthPrices pricesOf(const Month &month)
{
    MonthPrices prices;
    for (int second = FirstRowSecond; second <= CloseSecond; ++second) {
        const auto at = static_cast<std::size_t>(second - FirstRowSecond);
        if (second < CloseSecond)
            prices.read[at] = monthPrice(month, rowOfSecond(second));
        prices.shown[at] = priceShownAt(month, Moment::atSecond(second));
    }
    prices.close = monthPrice(month, CloseRow);
    return prices;
}

} // namespace

Moment submitOf(const replay::Plan &plan) { return Moment::inTenths(tenthsOf(plan.submitSecond)); }

Moment arrivalOf(const replay::Plan &plan) { return Moment::inTenths(submitOf(plan).tenths() + tenthsOf(plan.delay)); }

std::vector<PlanOnMonth> tryPlan(const std::vector<Month> &months, const replay::Plan &plan, const BidRules &rules)
{
    std::vector<PlanOnMonth> outcomes;
    outcomes.reserve(months.size());
    for (const Month &month : months) {
        PlanOnMonth outcome{month.header, std::nullopt, {}};
        if (const std::optional<int> price = monthPrice(month, rowOfSecond(plan.watchSecond))) {
            outcome.bid = *price + plan.add;
            outcome.judgement = judgeBid(month, *outcome.bid, arrivalOf(plan), rules);
        }
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

int wonCount(const std::vector<PlanOnMonth> &outcomes)
{
    return static_cast<int>(
        std::count_if(outcomes.begin(), outcomes.end(), [](const PlanOnMonth &o) { return o.judgement.won(); }));
}

PlanBacktest::PlanBacktest(const std::vector<Month> &months, const BidRules &rules)
    : m_monthCount(static_cast<int>(months.size())), m_rules(rules), m_largestRise(WatchSecondCount, 0),
      m_cells(static_cast<std::size_t>(WatchSecondCount) * AmountCount * ArrivalSecondCount)
{
    std::vector<MonthPrices> prices;
    prices.reserve(months.size());
    for (const Month &month : months)
        prices.push_back(pricesOf(month));

    auto cell = m_cells.begin();
    for (std::size_t watch = 0; watch < WatchSecondCount; ++watch) {
        for (const MonthPrices &month : prices) {
            if (month.read[watch] && month.close)
                m_largestRise[watch] = std::max(m_largestRise[watch], *month.close - *month.read[watch]);
        }
        for (int amount = AmountStep; amount <= LargestAmount; amount += AmountStep) {
            for (std::size_t arrival = 0; arrival < ArrivalSecondCount; ++arrival, ++cell) {
                int smallest = std::numeric_limits<int>::max();
                for (const MonthPrices &month : prices) {
                    const std::optional<int> &met = month.shown[arrival];
                    if (!month.read[watch] || !met || !month.close)
                        continue;
                    const int bid = *month.read[watch] + amount;
                    // A bid at the close itself is 平价, as the judge says: not a win.
                    if (!rules.wholeSteps(bid) || !rules.withinWindow(bid, *met) || bid <= *month.close)
                        continue;
                    ++cell->won;
                    smallest = std::min(smallest, bid - *month.close);
                }
                cell->smallestMargin = smallest;
            }
        }
    }
}

const PlanBacktest::Cell &PlanBacktest::cell(int watchSecond, int amount, int arrivalSecond) const
{
    if (watchSecond < FirstWatchSecond || watchSecond >= CloseSecond || amount % AmountStep != 0 ||
        amount < AmountStep || amount > LargestAmount || arrivalSecond < FirstRowSecond || arrivalSecond > CloseSecond)
        throw std::out_of_range("not a plan the backtest tried");
    const auto watch = static_cast<std::size_t>(watchSecond - FirstWatchSecond);
    const auto step = static_cast<std::size_t>(amount / AmountStep - 1);
    const auto arrival = static_cast<std::size_t>(arrivalSecond - FirstRowSecond);
    return m_cells[(watch * AmountCount + step) * ArrivalSecondCount + arrival];
}

int PlanBacktest::won(int watchSecond, int amount, Moment arrival) const
{
    if (arrival > m_rules.lastMoment)
        return 0;
    return cell(watchSecond, amount, arrival.second()).won;
}

std::optional<int> PlanBacktest::smallestMargin(int watchSecond, int amount, Moment arrival) const
{
    if (won(watchSecond, amount, arrival) == 0)
        return std::nullopt;
    return cell(watchSecond, amount, arrival.second()).smallestMargin;
}

std::vector<int> PlanBacktest::usefulAmounts(int watchSecond, int atLeast) const
{
    const int rise = m_largestRise.at(static_cast<std::size_t>(watchSecond - FirstWatchSecond)) + m_rules.window;
    const int largest =
        std::clamp(std::max(atLeast, (rise + AmountStep - 1) / AmountStep * AmountStep), AmountStep, LargestAmount);
    std::vector<int> amounts;
    for (int amount = AmountStep; amount <= largest; amount += AmountStep)
        amounts.push_back(amount);
    return amounts;
}

PlanHeatMap planHeatMap(const PlanBacktest &backtest, int watchSecond, double delay, const TypingTime &typing)
{
    // Every half second, and every tenth where a tenth decides whether a bid is in time.
    constexpr int TenthsFromHalfSeconds = 58 * 10;
    PlanHeatMap map;
    map.months = backtest.monthCount();
    map.amounts = backtest.usefulAmounts(watchSecond, 1500);
    for (int tenths = 40 * 10; tenths <= LastMomentBeforeClose.tenths();
         tenths += tenths < TenthsFromHalfSeconds ? 5 : 1)
        map.submits.push_back(Moment::inTenths(tenths));
    const int earliest = typing.earliestSubmitTenths(watchSecond);
    const int delayTenths = tenthsOf(delay);
    for (const Moment submit : map.submits) {
        std::vector<std::optional<int>> row;
        row.reserve(map.amounts.size());
        for (const int amount : map.amounts) {
            if (submit.tenths() < earliest)
                row.emplace_back();
            else
                row.emplace_back(backtest.won(watchSecond, amount, Moment::inTenths(submit.tenths() + delayTenths)));
        }
        map.won.push_back(std::move(row));
    }
    return map;
}

namespace {

// Better first: more months won, then more with more delay, then the larger smallest margin.
auto rankOf(const RankedPlan &plan)
{
    return std::make_tuple(plan.won, plan.wonWithMoreDelay,
                           plan.smallestMargin.value_or(std::numeric_limits<int>::min()));
}

} // namespace

std::vector<RankedPlan> bestPlans(const PlanBacktest &backtest, double delay, const TypingTime &typing,
                                  std::size_t count)
{
    const int delayTenths = tenthsOf(delay);
    const int moreDelayTenths = delayTenths + 5;
    std::vector<RankedPlan> best;
    for (int watch = FirstWatchSecond; watch < CloseSecond; ++watch) {
        for (int amount = PlanBacktest::AmountStep; amount <= PlanBacktest::LargestAmount;
             amount += PlanBacktest::AmountStep) {
            std::optional<RankedPlan> chosen;
            for (int submit = typing.earliestSubmitTenths(watch); submit <= LastMomentBeforeClose.tenths(); ++submit) {
                RankedPlan plan;
                const Moment arrival = Moment::inTenths(submit + delayTenths);
                plan.won = backtest.won(watch, amount, arrival);
                plan.wonWithMoreDelay = backtest.won(watch, amount, Moment::inTenths(submit + moreDelayTenths));
                plan.smallestMargin = backtest.smallestMargin(watch, amount, arrival);
                // Of the submit moments that rank the same, the first: the most time to spare.
                if (!chosen || rankOf(plan) > rankOf(*chosen)) {
                    plan.plan = replay::Plan{watch, amount, submit / 10.0, delay, true};
                    chosen = plan;
                }
            }
            if (chosen && chosen->won > 0)
                best.push_back(*chosen);
        }
    }
    // Watch seconds and amounts were tried in order: a stable sort keeps the earlier and
    // smaller first among equals.
    std::stable_sort(best.begin(), best.end(),
                     [](const RankedPlan &a, const RankedPlan &b) { return rankOf(a) > rankOf(b); });
    best.resize(std::min(best.size(), count));
    for (RankedPlan &plan : best) {
        for (std::size_t d = 0; d < RankedPlan::Delays.size(); ++d) {
            plan.wonAt[d] =
                backtest.won(plan.plan.watchSecond, plan.plan.add,
                             Moment::inTenths(submitOf(plan.plan).tenths() + tenthsOf(RankedPlan::Delays[d])));
        }
    }
    return best;
}

std::string secondsWords(Moment moment)
{
    return std::to_string(moment.second()) + "." + std::to_string(moment.tenths() % 10) + "秒";
}

std::string planWords(const replay::Plan &plan)
{
    return std::to_string(plan.watchSecond) + "秒加" + std::to_string(plan.add) + "，" + secondsWords(submitOf(plan)) +
           "出价";
}

std::string delayWords(double delay)
{
    const int tenths = tenthsOf(delay);
    return "延迟 " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " 秒";
}

std::string planResultWords(const replay::Plan &plan, const std::vector<PlanOnMonth> &outcomes)
{
    return planWords(plan) + "，" + delayWords(plan.delay) + "：" + std::to_string(outcomes.size()) + " 个月中成交 " +
           std::to_string(wonCount(outcomes)) + " 个";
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
        if (!outcome.judgement.won())
            return outcome.header + "：" + outcome.judgement.textWithPrice();
        const int margin = *outcome.bid - *outcome.judgement.close;
        if (!worst || margin < *worst->bid - *worst->judgement.close)
            worst = &outcome;
    }
    if (!worst)
        return {};
    return worst->header + "：成交，高出收盘 " + std::to_string(*worst->bid - *worst->judgement.close);
}

} // namespace kestrova
