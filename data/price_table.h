#pragma once

#include <array>
#include <string>

namespace kestrova {

// The closing minute of five monthly auctions, compiled in and never written.
// Rows 0-39 are the seconds 11:29:20 to 11:29:59, row 40 the close at 11:30:00,
// row 41 the mark row and row 42 the submission times. Column 0 is the row label,
// columns 1-5 are the months January to May. A null cell is absent.
inline constexpr int TableRowCount = 43;
inline constexpr int TableColumnCount = 6;

using PriceTableCells = std::array<std::array<const char *, TableColumnCount>, TableRowCount>;

extern const PriceTableCells PriceTable;

// First table column that holds a month.
inline constexpr int FirstDataCol = 1;
// Number of months in use. Months are counted from 0, as the grid's sub-items are.
inline constexpr int MonthCount = 5;

// The table column that holds month `month`.
constexpr int monthColumn(int month) { return FirstDataCol + month; }

// The header of the grid's first column, over the row labels.
inline constexpr const char *TimeHeader = "时间";

inline constexpr int CloseRow = 40;
inline constexpr int MarkTableRow = 41;
inline constexpr int LastTableRow = TableRowCount - 1;

// Seconds are counted past 11:29, the close being second 60 (11:30:00). The rows up to the
// close hold one second each, the first row 11:29:20: one reading of a second, both ways.
inline constexpr int FirstRowSecond = 20;
constexpr int secondOfRow(int row) { return FirstRowSecond + row; }
constexpr int rowOfSecond(int second) { return second - FirstRowSecond; }

// The text of a cell; an absent cell reads as the empty string.
std::string cellText(const PriceTableCells &table, int row, int column);

// The label of a table row, as the grid's first column shows it: "11:29:20秒", …, "提交时间".
inline std::string rowLabel(int row) { return cellText(PriceTable, row, 0); }

} // namespace kestrova
