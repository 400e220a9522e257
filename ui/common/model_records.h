#pragma once

#include <QString>

#include <string>
#include <vector>

class QAbstractItemModel;
class QAbstractItemView;

// The rows and the columns that hold a selected cell of a table, each ascending.
struct TableSelection {
    std::vector<int> rows;
    std::vector<int> columns;
};
TableSelection selectionOf(const QAbstractItemView &view);

// The cells of `rows` and `columns` of `model` (every one when empty) as a spreadsheet's
// records, the column headers first; with a `rowHeaderTitle`, each record starts with its
// row's header, under that title. Every cell is guarded against formulas ("+100" would be
// one), since a header may be the user's text.
std::vector<std::vector<std::string>> guardedRecords(const QAbstractItemModel &model, std::vector<int> rows,
                                                     std::vector<int> columns, const QString &rowHeaderTitle = {});

// `records` on the clipboard, tab-separated, as a spreadsheet pastes them.
void copyRecords(const std::vector<std::vector<std::string>> &records);
