// A plan's chance under the bidder's timing, worked out by hand on the built-in months (the
// bid window 300, whole hundreds). Prices at 55 s 89000 / 89000 / 88800 / 89200 / 89100, at
// 51 s 88800 / 88900 / 88700 / 89000 / 89000, at 57 s 89200 / 89100 / 89000 / 89400 / 89200,
// at 58 s 89300 / 89100 / 89000 / 89500 / 89300, at 59 s 89400 / 89300 / 89200 / 89600 /
// 89400; closes 89500 / 89400 / 89300 / 89700 / 89600. Φ(-3.333) = 0.000429.
#include "auction/chance_backtest.h"
#include "generated_months.h"
#include "month_fixtures.h"

#include <gtest/gtest.h>

#include <random>

using namespace kestrova;

namespace {

const std::vector<Month> BuiltIn = MonthTable().months();
const BidRules Usual;
const SendError OnTime = SendError::none();
const SendError Assumed{0, 0.3, 0};

constexpr double Tail = 0.000429; // a bid arriving around 59.0 ± N(0, 0.3) before 58.0 or after 60.0

struct ChanceCase {
    const char *name;
    PlanChoice plan;
    SendTiming timing;
    std::vector<double> months; // each month's chance
    double expected;
    double overpay;
    ExactCount exact; // at the centre of the delay range
};

// A case by its name: printed byte by byte, its padding would be read uninitialised.
void PrintTo(const ChanceCase &c, std::ostream *out) { *out << c.name; }

class PlanChance : public testing::TestWithParam<ChanceCase> {};

const ChanceCase ChanceCases[] = {
    // Bids 89600 / 89600 / 89400 / 89800 / 89700, 100 / 200 / 100 / 100 / 100 over the close,
    // arriving over 58.8–59.2: in 58 2月 3月 5月 are 500 / 400 / 400 over the price met; in 59
    // every month is won. 多付: (100 + 200 × 0.5 + 100 × 0.5 + 100 + 100 × 0.5) / 3.5.
    {"CliffPlanOverAUniformDelay",
     {55, 600, Moment::inTenths(585)},
     {OnTime, {3, 7}},
     {1, 0.5, 0.5, 1, 0.5},
     3.5,
     400 / 3.5,
     {5, 0}},
    // Bids 89500 / 89500 / 89300 / 89700 / 89600 in 59: 2月 over its close, the rest at theirs.
    {"FourTiesAndAWin",
     {55, 500, Moment::inTenths(585)},
     {OnTime, {5, 5}},
     {0.5, 1, 0.5, 0.5, 0.5},
     3.0,
     100 / 3.0,
     {1, 4}},
    // The same, half landing in 58 (2月 refused at +400, the ties still ties), a few in 57
    // (2月 and 5月 refused at +400) and after the close.
    {"FourTiesAndAWinSentByHand",
     {55, 500, Moment::inTenths(585)},
     {Assumed, {5, 5}},
     {0.5 * (1 - Tail), 0.5 - Tail, 0.5 * (1 - Tail), 0.5 * (1 - Tail), 0.5 - Tail},
     2.4985,
     (0.5 - Tail) * 100 / 2.4985,
     {1, 4}},
    // Bids 89500 / 89600 / 89400 / 89700 / 89700 in 59: 1月 and 4月 at their close.
    {"ThreeWinsAndTwoTies", {51, 700, Moment::inTenths(585)}, {OnTime, {5, 5}}, {0.5, 1, 1, 0.5, 1}, 4.0, 100, {3, 2}},
};

} // namespace

TEST_P(PlanChance, IsEachMonthsChanceOfArrivingWhereItWinsAddedUp)
{
    const ChanceCase &c = GetParam();
    const ChanceBacktest backtest(BuiltIn, Usual, c.timing);
    EXPECT_NEAR(backtest.expectedWins(c.plan), c.expected, 5e-5);
    ASSERT_TRUE(backtest.overpay(c.plan));
    EXPECT_NEAR(*backtest.overpay(c.plan), c.overpay, 0.01);
    EXPECT_EQ(backtest.exactAtCentre(c.plan), c.exact);
    const std::vector<MonthChance> chances = backtest.monthChances(c.plan);
    ASSERT_EQ(chances.size(), c.months.size());
    for (std::size_t month = 0; month < chances.size(); ++month) {
        EXPECT_NEAR(chances[month].chance, c.months[month], 2e-6) << chances[month].header;
        EXPECT_NEAR(backtest.chanceOn(month, c.plan), c.months[month], 2e-6) << chances[month].header;
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltInMonths, PlanChance, testing::ValuesIn(ChanceCases),
                         [](const testing::TestParamInfo<ChanceCase> &info) { return info.param.name; });

TEST(MonthChance, SaysWhereTheBidMustArriveToWin)
{
    const ChanceBacktest uniform(BuiltIn, Usual, {OnTime, {3, 7}});
    const std::vector<MonthChance> cliff = uniform.monthChances({55, 600, Moment::inTenths(585)});
    EXPECT_EQ(cliff[1].text(), "2月：一半机会：58.0–59.0 秒到达超出区间 +500，59.0 秒后成交");
    EXPECT_EQ(cliff[0].text(), "1月：必成：成交，高出收盘 100");

    const ChanceBacktest exact(BuiltIn, Usual, {OnTime, {5, 5}});
    EXPECT_EQ(exact.monthChances({55, 500, Moment::inTenths(585)})[0].text(), "1月：一半机会：平价");
    EXPECT_EQ(exact.monthChances({48, 700, Moment::inTenths(550)})[0].text(),
              "1月：无机会：超出区间 +400（价格 89000）");

    // Arriving around 59.0 by hand: 2月 is refused at +400 in 58, won in 59; the 0.0429 % in
    // 57 and after the close are not named.
    const ChanceBacktest byHand(BuiltIn, Usual, {Assumed, {5, 5}});
    EXPECT_EQ(byHand.monthChances({55, 500, Moment::inTenths(585)})[1].text(),
              "2月：一半机会：58.0–59.0 秒到达超出区间 +400，59.0 秒后成交");
    // Sent at 59.2 s: arriving around 59.7, 1 % in 58 (Φ(-2.333)) and 16 % after the close (Φ(-1)).
    EXPECT_EQ(byHand.monthChances({55, 600, Moment::inTenths(592)})[2].text(),
              "3月：机会 83%：58.0–59.0 秒到达超出区间 +400，59.0–60.0 秒到达成交，60.0 秒后未到达");
    // Sent at 58.6 s over 0.2–0.8 s: 58.8–59.4, a third of it in 58.
    const ChanceBacktest network(BuiltIn, Usual, {OnTime, {2, 8}});
    EXPECT_EQ(network.monthChances({55, 600, Moment::inTenths(586)})[1].text(),
              "2月：机会 67%：58.0–59.0 秒到达超出区间 +500，59.0 秒后成交");
}

TEST(ChanceBacktest, StatesTheExpectedFigureToATenth)
{
    const ChanceBacktest byHand(BuiltIn, Usual, {Assumed, {5, 5}});
    EXPECT_EQ(expectedWinsWords(byHand.expectedWins({55, 500, Moment::inTenths(585)}), 5), "5 个月中预计成交 2.5 个");
    EXPECT_EQ(expectedWinsWords(2.44, 5), "5 个月中预计成交 2.4 个");
    EXPECT_EQ(expectedWinsWords(0, 24), "24 个月中预计成交 0.0 个");
    EXPECT_EQ(expectedWinsWords(24, 24), "24 个月中预计成交 24.0 个");
}

TEST(MonthChance, AMonthWithoutAPriceToReadHasNoBid)
{
    Month gappy = steppedMonth("缺价", {{0, 88000}, {CloseRow, 88500}});
    gappy.cells[static_cast<std::size_t>(rowOfSecond(50))].clear();
    const ChanceBacktest backtest({gappy}, Usual, {OnTime, {5, 5}});
    const std::vector<MonthChance> chances = backtest.monthChances({50, 300, Moment::inTenths(550)});
    EXPECT_FALSE(chances[0].bid);
    EXPECT_EQ(chances[0].text(), "缺价：无机会：无价格");
    EXPECT_EQ(backtest.expectedWins({50, 300, Moment::inTenths(550)}), 0);
    EXPECT_FALSE(backtest.overpay({50, 300, Moment::inTenths(550)}));
}

TEST(ChanceBacktest, ExactAtTheCentreOfAnOddRangeFallsOnAHalfTenth)
{
    // 0.3–0.6 s: centred on 0.45 s. Sent at 58.5 s, 58.95 is in 58, where 55 s + 600 wins
    // only 1月 and 4月; sent at 58.6 s, 59.05 is in 59, where it wins all five.
    const ChanceBacktest backtest(BuiltIn, Usual, {OnTime, {3, 6}});
    EXPECT_EQ(backtest.exactAtCentre({55, 600, Moment::inTenths(585)}), (ExactCount{2, 0}));
    EXPECT_EQ(backtest.exactAtCentre({55, 600, Moment::inTenths(586)}), (ExactCount{5, 0}));
    // Sent at 59.6 s it is in after the close.
    EXPECT_EQ(backtest.exactAtCentre({55, 600, Moment::inTenths(596)}), ExactCount());
}

TEST(ChanceBacktest, RefusesPlansItDidNotTry)
{
    const ChanceBacktest backtest(BuiltIn, Usual, {});
    EXPECT_THROW(backtest.expectedWins({19, 500, Moment::inTenths(550)}), std::out_of_range);
    EXPECT_THROW(backtest.expectedWins({60, 500, Moment::inTenths(590)}), std::out_of_range);
    EXPECT_THROW(backtest.expectedWins({50, 550, Moment::inTenths(550)}), std::out_of_range);
    EXPECT_THROW(backtest.expectedWins({50, 3100, Moment::inTenths(550)}), std::out_of_range);
    EXPECT_THROW(backtest.expectedWins({50, 500, Moment::inTenths(600)}), std::out_of_range);
    EXPECT_THROW(backtest.chanceOn(0, {50, 0, Moment::inTenths(550)}), std::out_of_range);
}

// The backtest sums a plan over seconds from what it worked out for every plan at once; the
// judge takes each month in each second alone: the two agree on generated months, under
// every rule and timing.
TEST(ChanceBacktest, AgreesWithTheJudgeTakingEachMonthInEachSecond)
{
    std::mt19937 random(20261218);
    std::vector<Month> months;
    months.reserve(9);
    for (int i = 0; i < 9; ++i)
        months.push_back(generatedMonth(random, "生成" + std::to_string(i)));
    const BidRules rules[] = {Usual, {0, 100, CloseMoment}, {200, 100, CloseMoment}, {300, 200, CloseMoment}};
    const SendTiming timings[] = {{OnTime, {5, 5}}, {OnTime, {2, 8}}, {Assumed, {5, 5}}, {{-2, 0.6, 9}, {0, 15}}};
    for (const BidRules &rule : rules) {
        for (const SendTiming &timing : timings) {
            const ChanceBacktest backtest(months, rule, timing);
            for (int trial = 0; trial < 200; ++trial) {
                const PlanChoice plan{20 + static_cast<int>(random() % 40), 100 * (1 + static_cast<int>(random() % 30)),
                                      Moment::inTenths(450 + static_cast<int>(random() % 150))};
                double byMonth = 0;
                double overpaid = 0;
                ExactCount exact;
                const ArrivalChances &arrivals = backtest.arrivalsFrom(plan.submit);
                for (const Month &month : months) {
                    const MonthChance chance = monthChance(month, plan.watchSecond, plan.amount, arrivals, rule);
                    byMonth += chance.chance;
                    if (chance.margin() && *chance.margin() > 0)
                        overpaid += chance.chance * *chance.margin();
                    if (!chance.bid)
                        continue;
                    const BidJudgement judged = judgeBid(month, *chance.bid, Moment::inTenths(575), rule);
                    exact.won += judged.won() ? 1 : 0;
                    exact.tied += judged.tied() ? 1 : 0;
                }
                const std::string which = std::to_string(plan.watchSecond) + " +" + std::to_string(plan.amount) +
                                          " at " + std::to_string(plan.submit.tenths());
                EXPECT_NEAR(backtest.expectedWins(plan), byMonth, 1e-9) << which;
                if (byMonth > 0) {
                    EXPECT_NEAR(*backtest.overpay(plan), overpaid / byMonth, 1e-6) << which;
                }
                EXPECT_EQ(backtest.exactAt(plan.watchSecond, plan.amount, Moment::inTenths(575)), exact) << which;
            }
        }
    }
}

TEST(ChanceBacktest, WithoutAMonthIsTheSameAsNeverHavingIt)
{
    const SendTiming timing{Assumed, {2, 8}};
    const ChanceBacktest all(BuiltIn, Usual, timing);
    for (std::size_t left = 0; left < BuiltIn.size(); ++left) {
        std::vector<Month> others = BuiltIn;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(left));
        const ChanceBacktest fewer = all.without(left);
        const ChanceBacktest never(others, Usual, timing);
        ASSERT_EQ(fewer.monthCount(), 4);
        EXPECT_EQ(fewer.months()[0].header, never.months()[0].header);
        for (const PlanChoice plan :
             {PlanChoice{55, 600, Moment::inTenths(585)}, PlanChoice{48, 900, Moment::inTenths(570)},
              PlanChoice{51, 700, Moment::inTenths(590)}}) {
            EXPECT_NEAR(fewer.expectedWins(plan), never.expectedWins(plan), 1e-12);
            EXPECT_NEAR(fewer.expectedWins(plan), all.expectedWins(plan) - all.chanceOn(left, plan), 1e-12);
            EXPECT_EQ(fewer.exactAtCentre(plan), never.exactAtCentre(plan));
        }
    }
}

TEST(ChanceHeatMap, GivesEachCellsExpectedAndExactFiguresWhereTypingAllows)
{
    const ChanceBacktest backtest(BuiltIn, Usual, {OnTime, {3, 7}});
    const ChanceHeatMap map = chanceHeatMap(
        backtest, 55, {500, 600}, {Moment::inTenths(575), Moment::inTenths(580), Moment::inTenths(585)}, TypingTime());
    EXPECT_EQ(map.months, 5);
    ASSERT_EQ(map.cells.size(), 3u);
    EXPECT_FALSE(map.cells[0][0]) << "57.5 s is sooner than three seconds after 55 s";
    ASSERT_TRUE(map.cells[1][1]);
    // Sent at 58.0 s 55 s + 600 arrives over 58.3–58.7, in 58: 1月 and 4月.
    EXPECT_NEAR(map.cells[1][1]->expected, 2, 1e-12);
    ASSERT_TRUE(map.cells[2][1]);
    EXPECT_NEAR(map.cells[2][1]->expected, 3.5, 1e-12);
    EXPECT_EQ(map.cells[2][1]->exact, (ExactCount{5, 0}));
    EXPECT_NEAR(map.cells[2][0]->expected, backtest.expectedWins({55, 500, Moment::inTenths(585)}), 1e-12);
}
