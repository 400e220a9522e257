#pragma once

#include "auction/rise_table.h"

#include <QAbstractTableModel>

#include <optional>

// The rise table as the window's table shows it: a row per base second, a column per
// amount with the number of months it covers, shaded from white (none) to a strong colour
// (all), then the smallest amounts that cover 75 %, 90 % and all of the months.
class RiseTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit RiseTableModel(QObject *parent = nullptr);

    void setTable(kestrova::RiseTable table);
    const kestrova::RiseTable &table() const { return m_table; }
    // The row shown in bold: the base second of the grid's view, if it shows rises.
    void setHighlightedRow(std::optional<int> row);

    int amountColumnCount() const { return static_cast<int>(m_table.amounts().size()); }
    // The amount a cell stands for: its column's, or the answer it shows; none for an empty
    // answer or for no cell at all (nothing chosen yet).
    std::optional<int> amountOf(const QModelIndex &index) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString cellText(const QModelIndex &index) const;
    QVariant amountCellBackground(const QModelIndex &index) const;
    QString amountCellToolTip(const QModelIndex &index) const;

    kestrova::RiseTable m_table;
    std::optional<int> m_highlightedRow;
};
