// The bidder's send error and the network's delay, and where they put a bid's arrival. The
// normal's figures are read from its table: Φ(-3.333) = 0.000429, Φ(-2.333) = 0.00982.
#include "auction/send_timing.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace kestrova;

namespace {

constexpr double TableError = 2e-6;

SendTiming timing(SendError error, int fromTenths, int toTenths) { return {error, {fromTenths, toTenths}}; }

double total(const ArrivalChances &chances)
{
    return std::accumulate(chances.bySecond.begin(), chances.bySecond.end(), chances.early + chances.late);
}

} // namespace

// Twelve rounds, sent minus planned in tenths: sorted -9 -6 -4 -1 -1 -1 -1 -1 0 3 4 5. The
// middle two are -1: 0.1 s early. The mean is -1 too; the squares about it add up to 64 + 25
// + 9 + 0 × 5 + 1 + 16 + 25 + 36 = 176, over 11: 16, so the spread is 4 tenths.
TEST(SendError, IsTheMedianAndTheSampleSpreadOfTheRoundsMeasured)
{
    const SendError error = sendError({3, -1, -9, 0, -1, 5, -4, -1, -6, -1, 4, -1});
    EXPECT_TRUE(error.measured());
    EXPECT_EQ(error.centreTenths, -1);
    EXPECT_NEAR(error.spread, 0.4, 1e-12);
    EXPECT_EQ(error.rounds, 12);
    EXPECT_EQ(error.text(), "你的出价时刻：中位 早 0.1 秒，标准差 0.4 秒，共 12 轮");
}

TEST(SendError, OneRoundSentLateMovesTheSpreadButNotTheCentre)
{
    // 0 0 0 0 and 3.0 s late: the median stays on time; the mean, 0.6 s, would not. The
    // squares about the mean: 4 × 36 + 24 × 24 = 720, over 4: 180 tenths², 1.34 s.
    const SendError error = sendError({0, 0, 30, 0, 0});
    EXPECT_EQ(error.centreTenths, 0);
    EXPECT_NEAR(error.spread, 1.3416, 1e-4);
    EXPECT_EQ(error.text(), "你的出价时刻：中位 准时，标准差 1.3 秒，共 5 轮");
}

TEST(SendError, IsAssumedUntilFiveRoundsAndNeverNarrowerThanATenth)
{
    const SendError assumed = sendError({2, 2, 2, 2});
    EXPECT_FALSE(assumed.measured());
    EXPECT_EQ(assumed.centreTenths, 0);
    EXPECT_EQ(assumed.spread, SendError::AssumedSpread);
    EXPECT_EQ(assumed.text(), "你的出价时刻：按 中位 准时，标准差 0.3 秒计（练习记录中发出的方案练习满 5 轮后按实测）");

    // Five rounds all 0.2 s late: the record's tenths cannot tell a spread under one.
    const SendError same = sendError({2, 2, 2, 2, 2});
    EXPECT_EQ(same.centreTenths, 2);
    EXPECT_EQ(same.spread, SendError::SmallestMeasuredSpread);
    EXPECT_EQ(same.text(), "你的出价时刻：中位 晚 0.2 秒，标准差 0.1 秒，共 5 轮");

    // Six rounds whose middle two are -0.2 and -0.1: the median, -0.15, is kept as -0.2.
    EXPECT_EQ(sendError({-3, -2, -2, -1, 0, 1}).centreTenths, -2);
}

// The practice record's summary states the figures of however many rounds it has.
TEST(SendError, MeasuredFromAnyCountForTheRecordsSummary)
{
    EXPECT_EQ(measuredSendError({}).figures(), "准时");
    EXPECT_EQ(measuredSendError({36}).figures(), "中位 晚 3.6 秒，标准差 0.1 秒") << "one round: the least spread";
    // -0.5 and +0.5: a median on time; deviations of 0.5 square to 0.5 over 1, a spread of 0.71.
    EXPECT_EQ(measuredSendError({-5, 5}).figures(), "中位 准时，标准差 0.7 秒");
    EXPECT_EQ(measuredSendError({-5, 5}).rounds, 2);
}

TEST(SendTiming, SaysWhatAFigureAssumed)
{
    EXPECT_EQ(SendTiming().text(), "延迟 0.2–0.8 秒；出价时刻 中位 准时，标准差 0.3 秒");
    EXPECT_EQ((SendTiming{sendError({-1, -1, -2, 0, -1}), {5, 5}}).text(),
              "延迟 0.5 秒；出价时刻 中位 早 0.1 秒，标准差 0.1 秒");
    EXPECT_EQ((SendTiming{SendError::none(), {3, 7}}).text(), "延迟 0.3–0.7 秒；出价时刻 准时");
}

TEST(DelayRange, NamesItsRangeOrItsPoint)
{
    EXPECT_EQ(DelayRange().text(), "延迟 0.2–0.8 秒");
    EXPECT_EQ((DelayRange{5, 5}).text(), "延迟 0.5 秒");
    EXPECT_EQ((DelayRange{0, 12}).text(), "延迟 0.0–1.2 秒");
    EXPECT_DOUBLE_EQ((DelayRange{3, 6}).centreTenths(), 4.5);
    EXPECT_EQ((DelayRange{8, 2}).text(), "延迟 0.2–0.8 秒") << "set the other way round";
}

TEST(ArrivalChances, AnExactSendAndDelayArriveInOneSecondOrNotAtAll)
{
    const SendTiming exact = timing(SendError::none(), 5, 5);
    const ArrivalChances at59 = arrivalChances(Moment::inTenths(585), exact, CloseMoment);
    EXPECT_EQ(at59.of(59), 1);
    EXPECT_EQ(at59.firstSecond, 59);
    EXPECT_EQ(at59.lastSecond, 59);
    // 59.5 + 0.5 is 11:30:00.0 itself, still in time; a tenth later is not.
    EXPECT_EQ(arrivalChances(Moment::inTenths(595), exact, CloseMoment).of(60), 1);
    const ArrivalChances late = arrivalChances(Moment::inTenths(596), exact, CloseMoment);
    EXPECT_EQ(late.late, 1);
    EXPECT_GT(late.firstSecond, late.lastSecond) << "no second to arrive in";
    // An error measured as a point moves the moment: 0.3 s early arrives in 58.
    EXPECT_EQ(arrivalChances(Moment::inTenths(585), timing({-3, 0, 5}, 5, 5), CloseMoment).of(58), 1);
}

TEST(ArrivalChances, AUniformDelaySpreadsTheArrivalEvenly)
{
    // Sent at 58.5 s with 0.3–0.7 s: 58.8–59.2, half in each second.
    const ArrivalChances chances = arrivalChances(Moment::inTenths(585), timing(SendError::none(), 3, 7), CloseMoment);
    EXPECT_NEAR(chances.of(58), 0.5, 1e-12);
    EXPECT_NEAR(chances.of(59), 0.5, 1e-12);
    // Sent at 59.5 s with 0.2–0.8 s: 59.7–60.3, its last 0.3 s after the close.
    const ArrivalChances closing = arrivalChances(Moment::inTenths(595), timing(SendError::none(), 2, 8), CloseMoment);
    EXPECT_NEAR(closing.of(59), 0.5, 1e-12);
    EXPECT_NEAR(closing.late, 0.5, 1e-12);
    // An auction that stops taking bids at 11:29:59.5: 59.2–59.8 is half too late.
    const ArrivalChances early =
        arrivalChances(Moment::inTenths(590), timing(SendError::none(), 2, 8), Moment::inTenths(595));
    EXPECT_NEAR(early.of(59), 0.5, 1e-12);
    EXPECT_EQ(early.of(60), 0);
    EXPECT_NEAR(early.late, 0.5, 1e-12);
    // The range set the other way round is the same range.
    const ArrivalChances backwards =
        arrivalChances(Moment::inTenths(595), timing(SendError::none(), 8, 2), CloseMoment);
    EXPECT_NEAR(backwards.of(59), 0.5, 1e-12);
    EXPECT_NEAR(backwards.late, 0.5, 1e-12);
}

TEST(ArrivalChances, ANormalSendErrorReachesIntoTheSecondsAround)
{
    // Sent at 58.5 s, 0.5 s on the way, the error N(0, 0.3): arriving around 59.0, 3.33
    // spreads from 58.0 and from 60.0.
    const ArrivalChances chances =
        arrivalChances(Moment::inTenths(585), timing(SendError{0, 0.3, 0}, 5, 5), CloseMoment);
    EXPECT_NEAR(chances.of(57), 0.000429, TableError);
    EXPECT_NEAR(chances.of(58), 0.5 - 0.000429, TableError);
    EXPECT_NEAR(chances.of(59), 0.5 - 0.000429, TableError);
    EXPECT_EQ(chances.of(60), 0) << "11:30:00.0 itself is one moment among many";
    EXPECT_NEAR(chances.late, 0.000429, TableError);
    EXPECT_EQ(chances.of(50), 0) << "chances under a trillionth are dropped";
    EXPECT_NEAR(total(chances), 1, 1e-9);
}

TEST(ArrivalChances, ANormalErrorAndAUniformDelayAddUpSymmetrically)
{
    // N(0.1 late, 0.3) and 0.2–0.8 s around a send at 58.4: centred on 59.0, as likely before
    // as after it, and more spread than either.
    const SendTiming both = timing(SendError{1, 0.3, 12}, 2, 8);
    const ArrivalChances chances = arrivalChances(Moment::inTenths(584), both, CloseMoment);
    EXPECT_NEAR(chances.of(58) + chances.of(57) + chances.of(56), 0.5, 1e-9);
    EXPECT_NEAR(chances.of(59) + chances.late, 0.5, 1e-9);
    EXPECT_NEAR(chances.of(57) + chances.of(56), chances.late, 1e-11);
    EXPECT_GT(chances.of(57), 0.000429) << "wider than the error alone";
    EXPECT_NEAR(total(chances), 1, 1e-9);
}
