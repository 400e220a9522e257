#pragma once

#include "auction/chance_backtest.h"
#include "auction/plan.h"

#include <QAbstractTableModel>

#include <optional>

// The heat map of 方案回测: for one watch second, the months each plan is expected to win
// under the bidder's timing (one decimal), by submit moment (rows) and amount (columns),
// shaded by their share; a plan that cannot be typed in time is blank. A cell's tooltip gives
// each month's chance and why, and the months won sent exactly on the moment.
class PlanHeatMapModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows `map`, the plans of `watchSecond` tried by `backtest` (which must outlive the map
    // shown); the plans it gives are sent with `delayTenths`.
    void setMap(kestrova::ChanceHeatMap map, int watchSecond, int delayTenths,
                const kestrova::ChanceBacktest &backtest);

    // The plan of a cell, when it can be typed in time.
    std::optional<kestrova::Plan> planAt(const QModelIndex &index) const;
    // The cell of a plan of the watch second shown; invalid when there is none.
    QModelIndex indexOf(const kestrova::Plan &plan) const;
    // The first row where a plan is expected to win anything; none when no plan does.
    std::optional<int> firstWinningRow() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const std::optional<kestrova::ChanceHeatMap::Cell> &cell(const QModelIndex &index) const;
    QString toolTip(const QModelIndex &index) const;

    kestrova::ChanceHeatMap m_map;
    int m_watchSecond = 0;
    int m_delayTenths = 0;
    const kestrova::ChanceBacktest *m_backtest = nullptr;
};
