#include "ui/day/words_label.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

bool inWord(QChar c) { return c.isLetterOrNumber() || QStringLiteral(".:±–%-").contains(c); }

// `text` as drawn: a word joiner between two characters of a word, so that the line
// breaker leaves them together; a blank between two words a no-break space, so that a
// number stays with what it counts ("超过 1 小时"); each line end a line separator. Lines
// break after punctuation then.
QString drawn(const QString &text)
{
    QString joined;
    joined.reserve(text.size() * 2);
    const auto wordAt = [&text](qsizetype at) { return at >= 0 && at < text.size() && inWord(text[at]); };
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (wordAt(at - 1) && wordAt(at))
            joined += QChar(0x2060);
        if (c == QLatin1Char('\n'))
            joined += QChar(QChar::LineSeparator);
        else if (c == QLatin1Char(' ') && wordAt(at - 1) && wordAt(at + 1))
            joined += QChar(QChar::Nbsp);
        else
            joined += c;
    }
    return joined;
}

// Lays `layout` out in lines `width` wide: the height they take.
qreal layOut(QTextLayout &layout, qreal width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace

WordsLabel::WordsLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

int WordsLabel::heightForWidth(int width) const
{
    QTextLayout layout(drawn(text()), font(), this);
    const QMargins margins = contentsMargins();
    return static_cast<int>(std::ceil(layOut(layout, width - margins.left() - margins.right()))) + margins.top() +
           margins.bottom();
}

// As wide as its longest line unwrapped.
QSize WordsLabel::sizeHint() const
{
    QTextLayout layout(drawn(text()), font(), this);
    layOut(layout, 1e6);
    qreal widest = 0;
    for (int line = 0; line < layout.lineCount(); ++line)
        widest = std::max(widest, layout.lineAt(line).naturalTextWidth());
    const QMargins margins = contentsMargins();
    const int width = static_cast<int>(std::ceil(widest)) + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QStringList WordsLabel::lines() const
{
    const QString shown = drawn(text());
    QTextLayout layout(shown, font(), this);
    layOut(layout, contentsRect().width());
    QStringList said;
    for (int at = 0; at < layout.lineCount(); ++at) {
        const QTextLine line = layout.lineAt(at);
        QString words = shown.mid(line.textStart(), line.textLength());
        words.remove(QChar(0x2060)).replace(QChar(QChar::Nbsp), QLatin1Char(' '));
        said << words.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    }
    return said;
}

QSize WordsLabel::minimumSizeHint() const { return {0, heightForWidth(std::max(width(), 1))}; }

void WordsLabel::paintEvent(QPaintEvent *)
{
    QTextLayout layout(drawn(text()), font(), this);
    const QRect area = contentsRect();
    layOut(layout, area.width());
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, area.topLeft());
}
