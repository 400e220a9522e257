#include "ui/plan_test/plan_heat_map_model.h"

#include "auction/plan_tried.h"
#include "auction/plan_words.h"
#include "ui/common/plain_text_tooltip.h"
#include "ui/common/share_shade.h"

#include <QColor>

#include <algorithm>

namespace {

// Behind a plan that leaves less than the typing time.
const QColor TooSoon(232, 232, 232);

} // namespace

void PlanHeatMapModel::setMap(kestrova::PlanHeatMap map, int watchSecond, int delayTenths,
                              std::vector<kestrova::Month> months, const kestrova::BidRules &rules)
{
    beginResetModel();
    m_map = std::move(map);
    m_watchSecond = watchSecond;
    m_delayTenths = delayTenths;
    m_months = std::move(months);
    m_rules = rules;
    endResetModel();
}

std::optional<kestrova::Plan> PlanHeatMapModel::planAt(const QModelIndex &index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid) || !won(index))
        return std::nullopt;
    return kestrova::Plan{m_watchSecond, m_map.amounts[static_cast<std::size_t>(index.column())],
                          m_map.submits[static_cast<std::size_t>(index.row())], m_delayTenths, true};
}

QModelIndex PlanHeatMapModel::indexOf(const kestrova::Plan &plan) const
{
    if (plan.watchSecond != m_watchSecond)
        return {};
    const auto column = std::find(m_map.amounts.begin(), m_map.amounts.end(), plan.add);
    const auto row = std::find(m_map.submits.begin(), m_map.submits.end(), plan.submit);
    if (column == m_map.amounts.end() || row == m_map.submits.end())
        return {};
    return index(static_cast<int>(row - m_map.submits.begin()), static_cast<int>(column - m_map.amounts.begin()));
}

int PlanHeatMapModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_map.submits.size());
}

int PlanHeatMapModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_map.amounts.size());
}

const std::optional<int> &PlanHeatMapModel::won(const QModelIndex &index) const
{
    return m_map.won[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
}

QString PlanHeatMapModel::toolTip(const QModelIndex &index) const
{
    if (!won(index))
        return QStringLiteral("看价之后来不及输入：这一时刻早于你的输入用时");
    const kestrova::Plan plan = *planAt(index);
    return plainTextToolTip(
        QString::fromStdString(kestrova::planWords(plan) + "，" + kestrova::delayWords(m_delayTenths)) +
        QStringLiteral("：%1 个月中成交 %2 个\n").arg(m_map.months).arg(*won(index)) +
        QString::fromStdString(kestrova::outcomeLines(kestrova::tryPlan(m_months, plan, m_rules))));
}

QVariant PlanHeatMapModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const std::optional<int> &cell = won(index);
    const QColor background =
        !cell ? TooSoon : shareShade(m_map.months ? static_cast<double>(*cell) / m_map.months : 0.0);
    switch (role) {
    case Qt::DisplayRole: return cell ? QVariant(QString::number(*cell)) : QVariant();
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case Qt::BackgroundRole: return background;
    case Qt::ForegroundRole: return textOn(background);
    case Qt::ToolTipRole: return toolTip(index);
    default: return {};
    }
}

QVariant PlanHeatMapModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return {};
    if (orientation == Qt::Vertical && section < rowCount())
        return QString::fromStdString(kestrova::secondsWords(m_map.submits[static_cast<std::size_t>(section)]));
    if (orientation == Qt::Horizontal && section < columnCount())
        return QStringLiteral("+%1").arg(m_map.amounts[static_cast<std::size_t>(section)]);
    return {};
}
