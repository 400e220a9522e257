/*
 * Checks the summary sentence built from a record, with send errors measured from the planned
 * moment, and the margin and send error of single rounds.
 */
#include "auction/practice_summary.h"
#include "practice_fixtures.h"

#include <gtest/gtest.h>

using namespace kestrova;

TEST(PracticeSummary, TheSummaryCountsCoverSendErrorsAndSlips)
{
    const std::vector<PracticeRound> record = fourRounds();
    EXPECT_EQ(practiceSummary(record),
              "共 4 轮，成交 2 轮（50%）；超出区间 0 次；出价时刻 中位 晚 0.5 秒，标准差 2.4 秒；输入失误 2 次");
    EXPECT_EQ(practiceSummary({record[2]}),
              "共 1 轮，成交 0 轮（0%）；超出区间 0 次；出价时刻 中位 晚 4.8 秒，标准差 0.1 秒；输入失误 1 次");
    // Refused twice, then taken; refused at every try (three).
    PracticeRound retyped = record[0];
    retyped.result.tries = 3;
    PracticeRound refused = roundOf("5月", 89400, 560);
    refused.result.outcome = BidOutcome{BidJudgement::Kind::OutOfWindow, 400};
    refused.result.tries = 3;
    // Sent at 54.5 and 55.5 against 55.0, the errors are -0.5 and +0.5: a median of zero reads as
    // on time, and 0.5 over n - 1 = 1 gives a deviation of 0.71.
    EXPECT_EQ(practiceSummary({retyped, refused}),
              "共 2 轮，成交 1 轮（50%）；超出区间 5 次；出价时刻 中位 准时，标准差 0.7 秒；输入失误 1 次");
    EXPECT_EQ(practiceSummary({}), "还没有练习记录");
    EXPECT_EQ(record[1].result.margin(), -100);
    EXPECT_EQ(record[3].result.sendErrorTenths(), 10);
    EXPECT_EQ(practiceSummary({roundOf("4月", std::nullopt, std::nullopt)}),
              "共 1 轮，成交 0 轮（0%）；超出区间 0 次；没有发出的出价；输入失误 0 次");
}
