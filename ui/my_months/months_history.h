#pragma once

#include "data/month_table.h"

#include <QObject>
#include <QUndoStack>

#include <functional>
#include <vector>

class QAction;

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

    // Records a change already stored and shown; `text` names it ("删除月份“…”").
    void record(const QString &text, Months before, Months after);

    // "撤销…" (Ctrl+Z) and "重做…" (Ctrl+Shift+Z, Ctrl+Y), enabled while there is a step.
    QAction *undoAction() const { return m_undo; }
    QAction *redoAction() const { return m_redo; }

    void undo();
    void redo();

private:
    QUndoStack m_stack;
    Store m_store;
    QAction *m_undo;
    QAction *m_redo;
};
