#pragma once

#include "price_grid.h"

#include <QAbstractTableModel>

// Shows the price grid: column 0 is the row caption under "时间", columns 1 to 24 are
// the months "1月" to "12月" twice, of which only the first five ever hold text.
// Reads the grid directly and resets itself whenever the grid's outermost update ends.
class GridTableModel : public QAbstractTableModel, private kestrova::ChangeObserver {
    Q_OBJECT

public:
    static constexpr int MonthColumnCount = 24;

    explicit GridTableModel(kestrova::PriceGrid &grid, QObject *parent = nullptr);
    ~GridTableModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void aboutToChange() override { beginResetModel(); }
    void changed() override { endResetModel(); }

    QString cellText(const QModelIndex &index) const;

    kestrova::PriceGrid &m_grid;
};
