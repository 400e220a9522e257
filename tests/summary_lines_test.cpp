#include "formats/text_conversion.h"
#include "grid/summary_lines.h"

#include <gtest/gtest.h>

using namespace kestrova;

namespace {

// A grid whose final-price row holds the months' figures, as every view ends.
PriceGrid gridClosingAt(const std::vector<std::string> &figures)
{
    PriceGrid grid;
    GridRow &finalRow = grid.appendRow();
    for (const std::string &figure : figures)
        finalRow.appendSubItem(figure);
    grid.appendRow(); // the mark row
    grid.appendRow(); // the submission row
    return grid;
}

struct ClosingCase {
    const char *name;
    std::vector<std::string> figures;
    std::vector<std::string> priceLines;
    std::vector<std::string> riseLines;
};

void PrintTo(const ClosingCase &c, std::ostream *out) { *out << c.name; }

class SummaryOfEveryValue : public testing::TestWithParam<ClosingCase> {};

} // namespace

// Every closing price present gets a line, and every rise above 0, ascending: the user's
// months close off the 100 grid and outside the built-in range.
TEST_P(SummaryOfEveryValue, ListsEachValuePresentOnceAscending)
{
    const ClosingCase &c = GetParam();
    const PriceGrid grid = gridClosingAt(c.figures);
    SummaryList prices;
    appendClosingPriceLines(grid, prices);
    EXPECT_EQ(prices.lines(), c.priceLines);
    SummaryList rises;
    appendRiseLines(grid, rises);
    EXPECT_EQ(rises.lines(), c.riseLines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SummaryOfEveryValue,
    testing::Values(
        ClosingCase{
            "built_in_ends", {"100000", "80000", "100000"}, {"80000x:1", "100000x:2"}, {"80000 共:1", "100000 共:2"}},
        ClosingCase{
            "off_the_grid", {"89050", "72200", "89050"}, {"72200x:1", "89050x:2"}, {"72200 共:1", "89050 共:2"}},
        ClosingCase{
            "big_and_odd_rises", {"6000", "150", "0"}, {"0x:1", "150x:1", "6000x:1"}, {"150 共:1", "6000 共:1"}},
        ClosingCase{"no_rise_above_zero", {"0", "-100"}, {"-100x:1", "0x:1"}, {}}),
    [](const testing::TestParamInfo<ClosingCase> &info) { return std::string(info.param.name); });

TEST(SummaryOfEveryValue, AFigureThatIsNoNumberRaisesBeforeAnyLine)
{
    const PriceGrid grid = gridClosingAt({"89500", "56S"});
    SummaryList lines;
    EXPECT_THROW(appendClosingPriceLines(grid, lines), ConversionError);
    EXPECT_TRUE(lines.lines().empty());
}
