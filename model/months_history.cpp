#include "model/months_history.h"

MonthsHistory::MonthsHistory(Store store, QObject *parent) : QObject(parent), m_store(std::move(store)) {}

void MonthsHistory::record(const QString &text, Months before, Months after)
{
    m_steps.resize(m_done);
    m_steps.push_back({text, std::move(before), std::move(after)});
    m_done = m_steps.size();
    emit changed();
}

void MonthsHistory::undo()
{
    if (!canUndo() || !m_store(m_steps[m_done - 1].before))
        return;
    --m_done;
    emit changed();
}

void MonthsHistory::redo()
{
    if (!canRedo() || !m_store(m_steps[m_done].after))
        return;
    ++m_done;
    emit changed();
}
