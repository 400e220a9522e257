#include "ui/replay/practice_chart.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QColor Covered(0, 153, 0);
const QColor NotCovered(204, 0, 0);
const QColor Refused(128, 0, 160);
const QColor NoBid(150, 150, 150);
constexpr int Margin = 24;

} // namespace

PracticeChart::PracticeChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("practiceChart"));
    setAccessibleName(QStringLiteral("每轮到达时刻与计划出价秒之差"));
    setMinimumHeight(120);
}

void PracticeChart::setRounds(const std::vector<kestrova::PracticeRound> *rounds)
{
    m_rounds = rounds;
    update();
}

void PracticeChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QRectF area = QRectF(rect()).adjusted(Margin * 2, Margin / 2.0, -Margin / 2.0, -Margin);
    // The scale reaches the farthest arrival, at least a second either way.
    double reach = 1.0;
    if (m_rounds) {
        for (const kestrova::PracticeRound &round : *m_rounds) {
            if (const auto offset = round.offset())
                reach = std::max(reach, std::ceil(std::abs(*offset)));
        }
    }
    const auto y = [&](double offset) { return area.center().y() - offset / reach * area.height() / 2; };
    painter.setPen(QColor(200, 200, 200));
    painter.drawRect(area);
    painter.setPen(Qt::black);
    painter.drawLine(QPointF(area.left(), y(0)), QPointF(area.right(), y(0)));
    const QRectF labels(0, 0, area.left() - 4, fontMetrics().height());
    for (const double at : {reach, 0.0, -reach}) {
        painter.drawText(labels.translated(0, y(at) - labels.height() / 2), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("%1%2 秒").arg(at > 0 ? QStringLiteral("+") : QString()).arg(at));
    }
    painter.drawText(
        QRectF(area.left(), area.bottom(), area.width(), Margin), Qt::AlignCenter,
        QStringLiteral("到达时刻 − 计划出价秒，每轮一点，最新的在右；紫：超出区间，顶边：未到达，×：未出价"));
    if (!m_rounds || m_rounds->empty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const double step = area.width() / static_cast<double>(m_rounds->size());
    for (std::size_t i = 0; i < m_rounds->size(); ++i) {
        const kestrova::PracticeRound &round = (*m_rounds)[i];
        const double x = area.left() + step * (static_cast<double>(i) + 0.5);
        // A round without a bid has no moment: a cross on the bottom edge, apart from the scale.
        if (!round.bid) {
            painter.setPen(QPen(NoBid, 1.5));
            painter.drawLine(QPointF(x - 3, area.bottom() - 7), QPointF(x + 3, area.bottom() - 1));
            painter.drawLine(QPointF(x - 3, area.bottom() - 1), QPointF(x + 3, area.bottom() - 7));
            continue;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(round.covered() ? Covered : round.refusedAtLast() ? Refused : NotCovered);
        if (const auto offset = round.offset())
            painter.drawEllipse(QPointF(x, y(*offset)), 3, 3);
        else
            painter.drawRect(QRectF(x - 3, area.top(), 6, 4));
    }
}
