#include "auction/planned_round.h"
#include "month_fixtures.h"

#include <gtest/gtest.h>

using namespace kestrova;
using namespace std::chrono_literals;

namespace {

// 88000 from 11:29:20, 88800 from 48 s, 89300 from 53 s, and a close of 89500: at 48 s the
// plan reads 88800 and adds 700, the close exactly (平价: taken, but it may lose); a bid arriving from 53 s on meets
// 89300, so 89500 is within the window of 300, while before it meets 88800, 700 below.
const Month Practice = steppedMonth("练", {{0, 88000}, {28, 88800}, {33, 89300}, {CloseRow, 89500}});
const Plan WithCode{48, 700, Moment::inTenths(550), 5, true};
const Plan WithoutCode{48, 700, Moment::inTenths(550), 5, false};
using Step = replay::PlannedRound::Step;
using Entered = replay::PlannedRound::BidEntered;

// The timing assumed before any practice: on time with a standard deviation of 0.3 s, the
// delay anywhere from 0.2 to 0.8 s. Sent at 55.0 s, the standard plan's bid arrives between
// 55.2 and 55.8 s, seven spreads from 53.0 s and from the close: it meets 89300 and ties.
const SendTiming Assumed{};
// What the plan comes to on the month under Assumed: a tie, half a month.
const std::string AsPlanned =
    "按计划：平价；这个月预计成交机会 50%（延迟 0.2–0.8 秒；出价时刻 中位 准时，标准差 0.3 秒）";

replay::PlannedRound roundOf(const Plan &plan, double speed = 1, const SendTiming &timing = Assumed)
{
    return replay::PlannedRound(Practice, speed, false, plan, BidRules(), timing, [] { return std::string("4821"); });
}

} // namespace

TEST(PlannedRound, ABidWithItsCodeIsSentWhenTheCodeIsRightAndJudgedWhenItArrives)
{
    replay::PlannedRound round = roundOf(WithCode);
    EXPECT_EQ(round.step(30s), Step::TypingBid);
    ASSERT_EQ(round.enterBid("89500", 33s), Entered::CodeAsked);
    EXPECT_EQ(round.step(33s), Step::TypingCode);
    EXPECT_FALSE(round.enterCode("4812", 34s)) << "a wrong code is refused";
    EXPECT_EQ(round.wrongCodes(), 1);
    EXPECT_EQ(round.step(34s), Step::TypingCode) << "and asked for again";
    ASSERT_TRUE(round.enterCode("4821", 34500ms));
    EXPECT_EQ(round.step(34900ms), Step::Sent);
    EXPECT_FALSE(round.judged(34900ms));
    EXPECT_EQ(round.step(35s), Step::Taken) << "in at 11:29:55.0, 200 over 89300";
    EXPECT_EQ(round.enterBid("89600", 36s), Entered::Ignored) << "a bid taken stands";

    const PlannedResult result = round.result();
    EXPECT_EQ(result.priceRead, 88800);
    EXPECT_EQ(result.bid, 89500);
    EXPECT_EQ(result.sent, Moment::inTenths(545));
    EXPECT_EQ(result.arrived, Moment::inTenths(550));
    EXPECT_EQ(result.close, 89500);
    EXPECT_EQ(result.tries, 1);
    EXPECT_FALSE(result.typingSlip());
    EXPECT_EQ(result.outcome, BidOutcome{BidJudgement::Kind::Tie});
    EXPECT_FALSE(result.covered()) << "the close itself is no sure win";
    EXPECT_EQ(result.sendErrorTenths(), -5) << "sent half a second before the plan's moment";
    // As a plain round shows it: sent at 54.5 s, when the price was 89300.
    const replay::Result plain = round.plainResult();
    EXPECT_EQ(plain.moment, Moment::inTenths(545));
    EXPECT_EQ(plain.priceThen, 89300);
    EXPECT_EQ(plain.rise, 200);
    EXPECT_EQ(round.describe(), "48秒价格 88800；出价 89500；发出比计划早 0.5 秒；到达 11:29:55.0（延迟 0.5 秒）；收盘 "
                                "89500；平价；" +
                                    AsPlanned);
}

TEST(PlannedRound, ABidRefusedOnArrivalIsTypedAgainWhileTheRoundRuns)
{
    replay::PlannedRound round = roundOf(WithoutCode);
    ASSERT_EQ(round.enterBid("89500", 30s), Entered::Sent);
    EXPECT_EQ(round.step(30400ms), Step::Sent);
    EXPECT_EQ(round.step(30500ms), Step::TypingBid) << "in at 11:29:50.5, 700 over 88800";
    const std::optional<BidJudgement> refused = round.judged(30500ms);
    ASSERT_TRUE(refused);
    EXPECT_EQ(round.refusal(*refused), "超出区间：到达时价格 88800，可出 88500–89100");
    ASSERT_EQ(round.enterBid("89500", 35s), Entered::Sent);
    EXPECT_EQ(round.step(36s), Step::Taken);

    const PlannedResult result = round.result();
    EXPECT_EQ(result.tries, 2);
    EXPECT_TRUE(result.outcome->tied()) << "taken, at the close itself";
    EXPECT_EQ(round.describe(), "48秒价格 88800；出价 89500；发出与计划同时；到达 11:29:55.5（延迟 0.5 秒）；"
                                "收盘 89500；平价；共出价 2 次；" +
                                    AsPlanned);
}

// The bidding site draws a code for every bid: the one typed again after a refusal asks a
// new code, and the old one is refused.
TEST(PlannedRound, EveryBidEnteredAsksACodeOfItsOwn)
{
    int drawn = 0;
    replay::PlannedRound round(Practice, 1, false, WithCode, BidRules(), Assumed,
                               [&drawn] { return std::string(4, static_cast<char>('1' + drawn++)); });
    ASSERT_EQ(round.enterBid("89500", 30s), Entered::CodeAsked);
    EXPECT_EQ(round.code(), "1111");
    ASSERT_TRUE(round.enterCode("1111", 30s));
    ASSERT_EQ(round.step(30500ms), Step::TypingBid) << "in at 11:29:50.5, 700 over 88800: refused";
    ASSERT_EQ(round.enterBid("89500", 35s), Entered::CodeAsked);
    EXPECT_EQ(round.code(), "2222");
    EXPECT_FALSE(round.enterCode("1111", 35s)) << "the last bid's code";
    EXPECT_TRUE(round.enterCode("2222", 35s));
    EXPECT_EQ(drawn, 2);
}

// Each case: the plan, the speed, the bid and when it was entered; what came of it.
TEST(PlannedRound, TheResultNamesShortfallsRefusalsSlipsAndLateArrivals)
{
    const struct {
        const char *name;
        Plan plan;
        double speed;
        const char *bid;
        replay::Elapsed at;
        std::string described;
    } cases[] = {
        {"short, and a typing slip", WithoutCode, 1, "89400", 35s,
         "48秒价格 88800；出价 89400（输入失误：应为 89500）；发出与计划同时；到达 11:29:55.5（延迟 0.5 秒）；"
         "收盘 89500；差 100；" +
             AsPlanned},
        {"early, at twice the speed: out of the window", WithoutCode, 2, "89500", 16s,
         "48秒价格 88800；出价 89500；发出比计划早 3.0 秒；到达 11:29:52.5（延迟 0.5 秒）；收盘 89500；"
         "超出区间 +700（价格 88800）；" +
             AsPlanned},
        {"arriving after the close", WithoutCode, 1, "89500", 39800ms,
         "48秒价格 88800；出价 89500；发出比计划晚 4.8 秒；未到达（延迟 0.5 秒，晚于 11:30:00）；收盘 "
         "89500；" +
             AsPlanned},
        {"arriving at the close itself, meeting the last price", WithoutCode, 1, "89500", 39500ms,
         "48秒价格 88800；出价 89500；发出比计划晚 4.5 秒；到达 11:30:00.0（延迟 0.5 秒）；收盘 89500；平价；" +
             AsPlanned},
    };
    for (const auto &c : cases) {
        replay::PlannedRound round = roundOf(c.plan, c.speed);
        ASSERT_EQ(round.enterBid(c.bid, c.at), Entered::Sent) << c.name;
        EXPECT_EQ(round.describe(), c.described) << c.name;
    }
}

TEST(PlannedRound, OnlyFiveDigitsInWholeHundredsBeforeTheEndAreABid)
{
    for (const char *typed : {"8950", "895000", "89a00", "８９５００", " 89500", ""}) {
        replay::PlannedRound round = roundOf(WithCode);
        EXPECT_EQ(round.enterBid(typed, 30s), Entered::NotFiveDigits) << typed;
        EXPECT_EQ(round.step(30s), Step::TypingBid) << typed;
    }
    replay::PlannedRound round = roundOf(WithCode);
    EXPECT_EQ(round.enterBid("89450", 30s), Entered::NotWholeStep) << "refused before the code";
    EXPECT_EQ(round.step(30s), Step::TypingBid);
    EXPECT_FALSE(round.enterCode("4821", 30s)) << "no code before the bid";
    EXPECT_EQ(round.enterBid("89500", 40s), Entered::Ignored) << "the round is over";
    EXPECT_EQ(round.step(40s), Step::Over);

    const PlannedResult none = round.result();
    EXPECT_FALSE(none.bid);
    EXPECT_FALSE(none.covered());
    EXPECT_FALSE(none.outcome);
    EXPECT_EQ(round.describe(), "48秒价格 88800；未出价；收盘 89500；" + AsPlanned);
}

TEST(PlannedRound, ACodeTypedTooLateSendsNothing)
{
    replay::PlannedRound round = roundOf(WithCode);
    ASSERT_EQ(round.enterBid("89500", 39s), Entered::CodeAsked);
    EXPECT_FALSE(round.enterCode("4821", 40s));
    EXPECT_FALSE(round.result().bid) << "a bid never sent is no bid";
}

// The plan's chance on the month under the timing, worked by hand on Practice: a bid arriving
// before 53.0 s meets 88800 and is refused when it is 700 or 800 above it; from 53.0 s it meets
// 89300, and 89500 ties the close (half a month) while 89600 wins. Sent at 52.5 s over a delay
// anywhere from 0.2 to 0.8 s, it arrives between 52.7 and 53.3 s: half the time before 53.0 s.
// The exact-moment judgement beside it is the plan's own delay of 0.5 s.
TEST(PlannedRound, ThePlanAsPlannedStatesItsChanceOnTheMonthUnderTheTiming)
{
    const Moment at525 = Moment::inTenths(525);
    const SendTiming uniform{SendError::none(), {2, 8}};
    const struct {
        const char *name;
        Plan plan;
        SendTiming timing;
        const char *planned;
    } cases[] = {
        {"a tie in half of the arrivals: a quarter",
         {48, 700, at525, 5, false},
         uniform,
         "按计划：平价；这个月预计成交机会 25%（延迟 0.2–0.8 秒；出价时刻 准时）"},
        {"a win in half of them",
         {48, 800, at525, 5, false},
         uniform,
         "按计划：成交；这个月预计成交机会 50%（延迟 0.2–0.8 秒；出价时刻 准时）"},
        // Arriving at 53.0 s on average, spread normally: half before.
        {"a normal send error about 53.0 s",
         {48, 800, at525, 5, false},
         {SendError{0, 0.3, 0}, {5, 5}},
         "按计划：成交；这个月预计成交机会 50%（延迟 0.5 秒；出价时刻 中位 准时，标准差 0.3 秒）"},
        // Sent at 53.0 s it arrives from 53.2 s on; the bidder's half a second early brings back
        // 52.7–53.3 s.
        {"on time",
         {48, 800, Moment::inTenths(530), 5, false},
         uniform,
         "按计划：成交；这个月预计成交机会 100%（延迟 0.2–0.8 秒；出价时刻 准时）"},
        {"half a second early",
         {48, 800, Moment::inTenths(530), 5, false},
         {SendError{-5, 0.0, 12}, {2, 8}},
         "按计划：成交；这个月预计成交机会 50%（延迟 0.2–0.8 秒；出价时刻 早 0.5 秒）"},
        // Sent at 59.5 s it arrives between 59.7 and 60.3 s: in by 11:30:00.0 half the time,
        // meeting 89300 (as planned, 0.5 s later, exactly then).
        {"half of the arrivals after the close",
         {48, 800, Moment::inTenths(595), 5, false},
         uniform,
         "按计划：成交；这个月预计成交机会 50%（延迟 0.2–0.8 秒；出价时刻 准时）"},
        {"refused wherever it arrives",
         {48, 1500, at525, 5, false},
         uniform,
         "按计划：超出区间 +1000（价格 89300）；这个月预计成交机会 0%（延迟 0.2–0.8 秒；出价时刻 准时）"},
    };
    for (const auto &c : cases) {
        const replay::PlannedRound round = roundOf(c.plan, 1, c.timing);
        const std::string described = round.describe();
        EXPECT_EQ(described.substr(described.find("按计划")), c.planned) << c.name;
    }
}
