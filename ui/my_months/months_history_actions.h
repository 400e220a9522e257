#pragma once

class MonthsStore;
class QAction;
class QObject;

// "撤销…" (Ctrl+Z) and "重做…" (Ctrl+Shift+Z, Ctrl+Y) of the months' history, each named
// after the step it would take and enabled while there is one. Every window that shows the
// user's months offers the same two.
struct MonthsHistoryActions {
    QAction *undo;
    QAction *redo;
};

MonthsHistoryActions monthsHistoryActions(MonthsStore &store, QObject *parent);
