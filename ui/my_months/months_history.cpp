/*
 * Undo and redo over whole lists of months: each recorded change holds the list before and after
 * it, the stack tracks the position, and m_store puts a list into effect. Stepping stores first
 * and moves the stack only on success, so a failed step can be tried again.
 */
#include "ui/my_months/months_history.h"

#include <QAction>
#include <QUndoCommand>

namespace {

// One change: the stack only keeps its place, since the months are stored before it moves.
class MonthsChange : public QUndoCommand {
public:
    MonthsChange(const QString &text, MonthsHistory::Months before, MonthsHistory::Months after)
        : QUndoCommand(text), before(std::move(before)), after(std::move(after))
    {
    }
    void undo() override {}
    // Must stay empty: QUndoStack::push() calls redo() at once, when the change is already in
    // effect.
    void redo() override {}

    const MonthsHistory::Months before;
    const MonthsHistory::Months after;
};

// The cast relies on record() pushing only MonthsChange commands.
const MonthsChange *step(const QUndoStack &stack, int index)
{
    return static_cast<const MonthsChange *>(stack.command(index));
}

QAction *historyAction(const char *name, const QString &text, const QList<QKeySequence> &keys, QObject *parent)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    // A new stack is empty and signals only changes, so the action has to start disabled.
    action->setEnabled(false);
    return action;
}

} // namespace

MonthsHistory::MonthsHistory(Store store, QObject *parent)
    : QObject(parent), m_store(std::move(store)),
      m_undo(historyAction("actUndoMonths", QStringLiteral("撤销"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}, this)),
      m_redo(historyAction("actRedoMonths", QStringLiteral("重做"),
                           {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}, this))
{
    connect(m_undo, &QAction::triggered, this, &MonthsHistory::undo);
    connect(m_redo, &QAction::triggered, this, &MonthsHistory::redo);
    connect(&m_stack, &QUndoStack::canUndoChanged, m_undo, &QAction::setEnabled);
    connect(&m_stack, &QUndoStack::canRedoChanged, m_redo, &QAction::setEnabled);
    connect(&m_stack, &QUndoStack::undoTextChanged, m_undo,
            [this](const QString &text) { m_undo->setText(QStringLiteral("撤销") + text); });
    connect(&m_stack, &QUndoStack::redoTextChanged, m_redo,
            [this](const QString &text) { m_redo->setText(QStringLiteral("重做") + text); });
}

// Call once the change is stored. Pushing discards any undone changes, and the stack owns the
// command.
void MonthsHistory::record(const QString &text, Months before, Months after)
{
    m_stack.push(new MonthsChange(text, std::move(before), std::move(after)));
}

void MonthsHistory::undo()
{
    // index() counts the changes in effect: at 3, undo stores the `before` of command 2 and the
    // index drops to 2, where redo finds the same command's `after`. canUndo() is tested first, so
    // the position never becomes -1.
    if (m_stack.canUndo() && m_store(step(m_stack, m_stack.index() - 1)->before))
        m_stack.undo();
}

void MonthsHistory::redo()
{
    if (m_stack.canRedo() && m_store(step(m_stack, m_stack.index())->after))
        m_stack.redo();
}
