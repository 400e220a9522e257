// What choosing the best plan wins on a month it did not see, on months small enough to rank
// by hand: sent on the moment, 0.5 s on the way, three seconds of typing.
#include "auction/leave_one_out.h"
#include "month_fixtures.h"

#include <gtest/gtest.h>

using namespace kestrova;

namespace {

const BidRules Usual;
const SendTiming Exact{SendError::none(), {5, 5}};

// Flat at 88000, closing there: +100 to +300 win, 多付 as much.
Month flat(const std::string &header) { return steppedMonth(header, {{0, 88000}}); }
// 88000 up to 58 s, 88300 in 59, closing at 88550: only +600 arriving in 59 (or at
// 11:30:00.0) wins, 多付 50; a flat month refuses it (+600).
const Month Late = steppedMonth("晚", {{0, 88000}, {rowOfSecond(59), 88300}, {CloseRow, 88550}});
// 88000 closing at 88100: +100 ties, +200 and +300 win, 多付 100 and 200.
const Month Tied = steppedMonth("平", {{0, 88000}, {CloseRow, 88100}});

const PlanChoice Cheap{20, 100, Moment::inTenths(230)};
const PlanChoice Second{20, 200, Moment::inTenths(230)};
const PlanChoice LateOnly{20, 600, Moment::inTenths(585)};

struct FoldCase {
    const char *name;
    std::vector<Month> months;
    std::vector<std::optional<PlanChoice>> chosen;
    std::vector<double> chances;
    const char *text;
};

void PrintTo(const FoldCase &c, std::ostream *out) { *out << c.name; }

class LeavingOneOut : public testing::TestWithParam<FoldCase> {};

const FoldCase FoldCases[] = {
    // Without 甲 (or 乙) one flat month and 晚 are left: a plan wins one or the other, and
    // 晚's costs 50 over its close, the flat month's 100: +600 at 58.5 s, refused on the
    // flat month left out. Without 晚 the flat months choose +100, short on 晚.
    {"ChosenOnTheOthersItLosesEveryMonth",
     {flat("甲"), flat("乙"), Late},
     {LateOnly, LateOnly, Cheap},
     {0, 0, 0},
     "换成没见过的月份：3 个月中预计成交 0.0 个（留一检验）"},
    // Without 甲 or 乙: +200 wins the other flat month and 平 (多付 150); +100 wins one and
    // ties 平 (1.5); the chosen +200 wins the month left out. Without 晚: the same +200,
    // short there. Without 平: +100 wins both flat months at 多付 100, and ties 平.
    {"ATieLeftOutCountsHalf",
     {flat("甲"), flat("乙"), Late, Tied},
     {Second, Second, Second, Cheap},
     {1, 1, 0, 0.5},
     "换成没见过的月份：4 个月中预计成交 2.5 个（留一检验）"},
};

} // namespace

TEST_P(LeavingOneOut, ChoosesOnTheOtherMonthsAndScoresTheOneLeftOut)
{
    const FoldCase &c = GetParam();
    const LeaveOneOut result = leaveOneOut(ChanceBacktest(c.months, Usual, Exact), TypingTime());
    ASSERT_EQ(result.months(), static_cast<int>(c.months.size()));
    for (std::size_t month = 0; month < c.months.size(); ++month) {
        const LeaveOneOut::Fold &fold = result.folds[month];
        EXPECT_EQ(fold.header, c.months[month].header);
        EXPECT_EQ(fold.chosen, c.chosen[month]) << fold.header;
        EXPECT_NEAR(fold.chance, c.chances[month], 1e-12) << fold.header;
    }
    EXPECT_EQ(result.text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(SmallFixtures, LeavingOneOut, testing::ValuesIn(FoldCases),
                         [](const testing::TestParamInfo<FoldCase> &info) { return info.param.name; });

TEST(LeaveOneOut, OneMonthLeavesNothingToChooseOn)
{
    const LeaveOneOut result = leaveOneOut(ChanceBacktest({flat("甲")}, Usual, Exact), TypingTime());
    ASSERT_EQ(result.months(), 1);
    EXPECT_FALSE(result.folds[0].chosen);
    EXPECT_EQ(result.text(), "换成没见过的月份：1 个月中预计成交 0.0 个（留一检验）");
}

TEST(LeaveOneOut, FewerThanTwelveMonthsAreSaidToBeUnsteady)
{
    EXPECT_EQ(unsteadyMonthsText(5),
              "只有 5 个月，以上数字还不稳：右键表格选“我的月份…”加入月份，满 12 个月后较为可靠");
    EXPECT_NE(unsteadyMonthsText(11).find("我的月份…"), std::string::npos);
    EXPECT_EQ(unsteadyMonthsText(12), "");
    EXPECT_EQ(unsteadyMonthsText(24), "");
}
