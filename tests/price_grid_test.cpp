/*
 * Checks how the grid and the summary list report bad indexes and tell their views about changes.
 * Helpers build grids whose captions carry the row index and turn an index error into its text, so
 * tests can compare plain strings. A recording observer logs each notification as a bracket, which
 * makes nesting and order visible.
 */
#include "grid/price_grid.h"
#include "grid/summary_list.h"
#include "recording_observer.h"

#include <gtest/gtest.h>

using namespace kestrova;

namespace {

PriceGrid gridWithRows(int rows)
{
    PriceGrid grid;
    for (int i = 0; i < rows; ++i) {
        GridRow &row = grid.appendRow();
        row.setCaption("row " + std::to_string(i));
        row.appendSubItem("a" + std::to_string(i));
    }
    return grid;
}

// Other exception types pass through and fail the test, so a wrong error cannot be mistaken for no
// error.
std::string indexErrorOf(const std::function<void()> &access)
{
    try {
        access();
    } catch (const ListIndexError &error) {
        return error.what();
    }
    return "no error";
}

} // namespace

TEST(PriceGrid, SubItemAccessOutsideTheRowRaisesTheListIndexError)
{
    GridRow row;
    row.appendSubItem("x");
    EXPECT_EQ(indexErrorOf([&] { (void)row.subItem(1); }), "List index out of bounds (1)");
    EXPECT_EQ(indexErrorOf([&] { (void)row.subItem(-1); }), "List index out of bounds (-1)");
    // Writing past the end raises as reading does; it does not lengthen the row.
    EXPECT_EQ(indexErrorOf([&] { row.putSubItem(5, "y"); }), "List index out of bounds (5)");
    row.putSubItem(0, "y");
    EXPECT_EQ(row.subItem(0), "y");
}

TEST(PriceGrid, FindsTheLastThreeRowsFromTheEnd)
{
    PriceGrid grid = gridWithRows(7);
    // Rows are counted from the end: with seven, the final price is at 7 - 3 = 4 and the mark at 7
    // - 2 = 5. With two rows the same sum gives 2 - 3 = -1, the index the error below names.
    EXPECT_EQ(grid.finalPriceRow().caption(), "row 4");
    EXPECT_EQ(grid.markRow().caption(), "row 5");

    PriceGrid shortGrid = gridWithRows(2);
    EXPECT_EQ(indexErrorOf([&] { (void)shortGrid.finalPriceRow(); }), "List index out of bounds (-1)");
    EXPECT_THROW((void)shortGrid.row(2), ListIndexError);
}

TEST(PriceGrid, TellsItsViewOnlyWhenTheOutermostUpdateEnds)
{
    PriceGrid grid;
    RecordingObserver observer;
    grid.setObserver(&observer);

    grid.appendRow(); // outside an update: a change of its own
    EXPECT_EQ(observer.log, "[]");

    observer.log.clear();
    grid.beginUpdate();
    grid.beginUpdate();
    grid.clear();
    grid.appendRow();
    grid.endUpdate();
    // The inner end only lowers the depth from 2 to 1, so the view has heard the opening but not
    // yet the close, whatever changed in between.
    EXPECT_EQ(observer.log, "[");
    grid.endUpdate();
    EXPECT_EQ(observer.log, "[]");

    grid.endUpdate(); // unmatched: ignored
    EXPECT_EQ(observer.log, "[]");
    EXPECT_EQ(grid.updateDepth(), 0);
}

TEST(PriceGrid, UpdateGuardClosesTheBracketWhenAnErrorLeavesTheScope)
{
    PriceGrid grid = gridWithRows(1);
    // The row has one sub-item, so index 3 throws while the guard is alive; unwinding destroys the
    // guard, which must bring the depth back to 0.
    EXPECT_THROW(
        {
            UpdateGuard update(grid);
            grid.row(0).putSubItem(3, "x");
        },
        ListIndexError);
    EXPECT_EQ(grid.updateDepth(), 0);
}

TEST(SummaryList, ClearAndAppendEachTellTheView)
{
    SummaryList summary;
    RecordingObserver observer;
    summary.setObserver(&observer);
    summary.append("1");
    summary.append("2");
    summary.clear();
    summary.append("3");
    EXPECT_EQ(observer.log, "[][][][]");
    EXPECT_EQ(summary.lines(), std::vector<std::string>{"3"});
}
