// The auction's rules for a bid, worked out by hand on 1月 of the built-in months: at 55 s
// it shows 89000, at 59 s 89400; it closes at 89500.
#include "auction/bid_rules.h"
#include "month_fixtures.h"

#include <gtest/gtest.h>

using namespace kestrova;

namespace {

// Arrival is in tenths of a second within the minute: 555 is 55.5 s, which is judged by the price
// shown at 55 s.
struct JudgeCase {
    const char *name;
    int bid;
    int arrivalTenths;
    BidRules rules;
    const char *expected;
};

const BidRules Usual;
// A first value of 0 turns the price window off, while the step stays at 100.
const BidRules NoWindow{0, 100, CloseMoment};
const BidRules InFifties{300, 50, CloseMoment};

class Judge : public testing::TestWithParam<JudgeCase> {};

// Worked through for the first row: 89300 is 300 above 89000, just inside the window, and 200
// short of the close at 89500. The row with 89450 at 60.1 s breaks two rules and pins their order:
// the step is checked before the arrival.
const JudgeCase JudgeCases[] = {
    {"ThreeHundredAboveIsTakenAndShort", 89300, 555, Usual, "差 200"},
    {"FourHundredAboveIsRefused", 89400, 555, Usual, "超出区间 +400（价格 89000）"},
    {"ThreeHundredBelowIsTaken", 88700, 555, Usual, "差 800"},
    {"FourHundredBelowIsRefused", 88600, 555, Usual, "超出区间 -400（价格 89000）"},
    {"TheCloseMetJustBeforeItIsATie", 89500, 599, Usual, "平价"},
    {"OneStepOverTheCloseIsWon", 89600, 599, Usual, "成交"},
    {"ThreeHundredOverTheLastPriceIsWon", 89700, 590, Usual, "成交"},
    {"OneHundredMoreIsRefused", 89800, 590, Usual, "超出区间 +400（价格 89400）"},
    {"ArrivingAtTheCloseStillMeetsTheLastPrice", 89800, 600, Usual, "超出区间 +400（价格 89400）"},
    {"ArrivingATenthAfterTheCloseIsTooLate", 89500, 601, Usual, "未到达"},
    {"NotAWholeHundredIsRefusedFirst", 89450, 601, Usual, "不是整百"},
    {"AnotherStepTakesFifties", 89250, 555, InFifties, "差 250"},
    {"AnotherStepRefusesItsOwnParts", 89420, 555, InFifties, "不是 50 的整数倍"},
    {"WithoutAWindowAnyBidIsTaken", 90500, 400, NoWindow, "成交"},
};

} // namespace

TEST_P(Judge, TakesOrRefusesAsTheAuctionWould)
{
    const JudgeCase &c = GetParam();
    const Month january = MonthTable().month(0);
    EXPECT_EQ(judgeBid(january, c.bid, Moment::inTenths(c.arrivalTenths), c.rules).textWithPrice(), c.expected);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(OneMonth, Judge, testing::ValuesIn(JudgeCases),
                         [](const testing::TestParamInfo<JudgeCase> &info) { return info.param.name; });

TEST(Judge, AMonthWithoutAPriceThenMeetsTheLastOneShown)
{
    // 88000 from 11:29:20, 88500 from 11:29:50, then no price until the close at 88900.
    Month gappy = steppedMonth("缺价", {{0, 88000}, {30, 88500}});
    // Row 0 is 11:29:20, so second 58 is row 38, now empty; the judgement has to go back to the
    // 88500 of row 30. From there 88900 is 400 above and refused, while 88800 is 300 above, taken,
    // and 100 short of the close.
    for (int row = 31; row < CloseRow; ++row)
        gappy.cells[static_cast<std::size_t>(row)].clear();
    gappy.cells[CloseRow] = "88900";
    const BidJudgement judged = judgeBid(gappy, 88900, Moment::atSecond(58), Usual);
    EXPECT_EQ(judged.textWithPrice(), "超出区间 +400（价格 88500）");
    EXPECT_EQ(judgeBid(gappy, 88800, Moment::atSecond(58), Usual).text(), "差 100");
    // With no closing price there is nothing to measure against, so the same 88800 gets no result
    // although it lies inside the window.
    gappy.cells[CloseRow].clear();
    EXPECT_EQ(judgeBid(gappy, 88800, Moment::atSecond(58), Usual).text(), "无价格");
}
