#pragma once

#include "grid/workspace.h"

#include <QAbstractTableModel>

// Shows the workspace's price grid: column 0 is the row caption under "时间", columns 1 to
// 24 are the months "1月" to "12月" twice, of which only the months in use hold text.
// Reads the grid directly and resets itself whenever the grid's outermost update ends.
class GridTableModel : public QAbstractTableModel, private kestrova::ChangeObserver {
    Q_OBJECT

public:
    enum Column { TimeColumn = 0, FirstMonthColumn = 1 };
    // The year of the built-in months: the window's twelve month columns twice are 2019's
    // and 2020's, as its title "Kestrova2019-2020" says.
    static constexpr int BuiltInFirstYear = 2019;

    enum Role {
        // True for a cell whose background shows even when its row is selected.
        KeepsBackgroundWhenSelectedRole = Qt::UserRole,
    };

    explicit GridTableModel(kestrova::Workspace &workspace, QObject *parent = nullptr);
    ~GridTableModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void aboutToChange() override { beginResetModel(); }
    void changed() override { endResetModel(); }

    QString cellText(const QModelIndex &index) const;
    QVariant cellToolTip(const QModelIndex &index) const;

    kestrova::Workspace &m_workspace;
};
