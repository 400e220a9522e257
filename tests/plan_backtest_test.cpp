// Plans tried on the built-in months under the auction's rules (a bid within 300 of the
// price shown when it arrives, in whole hundreds, by 11:30:00.0). The figures were worked
// out by hand from the grid: prices at 48 s 88700 / 88800 / 88700 / 88900 / 89000, at 51 s
// 88800 / 88900 / 88700 / 89000 / 89000, at 55 s 89000 / 89000 / 88800 / 89200 / 89100,
// at 57 s 89200 / 89100 / 89000 / 89400 / 89200, at 59 s 89400 / 89300 / 89200 / 89600 /
// 89400; closes 89500 / 89400 / 89300 / 89700 / 89600.
#include "auction/best_plans.h"
#include "auction/plan_backtest.h"
#include "auction/plan_heat_map.h"
#include "auction/plan_tried.h"
#include "month_fixtures.h"
#include "plan_fixtures.h"

#include <gtest/gtest.h>

#include <set>

using namespace kestrova;

namespace {

const std::vector<Month> BuiltIn = MonthTable().months();
const BidRules Usual;

} // namespace

TEST(PlanBacktest, ALargeEarlyAmountWinsOnlyInTheLastSeconds)
{
    // 88400 + 1300 = 89700 everywhere: within 300 from 57 s in 4月, but its close (a tie);
    // from 59 s in 1月 and 5月, over their closes; never in 2月 and 3月, whose last prices are
    // 89300 and 89200.
    const PlanBacktest backtest(BuiltIn, Usual);
    for (int second = FirstRowSecond; second <= CloseSecond; ++second) {
        const int expected = second >= 59 ? 2 : 0;
        EXPECT_EQ(backtest.won(20, 1300, Moment::atSecond(second)), expected) << second;
    }
}

TEST(PlanBacktest, WithThreeSecondsOfTypingNothingSentBefore58AndAHalfWinsAll)
{
    const PlanBacktest backtest(BuiltIn, Usual);
    const TypingTime typing; // 3.0 s: the record is empty
    for (int watch = FirstRowSecond; watch < CloseSecond; ++watch) {
        const PlanHeatMap map = planHeatMap(backtest, watch, 5, typing);
        for (std::size_t row = 0; row < map.submits.size(); ++row) {
            for (const std::optional<int> &won : map.won[row]) {
                if (won == 5) {
                    EXPECT_GE(map.submits[row], Moment::inTenths(585)) << watch;
                }
            }
        }
    }
    const std::vector<RankedPlan> best = bestPlans(backtest, 5, typing, 10);
    ASSERT_FALSE(best.empty());
    EXPECT_EQ(best.front().won, 5);
    EXPECT_GE(best.front().plan.submit, Moment::inTenths(585));
}

TEST(PlanBacktest, EveryPlanCountsAsTheJudgeSaysUnderEveryRule)
{
    std::vector<Month> months = BuiltIn;
    months.push_back(raisedCopy(BuiltIn[3], "2026年11月", 1000, 30));
    Month gappy = raisedCopy(BuiltIn[1], "2026年12月", 0);
    for (int row = 25; row < 38; ++row)
        gappy.cells[static_cast<std::size_t>(row)].clear();
    months.push_back(gappy);
    for (const BidRules &rules : {Usual, BidRules{0, 100, CloseMoment}, BidRules{150, 50, CloseMoment}}) {
        const PlanBacktest backtest(months, rules);
        for (int watch = FirstRowSecond; watch < CloseSecond; ++watch) {
            for (int amount = 100; amount <= PlanBacktest::LargestAmount; amount += 100) {
                for (const int arrival : {watch * 10 + 3, 575, 599, 600, 601}) {
                    const Plan tried = plan(watch, amount, arrival - 5, 5);
                    const auto outcomes = tryPlan(months, tried, rules);
                    ASSERT_EQ(backtest.won(watch, amount, Moment::inTenths(arrival)), wonCount(outcomes))
                        << watch << " +" << amount << " at " << arrival;
                }
            }
        }
    }
}

TEST(PlanBacktest, TheBestPlansAreDistinctRankedAndCarriedOutInTime)
{
    const PlanBacktest backtest(BuiltIn, Usual);
    TypingTime typing;
    typing.seconds = 2.7;
    typing.rounds = 12;
    const std::vector<RankedPlan> best = bestPlans(backtest, 5, typing, 10);
    ASSERT_EQ(best.size(), 10U);
    std::set<std::pair<int, int>> seen;
    for (std::size_t i = 0; i < best.size(); ++i) {
        const RankedPlan &ranked = best[i];
        EXPECT_TRUE(seen.insert({ranked.plan.watchSecond, ranked.plan.add}).second);
        EXPECT_GE(ranked.plan.submit.tenths(), typing.earliestSubmitTenths(ranked.plan.watchSecond));
        EXPECT_EQ(ranked.won, wonCount(tryPlan(BuiltIn, ranked.plan, Usual)));
        EXPECT_EQ(ranked.wonAt[1], ranked.won); // the chosen delay is one of the four shown
        if (i > 0) {
            const RankedPlan &before = best[i - 1];
            EXPECT_GE(std::tie(before.won, before.wonWithMoreDelay), std::tie(ranked.won, ranked.wonWithMoreDelay));
        }
    }
}

TEST(PlanBacktest, TheHeatMapShowsHalfSecondsThenTenthsAndOnlyWhatCanBeTyped)
{
    const PlanBacktest backtest(BuiltIn, Usual);
    TypingTime typing;
    typing.seconds = 2.7;
    typing.rounds = 5;
    const PlanHeatMap map = planHeatMap(backtest, 48, 5, typing);
    EXPECT_EQ(map.months, 5);
    ASSERT_EQ(map.submits.size(), 36U + 20U);
    EXPECT_EQ(map.submits.front(), Moment::inTenths(400));
    EXPECT_EQ(map.submits[35], Moment::inTenths(575));
    EXPECT_EQ(map.submits[36], Moment::inTenths(580));
    EXPECT_EQ(map.submits.back(), Moment::inTenths(599));
    // The largest rise from 48 s is 800; with the window, 1100: at least +1500 shown.
    EXPECT_EQ(map.amounts.front(), 100);
    EXPECT_EQ(map.amounts.back(), 1500);
    for (std::size_t row = 0; row < map.submits.size(); ++row) {
        const bool typed = map.submits[row].tenths() >= 507; // 48 s + 2.7 s
        EXPECT_EQ(map.won[row].front().has_value(), typed) << row;
    }
    // 48 s + 700 sent at 55.0: refused everywhere (see above).
    EXPECT_EQ(map.won[30][6], 0);
}
