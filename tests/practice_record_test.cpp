/*
 * Takes four worked rounds through the summary line, the file text and back, and the merge of two
 * versions. The tests share one constant record, so a test that needs a variant copies a round and
 * changes the copy. The file tests build on each other: the damaged texts are made by appending to
 * what the writer yields, and a file in the older form is read, written in the newer one and read
 * again. The merge tests use rounds of their own that differ in time or bid.
 */
#include "auction/practice_record.h"
#include "practice_fixtures.h"

#include <gtest/gtest.h>

using namespace kestrova;

namespace {

// Worked out by hand: covered twice (89500 arriving at 55.0 and at 56.5); short once, a
// typing slip (89400 for 88800 + 700); too late once, a slip too (99999). The three
// arrivals average 55.67; their deviations square to 0.444, 0.028 and 0.694, a mean of
// 0.389 and a standard deviation of 0.62.
const std::vector<PracticeRound> Record = {
    roundOf("1月", 89500, 55.0),
    roundOf("2月", 89400, 55.5),
    roundOf("3月", 99999, std::nullopt),
    roundOf("=1+1", 89500, 56.5),
};

} // namespace

TEST(PracticeRecord, TheSummaryCountsCoverArrivalsAndSlips)
{
    // Slips are bids other than price read plus add, 88800 + 700 = 89500, so 89400 and 99999
    // count. The late round has no arrival and stays out of the average but still counts among the
    // four rounds.
    EXPECT_EQ(practiceSummary(Record),
              "共 4 轮，成交 2 轮（50%）；超出区间 0 次；到达时刻 平均 55.7 秒，标准差 0.6 秒；输入失误 2 次");
    // With no arrival there is nothing to average, so words stand in for the mean and deviation.
    EXPECT_EQ(practiceSummary({Record[2]}),
              "共 1 轮，成交 0 轮（0%）；超出区间 0 次；没有按时到达的出价；输入失误 1 次");
    // Refused twice, then taken; refused at every try (three).
    PracticeRound retyped = Record[0];
    retyped.tries = 3;
    PracticeRound refused = roundOf("5月", 89400, 56.0);
    // Its three tries were all refused, while the retyped round had two refusals before its third
    // was taken: 2 + 3 = 5. Arrivals at 55.0 and 56.0 give a mean of 55.5 and, dividing by the
    // count, a deviation of 0.5. Only 89400 is a slip.
    refused.outcome = "超出区间 +400";
    refused.tries = 3;
    EXPECT_EQ(practiceSummary({retyped, refused}),
              "共 2 轮，成交 1 轮（50%）；超出区间 5 次；到达时刻 平均 55.5 秒，标准差 0.5 秒；输入失误 1 次");
    // An empty record gets its own sentence, as a percentage of zero rounds has no value.
    EXPECT_EQ(practiceSummary({}), "还没有练习记录");
    // The margin is bid minus close, 89400 - 89500, so a short bid is negative.
    EXPECT_EQ(Record[1].margin(), -100);
    EXPECT_NEAR(*Record[3].offset(), 1.5, 1e-9);
}

TEST(PracticeRecord, TheFileReadsBackAsWrittenWithItsCellsGuarded)
{
    const std::string file = writePracticeFile(Record);
    EXPECT_EQ(file.substr(0, file.find("\r\n")),
              "练习时间,月份,速度,看价秒,加价,计划出价秒,看到价格,出价,发出秒,到达秒,收盘,覆盖,差额,结果,出价次数");
    // The margin cell keeps its sign (-100) while the outcome names the shortfall without one. The
    // line break in the pattern pins the number of tries as the last cell.
    EXPECT_NE(file.find("2026-12-17 10:00:00,2月,1.0,48,700,55.0,88800,89400,55.0,55.5,89500,否,-100,差 100,1\r\n"),
              std::string::npos)
        << file;
    // The leading apostrophe makes a spreadsheet take the cell as text. The reader has to strip it
    // again, or the comparison of whole rounds below would fail.
    EXPECT_NE(file.find(",'=1+1,"), std::string::npos) << "a header that would be a formula goes out as text";
    const PracticeFileReading reading = readPracticeFile(file);
    EXPECT_EQ(reading.problem, "");
    EXPECT_EQ(reading.rounds, Record);
    EXPECT_TRUE(readPracticeFile("").rounds.empty());
}

// A record kept before the bid rules has neither 结果 nor 出价次数: each round is judged as
// it was then, its one bid against the close.
TEST(PracticeRecord, AFileFromBeforeTheRulesReadsAsItWasJudged)
{
    const std::string before =
        "练习时间,月份,速度,看价秒,加价,计划出价秒,看到价格,出价,发出秒,到达秒,收盘,覆盖,差额\r\n"
        "2026-12-01 10:00:00,1月,1.0,48,700,55.0,88800,89500,54.5,55.0,89500,是,0\r\n"
        "2026-12-01 10:01:00,2月,1.0,48,700,55.0,88800,89400,55.0,55.5,89500,否,-100\r\n"
        "2026-12-01 10:02:00,3月,1.0,48,700,55.0,88800,99999,59.8,,89500,否,10499\r\n"
        "2026-12-01 10:03:00,4月,1.0,48,700,55.0,88800,,,,89500,否,\r\n";
    const PracticeFileReading reading = readPracticeFile(before);
    ASSERT_EQ(reading.problem, "");
    ASSERT_EQ(reading.rounds.size(), 4U);
    // The third bid, 99999, is above the close but has an empty arrival cell, so not arriving
    // outweighs the price. The fourth has no bid, hence no tries.
    const std::vector<std::pair<std::string, int>> judged = {{"成交", 1}, {"差 100", 1}, {"未到达", 1}, {"未出价", 0}};
    for (std::size_t i = 0; i < judged.size(); ++i) {
        EXPECT_EQ(reading.rounds[i].outcome, judged[i].first) << i;
        EXPECT_EQ(reading.rounds[i].tries, judged[i].second) << i;
    }
    // Writing adds the two columns the old file lacked, so the outcomes and tries worked out on
    // reading must survive as stored cells.
    EXPECT_EQ(readPracticeFile(writePracticeFile(reading.rounds)).rounds, reading.rounds) << "written anew, whole";
}

TEST(PracticeRecord, ADamagedFileSaysWhere)
{
    const std::string good = writePracticeFile(Record);
    const struct {
        std::string text;
        const char *problem;
    } cases[] = {
        {"时间,月份\r\n", "第 1 行不是练习记录的标题行"},
        {good + "2026-12-17 11:00:00,1月,1.0,四十八,700,55.0,88800,89500,54.5,55.0,89500,是,0\r\n",
         "第 6 行不是一轮练习"},
        {good + "2026-12-17 11:00:00,1月\r\n", "第 6 行不是一轮练习"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readPracticeFile(c.text).problem, c.problem) << c.text;
    // Only the presence of a problem is checked here, not its wording.
    EXPECT_FALSE(readPracticeFile(good + "\"unclosed").problem.empty());
}

namespace {

PracticeRound playedAt(const char *when, std::optional<int> bid = 89500)
{
    PracticeRound round = roundOf("3月", bid, 55.4);
    round.when = when;
    return round;
}

// Skips the ten characters of the date and the space after it. A time shorter than 11 characters
// would make substr throw.
std::vector<std::string> timesOf(const std::vector<PracticeRound> &rounds)
{
    std::vector<std::string> times;
    times.reserve(rounds.size());
    for (const PracticeRound &round : rounds)
        times.push_back(round.when.substr(11) + (round.bid ? "" : " 未出价"));
    return times;
}

} // namespace

TEST(PracticeRecord, TwoVersionsMergeByRowsInTheOrderPlayed)
{
    const PracticeRound a = playedAt("2026-12-17 10:00:00");
    const PracticeRound b = playedAt("2026-12-17 10:05:00");
    const PracticeRound c = playedAt("2026-12-17 10:07:00");
    // Played in the same second, told apart by what came of them.
    const PracticeRound cWithoutBid = playedAt("2026-12-17 10:07:00", std::nullopt);
    struct Case {
        std::vector<PracticeRound> theirs, ours;
        std::vector<std::string> merged;
        std::size_t onlyInTheirs, onlyInOurs;
    };
    for (const Case &test : {
             // In the first case a is shared, c is only theirs and b only ours, so three rounds
             // come out sorted by time with counts 1 and 1. In the last, a round repeated within
             // one version comes out once and counts for neither side.
             Case{{a, c}, {a, b}, {"10:00:00", "10:05:00", "10:07:00"}, 1, 1},
             Case{{a, b}, {a, b}, {"10:00:00", "10:05:00"}, 0, 0},
             Case{{}, {b, a}, {"10:00:00", "10:05:00"}, 0, 2},
             Case{{c, cWithoutBid}, {c}, {"10:07:00", "10:07:00 未出价"}, 1, 0},
             Case{{a, a}, {a}, {"10:00:00"}, 0, 0},
         }) {
        const MergedRecord merged = mergedByRows(test.theirs, test.ours);
        EXPECT_EQ(timesOf(merged.rounds), test.merged);
        EXPECT_EQ(merged.onlyInTheirs, test.onlyInTheirs);
        EXPECT_EQ(merged.onlyInOurs, test.onlyInOurs);
    }
}
