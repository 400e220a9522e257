/*
 * Presents ranked plans as a read-only table, one row a plan. setPlans replaces the plans together
 * with the month count and the delay they were worked out for, since the shading divides by the
 * one and planAt builds its result with the other. The view asks data, which takes words from text
 * and colours from the expected wins.
 */
#include "ui/plan_test/best_plans_model.h"

#include "auction/plan_words.h"
#include "ui/common/share_shade.h"

#include <array>

namespace {

// Titles follows this order, and ColumnCount must stay last, as it sizes that array and the table.
enum Column { PlanColumn, ExpectedColumn, ExactColumn, OverpayColumn, IntervalColumn, WorstColumn, ColumnCount };

const std::array<QString, ColumnCount> Titles = {QStringLiteral("方案"),     QStringLiteral("预计成交"),
                                                 QStringLiteral("准时成交"), QStringLiteral("多付"),
                                                 QStringLiteral("95% 区间"), QStringLiteral("最差的月份")};

} // namespace

void BestPlansModel::setPlans(std::vector<kestrova::NextMonthPlan> plans, int months, int delayTenths)
{
    // The reset encloses all three assignments, so a view never reads new plans with an old month
    // count.
    beginResetModel();
    m_plans = std::move(plans);
    m_months = months;
    m_delayTenths = delayTenths;
    endResetModel();
}

kestrova::Plan BestPlansModel::planAt(int row) const
{
    // at() throws on a row outside the list, so callers may pass only a row the model has.
    const kestrova::PlanChoice &choice = m_plans.at(static_cast<std::size_t>(row)).plan;
    return {choice.watchSecond, choice.amount, choice.submit, m_delayTenths, true};
}

int BestPlansModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: rows have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : static_cast<int>(m_plans.size());
}

int BestPlansModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

// "3.5", "3 + 2 平价", "150 元", "56.6%–100%".
QString BestPlansModel::text(int row, int column) const
{
    const kestrova::NextMonthPlan &plan = m_plans[static_cast<std::size_t>(row)];
    switch (column) {
    case PlanColumn: return QString::fromStdString(kestrova::planWords(planAt(row)));
    case ExpectedColumn: return QString::number(plan.expected, 'f', 1);
    case ExactColumn:
        // 3 won and 2 tied read "3 + 2 平价"; with no ties the cell is just "3".
        return plan.exact.tied ? QStringLiteral("%1 + %2 平价").arg(plan.exact.won).arg(plan.exact.tied)
                               : QString::number(plan.exact.won);
    // Rounded to whole yuan, so 149.6 shows as "150 元"; a plan without a value leaves the cell
    // empty.
    case OverpayColumn: return plan.overpay ? QStringLiteral("%1 元").arg(*plan.overpay, 0, 'f', 0) : QString();
    case IntervalColumn: return QString::fromStdString(plan.interval.text());
    case WorstColumn: return QString::fromStdString(plan.worstMonth);
    default: return {};
    }
}

QVariant BestPlansModel::data(const QModelIndex &index, int role) const
{
    // text and the line below index m_plans unchecked, so a stale or foreign index has to stop
    // here.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const kestrova::NextMonthPlan &plan = m_plans[static_cast<std::size_t>(index.row())];
    const bool shaded = index.column() == ExpectedColumn;
    // 3.5 expected wins out of 10 months shade as 0.35. Before setPlans has run the count is 0,
    // and the test avoids dividing by it.
    const QColor background = shareShade(m_months ? plan.expected / m_months : 0.0);
    switch (role) {
    case Qt::DisplayRole: return text(index.row(), index.column());
    case Qt::TextAlignmentRole: return shaded ? int(Qt::AlignCenter) : QVariant();
    case Qt::BackgroundRole: return shaded ? QVariant(background) : QVariant();
    case Qt::ForegroundRole: return shaded ? textOn(background) : QVariant();
    default: return {};
    }
}

QVariant BestPlansModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and other roles go to the base class, which numbers the rows from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return Titles[static_cast<std::size_t>(section)];
}
