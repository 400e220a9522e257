#pragma once

#include "auction/plan.h"
#include "auction/plan_heat_map.h"

#include <QAbstractTableModel>

#include <optional>
#include <vector>

// The heat map of 方案回测: for one watch second and delay, the months each plan wins, by
// submit moment (rows) and amount (columns), shaded by their share; a plan that cannot be
// typed in time is blank. A cell's tooltip gives every month's outcome.
class PlanHeatMapModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows `map`, the plans of `watchSecond` at `delayTenths`, tried on `months` under `rules`.
    void setMap(kestrova::PlanHeatMap map, int watchSecond, int delayTenths, std::vector<kestrova::Month> months,
                const kestrova::BidRules &rules);

    // The plan of a cell, when it can be typed in time.
    std::optional<kestrova::Plan> planAt(const QModelIndex &index) const;
    // The cell of a plan of the watch second and delay shown; invalid when there is none.
    QModelIndex indexOf(const kestrova::Plan &plan) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const std::optional<int> &won(const QModelIndex &index) const;
    QString toolTip(const QModelIndex &index) const;

    kestrova::PlanHeatMap m_map;
    int m_watchSecond = 0;
    int m_delayTenths = 0;
    std::vector<kestrova::Month> m_months;
    kestrova::BidRules m_rules;
};
