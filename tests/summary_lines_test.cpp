#include "analysis/summary_lines.h"
#include "data/price_table.h"

#include <gtest/gtest.h>

using namespace kestrova;

namespace {

// A grid whose final-price row holds one month's figure, as every view ends.
PriceGrid gridClosingAt(const std::string &figure)
{
    PriceGrid grid;
    grid.appendRow().appendSubItem(figure); // the final-price row
    for (int month = 1; month < MonthCount; ++month)
        grid.row(0).appendSubItem("1");
    grid.appendRow(); // the mark row
    grid.appendRow(); // the submission row
    return grid;
}

struct EdgeCase {
    const char *figure;
    std::vector<std::string> priceLines;
    std::vector<std::string> riseLines;
};

void PrintTo(const EdgeCase &c, std::ostream *out) { *out << c.figure; }

class SummaryRangeEdges : public testing::TestWithParam<EdgeCase> {};

} // namespace

// Prices are listed from 80000 to 100000, rises from 100 to 4000, both ends included,
// in steps of 100.
TEST_P(SummaryRangeEdges, ListOnlyValuesInsideTheirRange)
{
    const EdgeCase &c = GetParam();
    const PriceGrid grid = gridClosingAt(c.figure);
    SummaryList prices;
    appendClosingPriceLines(grid, prices);
    EXPECT_EQ(prices.lines(), c.priceLines);
    SummaryList rises;
    appendRiseLines(grid, rises);
    EXPECT_EQ(rises.lines(), c.riseLines);
}

INSTANTIATE_TEST_SUITE_P(Table, SummaryRangeEdges,
                         testing::Values(EdgeCase{"80000", {"80000x:1"}, {}}, EdgeCase{"100000", {"100000x:1"}, {}},
                                         EdgeCase{"79900", {}, {}}, EdgeCase{"100100", {}, {}},
                                         EdgeCase{"80050", {}, {}}, EdgeCase{"100", {}, {"100 共:1"}},
                                         EdgeCase{"4000", {}, {"4000 共:1"}}, EdgeCase{"0", {}, {}},
                                         EdgeCase{"4100", {}, {}}, EdgeCase{"-100", {}, {}}, EdgeCase{"150", {}, {}}));
