#pragma once

#include "data/month_table.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

// Undo and redo of every change to the user's months, for as long as the program runs.
// Each step holds the user's months before and after one change. A step is taken by storing
// its months first: one that cannot be stored leaves the history where it was.
class MonthsHistory : public QObject {
    Q_OBJECT

public:
    using Months = std::vector<kestrova::Month>;
    // Stores the user's months and shows them; false when they could not be stored, which
    // the user has been told.
    using Store = std::function<bool(const Months &)>;

    MonthsHistory(Store store, QObject *parent);

    // Records a change already stored and shown; `text` names it ("删除月份“…”"). The steps
    // undone before it are gone.
    void record(const QString &text, Months before, Months after);

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // The name of the step an undo or a redo would take; empty when there is none.
    QString undoText() const { return canUndo() ? m_steps[m_done - 1].text : QString(); }
    QString redoText() const { return canRedo() ? m_steps[m_done].text : QString(); }

    void undo();
    void redo();

signals:
    // A step was recorded, undone or redone.
    void changed();

private:
    struct Step {
        QString text;
        Months before;
        Months after;
    };

    Store m_store;
    std::vector<Step> m_steps;
    std::size_t m_done = 0; // the steps taken, from the first; those after it were undone
};
