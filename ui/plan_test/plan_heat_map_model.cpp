/*
 * Holds one watch second's grid of chances, with rows by submit moment and columns by amount, and
 * answers the view's questions from it. setMap swaps the whole grid inside a model reset, so a
 * view drops its old indexes before it asks again. planAt and indexOf turn a cell into a plan and
 * back, while data colours and words the cells. The backtest behind the grid is asked again only
 * for a tooltip.
 */
#include "ui/plan_test/plan_heat_map_model.h"

#include "auction/plan_words.h"
#include "ui/common/plain_text_tooltip.h"
#include "ui/common/share_shade.h"

#include <QColor>

#include <algorithm>

namespace {

// Behind a plan that leaves less than the typing time.
const QColor TooSoon(232, 232, 232);

QString oneDecimal(double value) { return QString::number(value, 'f', 1); }

} // namespace

void PlanHeatMapModel::setMap(kestrova::ChanceHeatMap map, int watchSecond, int delayTenths,
                              const kestrova::ChanceBacktest &backtest)
{
    beginResetModel();
    m_map = std::move(map);
    m_watchSecond = watchSecond;
    m_delayTenths = delayTenths;
    // Only the address is kept, and toolTip reads through it long after this call, so whoever
    // replaces the backtest must set a new map as well.
    m_backtest = &backtest;
    endResetModel();
}

std::optional<kestrova::Plan> PlanHeatMapModel::planAt(const QModelIndex &index) const
{
    // The bounds are checked before cell(), which indexes the vectors unchecked. A view with no
    // current cell passes an invalid index and gets no plan.
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid) || !cell(index))
        return std::nullopt;
    return kestrova::Plan{m_watchSecond, m_map.amounts[static_cast<std::size_t>(index.column())],
                          m_map.submits[static_cast<std::size_t>(index.row())], m_delayTenths, true};
}

QModelIndex PlanHeatMapModel::indexOf(const kestrova::Plan &plan) const
{
    if (plan.watchSecond != m_watchSecond)
        return {};
    // Amount and moment must match a column and a row exactly; a moment between two rows has no
    // cell. The delay and the code are not compared, so the same plan with another delay finds the
    // same cell.
    const auto column = std::find(m_map.amounts.begin(), m_map.amounts.end(), plan.add);
    const auto row = std::find(m_map.submits.begin(), m_map.submits.end(), plan.submit);
    if (column == m_map.amounts.end() || row == m_map.submits.end())
        return {};
    return index(static_cast<int>(row - m_map.submits.begin()), static_cast<int>(column - m_map.amounts.begin()));
}

std::optional<int> PlanHeatMapModel::firstWinningRow() const
{
    for (std::size_t row = 0; row < m_map.cells.size(); ++row) {
        const auto &cells = m_map.cells[row];
        // A blank cell, whose plan cannot be typed in time, counts as no win, just as an expected
        // 0 does.
        if (std::any_of(cells.begin(), cells.end(), [](const auto &c) { return c && c->expected > 0; }))
            return static_cast<int>(row);
    }
    return std::nullopt;
}

int PlanHeatMapModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows; columnCount follows the
    // same rule.
    return parent.isValid() ? 0 : static_cast<int>(m_map.submits.size());
}

int PlanHeatMapModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_map.amounts.size());
}

const std::optional<kestrova::ChanceHeatMap::Cell> &PlanHeatMapModel::cell(const QModelIndex &index) const
{
    // Nothing is checked here: the index must already lie inside the map, as planAt and data make
    // sure before they call.
    return m_map.cells[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
}

// "48秒加700，55.0秒出价（延迟 0.2–0.8 秒；出价时刻 中位 准时，标准差 0.3 秒）：5 个月中预计成交
// 0.0 个", the count sent exactly on the moment, then each month's chance and why.
QString PlanHeatMapModel::toolTip(const QModelIndex &index) const
{
    if (!cell(index))
        return QStringLiteral("看价之后来不及输入：这一时刻早于你的输入用时");
    // planAt cannot come back empty here: data has checked the index, and a blank cell has
    // returned above.
    const kestrova::Plan plan = *planAt(index);
    const kestrova::PlanChoice choice{plan.watchSecond, plan.add, plan.submit};
    const kestrova::ExactCount exact = cell(index)->exact;
    QString text = QString::fromStdString(kestrova::planWords(plan) + "（" + m_backtest->timing().text() + "）：" +
                                          kestrova::expectedWinsWords(cell(index)->expected, m_map.months));
    text += QStringLiteral("\n准时发出、延迟 %1 秒到达：成交 %2 个，平价 %3 个")
                .arg(m_backtest->timing().delay.centreTenths() / 10.0)
                .arg(exact.won)
                .arg(exact.tied);
    for (const kestrova::MonthChance &month : m_backtest->monthChances(choice))
        text += QLatin1Char('\n') + QString::fromStdString(month.text());
    return plainTextToolTip(text);
}

QVariant PlanHeatMapModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const std::optional<kestrova::ChanceHeatMap::Cell> &shown = cell(index);
    // The shade is the share of months won: 3.0 expected of 5 months gives 0.6. With no months the
    // share is 0, which avoids a division by zero.
    const QColor background = !shown ? TooSoon : shareShade(m_map.months ? shown->expected / m_map.months : 0.0);
    switch (role) {
    case Qt::DisplayRole: return shown ? QVariant(oneDecimal(shown->expected)) : QVariant();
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
