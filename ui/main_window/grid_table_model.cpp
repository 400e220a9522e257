#include "ui/main_window/grid_table_model.h"

#include "ui/common/plain_text_tooltip.h"
#include "ui/main_window/cell_colours.h"

GridTableModel::GridTableModel(kestrova::Workspace &workspace, QObject *parent)
    : QAbstractTableModel(parent), m_workspace(workspace)
{
    m_workspace.setGridObserver(this);
}

GridTableModel::~GridTableModel() { m_workspace.setGridObserver(nullptr); }

int GridTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_workspace.grid().rowCount();
}

int GridTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FirstMonthColumn + kestrova::MonthTable::Capacity;
}

QString GridTableModel::cellText(const QModelIndex &index) const
{
    const kestrova::GridRow &row = m_workspace.grid().row(index.row());
    if (index.column() == TimeColumn)
        return QString::fromStdString(row.caption());
    // A column past the row's last sub-item shows empty.
    const int subItem = index.column() - FirstMonthColumn;
    return subItem < row.subItemCount() ? QString::fromStdString(row.subItem(subItem)) : QString();
}

// The built-in months' submission times are coloured by when they were sent.
QVariant GridTableModel::cellToolTip(const QModelIndex &index) const
{
    if (!submissionCellColour(index.row(), rowCount(), index.column()))
        return {};
    return QStringLiteral("提交时间：这个月出价提交在 11:29 的第几秒。\n"
                          "红色：提交得早（1月 55S、4月 56）；绿色：提交得晚（2月 56.5、3月 57、5月 57.2）。\n"
                          "颜色跟着自带的五个月，不随视图变化；您自己的月份不着色。");
}

QVariant GridTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole: return cellText(index);
    case Qt::TextAlignmentRole:
        return index.column() == TimeColumn ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        if (const auto colour = gridCellBackground(index.row(), rowCount(), index.column()))
            return *colour;
        return {};
    case Qt::ToolTipRole: return cellToolTip(index);
    case KeepsBackgroundWhenSelectedRole:
        return submissionCellColour(index.row(), rowCount(), index.column()).has_value();
    default: return {};
    }
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole: {
        if (section == TimeColumn)
            return QString::fromUtf8(kestrova::TimeHeader);
        // The months in use carry their own headers. The empty columns after the built-in
        // months count "1月" to "12月" twice; after the user's own they are left blank, as a
        // month number would follow a header like "2026年11月" wrongly.
        const kestrova::MonthTable &table = m_workspace.table();
        const int month = section - FirstMonthColumn;
        if (month < table.monthCount())
            return QString::fromStdString(table.month(month).header);
        if (table.monthCount() > kestrova::MonthTable::BuiltInMonthCount)
            return QString();
        return QStringLiteral("%1月").arg(month % 12 + 1);
    }
    case Qt::ToolTipRole: {
        // A user's header may be longer than its column shows; the built-in columns, headed
        // by the month alone, belong to 2019 (the first twelve) and 2020.
        const int month = section - FirstMonthColumn;
        if (month < 0)
            return {};
        if (month >= kestrova::MonthTable::BuiltInMonthCount && month < m_workspace.table().monthCount())
            return plainTextToolTip(QString::fromStdString(m_workspace.table().month(month).header));
        const QString yearMonth = QStringLiteral("%1年%2月").arg(BuiltInFirstYear + month / 12).arg(month % 12 + 1);
        if (month < kestrova::MonthTable::BuiltInMonthCount)
            return yearMonth + QStringLiteral("（程序自带的数据）");
        if (m_workspace.table().monthCount() > kestrova::MonthTable::BuiltInMonthCount)
            return QStringLiteral("空列：还可以再加月份");
        return yearMonth + QStringLiteral("：没有数据");
    }
    case Qt::TextAlignmentRole:
        return section == TimeColumn ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    default: return {};
    }
}
