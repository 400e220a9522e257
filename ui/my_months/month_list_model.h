#pragma once

#include "data/month_table.h"

#include <QAbstractTableModel>

#include <vector>

// The user's months, one a row in the grid's order: header, closing price, submission time.
class MonthListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setMonths(std::vector<kestrova::Month> months);
    const std::vector<kestrova::Month> &months() const { return m_months; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<kestrova::Month> m_months;
};
