/*
 * Exposes the workspace's summary lines as a flat, display-only list, fetching a line when a view
 * asks for it. It observes the summary from construction to destruction, so a change there resets
 * the model.
 */
#include "ui/main_window/summary_list_model.h"

SummaryListModel::SummaryListModel(kestrova::Workspace &workspace, QObject *parent)
    : QAbstractListModel(parent), m_workspace(workspace)
{
    m_workspace.setSummaryObserver(this);
}

// The workspace must still exist here, so it has to outlive the model.
SummaryListModel::~SummaryListModel() { m_workspace.setSummaryObserver(nullptr); }

int SummaryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_workspace.summary().lines().size());
}

QVariant SummaryListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return QString::fromStdString(m_workspace.summary().lines()[static_cast<std::size_t>(index.row())]);
}
