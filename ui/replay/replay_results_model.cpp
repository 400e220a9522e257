/*
 * Keeps each finished round as a list of ready-made cell texts, the newest at the front. Nothing
 * is recomputed on reading, so the cells that addResult builds must stay in the order of Columns.
 */
#include "ui/replay/replay_results_model.h"

namespace {

const QStringList Columns = {QStringLiteral("月份"), QStringLiteral("出价时刻"), QStringLiteral("当时价格"),
                             QStringLiteral("收盘"), QStringLiteral("涨幅")};

QString optionalNumber(const std::optional<int> &value) { return value ? QString::number(*value) : QString(); }

} // namespace

void ReplayResultsModel::addResult(const kestrova::replay::Result &result)
{
    const QString moment =
        result.moment ? QString::fromStdString(result.moment->clockText()) : QStringLiteral("未出价");
    // Announces row 0 to match the insertion at the front; views then shift their selection along
    // with the older rounds.
    beginInsertRows(QModelIndex(), 0, 0);
    // A missing price, close or rise becomes an empty cell, not a 0.
    m_rounds.insert(m_rounds.begin(), {QString::fromStdString(result.header), moment, optionalNumber(result.priceThen),
                                       optionalNumber(result.close), optionalNumber(result.rise)});
    endInsertRows();
}

int ReplayResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rounds.size());
}

int ReplayResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(Columns.size());
}

QVariant ReplayResultsModel::data(const QModelIndex &index, int role) const
{
    // Past this check row and column are within the counts, so the unchecked lookups below hold.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
        return {};
    return m_rounds[static_cast<std::size_t>(index.row())][index.column()];
}

QVariant ReplayResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return Columns[section];
}
