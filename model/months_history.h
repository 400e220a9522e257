#pragma once

#include "data/month_table.h"

#include <QObject>
#include <QString>

#include <vector>

// The record of every change to the user's months, for undo and redo as long as the program
// runs: each step holds its name and the user's months before and after it, the one the
// inverse of the other. Its owner, the months store, records a step once its change is
// stored, and moves back or on once an undo or redo is; everyone else only reads it.
class MonthsHistory : public QObject {
    Q_OBJECT

public:
    using Months = std::vector<kestrova::Month>;

    explicit MonthsHistory(QObject *parent = nullptr);

    // Records a change already stored and shown; `text` names it ("删除月份“…”"). The steps
    // undone before it are gone.
    void record(const QString &text, Months before, Months after);

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // The name of the step an undo or a redo would take; empty when there is none.
    QString undoText() const { return canUndo() ? m_steps[m_done - 1].text : QString(); }
    QString redoText() const { return canRedo() ? m_steps[m_done].text : QString(); }
    // The months an undo or a redo would store; none when there is no such step.
    const Months *undoing() const { return canUndo() ? &m_steps[m_done - 1].before : nullptr; }
    const Months *redoing() const { return canRedo() ? &m_steps[m_done].after : nullptr; }

    // The months of undoing() or redoing() were stored.
    void undone();
    void redone();

signals:
    // A step was recorded, undone or redone.
    void changed();

private:
    struct Step {
        QString text;
        Months before;
        Months after;
    };

    std::vector<Step> m_steps;
    std::size_t m_done = 0; // the steps taken, from the first; those after it were undone
};
