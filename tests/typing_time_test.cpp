#include "auction/typing_time.h"
#include "practice_fixtures.h"

#include <gtest/gtest.h>

using namespace kestrova;

TEST(TypingTime, TheMedianOfTheRecordOnceItHasFiveSentRounds)
{
    // Sent 2.5, 3.1, 2.7 and 2.9 s after the watch second (48 s); one never sent.
    std::vector<PracticeRound> record;
    for (const int sent : {505, 511, 507, 509})
        record.push_back(roundOf("1月", 89500, sent + 5));
    record.push_back(roundOf("2月", std::nullopt, std::nullopt));
    EXPECT_FALSE(typingTime(record).measured());
    EXPECT_DOUBLE_EQ(typingTime(record).seconds, 3.0);
    EXPECT_EQ(typingTime(record).text(), "你的输入用时：按 3.0 秒计（练习记录中发出的方案练习满 5 轮后按实测）");

    record.push_back(roundOf("3月", 89500, 525)); // 4.0 s
    EXPECT_EQ(typingTime(record).text(), "你的输入用时：中位 2.9 秒，共 5 轮");
    record.push_back(roundOf("4月", 89500, 511)); // 2.6 s: the median is between 2.7 and 2.9
    EXPECT_EQ(typingTime(record).text(), "你的输入用时：中位 2.8 秒，共 6 轮");
    EXPECT_EQ(typingTime(record).earliestSubmitTenths(48), 508);
}
