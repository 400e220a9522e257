/*
 * Drives marking by value through a whole workspace, as a user would, and compares the pattern of
 * stars after each step. A scenario is a list of steps run on one workspace, so the stars and the
 * memory behind them carry over from step to step. Marks set stars in the grid; a switch to a
 * relative view remembers the stars standing there and shows the remembered ones, while the cost
 * price view shows none. The single tests after the scenarios cover entries and cells that cannot
 * be read as integers, and clearing.
 */
#include "grid/marking.h"
#include "grid/workspace.h"
#include "grid_reading.h"

#include <gtest/gtest.h>

using namespace kestrova;

namespace {

// One user action and the stars expected after it ('x' starred, '.' not).
struct Step {
    // Mark replaces the stars already standing, MultiMark adds to them: 89500 then 89300 leaves
    // ..x.. with the first and x.x.. with the second.
    enum class Action { Mark, MultiMark, Relative, CostPrice, Clear };
    Action action;
    std::string argument; // the entry for a mark, the base row for a relative view
    std::string expectedStars;
    // Compared in mark steps only, so a mark step has to give it: left at -1 it would be compared
    // with the real count.
    int expectedCount = -1; // for marks: the count label's figure
};

using A = Step::Action;

// In a fresh workspace the five months close at 89500, 89400, 89300, 89700 and 89600, so 89700
// stars the fourth. In the relative view on row 10 the entry 1200 finds months 4 and 5, and $4B0
// finds the same two, being 4*256 + 11*16 = 1200.
struct Scenario {
    const char *name;
    std::vector<Step> steps;
};

// GoogleTest finds this by argument-dependent lookup and prints the scenario's name in place of
// the struct's raw bytes.
void PrintTo(const Scenario &scenario, std::ostream *out) { *out << scenario.name; }

// The expectations here are not fatal: a wrong count is reported and the scenario goes on to
// compare its stars.
void perform(Workspace &workspace, const Step &step)
{
    switch (step.action) {
    case A::Mark:
    case A::MultiMark: {
        const MarkResult result = workspace.markByValue(step.argument, step.action == A::MultiMark);
        EXPECT_EQ(result.outcome, MarkResult::Outcome::Marked);
        EXPECT_EQ(result.matchCount, step.expectedCount);
        break;
    }
    // std::stoi throws on text that is no number, so a relative step must name its row in digits.
    case A::Relative: workspace.showRelativeView(std::stoi(step.argument)); break;
    case A::CostPrice: workspace.showCostPriceView(); break;
    case A::Clear: workspace.clearMarks(); break;
    }
}

class MarkingScenarioTest : public testing::TestWithParam<Scenario> {};

} // namespace

TEST_P(MarkingScenarioTest, StarsFollowEachStep)
{
    // One workspace serves all steps, because the memory is what many scenarios test. A later mark
    // takes a star off the row but not out of the memory: after 89500, a relative view and 1000
    // the row reads .x..., and the next relative view shows xx...
    Workspace workspace;
    int stepNumber = 0;
    for (const Step &step : GetParam().steps) {
        // Names the step in the failures of this round, including those raised inside perform.
        SCOPED_TRACE("step " + std::to_string(++stepNumber));
        perform(workspace, step);
        EXPECT_EQ(starPattern(workspace.grid()), step.expectedStars);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Scenarios, MarkingScenarioTest,
    testing::Values(
        Scenario{"closingPrice", {{A::Mark, "89500", "x....", 1}}},
        Scenario{"noMatchUnmarksAll", {{A::Mark, "89500", "x....", 1}, {A::Mark, "88000", ".....", 0}}},
        Scenario{"leadingZerosAndBlanks", {{A::Mark, " 00089500\t", "x....", 1}}},
        Scenario{"riseInRelativeView", {{A::Relative, "10", "....."}, {A::Mark, "1200", "...xx", 2}}},
        Scenario{"hexEntry", {{A::Relative, "10", "....."}, {A::Mark, "$4B0", "...xx", 2}}},
        Scenario{"multiSelectKeepsEarlierStars",
                 {{A::MultiMark, "89500", "x....", 1}, {A::MultiMark, "89300", "x.x..", 1}}},
        Scenario{"starSurvivesRelativeViewsButNotCostPrice",
                 {{A::Mark, "89500", "x....", 1},
                  {A::Relative, "25", "x...."},
                  {A::CostPrice, "", "....."},
                  {A::Relative, "5", "x...."}}},
        Scenario{"costPriceBeforeCaptureLosesTheStar",
                 {{A::Mark, "89500", "x....", 1}, {A::CostPrice, "", "....."}, {A::Relative, "5", "....."}}},
        Scenario{"clearForgetsRemembered",
                 {{A::Mark, "89500", "x....", 1},
                  {A::Relative, "5", "x...."},
                  {A::Clear, "", "....."},
                  {A::Relative, "5", "....."}}},
        Scenario{"uncapturedStarRemovedIsGone",
                 {{A::Mark, "89500", "x....", 1}, {A::Mark, "89400", ".x...", 1}, {A::Relative, "5", ".x..."}}},
        Scenario{"capturedStarRemovedComesBack",
                 {{A::Mark, "89500", "x....", 1},
                  {A::Relative, "5", "x...."},
                  {A::Mark, "1000", ".x...", 1},
                  {A::Relative, "5", "xx..."}}},
        Scenario{"starsRestoredWhateverTheNewFigures",
                 {{A::MultiMark, "89500", "x....", 1},
                  {A::MultiMark, "89700", "x..x.", 1},
                  {A::Relative, "36", "x..x."}}}),
    [](const testing::TestParamInfo<Scenario> &info) { return std::string(info.param.name); });
// clang-format on

TEST(MarkByValue, EmptyOrBlankEntryChangesNothing)
{
    for (const char *entry : {"", "   ", "\t"}) {
        Workspace workspace;
        workspace.markByValue("89500", false);
        const MarkResult result = workspace.markByValue(entry, false);
        EXPECT_EQ(result.outcome, MarkResult::Outcome::EmptyEntry);
        // A plain mark that matches nothing takes the stars away, so the star still standing shows
        // that the blank entry was not treated as a search.
        EXPECT_EQ(starPattern(workspace.grid()), "x....");
    }
}

TEST(MarkByValue, AnEntryThatIsNoIntegerFailsBeforeAnyStarChanges)
{
    // In turn: too large for 32 bits, a trailing letter, one past the largest 32-bit signed
    // integer (2147483647), and a fraction.
    for (const char *entry : {"99999999999", "12a", "2147483648", "56.5"}) {
        Workspace workspace;
        workspace.markByValue("89500", false);
        // The blank put in front must be gone from the message, which quotes the entry trimmed.
        const MarkResult result = workspace.markByValue(std::string(" ") + entry, false);
        EXPECT_EQ(result.outcome, MarkResult::Outcome::ConversionFailed);
        EXPECT_EQ(result.matchCount, 0);
        EXPECT_EQ(result.errorMessage, "'" + std::string(entry) + "' is not a valid integer value");
        EXPECT_EQ(starPattern(workspace.grid()), "x....");
        // The failure must not leave the grid in the middle of an update.
        EXPECT_EQ(workspace.grid().updateDepth(), 0);
    }
}

TEST(MarkByValue, ABrokenCloseStopsTheCommandWithTheMatchesSoFar)
{
    PriceGrid grid;
    GridRow &finalRow = grid.appendRow();
    for (const char *cell : {"100", "100", "abc", "100", "100"})
        finalRow.appendSubItem(cell);
    for (int row = 0; row < 2; ++row) {
        GridRow &gridRow = grid.appendRow();
        for (int month = 0; month < MonthCount; ++month)
            gridRow.appendSubItem("");
    }
    // Months are matched from the left: the first two are starred and counted, the third stops the
    // command, and the last two stay without stars although they hold 100 too.
    const MarkResult result = markByValue(grid, "100", false);
    EXPECT_EQ(result.outcome, MarkResult::Outcome::ConversionFailed);
    EXPECT_EQ(result.matchCount, 2);
    EXPECT_EQ(result.errorMessage, "'abc' is not a valid integer value");
    EXPECT_EQ(starPattern(grid), "xx...");
}

TEST(ClearMarks, EmptiesTheMarkRowAndTheMemory)
{
    Workspace workspace;
    workspace.markByValue("89600", false); // month 5, remembered by the next relative view
    workspace.showRelativeView(5);
    workspace.showCostPriceView();
    // No relative view follows this mark, so clearing has to empty the mark row itself as well as
    // the memory.
    workspace.markByValue("89300", false);
    // Indexes count from 0, so 4 is month 5. Without this check an empty memory at the end could
    // mean that nothing was ever remembered.
    ASSERT_TRUE(workspace.markMemory().isRemembered(4));
    workspace.clearMarks();
    EXPECT_EQ(monthCells(workspace.grid().markRow()), std::vector<std::string>(5, ""));
    EXPECT_EQ(workspace.markMemory().size(), 0);
}

TEST(MatchCountText, ReadsAsTheCountLabel)
{
    EXPECT_EQ(matchCountText(0), "数量 x0");
    EXPECT_EQ(matchCountText(2), "数量 x2");
}
