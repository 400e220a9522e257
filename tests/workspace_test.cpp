#include "analysis/workspace.h"
#include "grid_reading.h"
#include "recording_observer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kestrova;

namespace {

struct CommandCase {
    const char *name;
    std::function<void(Workspace &)> command;
    const char *gridLog;    // what the grid's view is told
    const char *summaryLog; // what the summary list's view is told
};

void PrintTo(const CommandCase &c, std::ostream *out) { *out << c.name; }

class OneChangePerCommand : public testing::TestWithParam<CommandCase> {};

} // namespace

// However many rows and lines a command touches, each view is told of it once.
TEST_P(OneChangePerCommand, EachStoreTellsItsViewOnce)
{
    const CommandCase &c = GetParam();
    Workspace workspace;
    RecordingObserver grid;
    RecordingObserver summary;
    workspace.setGridObserver(&grid);
    workspace.setSummaryObserver(&summary);
    c.command(workspace);
    EXPECT_EQ(grid.log, c.gridLog);
    EXPECT_EQ(summary.log, c.summaryLog);
}

INSTANTIATE_TEST_SUITE_P(
    EveryCommand, OneChangePerCommand,
    testing::Values(CommandCase{"costPrice", [](Workspace &w) { w.showCostPriceView(); }, "[]", "[]"},
                    CommandCase{"relative", [](Workspace &w) { w.showRelativeView(5); }, "[]", "[]"},
                    CommandCase{"mark", [](Workspace &w) { w.markByValue("89500", false); }, "[]", ""},
                    CommandCase{"clear", [](Workspace &w) { w.clearMarks(); }, "[]", ""}),
    [](const testing::TestParamInfo<CommandCase> &info) { return std::string(info.param.name); });

TEST(Workspace, SaysWhichViewItShows)
{
    Workspace workspace;
    EXPECT_EQ(workspace.view(), (ViewIdentity{ViewIdentity::Kind::Initial, 0}));
    workspace.showRelativeView(25);
    EXPECT_EQ(workspace.view(), (ViewIdentity{ViewIdentity::Kind::Relative, 25}));
    workspace.markByValue("600", false);
    EXPECT_EQ(workspace.view(), (ViewIdentity{ViewIdentity::Kind::Relative, 25})) << "marking keeps the view";
    workspace.showCostPriceView();
    EXPECT_EQ(workspace.view(), (ViewIdentity{ViewIdentity::Kind::CostPrice, 0}));
    EXPECT_THROW(workspace.showRelativeView(41), std::invalid_argument);
    EXPECT_EQ(workspace.view(), (ViewIdentity{ViewIdentity::Kind::CostPrice, 0})) << "a refused view changes nothing";
}

TEST(Workspace, BuildsItsViewsFromTheTableItWasGiven)
{
    PriceTableCells table = PriceTable;
    table[CloseRow][1] = "90000";
    Workspace workspace(table);
    EXPECT_EQ(workspace.grid().finalPriceRow().subItem(0), "90000");
    EXPECT_EQ(workspace.summary().lines().back(), "90000x:1");
    workspace.showRelativeView(36);
    EXPECT_EQ(workspace.grid().finalPriceRow().subItem(0), "900");
}
