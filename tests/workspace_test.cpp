/*
 * Drives a Workspace through its commands and checks what its grid, summary, view identity and
 * mark memory hold afterwards. The first tests cover change notices, the reported view and a table
 * passed in at construction. The AddingMonths tests merge extra months into a copy of the table
 * through addMonths, which hands the copy back to the workspace only when something was added; a
 * few call mergeMonths directly on a bare table. Expected prices and rises follow from January's
 * column plus the amount given to januaryRaisedBy.
 */
#include "fake_unicode_forms.h"
#include "formats/month_merge.h"
#include "grid/workspace.h"
#include "grid_reading.h"
#include "month_fixtures.h"
#include "recording_observer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kestrova;

namespace {

// The logs are compared whole: "[]" is one change opened and closed, and an empty string means the
// view was told nothing at all.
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
    // Attached after construction, so the building of the initial view is not in the logs.
    workspace.setGridObserver(&grid);
    workspace.setSummaryObserver(&summary);
    c.command(workspace);
    EXPECT_EQ(grid.log, c.gridLog);
    EXPECT_EQ(summary.log, c.summaryLog);
}

// The two view commands rebuild both stores, while marking and clearing leave the summary alone.
// Clearing reports a change even here, where a fresh workspace has no stars to remove.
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
    // The second member is the base row; it is 0 for the two views that have none.
    EXPECT_EQ(workspace.view(), (ViewIdentity{ViewIdentity::Kind::Initial, 0}));
    workspace.showRelativeView(25);
    EXPECT_EQ(workspace.view(), (ViewIdentity{ViewIdentity::Kind::Relative, 25}));
    workspace.markByValue("600", false);
    EXPECT_EQ(workspace.view(), (ViewIdentity{ViewIdentity::Kind::Relative, 25})) << "marking keeps the view";
    workspace.showCostPriceView();
    EXPECT_EQ(workspace.view(), (ViewIdentity{ViewIdentity::Kind::CostPrice, 0}));
    // The refusal has to come before the identity is updated, or the workspace would name a view
    // it does not show.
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
    // January closes 400 above row 36 in the built-in table, so its price there is 89500 - 400 =
    // 89100, and the new close gives 90000 - 89100 = 900.
    EXPECT_EQ(workspace.grid().finalPriceRow().subItem(0), "900");
}

namespace {

// Adds the months not in use yet, as the window's import does.
MonthMerge addMonths(Workspace &workspace, const std::vector<Month> &months)
{
    // The merge works on a copy, so the workspace keeps its own table until useMonths replaces it.
    MonthTable table = workspace.table();
    MonthMerge merge = mergeMonths(table, months);
    // An Added outcome may still come with a count of 0, when each month was there already; the
    // views are then not rebuilt.
    if (merge.outcome == MonthMerge::Outcome::Added && merge.added > 0)
        workspace.useMonths(std::move(table));
    return merge;
}

} // namespace

TEST(AddingMonths, NewMonthsJoinEveryViewSummaryAndMark)
{
    Workspace workspace;
    const MonthMerge merge = addMonths(workspace, {januaryRaisedBy("2026年11月", 300)});
    EXPECT_EQ(merge.added, 1);
    EXPECT_EQ(workspace.grid().monthCount(), 6);
    // Sub-items count from 0, so 5 is the sixth month. January's 89500 plus 300 is 89800, above
    // all built-in closes and therefore the last summary line.
    EXPECT_EQ(workspace.grid().finalPriceRow().subItem(5), "89800");
    EXPECT_EQ(workspace.summary().lines().back(), "89800x:1");
    workspace.showRelativeView(5);
    // The raise applies to the base second and the close alike and cancels out, leaving January's
    // own rise of 1100. That is why the 1100 line counts two months and the mark below matches
    // two.
    EXPECT_EQ(workspace.grid().finalPriceRow().subItem(5), "1100");
    EXPECT_EQ(workspace.summary().lines(),
              (std::vector<std::string>{"900 共:1", "1000 共:1", "1100 共:2", "1200 共:1", "1300 共:1"}));
    EXPECT_EQ(workspace.markByValue("1100", false).matchCount, 2);
    EXPECT_EQ(workspace.grid().markRow().subItem(5), Star);
}

TEST(AddingMonths, SameMonthsAreSkippedAndAClashingHeaderRefusesTheWholeFile)
{
    Workspace workspace;
    addMonths(workspace, {januaryRaisedBy("A", 100)});
    const MonthTable before = workspace.table();

    // Both months match one in the table in header and prices, so they are skipped instead of
    // being refused as a clash.
    const MonthMerge again = addMonths(workspace, {workspace.table().month(0), januaryRaisedBy("A", 100)});
    EXPECT_EQ(again.outcome, MonthMerge::Outcome::Added);
    EXPECT_EQ(again.added, 0);

    // "B" alone could be added, but "A" comes with other prices than the "A" in use, and one clash
    // refuses the list as a whole.
    const MonthMerge clash = addMonths(workspace, {januaryRaisedBy("B", 100), januaryRaisedBy("A", 200)});
    EXPECT_EQ(clash.outcome, MonthMerge::Outcome::HeaderInUse);
    EXPECT_EQ(clash.header, "A");
    EXPECT_EQ(workspace.table().monthCount(), before.monthCount()) << "nothing of a refused file is added";
    EXPECT_NE(refusalText(clash).find("“A”"), std::string::npos);
}

// The store checks the months it saves by merging them into an empty table: a list that
// holds one header twice must be refused there, not written to a file no reader takes.
TEST(AddingMonths, OneHeaderTwiceInTheMonthsAddedIsRefusedAndTheSameMonthTwiceAddedOnce)
{
    MonthTable table;
    // The clash is inside the list itself: neither header is in the table, and the first and third
    // months share one with different prices.
    const MonthMerge twice = mergeMonths(
        table, {januaryRaisedBy("2027年2月", 100), januaryRaisedBy("B", 100), januaryRaisedBy("2027年2月", 200)});
    EXPECT_EQ(twice.outcome, MonthMerge::Outcome::HeaderInUse);
    EXPECT_EQ(twice.header, "2027年2月");
    EXPECT_EQ(table.monthCount(), 5) << "nothing of a refused list is added";

    const MonthMerge lookalike =
        mergeMonths(table, {januaryRaisedBy("11月", 100), januaryRaisedBy("1\uff11月", 200)}, fakeForms());
    EXPECT_EQ(lookalike.outcome, MonthMerge::Outcome::HeaderInUse);
    // headerInUse names the header already taken, here the earlier entry of the same list; its
    // full-width lookalike is the one refused.
    EXPECT_EQ(lookalike.headerInUse, "11月");

    const MonthMerge same = mergeMonths(table, {januaryRaisedBy("C", 100), januaryRaisedBy("C", 100)});
    EXPECT_EQ(same.outcome, MonthMerge::Outcome::Added);
    EXPECT_EQ(same.added, 1);
    // The two refused merges left the table at 5, so 6 shows that the repeated month went in once.
    EXPECT_EQ(table.monthCount(), 6);
}

TEST(AddingMonths, MoreThanTheGridHoldsIsRefusedSayingHowManyFit)
{
    Workspace workspace;
    std::vector<Month> nineteen;
    nineteen.reserve(19);
    for (int i = 0; i < 19; ++i)
        nineteen.push_back(januaryRaisedBy("M" + std::to_string(i), 100 * (i + 1)));
    std::vector<Month> twenty = nineteen;
    twenty.push_back(januaryRaisedBy("M19", 2000));

    const MonthMerge tooMany = addMonths(workspace, twenty);
    EXPECT_EQ(tooMany.outcome, MonthMerge::Outcome::TooMany);
    // The room is what was free before the attempt: 24 places less the 5 built-in months. The list
    // of twenty is refused whole, not cut to fit.
    EXPECT_EQ(tooMany.room, 19);
    EXPECT_NE(refusalText(tooMany).find("还能再导入 19 个"), std::string::npos);
    EXPECT_EQ(workspace.table().monthCount(), 5);

    EXPECT_EQ(addMonths(workspace, nineteen).added, 19);
    EXPECT_EQ(workspace.grid().monthCount(), MonthTable::Capacity);
}

TEST(AddingMonths, TheCurrentViewIsShownAgainWithItsStarsAndMemory)
{
    Workspace workspace;
    workspace.markByValue("89500", false);
    workspace.showRelativeView(25);     // remembers January
    workspace.markByValue("900", true); // April, starred but not remembered
    // Taken from the grid after both marks, to be compared after each rebuild.
    const std::string stars = starPattern(workspace.grid());

    addMonths(workspace, {januaryRaisedBy("X", 100)});
    EXPECT_EQ(workspace.view(), (ViewIdentity{ViewIdentity::Kind::Relative, 25}));
    EXPECT_EQ(starPattern(workspace.grid()), stars);
    EXPECT_EQ(workspace.grid().markRow().subItem(5), "");
    // Asking for a relative view stores the current stars in the memory, as it did for January
    // above. A rebuild for new months must skip that step, or April, index 3, would now be
    // remembered.
    EXPECT_FALSE(workspace.markMemory().isRemembered(3)) << "a rebuild remembers nothing new";

    // Going back to the five built-in months rebuilds the view too, and must keep the stars of the
    // months that remain.
    workspace.useMonths(MonthTable());
    EXPECT_EQ(workspace.grid().monthCount(), 5);
    EXPECT_EQ(starPattern(workspace.grid()), stars);
}

TEST(AddingMonths, EveryCloseAndRiseOfTheUsersMonthsGetsItsLine)
{
    Workspace workspace;
    const std::vector<std::string> builtInLines = workspace.summary().lines();
    // The closes are 89500 - 17300 = 72200, 89500 - 450 = 89050 and 89500 + 4900 = 94400: below,
    // just under and above the built-in range, and one of them not a multiple of 100.
    addMonths(workspace, {januaryRaisedBy("低", -17300), januaryRaisedBy("半", -450), januaryRaisedBy("涨", 4900, 30)});
    std::vector<std::string> expected = {"72200x:1", "89050x:1"};
    expected.insert(expected.end(), builtInLines.begin(), builtInLines.end());
    expected.emplace_back("94400x:1");
    EXPECT_EQ(workspace.summary().lines(), expected);

    workspace.showRelativeView(5);
    // The first two months are shifted as a whole and rise by 1100 like January, which makes
    // three. The last one is not raised at row 5, so it rises by 1100 + 4900 = 6000.
    EXPECT_EQ(workspace.summary().lines(),
              (std::vector<std::string>{"900 共:1", "1000 共:1", "1100 共:3", "1200 共:1", "1300 共:1", "6000 共:1"}));
}

TEST(AddingMonths, ASubmissionTimeIsNeverTakenForAPrice)
{
    Workspace workspace;
    std::vector<Month> months;
    for (const char *submission : {"99999", "+1234", "$7FFF", "12345"}) {
        months.push_back(januaryRaisedBy(std::string("M") + submission, 100));
        // Overwrites the submission time with text that could pass for a number; if it were
        // treated as a price, the relative view would change it.
        months.back().cells[LastTableRow] = submission;
    }
    addMonths(workspace, months);
    for (const int baseRow : {5, 25, 36}) {
        workspace.showRelativeView(baseRow);
        // The row's index depends on the base row, so it is counted from the end: 37 for base row
        // 5, 6 for base row 36. Sub-items 5 to 8 are the four added months.
        const GridRow &submissions = workspace.grid().row(workspace.grid().rowCount() - 1);
        EXPECT_EQ(submissions.subItem(5), "99999");
        EXPECT_EQ(submissions.subItem(6), "+1234");
        EXPECT_EQ(submissions.subItem(7), "$7FFF");
        EXPECT_EQ(submissions.subItem(8), "12345");
    }
}

TEST(AddingMonths, AHeaderThatLooksLikeOneInUseIsThatHeader)
{
    MonthTable table;
    // The header is written with a full-width digit one. Its bytes differ from those of the
    // built-in "1月", so only the comparison through the given forms can find the clash.
    const MonthMerge lookalike = mergeMonths(table, {januaryRaisedBy("\uff11月", 100)}, fakeForms());
    EXPECT_EQ(lookalike.outcome, MonthMerge::Outcome::HeaderInUse);
    EXPECT_EQ(lookalike.headerInUse, "1月");
    EXPECT_NE(refusalText(lookalike).find("与表中的“1月”看起来相同"), std::string::npos);
    EXPECT_EQ(table.monthCount(), 5);
}
