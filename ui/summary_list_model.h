#pragma once

#include "summary_list.h"

#include <QAbstractListModel>

// Shows the summary lines; reads the list directly and resets on each change.
class SummaryListModel : public QAbstractListModel, private kestrova::ChangeObserver {
    Q_OBJECT

public:
    explicit SummaryListModel(kestrova::SummaryList &summary, QObject *parent = nullptr);
    ~SummaryListModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void aboutToChange() override { beginResetModel(); }
    void changed() override { endResetModel(); }

    kestrova::SummaryList &m_summary;
};
