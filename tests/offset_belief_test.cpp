// Which server's offset is believed: a plausible one from the first server, one beyond an
// hour only once a second server gives the same, and the unconfirmed ones said.
#include "clock/offset_belief.h"

#include <gtest/gtest.h>

using namespace kestrova::sntp;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

// Three years of 365 days.
constexpr Clock ThreeYears = seconds(94608000);

ServerSample answer(const char *server, Clock offset, Clock roundTrip = milliseconds(20))
{
    return {server, Sample{offset, roundTrip}};
}

} // namespace

TEST(OffsetBelief, AnOffsetWithinAnHourIsBelievedAtOnceEitherWay)
{
    for (const Clock offset :
         {Clock(milliseconds(830)), Clock(-milliseconds(830)), Clock(hours(1)), Clock(-hours(1))}) {
        OffsetBelief belief;
        const std::optional<Belief> believed = belief.add(answer("a", offset));
        ASSERT_TRUE(believed) << offset.count();
        EXPECT_EQ(believed->believed.sample.offset, offset);
        EXPECT_EQ(believed->confirmedBy, "");
    }
}

TEST(OffsetBelief, ALargerOneWaitsForASecondServerThatAgreesWithinASecond)
{
    OffsetBelief belief;
    EXPECT_FALSE(belief.add(answer("a", ThreeYears, milliseconds(30))));
    // 1.6 s away: no confirmation; the third agrees with the first within 0.9 s and has the
    // shorter round trip, so its own offset is used.
    EXPECT_FALSE(belief.add(answer("b", ThreeYears + milliseconds(1600))));
    const std::optional<Belief> believed = belief.add(answer("c", ThreeYears + milliseconds(900), milliseconds(10)));
    ASSERT_TRUE(believed);
    EXPECT_EQ(believed->believed.server, "c");
    EXPECT_EQ(believed->believed.sample.offset, ThreeYears + milliseconds(900));
    EXPECT_EQ(believed->confirmedBy, "a");
    EXPECT_EQ(belief.unconfirmed(),
              std::vector<std::string>{"b：相差 94608002 秒，超过 1 小时，没有第二个服务器证实，不用"});
}

TEST(OffsetBelief, AServerFarOffIsPassedOverForAPlausibleOneAndSaid)
{
    OffsetBelief belief;
    EXPECT_FALSE(belief.add(answer("a", -hours(1) - milliseconds(400))));
    const std::optional<Belief> believed = belief.add(answer("b", milliseconds(40)));
    ASSERT_TRUE(believed);
    EXPECT_EQ(believed->believed.server, "b");
    EXPECT_EQ(belief.unconfirmed(),
              std::vector<std::string>{"a：相差 3600 秒，超过 1 小时，没有第二个服务器证实，不用"});
}
