#pragma once

#include "auction/best_plans.h"

#include <QAbstractTableModel>

#include <vector>

// 最佳方案: the plans that win the most months, a row each: the plan, the months it wins at
// each delay a network may have, and the month it does worst on, and why.
class BestPlansModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows `plans`, tried on `months` under `rules`.
    void setPlans(std::vector<kestrova::RankedPlan> plans, const std::vector<kestrova::Month> &months,
                  const kestrova::BidRules &rules);
    const kestrova::Plan &planAt(int row) const { return m_plans.at(static_cast<std::size_t>(row)).plan; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<kestrova::RankedPlan> m_plans;
    std::vector<QString> m_worst; // a plan's worst month, by row
    int m_months = 0;
};
