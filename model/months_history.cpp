/*
 * Splits one list of steps at m_done: those before it can be undone, the rest redone.
 */
#include "model/months_history.h"

MonthsHistory::MonthsHistory(QObject *parent) : QObject(parent) {}

void MonthsHistory::record(const QString &text, Months before, Months after)
{
    // With five steps and two undone, three stay and the new one becomes the fourth.
    m_steps.resize(m_done);
    m_steps.push_back({text, std::move(before), std::move(after)});
    m_done = m_steps.size();
    emit changed();
}

void MonthsHistory::undone()
{
    if (!canUndo())
        return;
    --m_done;
    emit changed();
}

void MonthsHistory::redone()
{
    if (!canRedo())
        return;
    ++m_done;
    emit changed();
}
