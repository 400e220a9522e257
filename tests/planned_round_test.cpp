#include "analysis/planned_round.h"
#include "month_fixtures.h"

#include <gtest/gtest.h>

using namespace kestrova;
using namespace std::chrono_literals;

namespace {

// 88000 from 11:29:20, 88800 from 48 s, 89300 from 56 s, and a close of 89500: at 48 s
// the plan reads 88800 and adds 700, which is the close exactly.
const Month Practice = steppedMonth("练", {{0, 88000}, {28, 88800}, {36, 89300}, {CloseRow, 89500}});
const replay::Plan WithCode{48, 700, 55.0, 0.5, true};
const replay::Plan WithoutCode{48, 700, 55.0, 0.5, false};

replay::PlannedRound roundOf(const replay::Plan &plan, double speed = 1)
{
    return replay::PlannedRound(Practice, speed, false, plan, "4821");
}

} // namespace

TEST(PlannedRound, ABidWithItsCodeIsSentWhenTheCodeIsRightAndArrivesTheDelayLater)
{
    replay::PlannedRound round = roundOf(WithCode);
    EXPECT_EQ(round.step(30s), replay::PlannedRound::Step::TypingBid);
    ASSERT_TRUE(round.enterBid("89500", 33s));
    EXPECT_EQ(round.step(33s), replay::PlannedRound::Step::TypingCode);
    EXPECT_FALSE(round.enterCode("4812", 34s)) << "a wrong code is refused";
    EXPECT_EQ(round.wrongCodes(), 1);
    EXPECT_EQ(round.step(34s), replay::PlannedRound::Step::TypingCode) << "and asked for again";
    ASSERT_TRUE(round.enterCode("4821", 34500ms));
    EXPECT_EQ(round.step(35s), replay::PlannedRound::Step::Sent);
    EXPECT_FALSE(round.enterBid("89600", 36s)) << "one bid a round";

    const replay::PlannedResult result = round.result();
    EXPECT_EQ(result.priceRead, 88800);
    EXPECT_EQ(result.bid, 89500);
    EXPECT_NEAR(*result.sentAt, 54.5, 1e-9);
    EXPECT_NEAR(*result.arrivedAt, 55.0, 1e-9);
    EXPECT_EQ(result.close, 89500);
    EXPECT_FALSE(result.typingSlip());
    EXPECT_TRUE(result.covered());
    EXPECT_EQ(result.describe(),
              "48秒价格 88800；出价 89500；11:29:54.5 发出，11:29:55.0 到达（与计划同时）；收盘 89500；覆盖");
}

// Each case: the plan, the speed, the bid and when it was entered; what came of it.
TEST(PlannedRound, TheResultNamesShortfallsSlipsAndLateArrivals)
{
    const struct {
        const char *name;
        replay::Plan plan;
        double speed;
        const char *bid;
        replay::Elapsed at;
        const char *described;
    } cases[] = {
        {"short, and a typing slip", WithoutCode, 1, "89400", 35s,
         "48秒价格 88800；出价 89400（输入失误：应为 89500）；11:29:55.0 发出，11:29:55.5 到达（比计划晚 0.5 秒）；"
         "收盘 89500；差 100"},
        {"early, at twice the speed", WithoutCode, 2, "89500", 16s,
         "48秒价格 88800；出价 89500；11:29:52.0 发出，11:29:52.5 到达（比计划早 2.5 秒）；收盘 89500；覆盖"},
        {"arriving after the close", WithoutCode, 1, "99999", 39800ms,
         "48秒价格 88800；出价 99999（输入失误：应为 89500）；11:29:59.8 发出，未到达（晚于 11:30:00）；收盘 89500"},
        {"arriving at the close itself", WithoutCode, 1, "89500", 39500ms,
         "48秒价格 88800；出价 89500；11:29:59.5 发出，11:30:00.0 到达（比计划晚 5.0 秒）；收盘 89500；覆盖"},
    };
    for (const auto &c : cases) {
        replay::PlannedRound round = roundOf(c.plan, c.speed);
        ASSERT_TRUE(round.enterBid(c.bid, c.at)) << c.name;
        EXPECT_EQ(round.result().describe(), c.described) << c.name;
    }
}

TEST(PlannedRound, OnlyFiveDigitsBeforeTheEndAreABid)
{
    for (const char *typed : {"8950", "895000", "89a00", "８９５００", " 89500", ""}) {
        replay::PlannedRound round = roundOf(WithCode);
        EXPECT_FALSE(round.enterBid(typed, 30s)) << typed;
        EXPECT_EQ(round.step(30s), replay::PlannedRound::Step::TypingBid) << typed;
    }
    replay::PlannedRound round = roundOf(WithCode);
    EXPECT_FALSE(round.enterCode("4821", 30s)) << "no code before the bid";
    EXPECT_FALSE(round.enterBid("89500", 40s)) << "the round is over";
    EXPECT_EQ(round.step(40s), replay::PlannedRound::Step::Over);

    const replay::PlannedResult none = round.result();
    EXPECT_FALSE(none.bid);
    EXPECT_FALSE(none.covered());
    EXPECT_EQ(none.describe(), "48秒价格 88800；未出价；收盘 89500");
}

TEST(PlannedRound, ACodeTypedTooLateSendsNothing)
{
    replay::PlannedRound round = roundOf(WithCode);
    ASSERT_TRUE(round.enterBid("89500", 39s));
    EXPECT_FALSE(round.enterCode("4821", 40s));
    EXPECT_FALSE(round.result().bid) << "a bid never sent is no bid";
}
