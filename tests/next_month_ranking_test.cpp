// 最佳方案 ranked for the next month, and the interval a share of wins may lie in.
#include "auction/next_month_ranking.h"
#include "generated_months.h"
#include "month_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace kestrova;

namespace {

const BidRules Usual;
const SendTiming ByHand{{0, 0.3, 0}, {5, 5}}; // the assumed send error, 0.5 s on the way

// 88200 up to 54 s, 88000 from 55 s, closing at 88000. Read before 55 s a bid wins arriving
// before 55 s with up to +300 (多付 300 to 500), or after it with +100 only (多付 300); read
// from 55 s on, +100 to +300 win (多付 100 to 300) if in by the close.
const Month Falling = steppedMonth("降", {{0, 88200}, {rowOfSecond(55), 88000}});

std::string described(const PlanChoice &plan)
{
    const int tenths = plan.submit.tenths();
    return std::to_string(plan.watchSecond) + "+" + std::to_string(plan.amount) + "@" + std::to_string(tenths / 10) +
           "." + std::to_string(tenths % 10);
}

} // namespace

// Typing 3.8 s, 55 s's plans are sent at 58.8 s at the soonest: arriving around 59.3, they
// are in by the close but for Φ(-0.7 / 0.3) = Φ(-2.333) = 0.00982: within 0.01 of the plans
// read earlier, that are sure, and paying less over the close they come first.
TEST(NextMonthRanking, FiguresWithinAHundredthAreEqualAndLessPaidOverTheCloseGoesFirst)
{
    const ChanceBacktest backtest({Falling}, Usual, ByHand);
    const std::vector<NextMonthPlan> best = bestForNextMonth(backtest, TypingTime{3.8, 5}, 4);
    ASSERT_EQ(best.size(), 4u);
    EXPECT_EQ(described(best[0].plan), "55+100@58.8");
    EXPECT_EQ(described(best[1].plan), "55+200@58.8");
    // 多付 300 alike: the earlier watch second; of its submit moments the first.
    EXPECT_EQ(described(best[2].plan), "20+100@23.8");
    EXPECT_EQ(described(best[3].plan), "21+100@24.8");

    EXPECT_NEAR(best[0].expected, 1 - 0.00982, 1e-5);
    ASSERT_TRUE(best[0].overpay);
    EXPECT_NEAR(*best[0].overpay, 100, 1e-9);
    EXPECT_NEAR(*best[2].overpay, 300, 1e-9);
    EXPECT_EQ(best[0].exact, (ExactCount{1, 0})) << "59.3 s, in time";
    EXPECT_EQ(best[0].interval.text(), "20.7%–100%") << "1 of 1";
    EXPECT_EQ(best[0].worstMonth, "降：机会 99%：58.0–60.0 秒到达成交，60.0 秒后未到达");
    EXPECT_EQ(bestChoice(backtest, TypingTime{3.8, 5}), best[0].plan);
}

// Typing 3.9 s, 55 s's plans arrive around 59.4 and miss the close by Φ(-2) = 0.0228: more
// than a hundredth below the sure plans, they fall behind every one of them.
TEST(NextMonthRanking, MoreExpectedWinsComeFirstWhateverThePrice)
{
    const ChanceBacktest backtest({Falling}, Usual, ByHand);
    const std::vector<NextMonthPlan> best = bestForNextMonth(backtest, TypingTime{3.9, 5}, 200);
    ASSERT_FALSE(best.empty());
    EXPECT_EQ(described(best[0].plan), "20+100@23.9");
    const auto late = std::find_if(best.begin(), best.end(), [](const NextMonthPlan &row) {
        return row.plan.watchSecond == 55 && row.plan.amount == 100;
    });
    ASSERT_NE(late, best.end());
    EXPECT_NEAR(late->expected, 1 - 0.02275, 1e-5);
    for (auto row = best.begin(); row != late; ++row)
        EXPECT_GT(row->expected, 0.99) << described(row->plan);
}

// On the built-in months under the usual timing: each row says what the backtest says of
// its plan, is carried out in time, and stands in the order.
TEST(NextMonthRanking, RowsAreTheBacktestsFiguresInOrder)
{
    const std::vector<Month> months = MonthTable().months();
    const ChanceBacktest backtest(months, Usual, {SendError(), DelayRange()});
    const std::vector<NextMonthPlan> best = bestForNextMonth(backtest, TypingTime(), 10);
    ASSERT_EQ(best.size(), 10u);
    for (std::size_t i = 0; i < best.size(); ++i) {
        const NextMonthPlan &row = best[i];
        EXPECT_NEAR(row.expected, backtest.expectedWins(row.plan), 1e-12);
        EXPECT_GE(row.plan.submit.tenths(), TypingTime().earliestSubmitTenths(row.plan.watchSecond));
        EXPECT_EQ(row.exact, backtest.exactAtCentre(row.plan));
        EXPECT_FALSE(row.worstMonth.empty());
        EXPECT_LE(row.expected, best[0].expected + 1e-12) << "none above the first";
    }
    // The plan that wins five arriving exactly in 59 loses three of them a tenth sooner: it
    // is no longer the best.
    EXPECT_LT(backtest.expectedWins({55, 600, Moment::inTenths(585)}), best[0].expected - ExpectedTolerance);
}

// The built-in months sent on time at 0.5 s (bids by hand in the chances' tests).
TEST(NextMonthRanking, TheWorstMonthIsTheLeastLikelyThenTheLeastOverTheClose)
{
    const ChanceBacktest backtest(MonthTable().months(), Usual, {SendError::none(), {5, 5}});
    // 55 s + 600 arriving in 59 wins all five, 1月 by 100 the first of the least.
    EXPECT_EQ(worstMonthText(backtest.monthChances({55, 600, Moment::inTenths(586)})), "1月：必成：成交，高出收盘 100");
    // 51 s + 700: 1月 and 4月 tie, 1月 first.
    EXPECT_EQ(worstMonthText(backtest.monthChances({51, 700, Moment::inTenths(585)})), "1月：一半机会：平价");
    // 55 s + 600 arriving in 58: 2月 3月 5月 refused, bids 200 / 100 / 100 over their closes.
    EXPECT_EQ(worstMonthText(backtest.monthChances({55, 600, Moment::inTenths(580)})),
              "3月：无机会：超出区间 +400（价格 89000）");
    EXPECT_EQ(worstMonthText({}), "");
}

// The first plan by brute force, every plan taken alone by the rule as it reads: of the
// plans within a hundredth of the most expected wins, the least 多付, then the earliest
// watch second, the smallest amount, the earliest submit moment.
TEST(NextMonthRanking, TheFirstPlanIsTheRuleAppliedToEveryPlan)
{
    std::mt19937 random(1218);
    const SendTiming timings[] = {{SendError(), DelayRange()}, {{-1, 0.5, 20}, {0, 12}}, {SendError(), {5, 5}}};
    for (int trial = 0; trial < 6; ++trial) {
        std::vector<Month> months = MonthTable().months();
        for (int added = 0; added < trial; ++added)
            months.push_back(generatedMonth(random, "生成" + std::to_string(added)));
        const SendTiming &timing = timings[trial % 3];
        const TypingTime typing{2.0 + trial * 0.4, 5};
        const ChanceBacktest backtest(months, Usual, timing);

        double most = 0;
        for (int watch = 20; watch < 60; ++watch) {
            for (int amount = 100; amount <= 3000; amount += 100) {
                for (int tenths = typing.earliestSubmitTenths(watch); tenths < 600; ++tenths)
                    most = std::max(most, backtest.expectedWins({watch, amount, Moment::inTenths(tenths)}));
            }
        }
        std::optional<PlanChoice> best;
        double leastPaid = 0;
        for (int watch = 20; watch < 60; ++watch) {
            for (int amount = 100; amount <= 3000; amount += 100) {
                for (int tenths = typing.earliestSubmitTenths(watch); tenths < 600; ++tenths) {
                    const PlanChoice plan{watch, amount, Moment::inTenths(tenths)};
                    if (backtest.expectedWins(plan) < most - ExpectedTolerance)
                        continue;
                    const double paid = *backtest.overpay(plan);
                    if (!best || paid < leastPaid - 1e-6) {
                        best = plan;
                        leastPaid = paid;
                    }
                }
            }
        }
        ASSERT_TRUE(best);
        EXPECT_EQ(bestChoice(backtest, typing), best) << "trial " << trial;
    }
}

TEST(NextMonthRanking, NoPlanThatWinsNothingIsRanked)
{
    // Closing 3000 over every price: no amount the plans try wins.
    const Month out = steppedMonth("远", {{0, 88000}, {CloseRow, 91100}});
    const ChanceBacktest backtest({out}, {0, 100, CloseMoment}, ByHand);
    EXPECT_TRUE(bestForNextMonth(backtest, TypingTime(), 10).empty());
    EXPECT_FALSE(bestChoice(backtest, TypingTime()));
}

// 95 % Wilson intervals by hand: z = 1.96, z² = 3.8415; for x of n the centre is (x/n +
// z²/2n) / (1 + z²/n) and the half width z / (1 + z²/n) √(p(1-p)/n + z²/4n²).
TEST(WilsonInterval, HoldsWhereTheShareMayTrulyLie)
{
    EXPECT_EQ(wilsonInterval(5, 5).text(), "56.6%–100%"); // 1 / (1 + 0.7683)
    EXPECT_NEAR(wilsonInterval(5, 5).low, 0.5655, 1e-4);
    EXPECT_EQ(wilsonInterval(0, 5).text(), "0%–43.4%");
    EXPECT_EQ(wilsonInterval(3, 5).text(), "23.1%–88.2%"); // 0.5566 ∓ 0.3258
    EXPECT_EQ(wilsonInterval(12, 24).text(), "31.4%–68.6%");
    EXPECT_EQ(wilsonInterval(0, 0).text(), "0%–100%") << "no months: anything";
}
