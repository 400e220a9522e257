#pragma once

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

// Paints grid cells plainly and quickly: the background the model gives (the coloured
// submission cells keep theirs even in a selected row) and the text, laid out once per
// distinct text and reused, since a grid holds few distinct texts and repaints them all
// after every command.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const QStaticText &laidOut(const QString &text, const QFont &font) const;

    mutable QHash<QString, QStaticText> m_texts;
    mutable QFont m_textFont;
};
