#pragma once

#include "auction/replay.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

// The rounds played, the newest first: the month, the moment of the bid ("未出价" without
// one), the price then, the close and the rise from the bid to the close.
class ReplayResultsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void addResult(const kestrova::replay::Result &result);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<QStringList> m_rounds; // the cells of each round, the newest first
};
