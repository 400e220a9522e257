#pragma once

#include <QAction>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

// A command of `widget`'s, in its context menu when that shows the widget's actions, found
// by its object name; it runs `handler`: a member of `receiver`'s, or a function that lives
// as long as `receiver` does.
template <typename Receiver, typename Handler>
QAction *addCommand(QWidget *widget, const char *name, const QString &text, Receiver *receiver, Handler handler)
{
    auto *action = new QAction(text, widget);
    action->setObjectName(QLatin1String(name));
    QObject::connect(action, &QAction::triggered, receiver, handler);
    widget->addAction(action);
    return action;
}

// The same, also run by `key` while `widget` has the focus.
template <typename Receiver, typename Handler>
QAction *addKeyCommand(QWidget *widget, const char *name, const QString &text, QKeySequence::StandardKey key,
                       Receiver *receiver, Handler handler)
{
    QAction *action = addCommand(widget, name, text, receiver, handler);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetShortcut);
    return action;
}

// A line between groups of `widget`'s commands in its menu.
inline void addSeparator(QWidget *widget)
{
    auto *line = new QAction(widget);
    line->setSeparator(true);
    widget->addAction(line);
}

// The copy command: Ctrl+C (the system's copy key) while `widget` has the focus.
template <typename Receiver, typename Handler>
QAction *addCopyCommand(QWidget *widget, const char *name, Receiver *receiver, Handler handler)
{
    return addKeyCommand(widget, name, QStringLiteral("复制(&C)"), QKeySequence::Copy, receiver, handler);
}

// Esc closes `window`, a window beside the main window, as it would a dialog.
inline void closeOnEscape(QWidget *window)
{
    QObject::connect(new QShortcut(Qt::Key_Escape, window), &QShortcut::activated, window, &QWidget::close);
}
