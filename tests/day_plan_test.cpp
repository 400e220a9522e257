// The day of the auction on a clock the test moves: Beijing's time whatever the zone, a
// plan's moments on today's date, the countdowns to them, and the bid for a price seen.
#include "clock/day_plan.h"

#include <gtest/gtest.h>

#include <random>

using namespace kestrova::day;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

// 2026-12-17 11:29:48 in Beijing, 03:29:48 UTC.
constexpr Clock Watch = seconds(1797478188);
// 10:58 in Beijing that morning, and 01:00 the next night.
constexpr Clock Morning = seconds(1797476280);
constexpr Clock NextNight = seconds(1797526800);

} // namespace

TEST(DayPlan, BeijingTimeIsCutToTheTenthItIsIn)
{
    EXPECT_EQ(beijingClockText(Watch), "11:29:48.0");
    EXPECT_EQ(beijingClockText(Watch + milliseconds(399)), "11:29:48.3");
    EXPECT_EQ(beijingClockText(Watch - milliseconds(1)), "11:29:47.9");
    EXPECT_EQ(beijingClockText(seconds(1797523200)), "00:00:00.0"); // 16:00 UTC is Beijing's midnight
}

TEST(DayPlan, APlansMomentsAreOnBeijingsDate)
{
    EXPECT_EQ(todayAt(Morning, 48), Watch);
    EXPECT_EQ(todayAt(Morning, 55.5), Watch + milliseconds(7500));
    EXPECT_EQ(todayAt(Watch + std::chrono::hours(10), 48), Watch); // 21:29 in Beijing: still today
    EXPECT_EQ(todayAt(NextNight, 48), seconds(1797564588));        // after Beijing's midnight: the next day
}

TEST(DayPlan, ACountdownReadsATenthUntilTheMoment)
{
    const struct {
        Clock left;
        const char *shown;
    } cases[] = {
        {milliseconds(8410), "还有 8.5 秒"},
        {milliseconds(100), "还有 0.1 秒"},
        {milliseconds(1), "还有 0.1 秒"},
        {milliseconds(59950), "还有 1:00.0"},
        {milliseconds(62300), "还有 1:02.3"},
        {seconds(1912), "还有 31:52.0"},
        {seconds(3900) + milliseconds(1), "还有 1:05:01"},
        {Clock::zero(), "已到"},
        {-seconds(59), "已到"},
        {-seconds(60), "已过"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(countdownText(Watch - c.left, Watch), c.shown) << c.left.count();
}

// Read at uneven moments, as a timer's updates come, the clock shows every tenth once and in
// order as long as no update is more than a tenth late.
TEST(DayPlan, UpdatesAtUnevenMomentsShowEveryTenthOnce)
{
    std::mt19937 random(20261217);
    Clock now = Watch - seconds(60);
    std::string shown = beijingClockText(now);
    int tenths = 0;
    while (now < Watch) {
        now += milliseconds(5 + static_cast<int>(random() % 90));
        const std::string text = beijingClockText(now);
        if (text == shown)
            continue;
        const auto tenthOf = [](const std::string &clock) {
            return std::stoi(clock.substr(3, 2)) * 600 + std::stoi(clock.substr(6, 2)) * 10 + (clock[9] - '0');
        };
        ASSERT_EQ(tenthOf(text), tenthOf(shown) + 1) << shown << " then " << text;
        shown = text;
        ++tenths;
    }
    EXPECT_EQ(tenths, 600);
}

TEST(DayPlan, TheBidIsThePriceSeenPlusTheAmount)
{
    EXPECT_EQ(bidFor("88700", 700), 89400);
    for (const char *typed : {"8870", "887000", "88a00", " 88700", "", "８８７００"})
        EXPECT_FALSE(bidFor(typed, 700)) << typed;
}

// 48 s to 55.5 s in the built-in months: 1月 +300, 2月 +200, 3月 +100, 4月 +300, 5月 +100.
TEST(DayPlan, ThePriceAtTheArrivalIsWhereTheMonthsPutIt)
{
    const std::vector<kestrova::Month> months = kestrova::MonthTable().months();
    const kestrova::Plan plan{48, 700, kestrova::Moment::inTenths(550), 5, true};
    const std::optional<ArrivalRange> range = arrivalRange(months, 88800, plan);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->lowest, 88900);
    EXPECT_EQ(range->highest, 89100);
    EXPECT_FALSE(arrivalRange({}, 88800, plan));
}
