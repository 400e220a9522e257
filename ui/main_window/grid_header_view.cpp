#include "ui/main_window/grid_header_view.h"

#include <QStyleOptionHeader>
#include <QTextBoundaryFinder>

namespace {

// Where `text` may be broken into two lines of at most `width` pixels: after a word or an
// ideograph rather than inside a number ("2026年" over "11月", not "2026年1" over "1月"),
// and as late as that allows; the latest break that fits otherwise, or -1.
qsizetype lineBreak(const QString &text, const QFontMetrics &metrics, int width)
{
    qsizetype best = -1;
    bool bestEndsAWord = false;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < text.size(); at = breaks.toNextBoundary()) {
        if (metrics.horizontalAdvance(text.left(at).trimmed()) > width)
            break;
        if (metrics.horizontalAdvance(text.mid(at)) > width)
            continue;
        const bool endsAWord = !text.at(at - 1).isLetterOrNumber() || text.at(at - 1).script() == QChar::Script_Han;
        if (endsAWord || !bestEndsAWord) {
            best = at;
            bestEndsAWord = endsAWord;
        }
    }
    return best;
}

// The text as two lines of at most `width` pixels; when no break gives two lines that fit,
// the first holds as much as fits and the rest is cut with "…".
QString inTwoLines(const QString &text, const QFontMetrics &metrics, int width)
{
    qsizetype at = lineBreak(text, metrics, width);
    if (at < 0) {
        at = 1;
        while (at < text.size() && metrics.horizontalAdvance(text.left(at + 1)) <= width)
            ++at;
    }
    return text.left(at).trimmed() + QLatin1Char('\n') +
           metrics.elidedText(text.mid(at).trimmed(), Qt::ElideRight, width);
}

} // namespace

GridHeaderView::GridHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

QString GridHeaderView::headerText(int logicalIndex) const
{
    return model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
}

int GridHeaderView::textWidth(int logicalIndex) const
{
    return sectionSize(logicalIndex) - 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
}

bool GridHeaderView::fits(int logicalIndex) const
{
    return fontMetrics().horizontalAdvance(headerText(logicalIndex)) <= textWidth(logicalIndex);
}

void GridHeaderView::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (!fits(logicalIndex))
        option->text = inTwoLines(option->text, fontMetrics(), textWidth(logicalIndex));
}

QSize GridHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (!fits(logicalIndex))
        size.rheight() += fontMetrics().lineSpacing();
    return size;
}
