/*
 * Answers the views' questions about a rise table, working out each cell from m_table when it is
 * asked for, with nothing cached. The columns form two groups, the amounts first and the answers
 * after them, told apart by comparing a column with amountColumnCount(), which depends on the
 * table. setTable() replaces the whole under a model reset, while setHighlightedRow() announces
 * just the rows it touches.
 */
#include "ui/rise/rise_table_model.h"

#include "ui/common/plain_text_tooltip.h"
#include "ui/common/share_shade.h"

#include <QColor>
#include <QFont>
#include <QStringList>

namespace {

// Behind the figures of the row of the grid's base second.
const QColor Highlight(255, 236, 160);

QFont boldFont()
{
    QFont bold;
    bold.setBold(true);
    return bold;
}

} // namespace

RiseTableModel::RiseTableModel(QObject *parent) : QAbstractTableModel(parent), m_table({}) {}

void RiseTableModel::setTable(kestrova::RiseTable table)
{
    // The new table may have another number of amount columns, so the views are told to start
    // afresh rather than that some cells changed.
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

void RiseTableModel::setHighlightedRow(std::optional<int> row)
{
    if (row == m_highlightedRow)
        return;
    const std::optional<int> previous = std::exchange(m_highlightedRow, row);
    // The row that loses the mark needs repainting as much as the one that gains it: from 10 to 12
    // both are announced, from none to 12 just row 12.
    for (const std::optional<int> changed : {previous, row}) {
        if (changed) {
            emit dataChanged(index(*changed, 0), index(*changed, columnCount() - 1),
                             {Qt::FontRole, Qt::BackgroundRole});
            // The bold row label comes from headerData(), which dataChanged does not cover.
            emit headerDataChanged(Qt::Vertical, *changed, *changed);
        }
    }
}

// The table is flat, so a cell has no rows or columns beneath it.
int RiseTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_table.rowCount(); }

int RiseTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0
                            : amountColumnCount() + static_cast<int>(std::size(kestrova::RiseTable::QuantileShares));
}

std::optional<int> RiseTableModel::amountOf(const QModelIndex &index) const
{
    // The first test answers for a view with no current cell; checkIndex() also refuses an index
    // of another model or one out of range.
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return std::nullopt;
    if (index.column() < amountColumnCount())
        return m_table.amounts()[static_cast<std::size_t>(index.column())];
    // Answers are counted from the end of the amounts: with 12 amounts, column 12 is the first
    // share and column 14 the third.
    return m_table.quantile(index.row(), kestrova::RiseTable::QuantileShares[index.column() - amountColumnCount()]);
}

QString RiseTableModel::cellText(const QModelIndex &index) const
{
    // An amount column always has its amount, so the optional may be read unchecked; data() has
    // checked the index by then.
    if (index.column() < amountColumnCount())
        return QString::number(m_table.covered(index.row(), *amountOf(index)));
    const std::optional<int> amount = amountOf(index);
    return amount ? QString::number(*amount) : QString();
}

QVariant RiseTableModel::amountCellBackground(const QModelIndex &index) const
{
    // Without months there is no share to shade by, and the division below would be by zero.
    if (m_table.monthCount() == 0)
        return {};
    // If 18 of 24 months are covered, the shade is that of 0.75.
    const int covered = m_table.covered(index.row(), m_table.amounts()[static_cast<std::size_t>(index.column())]);
    return shareShade(static_cast<double>(covered) / m_table.monthCount());
}

QString RiseTableModel::amountCellToolTip(const QModelIndex &index) const
{
    const int amount = m_table.amounts()[static_cast<std::size_t>(index.column())];
    QStringList headers;
    for (const std::string &header : m_table.notCovered(index.row(), amount))
        headers << QString::fromStdString(header);
    const QString place = QStringLiteral("从 %1 秒起涨 %2 以内").arg(kestrova::secondOfRow(index.row())).arg(amount);
    if (headers.isEmpty())
        return plainTextToolTip(place + QStringLiteral("：全部月份"));
    // Eight months a line, so that 24 months never make one long line.
    QString list;
    // Nothing goes before the first header, a line break before those at 8, 16 and so on, and a
    // plain separator before the rest.
    for (int i = 0; i < headers.size(); ++i)
        list += (i == 0 ? QString() : i % 8 == 0 ? QStringLiteral("、\n") : QStringLiteral("、")) + headers[i];
    return plainTextToolTip(place + QStringLiteral("\n未覆盖：") + list);
}

QVariant RiseTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const bool amountCell = index.column() < amountColumnCount();
    switch (role) {
    case Qt::DisplayRole: return cellText(index);
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        if (amountCell)
            return amountCellBackground(index);
        // Amount cells keep their shade in the highlighted row, where the bold font alone marks
        // them; the answers have no shade and take the colour.
        return index.row() == m_highlightedRow ? QVariant(Highlight) : QVariant();
    // The text's colour is chosen from the shade behind it, so the two must come from the same
    // calculation.
    case Qt::ForegroundRole: return amountCell ? textOn(amountCellBackground(index).value<QColor>()) : QVariant();
    case Qt::ToolTipRole: return amountCell ? amountCellToolTip(index) : QVariant();
    case Qt::FontRole: return index.row() == m_highlightedRow ? QVariant(boldFont()) : QVariant();
    default: return {};
    }
}

QVariant RiseTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Roles not answered here, and sections out of range, go on to the base class at the end.
    if (orientation == Qt::Vertical && section >= 0 && section < rowCount()) {
        if (role == Qt::DisplayRole)
            return QStringLiteral("%1秒").arg(kestrova::secondOfRow(section));
        if (role == Qt::FontRole && section == m_highlightedRow)
            return boldFont();
    }
    if (orientation == Qt::Horizontal && section >= 0 && section < columnCount() && role == Qt::DisplayRole) {
        if (section < amountColumnCount())
            return QStringLiteral("+%1").arg(m_table.amounts()[static_cast<std::size_t>(section)]);
        const int share = kestrova::RiseTable::QuantileShares[section - amountColumnCount()];
        // A share of 100 is put in words, the others as a percentage.
        return share == 100 ? QStringLiteral("全部") : QStringLiteral("%1%").arg(share);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}
