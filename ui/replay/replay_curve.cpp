/*
 * Paints prices as a step line, with seconds running across to the close at the right edge and
 * prices rising between the two limits of setRange. The setters only store values and request a
 * repaint; all geometry is worked out in paintEvent, so it follows the widget's size.
 */
#include "ui/replay/replay_curve.h"

#include "data/price_table.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The close sits at the right edge; a price's place counts from 11:29:20, as its row does.
constexpr auto CloseRow = static_cast<std::size_t>(kestrova::CloseRow);

} // namespace

ReplayCurve::ReplayCurve(QWidget *parent) : QWidget(parent) {}

void ReplayCurve::setRange(int lowest, int highest)
{
    m_lowest = lowest;
    m_highest = highest;
    update();
}

void ReplayCurve::setPrices(std::vector<int> prices)
{
    if (prices == m_prices)
        return;
    m_prices = std::move(prices);
    update();
}

void ReplayCurve::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(200, 200, 200));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_prices.empty())
        return;
    const QRectF area = QRectF(rect()).adjusted(6, 6, -6, -6);
    // At least 1, so that equal limits do not divide by zero.
    const double span = std::max(1, m_highest - m_lowest);
    const auto at = [&](std::size_t second, int price) {
        return QPointF(area.left() + area.width() * static_cast<double>(second) / CloseRow,
                       area.bottom() - area.height() * (price - m_lowest) / span);
    };
    QPainterPath path(at(0, m_prices.front()));
    for (std::size_t second = 1; second < m_prices.size(); ++second) {
        path.lineTo(at(second, m_prices[second - 1])); // a price holds until its next second
        path.lineTo(at(second, m_prices[second]));
    }
    // The last price is held for one more second, but not past the right edge: 10 prices end at
    // second 9, and the line runs on to 10.
    path.lineTo(at(std::min<std::size_t>(m_prices.size(), CloseRow), m_prices.back()));
    painter.setPen(QPen(QColor(0, 102, 204), 2));
    painter.drawPath(path);
}
