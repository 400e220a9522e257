#pragma once

#include "auction/next_month_ranking.h"
#include "auction/plan.h"

#include <QAbstractTableModel>

#include <vector>

// 最佳方案 for the next month, a row each: the plan; the months it is expected to win under
// the bidder's timing; the months won sent exactly on the moment at the middle of the delay
// range; 多付, what it pays over the close; where its share of wins may lie; and the month
// it does worst on, and why.
class BestPlansModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows `plans`, out of `months` months, each sent with `delayTenths`.
    void setPlans(std::vector<kestrova::NextMonthPlan> plans, int months, int delayTenths);
    kestrova::Plan planAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString text(int row, int column) const;

    std::vector<kestrova::NextMonthPlan> m_plans;
    int m_months = 0;
    int m_delayTenths = 0;
};
