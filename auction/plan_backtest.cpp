/*
 * Judges each combination of watch second, amount and arrival second against the months once, at
 * construction, so that later questions are table lookups. Each month is first reduced to its
 * price per second; the constructor then walks the combinations in one fixed nesting, filling a
 * flat table of wins and smallest margins, and notes each watch second's largest rise. cell()
 * turns a combination back into an index, so its formula and the constructor's nesting must change
 * together.
 */
#include "auction/plan_backtest.h"

#include "auction/month_price.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace kestrova {

namespace {

constexpr int FirstWatchSecond = PlanBacktest::FirstWatchSecond;
constexpr int WatchSecondCount = PlanBacktest::LastWatchSecond - FirstWatchSecond + 1;
constexpr int ArrivalSecondCount = CloseSecond - FirstRowSecond + 1; // 20 to the close
constexpr int AmountCount = PlanBacktest::LargestAmount / PlanBacktest::AmountStep;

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
        // The close has no slot in read: watch seconds 20 to 59 fill indices 0 to 39, while shown
        // has one more entry for an arrival in the close's second.
        if (second < CloseSecond)
            prices.read[at] = monthPrice(month, rowOfSecond(second));
        prices.shown[at] = priceShownAt(month, Moment::atSecond(second));
    }
    prices.close = monthPrice(month, CloseRow);
    return prices;
}

} // namespace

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
            // A month missing either price is passed over, and one that falls to the close leaves
            // the rise as it was, so the figure is at least 0.
            if (month.read[watch] && month.close)
                m_largestRise[watch] = std::max(m_largestRise[watch], *month.close - *month.read[watch]);
        }
        for (int amount = AmountStep; amount <= LargestAmount; amount += AmountStep) {
            for (std::size_t arrival = 0; arrival < ArrivalSecondCount; ++arrival, ++cell) {
                // A cell without a win keeps this maximum as its margin; smallestMargin() checks
                // won() first, so callers get none instead.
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
    // Without the remainder check an amount of 750 would divide down to the cell of 700 and return
    // its figures.
    if (watchSecond < FirstWatchSecond || watchSecond > LastWatchSecond || amount % AmountStep != 0 ||
        amount < AmountStep || amount > LargestAmount || arrivalSecond < FirstRowSecond || arrivalSecond > CloseSecond)
        throw std::out_of_range("not a plan the backtest tried");
    const auto watch = static_cast<std::size_t>(watchSecond - FirstWatchSecond);
    const auto step = static_cast<std::size_t>(amount / AmountStep - 1);
    const auto arrival = static_cast<std::size_t>(arrivalSecond - FirstRowSecond);
    // Watch second 48, amount 700 and arrival second 55 give 28, 6 and 35, hence index (28 * 30 +
    // 6) * 41 + 35 = 34721.
    return m_cells[(watch * AmountCount + step) * ArrivalSecondCount + arrival];
}

int PlanBacktest::won(int watchSecond, int amount, Moment arrival) const
{
    // Lateness is settled before the table is asked, as a cell covers a whole second and can't
    // tell a tenth past the last moment. A late arrival thus gives 0 even for a plan that cell()
    // would throw on.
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
    // Rounds up to a whole step: a rise of 650 with a window of 300 makes 950, shown up to 1000.
    // The clamp comes last, so LargestAmount also limits atLeast.
    const int largest =
        std::clamp(std::max(atLeast, (rise + AmountStep - 1) / AmountStep * AmountStep), AmountStep, LargestAmount);
    std::vector<int> amounts;
    for (int amount = AmountStep; amount <= largest; amount += AmountStep)
        amounts.push_back(amount);
    return amounts;
}

} // namespace kestrova
