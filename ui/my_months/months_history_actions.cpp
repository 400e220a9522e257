/*
 * Builds the undo and redo actions for the months' history. Triggering one calls the store, and
 * the history's changed signal brings back the new step names and enabled states.
 */
#include "ui/my_months/months_history_actions.h"

#include "model/months_history.h"
#include "model/months_store.h"

#include <QAction>

namespace {

QAction *historyAction(const char *name, const QList<QKeySequence> &keys, QObject *parent)
{
    auto *action = new QAction(parent);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    return action;
}

} // namespace

MonthsHistoryActions monthsHistoryActions(MonthsStore &store, QObject *parent)
{
    const MonthsHistoryActions actions{
        historyAction("actUndoMonths", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, parent),
        historyAction("actRedoMonths",
                      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}, parent)};
    QObject::connect(actions.undo, &QAction::triggered, &store, &MonthsStore::undo);
    QObject::connect(actions.redo, &QAction::triggered, &store, &MonthsStore::redo);
    const MonthsHistory &history = store.history();
    const auto follow = [&history, actions] {
        actions.undo->setEnabled(history.canUndo());
        actions.undo->setText(QStringLiteral("撤销") + history.undoText() + QStringLiteral("(&Z)"));
        actions.redo->setEnabled(history.canRedo());
        actions.redo->setText(QStringLiteral("重做") + history.redoText() + QStringLiteral("(&Y)"));
    };
    // Run once by hand, since the signal reports later changes only: until the first one the
    // actions would have no text and stay enabled.
    follow();
    // With the undo action as context the connection ends when that action is destroyed.
    QObject::connect(&history, &MonthsHistory::changed, actions.undo, follow);
    return actions;
}
