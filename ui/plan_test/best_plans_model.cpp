#include "ui/plan_test/best_plans_model.h"

#include "auction/plan_tried.h"
#include "auction/plan_words.h"
#include "ui/common/share_shade.h"

namespace {

constexpr int PlanColumn = 0;
constexpr int FirstDelayColumn = 1;
constexpr int DelayColumnCount = static_cast<int>(kestrova::RankedPlan::DelaysTenths.size());
constexpr int WorstColumn = FirstDelayColumn + DelayColumnCount;

} // namespace

void BestPlansModel::setPlans(std::vector<kestrova::RankedPlan> plans, const std::vector<kestrova::Month> &months,
                              const kestrova::BidRules &rules)
{
    beginResetModel();
    m_plans = std::move(plans);
    m_months = static_cast<int>(months.size());
    m_worst.clear();
    for (const kestrova::RankedPlan &plan : m_plans)
        m_worst.push_back(QString::fromStdString(kestrova::worstMonth(kestrova::tryPlan(months, plan.plan, rules))));
    endResetModel();
}

int BestPlansModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_plans.size());
}

int BestPlansModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : WorstColumn + 1; }

QVariant BestPlansModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const kestrova::RankedPlan &ranked = m_plans[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    const bool delayColumn = column >= FirstDelayColumn && column < WorstColumn;
    const int won = delayColumn ? ranked.wonAt[static_cast<std::size_t>(column - FirstDelayColumn)] : 0;
    const QColor background = shareShade(m_months ? static_cast<double>(won) / m_months : 0.0);
    switch (role) {
    case Qt::DisplayRole:
        if (column == PlanColumn)
            return QString::fromStdString(kestrova::planWords(ranked.plan));
        if (column == WorstColumn)
            return m_worst[static_cast<std::size_t>(index.row())];
        return QString::number(won);
    case Qt::TextAlignmentRole: return delayColumn ? int(Qt::AlignCenter) : QVariant();
    case Qt::BackgroundRole: return delayColumn ? QVariant(background) : QVariant();
    case Qt::ForegroundRole: return delayColumn ? textOn(background) : QVariant();
    default: return {};
    }
}

QVariant BestPlansModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > WorstColumn)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == PlanColumn)
        return QStringLiteral("方案");
    if (section == WorstColumn)
        return QStringLiteral("最差的月份");
    return QStringLiteral("延迟 %1 秒")
        .arg(kestrova::RankedPlan::DelaysTenths[static_cast<std::size_t>(section - FirstDelayColumn)] / 10.0, 0, 'f',
             1);
}
