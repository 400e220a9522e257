/*
 * Checks the built-in price table cell by cell as text: the prices and time labels down to the
 * close, then the mark row and the submission row below it. Month numbers go through monthColumn,
 * since column 0 holds the labels. The checks cover the shape of the prices, their sums, their
 * closes and the mapping between rows and seconds.
 */
#include "data/price_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

using namespace kestrova;

namespace {

// Passing this means std::stoi can read the text without throwing, which is why the caller asserts
// it before converting.
bool isFiveDigitHundreds(const std::string &text)
{
    return text.size() == 5 && text.find_first_not_of("0123456789") == std::string::npos && text.ends_with("00");
}

} // namespace

TEST(PriceTable, PricesAreFiveDigitHundredsThatNeverFallAndRiseByAtMost200)
{
    for (int month = 0; month < MonthCount; ++month) {
        const int column = monthColumn(month);
        int previous = 0;
        for (int row = 0; row <= CloseRow; ++row) {
            const std::string cell = cellText(PriceTable, row, column);
            ASSERT_TRUE(isFiveDigitHundreds(cell)) << "row " << row << " column " << column << ": " << cell;
            const int price = std::stoi(cell);
            // The first row has no predecessor; measured against the initial 0, its price would
            // break the limit of 200.
            if (row > 0) {
                EXPECT_GE(price - previous, 0) << "row " << row << " column " << column;
                EXPECT_LE(price - previous, 200) << "row " << row << " column " << column;
            }
            previous = price;
        }
    }
}

// Sums of each month's 41 prices, worked out from the published table: a wrong price
// anywhere changes one.
TEST(PriceTable, EveryPriceIsAsPublished)
{
    const int sums[MonthCount] = {3632800, 3636800, 3635400, 3640000, 3637100};
    for (int month = 0; month < MonthCount; ++month) {
        int sum = 0;
        for (int row = 0; row <= CloseRow; ++row)
            sum += std::stoi(cellText(PriceTable, row, monthColumn(month)));
        EXPECT_EQ(sum, sums[month]) << "month " << month + 1;
    }
}

TEST(PriceTable, EachMonthClosesAtItsOwnPrice)
{
    std::set<std::string> closes;
    for (int month = 0; month < MonthCount; ++month)
        closes.insert(cellText(PriceTable, CloseRow, monthColumn(month)));
    // A set drops duplicates, so five different values from five months mean that no two months
    // close alike.
    EXPECT_EQ(closes, (std::set<std::string>{"89300", "89400", "89500", "89600", "89700"}));
}

TEST(PriceTable, LabelsNameEverySecondFrom112920ToTheClose)
{
    EXPECT_EQ(cellText(PriceTable, 0, 0), "11:29:20秒");
    EXPECT_EQ(cellText(PriceTable, 25, 0), "11:29:45秒");
    EXPECT_EQ(cellText(PriceTable, 39, 0), "11:29:59秒");
    EXPECT_EQ(cellText(PriceTable, CloseRow, 0), "11:30:00秒");
}

// The one reading of a second agrees with every row's own label, both ways.
TEST(PriceTable, EachRowUpToTheCloseIsTheSecondItsLabelNames)
{
    for (int row = 0; row <= CloseRow; ++row) {
        const int second = secondOfRow(row);
        char label[32];
        // Seconds count from 11:29:00, so row 0 is 20 and the close is 60. There 60 / 60 carries
        // into the minute and 60 % 60 leaves 0, giving 11:30:00.
        std::snprintf(label, sizeof label, "11:%02d:%02d", 29 + second / 60, second % 60);
        EXPECT_EQ(cellText(PriceTable, row, 0), std::string(label) + "秒") << "row " << row;
        EXPECT_EQ(rowOfSecond(second), row);
    }
    EXPECT_EQ(secondOfRow(CloseRow), 60);
}

TEST(PriceTable, MarkRowHoldsOneBlankThenAbsentCellsThatReadEmpty)
{
    EXPECT_EQ(cellText(PriceTable, 41, 0), "--打标记---");
    EXPECT_EQ(cellText(PriceTable, 41, 1), " ");
    // A cell missing from a row inside the table reads as empty text, unlike a position outside
    // the table, which raises.
    for (int month = 1; month < MonthCount; ++month)
        EXPECT_EQ(cellText(PriceTable, 41, monthColumn(month)), "");
}

TEST(PriceTable, SubmissionRowHoldsTheSubmissionTimes)
{
    // The times are compared as written, "55S" included, so this row cannot be read as plain
    // numbers.
    const std::vector<std::string> expected = {"提交时间", "55S", "56.5", "57", "56", "57.2"};
    for (int column = 0; column < TableColumnCount; ++column)
        EXPECT_EQ(cellText(PriceTable, LastTableRow, column), expected[static_cast<std::size_t>(column)]);
}

TEST(PriceTable, ReadingOutsideTheTableRaises)
{
    // TableRowCount is one past the last row, the nearest index that must fail.
    EXPECT_THROW(cellText(PriceTable, TableRowCount, 1), std::out_of_range);
    EXPECT_THROW(cellText(PriceTable, 0, -1), std::out_of_range);
}
