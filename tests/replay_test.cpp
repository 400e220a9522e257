/*
 * Checks the replay of a month's last 40 seconds, from 11:29:20 to the close. Elapsed time times
 * the speed gives auction seconds, which in turn give the clock text and the price. A round takes
 * one bid before its close and afterwards yields a result that can be described in words. A hidden
 * round keeps its month's name back until then.
 */
#include "auction/replay.h"

#include <gtest/gtest.h>

using namespace kestrova;
using namespace std::chrono_literals;

namespace {

// The built-in March: 88400 until 11:29:28, 88500 from 29 s, … 89200 at 59 s, 89300 at the close.
const Month March = MonthTable().month(2);

} // namespace

TEST(Replay, AuctionTimeIsElapsedTimeTimesTheSpeedUpToTheClose)
{
    // At half speed 27.34 s become 13.67, shown as 33.6 because tenths are cut, not rounded;
    // rounding would show 39.999 as the close too early. At double speed 54.68 is held at 40.
    const struct {
        replay::Elapsed elapsed;
        double speed;
        double seconds;
        const char *clock;
    } cases[] = {
        {0ms, 1, 0, "11:29:20.0"},      {27340ms, 1, 27.34, "11:29:47.3"},  {27340ms, 0.5, 13.67, "11:29:33.6"},
        {27340ms, 2, 40, "11:30:00.0"}, {19999ms, 2, 39.998, "11:29:59.9"}, {40s, 1, 40, "11:30:00.0"},
        {80s, 0.5, 40, "11:30:00.0"},   {100s, 1, 40, "11:30:00.0"},        {39999ms, 1, 39.999, "11:29:59.9"},
    };
    for (const auto &c : cases) {
        const double seconds = replay::auctionSeconds(c.elapsed, c.speed);
        EXPECT_NEAR(seconds, c.seconds, 1e-9) << c.elapsed.count() << " ns at " << c.speed;
        EXPECT_EQ(replay::clockText(seconds), c.clock) << c.elapsed.count() << " ns at " << c.speed;
    }
}

TEST(Replay, ThePriceAtAMomentIsThePriceOfItsSecond)
{
    // Second 9 is 11:29:29, where the price steps up, so 8.9 still reads the price before it.
    const struct {
        double seconds;
        int price;
    } cases[] = {
        {0, 88400}, {8.9, 88400}, {9.0, 88500}, {9.99, 88500}, {12.0, 88600}, {39.5, 89200}, {40, 89300},
    };
    for (const auto &c : cases)
        EXPECT_EQ(replay::priceAt(March, c.seconds), c.price) << c.seconds;
}

TEST(Replay, ABidIsRecordedOnceAndTheResultTellsWhatFollowed)
{
    replay::Round round(March, 1);
    EXPECT_TRUE(round.bid(32450ms)); // 11:29:52.4, when March stood at 88700
    EXPECT_FALSE(round.bid(33s)) << "once a round";
    const replay::Result result = round.result();
    EXPECT_EQ(result.header, "3月");
    ASSERT_TRUE(result.moment);
    // 32.45 s after 11:29:20 is 52.45, cut to 524 tenths, so the result agrees with the clock. The
    // refused second bid leaves it untouched.
    EXPECT_EQ(*result.moment, Moment::inTenths(524)) << "as the clock showed it";
    EXPECT_EQ(result.priceThen, 88700);
    EXPECT_EQ(result.close, 89300);
    EXPECT_EQ(result.rise, 600);
    EXPECT_EQ(result.describe(), "11:29:52.4 出价，当时 88700，收盘 89300，之后涨 600");
}

TEST(Replay, ARoundWithoutABidSaysSo)
{
    replay::Round round(MonthTable().month(0), 2);
    // 20 s at double speed is exactly 40, so the moment of the close already counts as too late.
    EXPECT_FALSE(round.bid(20s)) << "the round is over at 2 x after 20 s";
    const replay::Result result = round.result();
    EXPECT_FALSE(result.moment);
    EXPECT_FALSE(result.rise);
    EXPECT_EQ(result.describe(), "未出价，收盘 89500");
}

TEST(Replay, AHiddenMonthIsNamedOnlyWhenTheRoundIsOver)
{
    const replay::Round hidden(March, 1, true);
    EXPECT_EQ(hidden.headerShown(0s), "");
    // One millisecond before the close the name must still be withheld.
    EXPECT_EQ(hidden.headerShown(39999ms), "");
    EXPECT_EQ(hidden.headerShown(40s), "3月");
    EXPECT_EQ(replay::Round(March, 1).headerShown(0s), "3月");
}
