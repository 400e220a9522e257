#include "auction/measured_send_error.h"
#include "auction/practice_file.h"
#include "auction/practice_summary.h"
#include "practice_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrova;

namespace {

using Kind = BidJudgement::Kind;

// A file the program wrote before its outcomes were kept as kinds, byte for byte: a round
// covered, one short at twice the speed, one refused for the window at its third try (51 s
// + 1200, 57.3 s planned), one too late at half the speed in a month named as a formula,
// one without a bid (54.9 s planned), one refused below the window at its second try.
const std::string WrittenBefore =
    "练习时间,月份,速度,看价秒,加价,计划出价秒,看到价格,出价,发出秒,到达秒,收盘,覆盖,差额,结果,出价次数\r\n"
    "2026-12-01 09:58:07,2026年11月,1.0,48,700,55.0,88800,89500,54.5,55.0,89500,是,0,成交,1\r\n"
    "2026-12-01 10:00:00,2月,2.0,48,700,55.0,88800,89400,55.0,55.5,89500,否,-100,差 100,1\r\n"
    "2026-12-01 10:01:30,3月,1.0,51,1200,57.3,88700,89900,56.8,57.3,89300,否,600,超出区间 +700,3\r\n"
    "2026-12-01 10:02:45,'=1+1,0.5,48,700,55.0,88800,89500,59.8,,89500,否,0,未到达,1\r\n"
    "2026-12-01 10:04:00,5月,1.0,48,700,54.9,88800,,,,89500,否,,未出价,0\r\n"
    "2026-12-01 10:05:10,6月,1.0,48,100,55.0,88500,88600,52.1,52.6,89500,否,-900,超出区间 -200,2\r\n";

// A text as a spreadsheet program saves the record again once a cell of a wider row (or one
// right of the record) has held something: every line with as many cells as the widest,
// the new ones empty, ended by LF. (The fixtures quote no comma.)
std::string savedAsColumns(const std::string &text, std::size_t columns)
{
    std::string saved;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        const std::string line = text.substr(start, end - start);
        const auto cells = static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
        saved += line + std::string(columns - cells, ',') + "\n";
        start = end + 2;
    }
    return saved;
}

} // namespace

// Read back, each round holds what the line says; written again, the bytes are the same.
TEST(PracticeFile, AFileWrittenBeforeReadsToTheSameRoundsAndWritesTheSameBytes)
{
    const PracticeFileReading reading = readPracticeFile(WrittenBefore);
    ASSERT_EQ(reading.problem, "");
    ASSERT_EQ(reading.rounds.size(), 6U);
    const struct {
        const char *when;
        double speed;
        int watch, add, submit;
        std::optional<int> bid;
        std::optional<int> sent, arrived;
        std::optional<BidOutcome> outcome;
        int tries;
    } expected[] = {
        {"2026-12-01 09:58:07", 1.0, 48, 700, 550, 89500, 545, 550, BidOutcome{Kind::Won}, 1},
        {"2026-12-01 10:00:00", 2.0, 48, 700, 550, 89400, 550, 555, BidOutcome{Kind::Short, 100}, 1},
        {"2026-12-01 10:01:30", 1.0, 51, 1200, 573, 89900, 568, 573, BidOutcome{Kind::OutOfWindow, 700}, 3},
        {"2026-12-01 10:02:45", 0.5, 48, 700, 550, 89500, 598, std::nullopt, BidOutcome{Kind::NotArrived}, 1},
        {"2026-12-01 10:04:00", 1.0, 48, 700, 549, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0},
        {"2026-12-01 10:05:10", 1.0, 48, 100, 550, 88600, 521, 526, BidOutcome{Kind::OutOfWindow, -200}, 2},
    };
    const auto moment = [](std::optional<int> tenths) {
        return tenths ? std::optional(Moment::inTenths(*tenths)) : std::nullopt;
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const PracticeRound &round = reading.rounds[i];
        const auto &e = expected[i];
        EXPECT_EQ(round.when, e.when) << i;
        EXPECT_EQ(round.speed, e.speed) << i;
        EXPECT_EQ(round.result.watchSecond, e.watch) << i;
        EXPECT_EQ(round.result.add, e.add) << i;
        EXPECT_EQ(round.result.submit, Moment::inTenths(e.submit)) << i;
        EXPECT_EQ(round.result.bid, e.bid) << i;
        EXPECT_EQ(round.result.sent, moment(e.sent)) << i;
        EXPECT_EQ(round.result.arrived, moment(e.arrived)) << i;
        EXPECT_EQ(round.result.outcome, e.outcome) << i;
        EXPECT_EQ(round.result.tries, e.tries) << i;
    }
    EXPECT_EQ(reading.rounds[3].result.month, "=1+1");
    EXPECT_EQ(reading.rounds[5].result.priceRead, 88500);
    EXPECT_EQ(reading.rounds[2].result.close, 89300);
    // Every round was played to the moment of arrival, and is measured by its arrival.
    for (const PracticeRound &round : reading.rounds)
        EXPECT_EQ(round.result.submitMeaning, PlannedResult::SubmitMeaning::Arrival) << round.when;
    // Covered once of six (17%); refused 3 + 2 times; arrived 0.0, +0.5, 0.0 and -2.4 s from
    // the plan (the round too late and the one without a bid have no error): a median of
    // 0.0, a mean of -0.475, deviations squaring to 5.1075, over 3 a variance of 1.7025, a
    // deviation of 1.30; one slip (89400 for 89500).
    EXPECT_EQ(practiceSummary(reading.rounds),
              "共 6 轮，成交 1 轮（17%）；超出区间 5 次；出价时刻 中位 准时，标准差 1.3 秒；输入失误 1 次");
    EXPECT_EQ(writePracticeFile(reading.rounds), WrittenBefore);
}

// The outcome's cell in the judge's words, read to what they say and written as they were.
TEST(PracticeFile, TheJudgesWordsReadBackToTheirKinds)
{
    const struct {
        const char *words;
        std::optional<BidOutcome> outcome;
    } cases[] = {
        {"成交", BidOutcome{Kind::Won}},
        {"平价", BidOutcome{Kind::Tie}},
        {"差 300", BidOutcome{Kind::Short, 300}},
        {"超出区间 +400", BidOutcome{Kind::OutOfWindow, 400}},
        {"超出区间 -1200", BidOutcome{Kind::OutOfWindow, -1200}},
        {"未到达", BidOutcome{Kind::NotArrived}},
        {"不是整百", BidOutcome{Kind::NotWholeStep}},
        {"不是 50 的整数倍", BidOutcome{Kind::NotWholeStep, 0, 50}},
        {"无价格", BidOutcome{Kind::NoPrice}},
        {"未出价", std::nullopt},
    };
    const std::string header = practiceFileHeader();
    for (const auto &c : cases) {
        const std::string line =
            std::string("2026-12-17 10:00:00,1月,1.0,48,700,55.0,88800,89500,54.5,55.0,89500,否,0,") + c.words +
            ",1,发出\r\n";
        const PracticeFileReading reading = readPracticeFile(header + line);
        ASSERT_EQ(reading.rounds.size(), 1U) << c.words;
        EXPECT_EQ(reading.rounds[0].result.outcome, c.outcome) << c.words;
        EXPECT_NE(practiceFileLine(reading.rounds[0]).find(std::string(",") + c.words + ","), std::string::npos)
            << c.words;
    }
    // Words the judge never says, as a hand may have typed them, judge the bid against the
    // close as a file from before the rules: 89500 is the close, covered.
    const PracticeFileReading typed = readPracticeFile(
        header + "2026-12-17 10:00:00,1月,1.0,48,700,55.0,88800,89500,54.5,55.0,89500,是,0,好,1,发出\r\n");
    ASSERT_EQ(typed.rounds.size(), 1U);
    EXPECT_EQ(typed.rounds[0].result.outcome, BidOutcome{Kind::Won});
}

TEST(PracticeFile, TheFileReadsBackAsWrittenWithItsCellsGuarded)
{
    const std::string file = writePracticeFile(fourRounds());
    EXPECT_EQ(
        file.substr(0, file.find("\r\n")),
        "练习时间,月份,速度,看价秒,加价,计划出价秒,看到价格,出价,发出秒,到达秒,收盘,覆盖,差额,结果,出价次数,计划时刻");
    EXPECT_NE(
        file.find("2026-12-17 10:00:00,2月,1.0,48,700,55.0,88800,89400,55.0,55.5,89500,否,-100,差 100,1,发出\r\n"),
        std::string::npos)
        << file;
    EXPECT_NE(file.find(",'=1+1,"), std::string::npos) << "a header that would be a formula goes out as text";
    const PracticeFileReading reading = readPracticeFile(file);
    EXPECT_EQ(reading.problem, "");
    EXPECT_EQ(reading.rounds, fourRounds());
    EXPECT_TRUE(readPracticeFile("").rounds.empty());
}

// A record kept before the bid rules has neither 结果 nor 出价次数: each round is judged as
// it was then, its one bid against the close.
TEST(PracticeFile, AFileFromBeforeTheRulesReadsAsItWasJudged)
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
    const std::vector<std::pair<std::string, int>> judged = {{"成交", 1}, {"差 100", 1}, {"未到达", 1}, {"未出价", 0}};
    for (std::size_t i = 0; i < judged.size(); ++i) {
        EXPECT_EQ(reading.rounds[i].result.outcomeWords(), judged[i].first) << i;
        EXPECT_EQ(reading.rounds[i].result.tries, judged[i].second) << i;
        EXPECT_EQ(reading.rounds[i].result.submitMeaning, PlannedResult::SubmitMeaning::Arrival) << i;
    }
    EXPECT_EQ(readPracticeFile(writePracticeFile(reading.rounds)).rounds, reading.rounds) << "written anew, whole";
}

// Rounds recorded when the submit moment was the arrival (计划时刻 empty) beside rounds played
// to the send ("发出"): each is measured by what it aimed at, and the file writes back as it
// was.
TEST(PracticeFile, AMixedFileMeasuresEachRoundByWhatItAimedAt)
{
    const std::string mixed =
        "练习时间,月份,速度,看价秒,加价,计划出价秒,看到价格,出价,发出秒,到达秒,收盘,覆盖,差额,结果,出价次数,"
        "计划时刻\r\n"
        "2026-12-01 10:00:00,1月,1.0,48,700,55.0,88900,89600,54.5,55.0,89500,是,100,成交,1,\r\n"
        "2026-12-01 10:01:00,2月,1.0,48,700,55.0,88900,89600,54.8,55.6,89500,是,100,成交,1,\r\n"
        "2026-12-01 10:02:00,3月,1.0,48,700,55.0,88900,89600,59.8,,89500,否,100,未到达,1,\r\n"
        "2026-12-17 10:00:00,4月,1.0,48,700,55.0,88900,89600,55.2,55.7,89500,是,100,成交,1,发出\r\n"
        "2026-12-17 10:01:00,5月,1.0,48,700,55.0,88900,89600,54.7,55.2,89500,是,100,成交,1,发出\r\n"
        "2026-12-17 10:02:00,6月,1.0,48,700,55.0,88900,89600,56.0,56.5,89500,是,100,成交,1,发出\r\n"
        "2026-12-17 10:03:00,7月,1.0,48,700,55.0,88900,,,,89500,否,,未出价,0,发出\r\n";
    const PracticeFileReading reading = readPracticeFile(mixed);
    ASSERT_EQ(reading.problem, "");
    ASSERT_EQ(reading.rounds.size(), 7U);
    using Meant = PlannedResult::SubmitMeaning;
    for (std::size_t i = 0; i < reading.rounds.size(); ++i)
        EXPECT_EQ(reading.rounds[i].result.submitMeaning, i < 3 ? Meant::Arrival : Meant::Send) << i;
    // The old rounds by their arrival against 55.0: 0.0 and +0.6 (sent -0.5 and -0.2); the one
    // too late has none. The new by their send: +0.2, -0.3, +1.0; the one without a bid has
    // none. Sorted -0.3, 0.0, +0.2, +0.6, +1.0: a median of +0.2; a mean of 0.3, deviations
    // squaring to 0.09 + 0.09 + 0.01 + 0.36 + 0.49 = 1.04, over 4 a variance of 0.26, a
    // deviation of 0.51. (Taken all as sends, the median would be early 0.3.)
    EXPECT_EQ(sendErrorsOf(reading.rounds), (std::vector<int>{0, 6, 2, -3, 10}));
    EXPECT_EQ(sendErrorOf(reading.rounds).text(), "你的出价时刻：中位 晚 0.2 秒，标准差 0.5 秒，共 5 轮");
    // Covered five times of seven: 71%.
    EXPECT_EQ(practiceSummary(reading.rounds),
              "共 7 轮，成交 5 轮（71%）；超出区间 0 次；出价时刻 中位 晚 0.2 秒，标准差 0.5 秒；输入失误 0 次");
    EXPECT_EQ(writePracticeFile(reading.rounds), mixed);
}

// A round played now added, by its line, to a file written before 计划时刻 (and to one
// from before the bid rules): every round reads back, the old ones as old; written whole,
// the file gains the column, empty for the old rounds.
TEST(PracticeFile, AnOldFileWithARoundAddedReadsWholeAndRewritesWithTheColumn)
{
    PracticeRound played = roundOf("7月", 89500, 556);
    const std::string line = "2026-12-17 10:00:00,7月,1.0,48,700,55.0,88800,89500,55.1,55.6,89500,是,0,成交,1,发出\r\n";
    ASSERT_EQ(practiceFileLine(played), line);

    const std::vector<PracticeRound> before = readPracticeFile(WrittenBefore).rounds;
    const PracticeFileReading added = readPracticeFile(WrittenBefore + line);
    ASSERT_EQ(added.problem, "");
    std::vector<PracticeRound> expected = before;
    expected.push_back(played);
    EXPECT_EQ(added.rounds, expected);
    EXPECT_EQ(sendErrorsOf(added.rounds), (std::vector<int>{0, 5, 0, -24, 1}));
    EXPECT_EQ(writePracticeFile(added.rounds),
              "练习时间,月份,速度,看价秒,加价,计划出价秒,看到价格,出价,发出秒,到达秒,收盘,覆盖,差额,结果,出价次数,"
              "计划时刻\r\n"
              "2026-12-01 09:58:07,2026年11月,1.0,48,700,55.0,88800,89500,54.5,55.0,89500,是,0,成交,1,\r\n"
              "2026-12-01 10:00:00,2月,2.0,48,700,55.0,88800,89400,55.0,55.5,89500,否,-100,差 100,1,\r\n"
              "2026-12-01 10:01:30,3月,1.0,51,1200,57.3,88700,89900,56.8,57.3,89300,否,600,超出区间 +700,3,\r\n"
              "2026-12-01 10:02:45,'=1+1,0.5,48,700,55.0,88800,89500,59.8,,89500,否,0,未到达,1,\r\n"
              "2026-12-01 10:04:00,5月,1.0,48,700,54.9,88800,,,,89500,否,,未出价,0,\r\n"
              "2026-12-01 10:05:10,6月,1.0,48,100,55.0,88500,88600,52.1,52.6,89500,否,-900,超出区间 -200,2,\r\n" +
                  line);

    const std::string beforeRules =
        "练习时间,月份,速度,看价秒,加价,计划出价秒,看到价格,出价,发出秒,到达秒,收盘,覆盖,差额\r\n"
        "2026-12-01 10:00:00,1月,1.0,48,700,55.0,88800,89500,54.5,55.0,89500,是,0\r\n";
    const PracticeFileReading oldest = readPracticeFile(beforeRules + line);
    ASSERT_EQ(oldest.problem, "");
    ASSERT_EQ(oldest.rounds.size(), 2U);
    EXPECT_EQ(oldest.rounds[0].result.submitMeaning, PlannedResult::SubmitMeaning::Arrival);
    EXPECT_EQ(oldest.rounds[0].result.outcomeWords(), "成交");
    EXPECT_EQ(oldest.rounds[1], played);
}

// The program adds its rounds, of every column, to a file of an older header: a spreadsheet
// that saves such a file again gives the header and the older lines the empty cells the
// longest line has, and any file a column more once a cell right of it was touched. The
// empty cells hold nothing: the rounds read as before. A cell there holding something is
// no round's.
TEST(PracticeFile, EmptyColumnsASpreadsheetAddsReadToTheSameRounds)
{
    const std::string added =
        "2026-12-17 10:00:00,7月,1.0,48,700,55.0,88800,89500,55.1,55.6,89500,是,0,成交,1,发出\r\n";
    const std::string beforeRules =
        "练习时间,月份,速度,看价秒,加价,计划出价秒,看到价格,出价,发出秒,到达秒,收盘,覆盖,差额\r\n"
        "2026-12-01 10:00:00,1月,1.0,48,700,55.0,88800,89500,54.5,55.0,89500,是,0\r\n" +
        added;
    const std::string beforeMeaning = WrittenBefore + added;
    const std::string mixed = writePracticeFile({readPracticeFile(WrittenBefore).rounds.front(),
                                                 readPracticeFile(practiceFileHeader() + added).rounds.front()});
    ASSERT_NE(mixed.find(",1,\r\n"), std::string::npos) << mixed;
    for (const std::string &file : {beforeRules, beforeMeaning, mixed}) {
        const PracticeFileReading asWritten = readPracticeFile(file);
        ASSERT_EQ(asWritten.problem, "") << file;
        for (const std::size_t columns : {16, 17, 40}) {
            const PracticeFileReading saved = readPracticeFile(savedAsColumns(file, columns));
            EXPECT_EQ(saved.problem, "") << columns << " columns:\n" << savedAsColumns(file, columns);
            EXPECT_EQ(saved.rounds, asWritten.rounds) << columns << " columns:\n" << savedAsColumns(file, columns);
        }
    }
    // Something right of the record, in a line or in the header.
    EXPECT_EQ(readPracticeFile(savedAsColumns(beforeMeaning, 16) + std::string(added, 0, added.size() - 2) + ",备注\n")
                  .problem,
              "第 9 行不是一轮练习");
    const std::string header = practiceFileHeader();
    EXPECT_EQ(readPracticeFile(std::string(header, 0, header.size() - 2) + ",备注\r\n" + added).problem,
              "第 1 行不是练习记录的标题行");
    // More cells than any spreadsheet's row: no round, however empty.
    EXPECT_NE(readPracticeFile(beforeMeaning + std::string(100000, ',') + "\r\n").problem, "");
}

// Lines that hold nothing: the rows a spreadsheet cleared but kept (lines of empty cells),
// an empty line left at the end or where a round was deleted by hand, and the empty line
// after each that a file whose CRLF was made CRLF again (CR CR LF) shows. The rounds read as
// without them, and a round added after them too.
TEST(PracticeFile, LinesThatHoldNothingAreNoRounds)
{
    const std::string added =
        "2026-12-17 10:00:00,7月,1.0,48,700,55.0,88800,89500,55.1,55.6,89500,是,0,成交,1,发出\r\n";
    const std::vector<PracticeRound> rounds = readPracticeFile(WrittenBefore + added).rounds;
    ASSERT_EQ(rounds.size(), 7U);
    std::string twiceCrlf = WrittenBefore + added;
    for (std::size_t at = twiceCrlf.find("\r\n"); at != std::string::npos; at = twiceCrlf.find("\r\n", at + 3))
        twiceCrlf.insert(at, "\r");
    const std::string files[] = {
        WrittenBefore + added + ",,,,,,,,,,,,,,,\r\n,,,,,,,,,,,,,,,\r\n",
        WrittenBefore + added + "\r\n",
        WrittenBefore + "\r\n" + added,
        WrittenBefore + ",,,,,,,,,,,,,,\r\n\"\"\r\n" + added + "\n\n",
        twiceCrlf,
    };
    for (const std::string &file : files) {
        const PracticeFileReading reading = readPracticeFile(file);
        EXPECT_EQ(reading.problem, "") << file;
        EXPECT_EQ(reading.rounds, rounds) << file;
    }
}

TEST(PracticeFile, ADamagedFileSaysWhere)
{
    const std::string good = writePracticeFile(fourRounds());
    const struct {
        std::string text;
        const char *problem;
    } cases[] = {
        {"时间,月份\r\n", "第 1 行不是练习记录的标题行"},
        {good + "2026-12-17 11:00:00,1月,1.0,四十八,700,55.0,88800,89500,54.5,55.0,89500,是,0\r\n",
         "第 6 行不是一轮练习"},
        {good + "2026-12-17 11:00:00,1月\r\n", "第 6 行不是一轮练习"},
        // Fewer columns than its header's, and a meaning the program never writes.
        {good + "2026-12-17 11:00:00,1月,1.0,48,700,55.0,88800,89500,54.5,55.0,89500,是,0,成交,1\r\n",
         "第 6 行不是一轮练习"},
        {good + "2026-12-17 11:00:00,1月,1.0,48,700,55.0,88800,89500,54.5,55.0,89500,是,0,成交,1,到达\r\n",
         "第 6 行不是一轮练习"},
        {WrittenBefore + "2026-12-17 11:00:00,1月,1.0,48,700,55.0,88800,89500,54.5,55.0,89500,是,0\r\n",
         "第 8 行不是一轮练习"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readPracticeFile(c.text).problem, c.problem) << c.text;
    EXPECT_FALSE(readPracticeFile(good + "\"unclosed").problem.empty());
}
