/*
 * Paints a cell in two steps, background then text, from the roles the model supplies, without
 * asking the style to draw it. The text goes through a cache of prepared layouts, keyed by the
 * string and valid for one font at a time.
 */
#include "ui/main_window/grid_cell_delegate.h"

#include "ui/main_window/grid_table_model.h"

#include <QPainter>

namespace {
constexpr int TextMargin = 3;
}

const QStaticText &GridCellDelegate::laidOut(const QString &text, const QFont &font) const
{
    // The key holds the text but not the font, so layouts measured in the old font must go when it
    // changes.
    if (font != m_textFont) {
        m_texts.clear();
        m_textFont = font;
    }
    auto found = m_texts.find(text);
    if (found == m_texts.end()) {
        QStaticText staticText(text);
        staticText.setTextFormat(Qt::PlainText);
        staticText.setPerformanceHint(QStaticText::AggressiveCaching);
        staticText.prepare(QTransform(), font);
        found = m_texts.insert(text, staticText);
    }
    // The reference points into the hash, so it must be used before another call inserts or
    // clears.
    return *found;
}

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool keepsColour = index.data(GridTableModel::KeepsBackgroundWhenSelectedRole).toBool();
    const bool selected = (option.state & QStyle::State_Selected) && !keepsColour;
    const QVariant background = index.data(Qt::BackgroundRole);
    if (selected)
        painter->fillRect(option.rect, option.palette.highlight());
    else if (background.isValid())
        painter->fillRect(option.rect, background.value<QColor>());

    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    const QStaticText &staticText = laidOut(text, option.font);
    const QRect area = option.rect.adjusted(TextMargin, 0, -TextMargin, 0);
    const QSizeF size = staticText.size();
    const Qt::Alignment alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    const qreal x = (alignment & Qt::AlignHCenter) ? area.left() + (area.width() - size.width()) / 2 : area.left();
    const qreal y = area.top() + (area.height() - size.height()) / 2;

    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    if (size.width() > area.width())
        painter->setClipRect(option.rect);
    // Centring text 60 wide in an area 44 wide would start it 8 pixels too far left; the maximum
    // pins it to the left margin, so its beginning stays visible and the clip cuts its end.
    painter->drawStaticText(QPointF(qMax(qreal(area.left()), x), y), staticText);
    painter->restore();
}
