/*
 * Edits a price cell in a plain line edit and takes Enter and Tab away from the default handling.
 * Both commit and close the editor, then a signal tells the owner which key it was.
 */
#include "ui/my_months/price_cell_delegate.h"

#include "formats/typed_price.h"

#include <QLineEdit>

QWidget *PriceCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignCenter);
    edit->setMaxLength(kestrova::MaxTypedPriceLength);
    return edit;
}

bool PriceCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (!editor || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(object, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = isPlainEnter(*key);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (!enter && !tab)
        return QStyledItemDelegate::eventFilter(object, event);
    // The order matters: the value is committed while the editor still exists, and the signal
    // comes last, so its receiver can open another cell. NoHint keeps the view from moving on by
    // itself.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (enter)
        emit enterPressed();
    else
        emit tabPressed(key->key() == Qt::Key_Tab);
    return true;
}
