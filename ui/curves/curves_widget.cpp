/*
 * Plots one line per month and answers clicks and hovering with the same geometry that painting
 * uses. refresh() copies the curves out of the workspace and finds their value range; painting,
 * the tooltip and the summary read that copy. The title and the left end of the time axis are read
 * from the workspace at each call, so refresh() has to follow a change of the workspace or axis
 * and lines disagree. The scales are computed from the present widget size whenever needed, so a
 * resize leaves nothing stale.
 */
#include "ui/curves/curves_widget.h"

#include "data/moment.h"
#include "grid/curve_palette.h"
#include "ui/common/plain_text_tooltip.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int Margin = 12;
constexpr int AxisLabelWidth = 52;
constexpr int AxisLabelHeight = 28;
constexpr int TitleHeight = 28;
constexpr int LegendWidth = 130;
constexpr int LegendRowHeight = 18;
constexpr double HitRadius = 6;
// The curves run from the view's base second to the close, 11:30:00.
double firstSecondOf(const kestrova::Workspace &workspace) { return kestrova::secondOfRow(workspace.view().baseRow); }

// Rounds before it formats: 7.4 gives "29:07", and whatever rounds to the close or later reads
// "30:00". The hour is left out; the tooltip puts "11:" in front.
QString secondLabel(double second)
{
    const int s = qRound(second);
    return s >= kestrova::CloseSecond ? QStringLiteral("30:00")
                                      : QStringLiteral("29:%1").arg(s, 2, 10, QLatin1Char('0'));
}

} // namespace

QColor monthColour(int month)
{
    // The index wraps, so months beyond the palette's size reuse its colours from the start.
    return QColor(kestrova::CurvePalette[static_cast<std::size_t>(month) % kestrova::CurvePalette.size()]);
}

CurvesWidget::CurvesWidget(const kestrova::Workspace &workspace, QWidget *parent)
    : QWidget(parent), m_workspace(workspace)
{
    setObjectName(QStringLiteral("curvesPlot"));
    setMouseTracking(true);
    // Every legend entry of a full grid can be seen and clicked at the smallest size.
    setMinimumSize(480, TitleHeight + 2 * Margin + kestrova::MonthTable::Capacity * LegendRowHeight);
    // Qt does not clear the background under this attribute, so paintEvent() must fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    refresh();
}

void CurvesWidget::refresh()
{
    m_curves = kestrova::curvesOf(m_workspace);
    // Entries already there keep the user's choice and new ones start shown. Shrinking drops the
    // tail, so a month that goes and later returns is shown again.
    m_shown.resize(m_curves.size(), true);
    m_low = 0;
    m_high = 0;
    // The first value seeds both bounds; starting from 0 would hold the low end at zero for
    // positive figures. Hidden months count too, so toggling one does not rescale the plot. With
    // no values both bounds stay 0.
    bool first = true;
    for (const kestrova::Curve &curve : m_curves) {
        for (const double value : curve.values) {
            m_low = first ? value : std::min(m_low, value);
            m_high = first ? value : std::max(m_high, value);
            first = false;
        }
    }
    update();
}

QString CurvesWidget::title() const { return QString::fromStdString(kestrova::curvesTitle(m_workspace.view())); }

QString CurvesWidget::summary() const
{
    QStringList months;
    for (const kestrova::Curve &curve : m_curves) {
        // A month without values is left out here, which also keeps back() off an empty vector.
        // The count in the sentence is therefore of the months listed, not of all curves.
        if (isMonthShown(curve.month) && !curve.values.empty())
            months << QStringLiteral("%1 %2%3")
                          .arg(QString::fromStdString(curve.header))
                          .arg(curve.values.back())
                          .arg(curve.starred ? QStringLiteral(" ★") : QString());
    }
    return QStringLiteral("%1，%2 个月份，11:30:00 时：%3")
        .arg(title())
        .arg(months.size())
        .arg(months.join(QStringLiteral("，")));
}

bool CurvesWidget::isMonthShown(int month) const
{
    // A month outside the vector counts as hidden, so callers may ask about any number.
    return month >= 0 && month < static_cast<int>(m_shown.size()) && m_shown[static_cast<std::size_t>(month)];
}

QRect CurvesWidget::legendEntry(int month) const
{
    // Rows are placed by month number, not by position in m_curves. Month 2 starts at y = 28 + 12
    // + 2 * 18 = 76.
    return {width() - LegendWidth - Margin, TitleHeight + Margin + month * LegendRowHeight, LegendWidth,
            LegendRowHeight};
}

QRect CurvesWidget::plotArea() const
{
    // Built from two corner points, so right() and bottom() are exactly those points. At a width
    // of 480 the plot spans x 64 to 326, one margin short of the legend at 338.
    return QRect(QPoint(Margin + AxisLabelWidth, TitleHeight + Margin),
                 QPoint(width() - LegendWidth - 2 * Margin, height() - Margin - AxisLabelHeight));
}

kestrova::LinearScale CurvesWidget::xScale() const
{
    const QRect area = plotArea();
    return {firstSecondOf(m_workspace), double(kestrova::CloseSecond), double(area.left()), double(area.right())};
}

kestrova::LinearScale CurvesWidget::yScale() const
{
    const QRect area = plotArea();
    // A little room above and below, so the highest and lowest lines are not on the frame.
    const double pad = std::max(100.0, (m_high - m_low) * 0.05);
    // The low value is paired with the bottom edge because pixel y grows downwards.
    return {m_low - pad, m_high + pad, double(area.bottom()), double(area.top())};
}

std::vector<std::size_t> CurvesWidget::drawOrder() const
{
    std::vector<std::size_t> order(m_curves.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The predicate is true for plain months, which puts them first, and the stable form keeps the
    // order within each group: with 1 starred among 0 to 3, the result is 0, 2, 3, 1.
    std::stable_partition(order.begin(), order.end(), [&](std::size_t i) { return !m_curves[i].starred; });
    return order;
}

void CurvesWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = plotArea();
    const kestrova::LinearScale x = xScale();
    const kestrova::LinearScale y = yScale();

    QFont titleFont = font();
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, Margin / 2, width(), TitleHeight), Qt::AlignCenter, title());
    painter.setFont(font());

    const QColor gridLine(0xe0, 0xe0, 0xe0);
    const QFontMetrics metrics = fontMetrics();
    for (const double tick : kestrova::niceTicks(firstSecondOf(m_workspace), double(kestrova::CloseSecond), 8, 1)) {
        const double px = x.toPixel(tick);
        painter.setPen(gridLine);
        painter.drawLine(QPointF(px, area.top()), QPointF(px, area.bottom()));
        painter.setPen(Qt::black);
        const QString label = secondLabel(tick);
        painter.drawText(QPointF(px - metrics.horizontalAdvance(label) / 2.0, area.bottom() + metrics.ascent() + 4),
                         label);
    }
    // The ends are read back from the scale so that the ticks also cover the padding beyond m_low
    // and m_high.
    const double yLow = y.toValue(area.bottom());
    const double yHigh = y.toValue(area.top());
    for (const double tick : kestrova::niceTicks(yLow, yHigh, 8, 100)) {
        const double py = y.toPixel(tick);
        painter.setPen(gridLine);
        painter.drawLine(QPointF(area.left(), py), QPointF(area.right(), py));
        painter.setPen(Qt::black);
        const QString label = QString::number(qRound(tick));
        painter.drawText(QPointF(area.left() - 6 - metrics.horizontalAdvance(label), py + metrics.ascent() / 2.0),
                         label);
    }
    painter.setPen(Qt::black);
    painter.drawRect(area);

    painter.save();
    // The clip is 3 pixels wider than the frame so that a 3.5 pixel line running along the edge is
    // not shaved. save() and restore() keep it from cutting off the legend drawn below.
    painter.setClipRect(area.adjusted(-3, -3, 3, 3));
    for (const std::size_t i : drawOrder()) {
        const kestrova::Curve &curve = m_curves[i];
        // This must come before the path is begun, which reads the first second and value.
        if (!isMonthShown(curve.month) || curve.values.empty())
            continue;
        QPainterPath path(QPointF(x.toPixel(curve.seconds[0]), y.toPixel(curve.values[0])));
        for (std::size_t p = 1; p < curve.values.size(); ++p)
            path.lineTo(x.toPixel(curve.seconds[p]), y.toPixel(curve.values[p]));
        painter.setPen(QPen(monthColour(curve.month), curve.starred ? 3.5 : 1.2));
        painter.drawPath(path);
    }
    painter.restore();

    // Hidden months keep their entry, in grey, since clicking it is how they are brought back.
    for (const kestrova::Curve &curve : m_curves) {
        const QRect entry = legendEntry(curve.month);
        const bool shown = isMonthShown(curve.month);
        painter.setPen(QPen(shown ? monthColour(curve.month) : QColor(Qt::lightGray), curve.starred ? 3.5 : 2));
        painter.drawLine(entry.left(), entry.center().y(), entry.left() + 20, entry.center().y());
        painter.setPen(shown ? Qt::black : Qt::gray);
        painter.drawText(entry.adjusted(26, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         QString::fromStdString(curve.header) + (curve.starred ? QStringLiteral(" ★") : QString()));
    }
}

void CurvesWidget::mousePressEvent(QMouseEvent *event)
{
    for (const kestrova::Curve &curve : m_curves) {
        if (legendEntry(curve.month).contains(event->position().toPoint())) {
            // The write is unchecked: it relies on each curve's month being below the number of
            // curves, the size refresh() gives m_shown.
            m_shown[static_cast<std::size_t>(curve.month)] = !isMonthShown(curve.month);
            update();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

bool CurvesWidget::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    // Both vectors are filled in draw order and stay parallel. The hits index into this ordered
    // copy, not into m_curves.
    std::vector<kestrova::Curve> ordered;
    std::vector<bool> shown;
    for (const std::size_t i : drawOrder()) {
        ordered.push_back(m_curves[i]);
        shown.push_back(isMonthShown(m_curves[i].month));
    }
    const std::vector<kestrova::CurvePoint> hits =
        kestrova::pointsNear(ordered, shown, xScale(), yScale(), help->pos().x(), help->pos().y(), HitRadius);
    if (hits.empty()) {
        // With no curve near, a tooltip still up is taken down. Returning here keeps QWidget's own
        // tooltip handling from running.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Every month under the pointer, where curves lie on each other.
    QString text = QStringLiteral("11:%1").arg(secondLabel(ordered[hits.front().curve].seconds[hits.front().point]));
    // The heading carries the second of the first hit; each hit then adds its month and its own
    // value.
    for (const kestrova::CurvePoint &hit : hits) {
        const kestrova::Curve &curve = ordered[hit.curve];
        text += QStringLiteral("\n%1  %2").arg(QString::fromStdString(curve.header)).arg(curve.values[hit.point]);
    }
    QToolTip::showText(help->globalPos(), plainTextToolTip(text), this);
    return true;
}
