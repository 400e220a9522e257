/*
 * Shows a list of months as a read-only table with one column each for header, closing price and
 * submission time. The list is replaced whole within a model reset, and cells are read straight
 * from it, so a row number is also the month's position in months().
 */
#include "ui/my_months/month_list_model.h"

#include "ui/common/plain_text_tooltip.h"

namespace {

// The enumerators' order is the order on screen; ColumnCount stays last because its value, 3, is
// what columnCount() returns.
enum Column { HeaderColumn, CloseColumn, SubmissionColumn, ColumnCount };

} // namespace

void MonthListModel::setMonths(std::vector<kestrova::Month> months)
{
    // The swap must sit between the two reset calls. A reset drops the views' indexes and
    // selection, so a caller that wants a row selected selects it afterwards.
    beginResetModel();
    m_months = std::move(months);
    endResetModel();
}

int MonthListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_months.size());
}

int MonthListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant MonthListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const kestrova::Month &month = m_months.at(static_cast<std::size_t>(index.row()));
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case HeaderColumn: return QString::fromStdString(month.header);
        case CloseColumn: return QString::fromStdString(month.cells[kestrova::CloseRow]);
        case SubmissionColumn: return QString::fromStdString(month.cells[kestrova::LastTableRow]);
        default: return {};
        }
    case Qt::ToolTipRole:
        return index.column() == HeaderColumn ? plainTextToolTip(QString::fromStdString(month.header)) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == HeaderColumn ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    default: return {};
    }
}

QVariant MonthListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers come from the base class, which numbers them from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case HeaderColumn: return QStringLiteral("月份");
    case CloseColumn: return QStringLiteral("收盘价");
    case SubmissionColumn: return QStringLiteral("提交时间");
    default: return {};
    }
}
