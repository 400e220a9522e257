#include "auction/practice_file.h"
#include "auction/practice_merge.h"
#include "practice_fixtures.h"

#include <gtest/gtest.h>

using namespace kestrova;

namespace {

PracticeRound roundPlayedAt(const char *when, std::optional<int> bid = 89500)
{
    PracticeRound round = roundOf("3月", bid, 554);
    round.when = when;
    return round;
}

std::vector<std::string> timesOf(const std::vector<PracticeRound> &rounds)
{
    std::vector<std::string> times;
    times.reserve(rounds.size());
    for (const PracticeRound &round : rounds)
        times.push_back(round.when.substr(11) + (round.result.bid ? "" : " 未出价"));
    return times;
}

} // namespace

TEST(PracticeMerge, TwoVersionsMergeByRowsInTheOrderPlayed)
{
    const PracticeRound a = roundPlayedAt("2026-12-17 10:00:00");
    const PracticeRound b = roundPlayedAt("2026-12-17 10:05:00");
    const PracticeRound c = roundPlayedAt("2026-12-17 10:07:00");
    // Played in the same second, told apart by what came of them.
    const PracticeRound cWithoutBid = roundPlayedAt("2026-12-17 10:07:00", std::nullopt);
    // The same, played when the submit moment was the arrival: its send error is another.
    PracticeRound aToArrive = a;
    aToArrive.result.submitMeaning = PlannedResult::SubmitMeaning::Arrival;
    struct Case {
        std::vector<PracticeRound> theirs, ours;
        std::vector<std::string> merged;
        std::size_t onlyInTheirs, onlyInOurs;
    };
    for (const Case &test : {
             Case{{a, c}, {a, b}, {"10:00:00", "10:05:00", "10:07:00"}, 1, 1},
             Case{{a, b}, {a, b}, {"10:00:00", "10:05:00"}, 0, 0},
             Case{{}, {b, a}, {"10:00:00", "10:05:00"}, 0, 2},
             Case{{c, cWithoutBid}, {c}, {"10:07:00", "10:07:00 未出价"}, 1, 0},
             Case{{a, a}, {a}, {"10:00:00"}, 0, 0},
             Case{{aToArrive, b}, {a, b}, {"10:00:00", "10:00:00", "10:05:00"}, 1, 1},
         }) {
        const MergedRecord merged = mergedByRows(test.theirs, test.ours);
        EXPECT_EQ(timesOf(merged.rounds), test.merged);
        EXPECT_EQ(merged.onlyInTheirs, test.onlyInTheirs);
        EXPECT_EQ(merged.onlyInOurs, test.onlyInOurs);
    }
}

// A spreadsheet saving the file again writes the same rounds in its own forms: the time
// without its seconds and with slashes, whole seconds without their tenth, a speed of 1 for
// 1.0, an amount with a fraction of nothing. They are the rounds the record holds.
TEST(PracticeMerge, AFileASpreadsheetRewroteMergesToTheSameRounds)
{
    PracticeRound ours = roundPlayedAt("2026-12-18 01:30:00");
    ours.result.sent = Moment::inTenths(540);
    ours.result.arrived = Moment::inTenths(545);
    ASSERT_EQ(practiceFileLine(ours),
              "2026-12-18 01:30:00,3月,1.0,48,700,55.0,88800,89500,54.0,54.5,89500,是,0,成交,1,发出\r\n");
    const PracticeFileReading rewritten = readPracticeFile(
        practiceFileHeader() + "2026/12/18 1:30,3月,1,48,700,55,88800,89500.0,54,54.5,89500,是,0,成交,1,发出\r\n");
    ASSERT_EQ(rewritten.problem, "");
    const MergedRecord merged = mergedByRows(rewritten.rounds, {ours});
    EXPECT_EQ(merged.rounds.size(), 1U);
    EXPECT_EQ(merged.onlyInTheirs, 0U);
    EXPECT_EQ(merged.onlyInOurs, 0U);

    // A round that holds anything else is another round.
    PracticeRound later = ours;
    later.result.arrived = Moment::inTenths(546);
    EXPECT_EQ(mergedByRows(rewritten.rounds, {later}).rounds.size(), 2U);
}

TEST(PracticeMerge, TheTimePlayedReadsInTheFormsSpreadsheetsWriteIt)
{
    const struct {
        const char *written;
        const char *played;
    } cases[] = {
        {"2026-12-18 01:30:00", "2026-12-18 01:30:00"},
        {"2026/12/18 1:30", "2026-12-18 01:30:00"},
        {"2026.12.18 01:30:07", "2026-12-18 01:30:07"},
        {"2026-12-18T01:30:07.000", "2026-12-18 01:30:07"},
        {"18/12/2026 1:30", "2026-12-18 01:30:00"},
        {"12/18/2026 13:05", "2026-12-18 13:05:00"},
        {"12/12/2026 13:05", "2026-12-12 13:05:00"},
        // Day and month not told apart, no time, no such date or time: kept as written.
        {"03/12/2026 13:05", "03/12/2026 13:05"},
        {"2026-12-18", "2026-12-18"},
        {"2026-13-18 01:30", "2026-13-18 01:30"},
        {"2026-12-18 25:30", "2026-12-18 25:30"},
        {"2026-12-18 01:30:00.5", "2026-12-18 01:30:00.5"},
        {"昨天 1:30", "昨天 1:30"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(playedAt(c.written), c.played) << c.written;
    // Sorted as the times, whatever their forms: 9:05 before 10:00.
    const MergedRecord merged =
        mergedByRows({roundPlayedAt("2026/12/18 9:05")}, {roundPlayedAt("2026-12-18 10:00:00")});
    ASSERT_EQ(merged.rounds.size(), 2U);
    EXPECT_EQ(merged.rounds[0].when, "2026/12/18 9:05");
}
