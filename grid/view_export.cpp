/*
 * Writes the current view as CSV, or chosen rows as tab-separated text. Both exports build a list
 * of records, header first, and differ in the rows they take and the writer they end with.
 */
#include "grid/view_export.h"

#include "formats/csv.h"
#include "formats/formula_guard.h"

namespace kestrova {

namespace {

// Every cell goes out guarded: no text of the grid's is evaluated as a formula where it lands.
std::vector<std::string> headerRecord(const Workspace &workspace)
{
    std::vector<std::string> record = {TimeHeader};
    // Header cells are counted from the table and row cells from the grid, so the columns line up
    // only while both have the same number of months.
    for (int month = 0; month < workspace.table().monthCount(); ++month)
        record.push_back(guardedCell(workspace.table().month(month).header));
    return record;
}

std::vector<std::string> rowRecord(const Workspace &workspace, int row)
{
    const GridRow &gridRow = workspace.grid().row(row);
    std::vector<std::string> record = {guardedCell(gridRow.caption())};
    for (int month = 0; month < workspace.grid().monthCount(); ++month)
        record.push_back(guardedCell(gridRow.subItem(month)));
    return record;
}

} // namespace

std::string viewAsCsv(const Workspace &workspace)
{
    std::vector<std::vector<std::string>> records = {headerRecord(workspace)};
    for (int row = 0; row < workspace.grid().rowCount(); ++row)
        records.push_back(rowRecord(workspace, row));
    return writeCsv(records);
}

std::string rowsAsTabSeparatedText(const Workspace &workspace, const std::vector<int> &rows)
{
    std::vector<std::vector<std::string>> records = {headerRecord(workspace)};
    // Rows go out in the caller's order, repeats included; an index outside the grid throws
    // ListIndexError.
    for (const int row : rows)
        records.push_back(rowRecord(workspace, row));
    return writeTabSeparated(records);
}

} // namespace kestrova
