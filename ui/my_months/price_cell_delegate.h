#pragma once

#include <QKeyEvent>
#include <QStyledItemDelegate>

// Enter or Return with no modifier but the keypad's: what types down a column.
inline bool isPlainEnter(const QKeyEvent &key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The month editor's price cells, edited as in a spreadsheet: a cell holds at most
// MaxTypedPriceLength characters; Enter commits it and moves down a row; Tab commits it
// and leaves the price column. Neither ever reaches the dialog's buttons.
class PriceCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    // Enter ended the edit of a cell.
    void enterPressed();
    // Tab (`forward`) or Shift+Tab ended the edit of a cell.
    void tabPressed(bool forward);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
};
