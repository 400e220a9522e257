#pragma once

#include "grid/workspace.h"

#include <QAbstractListModel>

// Shows the workspace's summary lines; reads them directly and resets once per command.
class SummaryListModel : public QAbstractListModel, private kestrova::ChangeObserver {
    Q_OBJECT

public:
    explicit SummaryListModel(kestrova::Workspace &workspace, QObject *parent = nullptr);
    ~SummaryListModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void aboutToChange() override { beginResetModel(); }
    void changed() override { endResetModel(); }

    kestrova::Workspace &m_workspace;
};
