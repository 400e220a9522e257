#include "auction/rise_plan.h"
#include "auction/rise_table.h"
#include "month_fixtures.h"

#include <gtest/gtest.h>

using namespace kestrova;

namespace {

// Worked out by hand, the rise to the close from each row:
//   rows 0-9 (20 s-29 s)    平 0, 半 150, 涨 1400
//   rows 10-29 (30 s-49 s)  平 0, 半 150, 涨 400
//   row 30 (50 s)           平 0, 半 150, 涨 0
//   rows 31-39 (51 s-59 s)  all level
const std::vector<Month> Three = {
    steppedMonth("平", {{0, 88000}}),
    steppedMonth("半", {{0, 88000}, {31, 88150}}),
    steppedMonth("涨", {{0, 87000}, {10, 88000}, {30, 88400}}),
};

// The plan of a cell of the table of `months`, sent at 55.0 s with half a second's delay
// under the usual rules.
std::string planOf(const std::vector<Month> &months, int row, int amount)
{
    const Plan plan{secondOfRow(row), amount, Moment::inTenths(550), 5, true};
    return planText(RiseTable(months), row, amount, plan.submit, tryPlan(months, plan, BidRules()));
}

} // namespace

TEST(RiseTable, HasARowPerSecondAndAColumnPer100UpToTheLargestRise)
{
    const RiseTable table(Three);
    EXPECT_EQ(table.rowCount(), 40);
    EXPECT_EQ(secondOfRow(0), 20);
    EXPECT_EQ(secondOfRow(39), 59);
    ASSERT_EQ(table.amounts().size(), 14u);
    EXPECT_EQ(table.amounts().front(), 100);
    EXPECT_EQ(table.amounts().back(), 1400);
    EXPECT_TRUE(RiseTable({Three[0]}).amounts().empty()) << "a month that never rises needs no amount";
    EXPECT_EQ(RiseTable({Three[1]}).amounts(), (std::vector<int>{100, 200})) << "150 needs the 200 column";
}

TEST(RiseTable, CountsTheMonthsEachAmountCovers)
{
    const RiseTable table(Three);
    const struct {
        int row;
        int amount;
        int covered;
        std::vector<std::string> notCovered;
    } cases[] = {
        {0, 100, 1, {"半", "涨"}},  {0, 200, 2, {"涨"}},  {0, 1300, 2, {"涨"}}, {0, 1400, 3, {}},
        {10, 100, 1, {"半", "涨"}}, {10, 300, 2, {"涨"}}, {10, 400, 3, {}},     {30, 100, 2, {"半"}},
        {30, 200, 3, {}},           {35, 100, 3, {}},     {39, 1400, 3, {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(table.covered(c.row, c.amount), c.covered) << "row " << c.row << " +" << c.amount;
        EXPECT_EQ(table.notCovered(c.row, c.amount), c.notCovered) << "row " << c.row << " +" << c.amount;
    }
}

TEST(RiseTable, QuantilesAreTheSmallestRisesThatCoverTheirShare)
{
    // A fourth month rising 2000 from every second: four months, so 75 % is three of them
    // and 90 % all four.
    std::vector<Month> four = Three;
    four.push_back(steppedMonth("快", {{0, 86000}, {CloseRow, 88000}}));
    const RiseTable table(four);
    const struct {
        int row;
        int p75;
        int p90;
        int all;
    } cases[] = {{0, 1400, 2000, 2000}, {10, 400, 2000, 2000}, {30, 150, 2000, 2000}, {35, 0, 2000, 2000}};
    for (const auto &c : cases) {
        EXPECT_EQ(table.quantile(c.row, 75), c.p75) << "row " << c.row;
        EXPECT_EQ(table.quantile(c.row, 90), c.p90) << "row " << c.row;
        EXPECT_EQ(table.quantile(c.row, 100), c.all) << "row " << c.row;
    }
    EXPECT_EQ(RiseTable(Three).quantile(35, 100), 0) << "all level";
}

TEST(RiseTable, AMonthWithoutAPriceAtASecondIsNotCounted)
{
    Month late = steppedMonth("迟", {{0, 88000}});
    for (int row = 0; row < 10; ++row)
        late.cells[static_cast<std::size_t>(row)].clear();
    const RiseTable table({Three[0], late});
    EXPECT_EQ(table.covered(0, 100), 1);
    EXPECT_EQ(table.covered(10, 100), 2);
    EXPECT_EQ(RiseTable({late}).quantile(0, 100), std::nullopt);
    EXPECT_EQ(planOf({Three[0], late}, 0, 100), "20秒加100，55.0秒出价：覆盖 1 个月，按出价区间成交 1 个（1 个无价格）")
        << "of the one month priced then";
    EXPECT_EQ(planOf({late}, 0, 100), "20秒加100，55.0秒出价：没有月份在这一秒有价格");
}

// One month from 10000 at 11:29:20 to 99999 at the close: 30 columns of 100 to 3000, then
// ten of 8700 (86999 beyond 3000, a tenth rounded up to hundreds) to 90000.
TEST(RiseTable, ARiseFarAboveTheUsualIsReachedInCoarserSteps)
{
    const RiseTable table({steppedMonth("远", {{0, 10000}, {CloseRow, 99999}})});
    const std::vector<int> &amounts = table.amounts();
    ASSERT_EQ(amounts.size(), 40u);
    EXPECT_EQ(amounts[29], 3000);
    EXPECT_EQ(amounts[30], 11700);
    EXPECT_EQ(amounts.back(), 90000);
    EXPECT_EQ(table.covered(0, amounts.back()), 1);
    EXPECT_EQ(table.covered(0, amounts[38]), 0);
}

// A cell's plan, by hand from the rises above: at 30 s 平 rises 0, 半 150, 涨 400. Sent at
// 55.0 s, each bid meets 88000, 88150 and 88400: +400 on 平 is out of the 300 window, +100
// on 半 and 涨 is short of their closes, 88150 and 88400, by 50 and 300 (+200 on 涨 by 200);
// +400 on 涨 is its close itself, a tie.
TEST(RiseTable, ACellStatesThePlanItStandsForAndWhatTheAuctionMakesOfIt)
{
    EXPECT_EQ(planOf(Three, 10, 100),
              "30秒加100，55.0秒出价：覆盖 1 个月，按出价区间成交 1 个（1 个差 50、1 个差 300）");
    EXPECT_EQ(planOf(Three, 10, 200), "30秒加200，55.0秒出价：覆盖 2 个月，按出价区间成交 2 个（1 个差 200）");
    EXPECT_EQ(planOf(Three, 10, 400),
              "30秒加400，55.0秒出价：覆盖 3 个月，按出价区间成交 1 个（1 个平价、1 个超出区间）");
    // Sent on the moment with a delay of exactly 0.5 s, the same outcomes: a win and half a tie.
    EXPECT_EQ(expectedPlanText(Three, 30, 400, Moment::inTenths(550), {SendError::none(), {5, 5}}, BidRules()),
              "；按你的出价时刻预计：3 个月中预计成交 1.5 个（延迟 0.5 秒；出价时刻 准时）");
}
