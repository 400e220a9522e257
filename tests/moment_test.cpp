/*
 * Checks that seconds given as a double become whole tenths, and that clock text, row and second
 * all agree with the named moments at the ends of the range.
 */
#include "data/moment.h"

#include <gtest/gtest.h>

using kestrova::Moment;

// Readings of the clock, each taken to the tenth it falls in and shown as the clock shows it.
TEST(Moment, AReadingIsCutToItsTenthAndShownAsTheClockShowsIt)
{
    struct Case {
        double secondsPast1129;
        int tenths;
        const char *clock;
    };
    // Cut, not rounded: 54.95 s is 549.5 tenths and gives 549. Yet 47.3, which has no exact binary
    // form, must still give 473.
    for (const Case &c :
         {Case{20.0, 200, "11:29:20.0"}, Case{47.3, 473, "11:29:47.3"}, Case{47.29, 472, "11:29:47.2"},
          Case{54.95, 549, "11:29:54.9"}, Case{59.99, 599, "11:29:59.9"}, Case{60.0, 600, "11:30:00.0"}}) {
        const Moment moment = Moment::cutFromSecondsPast1129(c.secondsPast1129);
        EXPECT_EQ(moment.tenths(), c.tenths) << c.secondsPast1129;
        EXPECT_EQ(moment.clockText(), c.clock) << c.secondsPast1129;
        // The first moment is 20 s past 11:29, so 47.3 becomes about 27.3 here; the error left by
        // the subtraction must not lose a tenth.
        EXPECT_EQ(Moment::cutFromSecondsSinceFirst(c.secondsPast1129 - 20), moment) << c.secondsPast1129;
    }
}

TEST(Moment, TheMinutesNamedMomentsAreItsFirstPriceAndItsClose)
{
    EXPECT_EQ(kestrova::FirstMoment.clockText(), "11:29:20.0");
    EXPECT_EQ(kestrova::FirstMoment.row(), 0);
    EXPECT_EQ(kestrova::CloseMoment.clockText(), "11:30:00.0");
    EXPECT_EQ(kestrova::CloseMoment.row(), kestrova::CloseRow);
    EXPECT_EQ(kestrova::LastMomentBeforeClose.clockText(), "11:29:59.9");
    EXPECT_EQ(kestrova::LastMomentBeforeClose.second(), kestrova::LastSecondBeforeClose);
    EXPECT_DOUBLE_EQ(Moment::atSecond(55).secondsSinceFirst(), 35.0);
}
