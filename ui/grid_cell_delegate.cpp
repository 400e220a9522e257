/*
 * Clears the selected flag on coloured cells once the base class has filled the option in, so no
 * highlight covers them.
 */
#include "grid_cell_delegate.h"

#include "cell_colours.h"

void GridCellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (submissionCellColour(index.row(), index.model()->rowCount(), index.column()))
        option->state &= ~QStyle::State_Selected;
}
