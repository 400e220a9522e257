// A plan's moments and delay, and the one rule of when its bid arrives, for the backtest
// and for a round played to it.
#include "auction/plan.h"
#include "auction/planned_round.h"
#include "month_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kestrova;
using namespace std::chrono_literals;

// Sent at 54.9 s with 0.7 s of delay: in at 55.6 s, whether the backtest sends it at the
// plan's moment or a round sends it when its clock shows 11:29:54.9 (34.95 s after
// 11:29:20, at 1×).
TEST(Plan, ABidArrivesItsDelayAfterItIsSentWhoeverSendsIt)
{
    const Plan plan{48, 700, Moment::inTenths(549), 7, false};
    EXPECT_EQ(arrivalOf(plan), Moment::inTenths(556));
    EXPECT_EQ(arrivalOf(Moment::inTenths(599), 5), Moment::inTenths(604)) << "after the close";

    const Month month = steppedMonth("练", {{0, 88000}, {CloseRow, 89500}});
    replay::PlannedRound round(month, 1, false, plan, BidRules(), SendTiming(), [] { return std::string("0000"); });
    ASSERT_EQ(round.enterBid("88700", 34950ms), replay::PlannedRound::BidEntered::Sent);
    EXPECT_EQ(round.arrival(), Moment::inTenths(556));
}

TEST(Plan, SecondsAsABoxOrAFileHoldsThemAreTakenToTheNearestTenth)
{
    const struct {
        double seconds;
        std::optional<int> tenths;
    } cases[] = {
        {55, 550},
        {54.9, 549}, // 548.99999… in binary
        {0.7, 7},
        {54.96, 550},
        {-240, -2400},
        {std::nan(""), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {1e300, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(nearestTenths(c.seconds), c.tenths) << c.seconds;
}
