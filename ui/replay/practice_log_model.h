#pragma once

#include "auction/practice_record.h"

#include <QAbstractTableModel>

#include <vector>

// The practice record as a table, the newest round first: when, the month, the speed, the
// plan, the price read, the bid, sent, arrived, the close and what it came to.
class PracticeLogModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRounds(const std::vector<kestrova::PracticeRound> *rounds);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString cellText(const kestrova::PracticeRound &round, int column) const;

    const std::vector<kestrova::PracticeRound> *m_rounds = nullptr; // the store's
};
