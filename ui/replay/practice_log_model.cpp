/*
 * Presents a vector of practice rounds, owned elsewhere and reached through a pointer, as a table.
 * setRounds swaps the pointer in under a model reset; from then on row counts and cells are read
 * straight from that vector, so whoever changes it has to call setRounds again before a view reads
 * on. Rows run opposite to the vector, and the text of a cell is composed at each request instead
 * of being stored.
 */
#include "ui/replay/practice_log_model.h"

#include <QColor>
#include <QStringList>

#include <algorithm>

namespace {

// The order is shared with the case numbers in cellText, and the last column is both its default
// case and the one that data colours. PracticeLogWindow also sizes sections 0 and 3 by number.
const QStringList Columns = {QStringLiteral("练习时间"), QStringLiteral("月份"),     QStringLiteral("速度"),
                             QStringLiteral("方案"),     QStringLiteral("看到价格"), QStringLiteral("出价"),
                             QStringLiteral("发出"),     QStringLiteral("到达"),     QStringLiteral("收盘"),
                             QStringLiteral("结果")};

QString number(const std::optional<int> &value) { return value ? QString::number(*value) : QString(); }

// On the round's clock: a moment a file holds outside the round shows as its first or last.
QString moment(const std::optional<kestrova::Moment> &moment)
{
    return moment
               ? QString::fromStdString(std::clamp(*moment, kestrova::FirstMoment, kestrova::CloseMoment).clockText())
               : QString();
}

// "成交", "超出区间 +400", …, with the bids it took when more than one.
QString outcome(const kestrova::PlannedResult &result)
{
    const QString said = QString::fromStdString(result.outcomeWords());
    return result.tries > 1 ? said + QStringLiteral("（出价 %1 次）").arg(result.tries) : said;
}

QColor outcomeColour(const kestrova::PlannedResult &result)
{
    if (result.covered())
        return {0, 128, 0};
    return result.refusedAtLast() ? QColor(128, 0, 160) : QColor(192, 0, 0);
}

} // namespace

void PracticeLogModel::setRounds(const std::vector<kestrova::PracticeRound> *rounds)
{
    // The reset is needed even when the pointer stays the same, because the vector behind it may
    // have grown or been emptied and the view's indexes no longer fit.
    beginResetModel();
    m_rounds = rounds;
    endResetModel();
}

int PracticeLogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_rounds ? 0 : static_cast<int>(m_rounds->size());
}

int PracticeLogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(Columns.size());
}

QString PracticeLogModel::cellText(const kestrova::PracticeRound &round, int column) const
{
    const kestrova::PlannedResult &result = round.result;
    switch (column) {
    case 0: return QString::fromStdString(round.when);
    case 1: return QString::fromStdString(result.month);
    case 2: return QStringLiteral("%1×").arg(round.speed);
    case 3:
        // For watch second 48, add 700 and a submit moment 55 seconds past 11:29 this gives
        // 48秒加700，55.0秒出价.
        return QStringLiteral("%1秒加%2，%3秒出价")
            .arg(result.watchSecond)
            .arg(result.add)
            .arg(result.submit.secondsPast1129(), 0, 'f', 1);
    case 4: return number(result.priceRead);
    case 5: return number(result.bid) + (result.typingSlip() ? QStringLiteral("（失误）") : QString());
    case 6: return moment(result.sent);
    case 7: return moment(result.arrived);
    case 8: return number(result.close);
    default: return outcome(result);
    }
}

QVariant PracticeLogModel::data(const QModelIndex &index, int role) const
{
    // This also checks the row against rowCount, which is 0 without a vector, so past this line
    // m_rounds is not null and the row exists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // With 5 rounds, row 0 reads element 4 and row 4 reads element 0.
    const auto &round = (*m_rounds)[m_rounds->size() - 1 - static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return cellText(round, index.column());
    if (role == Qt::ForegroundRole && index.column() == Columns.size() - 1)
        return outcomeColour(round.result);
    return {};
}

QVariant PracticeLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return Columns[section];
}
