/*
 * Tallies over the months what a bid wins, ties and overpays, in one cell for each combination of
 * watch second, amount and arrival second. The constructor turns a month into prices by second and
 * adds it to the cells; without subtracts one through the same add, so the two stay exact
 * opposites. Expected figures weight a plan's cells by the arrival chances of its submit moment,
 * while chanceOn and monthChances go back to single months. Plans outside the tried grid throw
 * std::out_of_range. The heat map asks the backtest for one plan at a time.
 */
#include "auction/chance_backtest.h"

#include "auction/month_price.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kestrova {

namespace {

constexpr int FirstWatchSecond = FirstRowSecond;
// The close second is no watch second but is an arrival second, so this is smaller than the number
// of arrival seconds.
constexpr int WatchSecondCount = CloseSecond - FirstWatchSecond; // 20 to 59
// Amounts start at one step, not at zero: 3000 / 100 gives 30 of them.
constexpr int AmountCount = ChanceBacktest::LargestAmount / ChanceBacktest::AmountStep;
constexpr int SecondCount = ArrivalChances::SecondCount;

// The index of a second in the arrays by second. It checks nothing, so callers must keep the
// second from FirstRowSecond to CloseSecond.
std::size_t at(int second) { return static_cast<std::size_t>(second - FirstRowSecond); }

// Held by shared pointer to const, so that the copies made by without share one table instead of
// copying or recomputing it.
std::shared_ptr<const std::vector<ArrivalChances>> arrivalTable(const SendTiming &timing, Moment lastMoment)
{
    return std::make_shared<const std::vector<ArrivalChances>>(
        arrivalChancesFrom(ChanceBacktest::FirstSubmit, ChanceBacktest::LastSubmit, timing, lastMoment));
}

} // namespace

ChanceBacktest::ChanceBacktest(std::vector<Month> months, const BidRules &rules, const SendTiming &timing)
    : m_months(std::move(months)), m_rules(rules), m_timing(timing), m_arrivals(arrivalTable(timing, rules.lastMoment)),
      m_cells(static_cast<std::size_t>(WatchSecondCount) * AmountCount * SecondCount)
{
    // m_prices runs parallel to m_months: the same index means the same month in both.
    m_prices.reserve(m_months.size());
    for (const Month &month : m_months) {
        m_prices.push_back(pricesOf(month));
        add(m_prices.back(), 1);
    }
}

// Copies the cells and takes one month out, which spares adding all the others again. Shares are
// halves and overpaid sums whole numbers, so the subtraction leaves no rounding residue.
ChanceBacktest ChanceBacktest::without(std::size_t index) const
{
    ChanceBacktest fewer = *this;
    const auto offset = static_cast<std::ptrdiff_t>(index);
    // at() throws on a bad index before anything is erased. The prices come from this object, so
    // erasing from the copy cannot disturb them.
    fewer.add(m_prices.at(index), -1);
    fewer.m_months.erase(fewer.m_months.begin() + offset);
    fewer.m_prices.erase(fewer.m_prices.begin() + offset);
    return fewer;
}

ChanceBacktest::MonthPrices ChanceBacktest::pricesOf(const Month &month)
{
    MonthPrices prices;
    for (int second = FirstRowSecond; second <= CloseSecond; ++second) {
        // A bid may arrive in the close second but is not read there, so that entry of read stays
        // empty.
        if (second < CloseSecond)
            prices.read[at(second)] = monthPrice(month, rowOfSecond(second));
        prices.shown[at(second)] = priceShownAt(month, Moment::atSecond(second));
    }
    prices.close = monthPrice(month, CloseRow);
    return prices;
}

// With a close of 90000, a bid of 90300 gives share 1, overpaid 300 and one win; 90000 gives share
// 0.5 and one tie; 89900 gives nothing. A month without a close, or a bid off the whole steps,
// also gives nothing.
ChanceBacktest::Cell ChanceBacktest::outcomeIfTaken(const MonthPrices &month, int bid) const
{
    Cell outcome;
    if (!month.close || !m_rules.wholeSteps(bid))
        return outcome;
    if (bid > *month.close) {
        outcome.share = 1;
        outcome.overpaid = bid - *month.close;
        outcome.won = 1;
    } else if (bid == *month.close) {
        outcome.share = 0.5;
        outcome.tied = 1;
    }
    return outcome;
}

bool ChanceBacktest::taken(const MonthPrices &month, int bid, int arrivalSecond) const
{
    // The window is set by the price at arrival, not by the one the bid was built from. With no
    // price shown the bid is not taken.
    const std::optional<int> &met = month.shown[at(arrivalSecond)];
    return met && m_rules.withinWindow(bid, *met);
}

// Applies to one month the same two tests as add, so chanceOn agrees with what that month put into
// the cells. The seconds are not checked here.
ChanceBacktest::Cell ChanceBacktest::outcomeOn(const MonthPrices &month, int watchSecond, int amount,
                                               int arrivalSecond) const
{
    const std::optional<int> &read = month.read[at(watchSecond)];
    if (!read || !taken(month, *read + amount, arrivalSecond))
        return {};
    return outcomeIfTaken(month, *read + amount);
}

void ChanceBacktest::requireTried(int watchSecond, int amount)
{
    if (watchSecond < FirstWatchSecond || watchSecond >= CloseSecond || amount % AmountStep != 0 ||
        amount < AmountStep || amount > LargestAmount)
        throw std::out_of_range("not a plan the backtest tried");
}

// Arrival second varies fastest, so the cells of one watch second and amount lie side by side.
// Callers rely on this: they take the index for FirstRowSecond and step on with at(second). For
// watch second 21, amount 300 and arrival 22 it is (1 * 30 + 2) * SecondCount + 2.
std::size_t ChanceBacktest::cellIndex(int watchSecond, int amount, int arrivalSecond)
{
    requireTried(watchSecond, amount);
    if (arrivalSecond < FirstRowSecond || arrivalSecond > CloseSecond)
        throw std::out_of_range("not an arrival second the backtest tried");
    const auto watch = static_cast<std::size_t>(watchSecond - FirstWatchSecond);
    const auto step = static_cast<std::size_t>(amount / AmountStep - 1);
    return (watch * AmountCount + step) * SecondCount + at(arrivalSecond);
}

void ChanceBacktest::add(const MonthPrices &month, int sign)
{
    for (int watch = FirstWatchSecond; watch < CloseSecond; ++watch) {
        const std::optional<int> &read = month.read[at(watch)];
        if (!read)
            continue;
        for (int amount = AmountStep; amount <= LargestAmount; amount += AmountStep) {
            // What the bid comes to does not depend on when it arrives; whether it is taken does.
            const int bid = *read + amount;
            const Cell outcome = outcomeIfTaken(month, bid);
            // A losing bid would add zeros in every second, so the window tests are skipped.
            if (outcome.won + outcome.tied == 0)
                continue;
            Cell *cells = &m_cells[cellIndex(watch, amount, FirstRowSecond)];
            for (int second = FirstRowSecond; second <= CloseSecond; ++second) {
                if (!taken(month, bid, second))
                    continue;
                Cell &cell = cells[at(second)];
                cell.share += sign * outcome.share;
                cell.overpaid += sign * outcome.overpaid;
                cell.won += sign * outcome.won;
                cell.tied += sign * outcome.tied;
            }
        }
    }
}

std::pair<int, int> ChanceBacktest::winningSeconds(int watchSecond, int amount) const
{
    const Cell *cells = &m_cells[cellIndex(watchSecond, amount, FirstRowSecond)];
    // Starts as an empty range beyond both ends, so a plan that wins nothing overlaps no arrival
    // range. Between the two results there may still be seconds that win nothing.
    std::pair<int, int> seconds{CloseSecond + 1, FirstRowSecond - 1};
    for (int second = FirstRowSecond; second <= CloseSecond; ++second) {
        if (cells[at(second)].won + cells[at(second)].tied > 0) {
            seconds.first = std::min(seconds.first, second);
            seconds.second = second;
        }
    }
    return seconds;
}

// The table holds one entry for each tenth from FirstSubmit: a submit 12 tenths later reads entry
// 12. The reference lasts as long as some backtest sharing the table.
const ArrivalChances &ChanceBacktest::arrivalsFrom(Moment submit) const
{
    if (submit < FirstSubmit || submit > LastSubmit)
        throw std::out_of_range("not a submit moment the backtest tried");
    return (*m_arrivals)[static_cast<std::size_t>(submit.tenths() - FirstSubmit.tenths())];
}

ChanceBacktest::Expected ChanceBacktest::expected(int watchSecond, int amount, Moment submit) const
{
    const ArrivalChances &arrivals = arrivalsFrom(submit);
    const Cell *cells = &m_cells[cellIndex(watchSecond, amount, FirstRowSecond)];
    Expected figures;
    // The chances of arriving too early or too late are not in this sum, so they add neither wins
    // nor overpay.
    for (int second = arrivals.firstSecond; second <= arrivals.lastSecond; ++second) {
        const double chance = arrivals.bySecond[at(second)];
        figures.wins += chance * cells[at(second)].share;
        figures.overpaid += chance * cells[at(second)].overpaid;
    }
    return figures;
}

double ChanceBacktest::expectedWins(const PlanChoice &plan) const
{
    return expected(plan.watchSecond, plan.amount, plan.submit).wins;
}

// A tie adds half a win to the divisor and nothing to the sum: a sure win 300 over the close and a
// sure tie give 300 / 1.5 = 200.
std::optional<double> ChanceBacktest::overpay(const PlanChoice &plan) const
{
    const Expected figures = expected(plan.watchSecond, plan.amount, plan.submit);
    if (figures.wins <= 0)
        return std::nullopt;
    return figures.overpaid / figures.wins;
}

double ChanceBacktest::chanceOn(std::size_t index, const PlanChoice &plan) const
{
    const ArrivalChances &arrivals = arrivalsFrom(plan.submit);
    // outcomeOn indexes the price arrays unchecked, so the plan must be tested first.
    requireTried(plan.watchSecond, plan.amount);
    double chance = 0;
    for (int second = arrivals.firstSecond; second <= arrivals.lastSecond; ++second)
        chance += arrivals.of(second) * outcomeOn(m_prices.at(index), plan.watchSecond, plan.amount, second).share;
    return chance;
}

ExactCount ChanceBacktest::exactAt(int watchSecond, int amount, Moment arrival) const
{
    // An arrival outside the permitted moments is an ordinary outcome that wins nothing, so it
    // gives zero counts rather than the exception cellIndex would throw.
    if (arrival > m_rules.lastMoment || arrival < FirstMoment)
        return {};
    const Cell &cell = m_cells[cellIndex(watchSecond, amount, arrival.second())];
    return {cell.won, cell.tied};
}

ExactCount ChanceBacktest::exactAtCentre(const PlanChoice &plan) const
{
    // In twentieths: the centre of the range may fall on a half tenth.
    const int twentieths = 2 * plan.submit.tenths() + m_timing.delay.fromTenths + m_timing.delay.toTenths;
    // Compared before halving: a centre half a tenth past the last moment is late, though halving
    // would round it down onto that moment. A submit of 550 tenths with a delay of 3 to 8 gives
    // 1111 twentieths, which halves to 555.
    if (twentieths > 2 * m_rules.lastMoment.tenths())
        return {};
    return exactAt(plan.watchSecond, plan.amount, Moment::inTenths(twentieths / 2));
}

// Judges the months afresh from their tables rather than from the cells, which hold only sums. The
// result is in the order of months().
std::vector<MonthChance> ChanceBacktest::monthChances(const PlanChoice &plan) const
{
    const ArrivalChances &arrivals = arrivalsFrom(plan.submit);
    std::vector<MonthChance> chances;
    chances.reserve(m_months.size());
    for (const Month &month : m_months)
        chances.push_back(monthChance(month, plan.watchSecond, plan.amount, arrivals, m_rules));
    return chances;
}

std::string expectedWinsWords(double expected, int months)
{
    // Rounding to whole tenths first carries properly: 3.96 becomes 40 and reads 4.0. The figure
    // must not be negative, or the remainder would bring its own sign.
    const long tenths = std::lround(expected * 10);
    return std::to_string(months) + " 个月中预计成交 " + std::to_string(tenths / 10) + "." +
           std::to_string(tenths % 10) + " 个";
}

// The amounts and submit moments must be ones the backtest tried, or its exception passes through.
ChanceHeatMap chanceHeatMap(const ChanceBacktest &backtest, int watchSecond, std::vector<int> amounts,
                            std::vector<Moment> submits, const TypingTime &typing)
{
    ChanceHeatMap map;
    map.months = backtest.monthCount();
    map.amounts = std::move(amounts);
    map.submits = std::move(submits);
    const int earliest = typing.earliestSubmitTenths(watchSecond);
    map.cells.reserve(map.submits.size());
    for (const Moment submit : map.submits) {
        std::vector<std::optional<ChanceHeatMap::Cell>> row;
        row.reserve(map.amounts.size());
        for (const int amount : map.amounts) {
            if (submit.tenths() < earliest) {
                // An empty cell keeps the later amounts in their columns.
                row.emplace_back();
                continue;
            }
            const PlanChoice plan{watchSecond, amount, submit};
            row.emplace_back(ChanceHeatMap::Cell{backtest.expectedWins(plan), backtest.exactAtCentre(plan)});
        }
        map.cells.push_back(std::move(row));
    }
    return map;
}

} // namespace kestrova
