/*
 * Checks the rows, mark cells and summary lines of the initial, cost-price and relative views
 * against written-out figures. The view tests drive a fresh Workspace each, so no star or memory
 * carries over between them. Relative cases pair a base row with the five rises at the close, and
 * the expected summary is counted from those rises. The broken-table tests call the builders
 * directly with a grid, a summary and a damaged copy of the table, to see what state an exception
 * leaves behind.
 */
#include "formats/text_conversion.h"
#include "grid/summary_lines.h"
#include "grid/views.h"
#include "grid/workspace.h"
#include "grid_reading.h"
#include "recording_observer.h"

#include <gtest/gtest.h>

#include <map>

using namespace kestrova;

namespace {

using Cells = std::vector<std::string>;

// In month order, as the grid's sub-items are. ClosingPriceLines holds the same five prices in
// ascending order; no two are equal, so each count is 1.
const Cells Closes = {"89500", "89400", "89300", "89700", "89600"};
const Cells SubmissionTimes = {"55S", "56.5", "57", "56", "57.2"};
const Cells ClosingPriceLines = {"89300x:1", "89400x:1", "89500x:1", "89600x:1", "89700x:1"};

// The summary a relative view should show for its final-price row: one line per
// distinct rise, ascending, with the number of months that rose by it.
Cells riseLinesFor(const Cells &rises)
{
    // Keyed by int so that the order is numeric: as strings, "1000" would come before "800". For
    // base row 10 the rises 1100, 1000, 800, 1200, 1200 give 800, 1000 and 1100 once and 1200
    // twice.
    std::map<int, int> counts;
    for (const std::string &rise : rises)
        ++counts[std::stoi(rise)];
    Cells lines;
    for (const auto &[rise, count] : counts)
        lines.push_back(std::to_string(rise) + " 共:" + std::to_string(count));
    return lines;
}

struct RelativeCase {
    int baseRow;
    Cells finalRises; // closing price minus the price at the base second
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RelativeCase; without it a failing case is printed as raw bytes.
void PrintTo(const RelativeCase &c, std::ostream *out) { *out << "base row " << c.baseRow; }

class RelativeViewTest : public testing::TestWithParam<RelativeCase> {};

} // namespace

TEST(InitialView, ShowsTheWholeTableTrimmedAndOneLinePerClosingPrice)
{
    Workspace workspace;
    const PriceGrid &grid = workspace.grid();
    ASSERT_EQ(grid.rowCount(), 43);
    EXPECT_EQ(grid.row(0).caption(), "11:29:20秒");
    EXPECT_EQ(monthCells(grid.row(0)), Cells(5, "88400"));
    EXPECT_EQ(monthCells(grid.finalPriceRow()), Closes);
    EXPECT_EQ(grid.markRow().caption(), "--打标记---");
    EXPECT_EQ(monthCells(grid.markRow()), Cells(5, ""));
    EXPECT_EQ(monthCells(grid.row(42)), SubmissionTimes);
    EXPECT_EQ(workspace.summary().lines(), ClosingPriceLines);
    // Depth 0 means that every update the builder opened was closed again.
    EXPECT_EQ(grid.updateDepth(), 0);
}

TEST(CostPriceView, ShowsTheTableAsStoredWithoutStars)
{
    Workspace workspace;
    workspace.markByValue("89500", false); // month 1, remembered by the next relative view
    workspace.showRelativeView(5);
    // At base row 5 the rises are 1100, 1000, 900, 1300, 1200, so "900" hits month 3 alone.
    // Passing false drops the star month 1 had, but not its entry in the memory, which the last
    // check relies on.
    workspace.markByValue("900", false); // month 3 starred, month 1 unstarred
    ASSERT_EQ(starPattern(workspace.grid()), "..x..");

    workspace.showCostPriceView();

    const PriceGrid &grid = workspace.grid();
    ASSERT_EQ(grid.rowCount(), 43);
    // The first cell is a single space here, where the initial view gives an empty string: this
    // view does not trim. Month 3's star is gone as well.
    EXPECT_EQ(monthCells(grid.markRow()), (Cells{" ", "", "", "", ""}));
    EXPECT_EQ(monthCells(grid.finalPriceRow()), Closes);
    EXPECT_EQ(monthCells(grid.row(42)), SubmissionTimes);
    EXPECT_EQ(workspace.summary().lines(), ClosingPriceLines);
    EXPECT_TRUE(workspace.markMemory().isRemembered(0)) << "the cost-price view leaves the memory alone";
}

TEST_P(RelativeViewTest, StartsAtTheBaseSecondAndListsEachRise)
{
    const RelativeCase &c = GetParam();
    Workspace workspace;
    workspace.showRelativeView(c.baseRow);

    const PriceGrid &grid = workspace.grid();
    // Rows before the base second are dropped, so base row 5 leaves 38 rows and base row 36 leaves
    // 7.
    ASSERT_EQ(grid.rowCount(), 43 - c.baseRow);
    EXPECT_EQ(grid.row(0).caption(), cellText(PriceTable, c.baseRow, 0));
    // The base row is measured against itself, so each month starts at 0.
    EXPECT_EQ(monthCells(grid.row(0)), Cells(5, "0"));
    EXPECT_EQ(grid.finalPriceRow().caption(), "11:30:00秒");
    EXPECT_EQ(monthCells(grid.finalPriceRow()), c.finalRises);
    EXPECT_EQ(monthCells(grid.markRow()), Cells(5, ""));
    // The last row holds submission times, not prices, and must come through without the base
    // price being subtracted.
    EXPECT_EQ(monthCells(grid.row(grid.rowCount() - 1)), SubmissionTimes);
    EXPECT_EQ(workspace.summary().lines(), riseLinesFor(c.finalRises));
    EXPECT_EQ(grid.updateDepth(), 0);
}

// Every base second the window offers, with the rises worked out by hand from the table.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EveryBaseSecond, RelativeViewTest,
    testing::Values(RelativeCase{5, {"1100", "1000", "900", "1300", "1200"}},
                    RelativeCase{10, {"1100", "1000", "800", "1200", "1200"}},
                    RelativeCase{15, {"1100", "800", "600", "1000", "1200"}},
                    RelativeCase{16, {"1100", "700", "600", "1000", "1200"}},
                    RelativeCase{18, {"1100", "700", "600", "1000", "1100"}},
                    RelativeCase{20, {"1100", "700", "600", "1000", "900"}},
                    RelativeCase{22, {"1100", "700", "600", "1000", "900"}},
                    RelativeCase{23, {"1100", "700", "600", "1000", "900"}},
                    RelativeCase{24, {"1100", "700", "600", "1000", "800"}},
                    RelativeCase{25, {"1000", "700", "600", "900", "800"}},
                    RelativeCase{26, {"900", "700", "600", "900", "700"}},
                    RelativeCase{27, {"800", "700", "600", "900", "700"}},
                    RelativeCase{28, {"800", "600", "600", "800", "600"}},
                    RelativeCase{29, {"800", "600", "600", "800", "600"}},
                    RelativeCase{30, {"800", "500", "600", "700", "600"}},
                    RelativeCase{31, {"700", "500", "600", "700", "600"}},
                    RelativeCase{32, {"700", "400", "600", "700", "600"}},
                    RelativeCase{33, {"600", "400", "500", "600", "600"}},
                    RelativeCase{34, {"600", "400", "500", "600", "600"}},
                    RelativeCase{35, {"500", "400", "500", "500", "500"}},
                    RelativeCase{36, {"400", "400", "400", "400", "500"}}),
    [](const testing::TestParamInfo<RelativeCase> &info) { return "row" + std::to_string(info.param.baseRow); });
// clang-format on

TEST(RelativeView, SummaryLinesMatchTheFiguresForThreeSampleSeconds)
{
    // Spelled out as text, so that a mistake in riseLinesFor cannot pass unnoticed. Base row 28
    // has the rises 800, 600, 600, 800, 600: three months at 600 and two at 800.
    const std::map<int, Cells> expected = {
        {10, {"800 共:1", "1000 共:1", "1100 共:1", "1200 共:2"}},
        {25, {"600 共:1", "700 共:1", "800 共:1", "900 共:1", "1000 共:1"}},
        {28, {"600 共:3", "800 共:2"}},
    };
    for (const auto &[baseRow, lines] : expected) {
        Workspace workspace;
        workspace.showRelativeView(baseRow);
        EXPECT_EQ(workspace.summary().lines(), lines) << "base row " << baseRow;
    }
}

TEST(RelativeView, RefusesABaseRowWithoutAFinalPriceRowAfterIt)
{
    Workspace workspace;
    // Row 41 is still inside the 43-row table; what rules it out is the lack of a final-price row
    // below it, not the table's end.
    EXPECT_THROW(workspace.showRelativeView(41), std::invalid_argument);
    EXPECT_THROW(workspace.showRelativeView(-1), std::invalid_argument);
    EXPECT_EQ(workspace.grid().rowCount(), 43) << "a refused view changes nothing";
}

namespace {

// One builder with the malformed close it is given. The common function signature lets builders
// with different parameters share a single test body.
struct BrokenTableCase {
    const char *name;
    const char *closeOfMonth3;
    std::function<void(PriceGrid &, SummaryList &, const PriceTableCells &)> build;
};

void PrintTo(const BrokenTableCase &c, std::ostream *out) { *out << c.name; }

class BrokenTableTest : public testing::TestWithParam<BrokenTableCase> {};

} // namespace

TEST_P(BrokenTableTest, ANonIntegerCloseRaisesTheConversionErrorAndClosesTheUpdate)
{
    const BrokenTableCase &c = GetParam();
    PriceTableCells table = PriceTable;
    // Column 0 holds the caption, so column 3 is month 3. The change is made in a copy, which
    // leaves PriceTable intact for the other tests.
    table[CloseRow][3] = c.closeOfMonth3;

    PriceGrid grid;
    SummaryList summary;
    RecordingObserver observer;
    grid.setObserver(&observer);
    try {
        c.build(grid, summary, table);
        // FAIL also returns from the test, so the checks after the handler run only once a
        // ConversionError was caught.
        FAIL() << "no conversion error";
    } catch (const ConversionError &error) {
        // The message quotes the cell exactly as stored: for "89300 " the trailing space stays
        // inside the quotes, and the cell is refused rather than trimmed into a valid number.
        EXPECT_EQ(std::string(error.what()), "'" + std::string(c.closeOfMonth3) + "' is not a valid integer value");
    }
    // The exception leaves the builder in the middle of an update. If the update were not closed
    // on that path, the depth would stay above 0 here.
    EXPECT_EQ(grid.updateDepth(), 0);
    EXPECT_TRUE(observer.log.ends_with("]")) << "the view is told the rows that were added";
    // A failed build is not rolled back: rows added before the bad close was met stay in the grid.
    EXPECT_GT(grid.rowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryBuilder, BrokenTableTest,
                         testing::Values(BrokenTableCase{"initial", "8930x",
                                                         [](PriceGrid &g, SummaryList &s, const PriceTableCells &t) {
                                                             buildInitialView(g, s, t);
                                                         }},
                                         BrokenTableCase{"costPrice", "89300 ",
                                                         [](PriceGrid &g, SummaryList &s, const PriceTableCells &t) {
                                                             buildCostPriceView(g, s, t);
                                                         }},
                                         BrokenTableCase{"relative", "abcde",
                                                         [](PriceGrid &g, SummaryList &s, const PriceTableCells &t) {
                                                             MarkMemory memory;
                                                             // The memory starts empty for each run, and base row
                                                             // 5 is a valid one, so the only thing left to fail
                                                             // is the damaged close.
                                                             buildRelativeView(g, s, memory, 5, t);
                                                         }}),
                         [](const testing::TestParamInfo<BrokenTableCase> &info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // suffixes, and they must be unique within the suite.
                             return std::string(info.param.name);
                         });
