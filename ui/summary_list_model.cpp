/*
 * Feeds the lines of a summary list to a Qt view, registered as the list's observer from
 * construction to destruction.
 */
#include "summary_list_model.h"

SummaryListModel::SummaryListModel(kestrova::SummaryList &summary, QObject *parent)
    : QAbstractListModel(parent), m_summary(summary)
{
    m_summary.setObserver(this);
}

// The list is held by reference and called here, so it must outlive the model.
SummaryListModel::~SummaryListModel() { m_summary.setObserver(nullptr); }

int SummaryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_summary.lines().size());
}

QVariant SummaryListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return QString::fromStdString(m_summary.lines()[static_cast<std::size_t>(index.row())]);
}
