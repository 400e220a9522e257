/*
 * Turns a table model into rows of guarded text and puts them on the clipboard. The selection
 * helper gives row and column numbers that guardedRecords accepts as its filter, and copyRecords
 * takes the records it returns.
 */
#include "ui/common/model_records.h"

#include "formats/csv.h"
#include "formats/formula_guard.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>

#include <numeric>
#include <set>

namespace {

std::vector<int> allOf(int count)
{
    std::vector<int> all(static_cast<std::size_t>(count));
    std::iota(all.begin(), all.end(), 0);
    return all;
}

std::string guarded(const QVariant &value) { return kestrova::guardedCell(value.toString().toStdString()); }

} // namespace

TableSelection selectionOf(const QAbstractItemView &view)
{
    // Sets drop duplicates and sort, as the selection lists one index per cell in no promised
    // order. Cells (2,1) and (0,3) give rows 0, 2 and columns 1, 3, so records built from them
    // also cover (0,1) and (2,3).
    std::set<int> rows;
    std::set<int> columns;
    for (const QModelIndex &index : view.selectionModel()->selectedIndexes()) {
        rows.insert(index.row());
        columns.insert(index.column());
    }
    return {{rows.begin(), rows.end()}, {columns.begin(), columns.end()}};
}

std::vector<std::vector<std::string>> guardedRecords(const QAbstractItemModel &model, std::vector<int> rows,
                                                     std::vector<int> columns, const QString &rowHeaderTitle)
{
    // An empty list means the full range, so an empty selection passed on yields the whole table.
    if (rows.empty())
        rows = allOf(model.rowCount());
    if (columns.empty())
        columns = allOf(model.columnCount());
    const bool rowHeaders = !rowHeaderTitle.isEmpty();
    // Starts with one record, the header. Two rows and three columns with a row header title give
    // three records of four cells.
    std::vector<std::vector<std::string>> records(1);
    if (rowHeaders)
        records.front().push_back(guarded(rowHeaderTitle));
    for (const int column : columns)
        records.front().push_back(guarded(model.headerData(column, Qt::Horizontal, Qt::DisplayRole)));
    for (const int row : rows) {
        std::vector<std::string> record;
        if (rowHeaders)
            record.push_back(guarded(model.headerData(row, Qt::Vertical, Qt::DisplayRole)));
        for (const int column : columns)
            record.push_back(guarded(model.index(row, column).data()));
        records.push_back(std::move(record));
    }
    return records;
}

void copyRecords(const std::vector<std::vector<std::string>> &records)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(kestrova::writeTabSeparated(records)));
}
