/*
 * Serves cells and headers to a view straight from the grid, keeping no copy of the text. The
 * model is the grid's observer for its whole lifetime, and the grid's notices before and after a
 * change become the begin and end of a model reset. Cell text comes from the row's caption or
 * sub-items, and backgrounds from the shared colour rule.
 */
#include "grid_table_model.h"

#include "cell_colours.h"

GridTableModel::GridTableModel(kestrova::PriceGrid &grid, QObject *parent) : QAbstractTableModel(parent), m_grid(grid)
{
    m_grid.setObserver(this);
}

// The grid is held by reference and must outlive the model; unregistering stops it from notifying
// a destroyed object.
GridTableModel::~GridTableModel() { m_grid.setObserver(nullptr); }

// A valid parent is a cell, and cells of a table have no children.
int GridTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_grid.rowCount(); }

int GridTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 1 + MonthColumnCount; }

QString GridTableModel::cellText(const QModelIndex &index) const
{
    const kestrova::GridRow &row = m_grid.row(index.row());
    if (index.column() == 0)
        return QString::fromStdString(row.caption());
    // A column past the row's last sub-item shows empty.
    const int subItem = index.column() - 1;
    return subItem < row.subItemCount() ? QString::fromStdString(row.subItem(subItem)) : QString();
}

QVariant GridTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole: return cellText(index);
    case Qt::TextAlignmentRole:
        return index.column() == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        if (const auto colour = gridCellBackground(index.row(), rowCount(), index.column()))
            return *colour;
        return {};
    default: return {};
    }
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        // Section 13 gives (13 - 1) % 12 + 1 = 1, so the numbering starts again there.
        return section == 0 ? QStringLiteral("时间") : QStringLiteral("%1月").arg((section - 1) % 12 + 1);
    case Qt::TextAlignmentRole: return section == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    default: return {};
    }
}
