// Plans tried on the built-in months under the auction's rules (a bid within 300 of the
// price shown when it arrives, in whole hundreds, by 11:30:00.0). The figures were worked
// out by hand from the grid: prices at 48 s 88700 / 88800 / 88700 / 88900 / 89000, at 51 s
// 88800 / 88900 / 88700 / 89000 / 89000, at 55 s 89000 / 89000 / 88800 / 89200 / 89100,
// at 57 s 89200 / 89100 / 89000 / 89400 / 89200, at 59 s 89400 / 89300 / 89200 / 89600 /
// 89400; closes 89500 / 89400 / 89300 / 89700 / 89600.
#include "auction/plan_backtest.h"
#include "month_fixtures.h"
#include "practice_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace kestrova;

namespace {

const std::vector<Month> BuiltIn = MonthTable().months();
const BidRules Usual;

replay::Plan plan(int watch, int add, double submit, double delay) { return {watch, add, submit, delay, true}; }

int tiedCount(const std::vector<PlanOnMonth> &outcomes)
{
    return static_cast<int>(
        std::count_if(outcomes.begin(), outcomes.end(), [](const PlanOnMonth &o) { return o.judgement.tied(); }));
}

std::vector<std::string> texts(const std::vector<PlanOnMonth> &outcomes)
{
    std::vector<std::string> result;
    result.reserve(outcomes.size());
    for (const PlanOnMonth &outcome : outcomes)
        result.push_back(outcome.judgement.text());
    return result;
}

} // namespace

TEST(PlanBacktest, ThePlanTheRiseTableOffersIsRefusedInEveryMonth)
{
    const auto outcomes = tryPlan(BuiltIn, plan(48, 700, 55.0, 0.5), Usual);
    EXPECT_EQ(texts(outcomes), (std::vector<std::string>{"超出区间 +400", "超出区间 +500", "超出区间 +600",
                                                         "超出区间 +400", "超出区间 +600"}));
    EXPECT_EQ(wonCount(outcomes), 0);
    EXPECT_EQ(worstMonth(outcomes), "1月：超出区间 +400（价格 89000）");
    EXPECT_EQ(planWords(plan(48, 700, 55.0, 0.5)), "48秒加700，55.0秒出价");
    EXPECT_EQ(delayWords(1.5), "延迟 1.5 秒");
    EXPECT_EQ(outcomeLines({outcomes[0], outcomes[4]}),
              "1月：出价 89400，超出区间 +400（价格 89000）\n5月：出价 89700，超出区间 +600（价格 89100）");
}

// Bids 89500 / 89600 / 89400 / 89700 / 89700: over the close by 0 / 200 / 100 / 0 / 100. The
// two at the close itself are ties, not wins.
TEST(PlanBacktest, ALatePlanWinsThreeMonthsAndTiesTwoAndAnEarlierOneOnlyTies)
{
    EXPECT_EQ(wonCount(tryPlan(BuiltIn, plan(51, 700, 58.5, 0.5), Usual)), 3);
    EXPECT_EQ(tiedCount(tryPlan(BuiltIn, plan(51, 700, 58.5, 0.5), Usual)), 2);
    EXPECT_EQ(wonCount(tryPlan(BuiltIn, plan(51, 700, 58.5, 1.0), Usual)), 3);
    // Arriving in 57 s only 1月 and 4月 are within the window, both at their close.
    EXPECT_EQ(wonCount(tryPlan(BuiltIn, plan(51, 700, 57.0, 0.5), Usual)), 0);
    EXPECT_EQ(tiedCount(tryPlan(BuiltIn, plan(51, 700, 57.0, 0.5), Usual)), 2);
    EXPECT_EQ(worstMonth(tryPlan(BuiltIn, plan(51, 700, 58.5, 0.5), Usual)), "1月：平价");
    // In after the close whatever it would have met.
    EXPECT_EQ(wonCount(tryPlan(BuiltIn, plan(51, 700, 59.5, 0.6), Usual)), 0);
}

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
        const PlanHeatMap map = planHeatMap(backtest, watch, 0.5, typing);
        for (std::size_t row = 0; row < map.submits.size(); ++row) {
            for (const std::optional<int> &won : map.won[row]) {
                if (won == 5) {
                    EXPECT_GE(map.submits[row], Moment::inTenths(585)) << watch;
                }
            }
        }
    }
    const std::vector<RankedPlan> best = bestPlans(backtest, 0.5, typing, 10);
    ASSERT_FALSE(best.empty());
    EXPECT_EQ(best.front().won, 5);
    EXPECT_GE(best.front().plan.submitSecond, 58.5);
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
                    const replay::Plan tried = plan(watch, amount, (arrival - 5) / 10.0, 0.5);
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
    const std::vector<RankedPlan> best = bestPlans(backtest, 0.5, typing, 10);
    ASSERT_EQ(best.size(), 10U);
    std::set<std::pair<int, int>> seen;
    for (std::size_t i = 0; i < best.size(); ++i) {
        const RankedPlan &ranked = best[i];
        EXPECT_TRUE(seen.insert({ranked.plan.watchSecond, ranked.plan.add}).second);
        EXPECT_GE(std::lround(ranked.plan.submitSecond * 10), typing.earliestSubmitTenths(ranked.plan.watchSecond));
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
    const PlanHeatMap map = planHeatMap(backtest, 48, 0.5, typing);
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

TEST(TypingTime, TheMedianOfTheRecordOnceItHasFiveSentRounds)
{
    // Sent 2.5, 3.1, 2.7 and 2.9 s after the watch second (48 s); one never sent.
    std::vector<PracticeRound> record;
    for (const double sent : {50.5, 51.1, 50.7, 50.9}) {
        PracticeRound round = roundOf("1月", 89500, sent + 0.5);
        record.push_back(round);
    }
    PracticeRound unsent = roundOf("2月", std::nullopt, std::nullopt);
    unsent.sentAt.reset();
    record.push_back(unsent);
    EXPECT_FALSE(typingTime(record).measured());
    EXPECT_DOUBLE_EQ(typingTime(record).seconds, 3.0);
    EXPECT_EQ(typingTime(record).text(), "你的输入用时：按 3.0 秒计（练习记录中发出的方案练习满 5 轮后按实测）");

    record.push_back(roundOf("3月", 89500, 52.5)); // 4.0 s
    EXPECT_EQ(typingTime(record).text(), "你的输入用时：中位 2.9 秒，共 5 轮");
    record.push_back(roundOf("4月", 89500, 51.1)); // 2.6 s: the median is between 2.7 and 2.9
    EXPECT_EQ(typingTime(record).text(), "你的输入用时：中位 2.8 秒，共 6 轮");
    EXPECT_EQ(typingTime(record).earliestSubmitTenths(48), 508);
}
