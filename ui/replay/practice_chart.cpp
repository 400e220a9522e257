#include "ui/replay/practice_chart.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QColor Covered(0, 153, 0);
const QColor NotCovered(204, 0, 0);
const QColor Refused(128, 0, 160);
const QColor NoBid(150, 150, 150);
constexpr int Margin = 24;
// The least room a round's mark takes across: more rounds would be one smear.
constexpr double MarkSpacing = 4;

} // namespace

PracticeChart::PracticeChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("practiceChart"));
    setAccessibleName(QStringLiteral("每轮发出时刻与计划出价秒之差"));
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
    static const std::vector<kestrova::PracticeRound> None;
    const std::vector<kestrova::PracticeRound> &record = m_rounds ? *m_rounds : None;
    const std::size_t shown =
        std::min(record.size(), static_cast<std::size_t>(std::max(1.0, area.width() / MarkSpacing)));
    const auto rounds = record.end() - static_cast<std::ptrdiff_t>(shown);
    // The scale reaches the farthest send, at least a second either way.
    double reach = 1.0;
    for (auto round = rounds; round != record.end(); ++round) {
        if (const auto offset = round->result.sendErrorTenths())
            reach = std::max(reach, std::ceil(std::abs(*offset) / 10.0));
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
    const QString latest = shown < record.size() ? QStringLiteral("最近 %1 轮，").arg(shown) : QString();
    painter.drawText(
        QRectF(area.left(), area.bottom(), area.width(), Margin), Qt::AlignCenter,
        QStringLiteral(
            "发出时刻 − 计划出价秒（旧记录：到达时刻），%1每轮一点，最新的在右；紫：超出区间，空心：未到达，×：未出价")
            .arg(latest));
    if (shown == 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const double step = area.width() / static_cast<double>(shown);
    for (std::size_t i = 0; i < shown; ++i) {
        const kestrova::PlannedResult &round = rounds[static_cast<std::ptrdiff_t>(i)].result;
        const double x = area.left() + step * (static_cast<double>(i) + 0.5);
        // A round without a bid has no moment: a cross on the bottom edge, apart from the scale.
        if (!round.bid) {
            painter.setPen(QPen(NoBid, 1.5));
            painter.drawLine(QPointF(x - 3, area.bottom() - 7), QPointF(x + 3, area.bottom() - 1));
            painter.drawLine(QPointF(x - 3, area.bottom() - 1), QPointF(x + 3, area.bottom() - 7));
            continue;
        }
        // A bid sent has its send error, but for one coached to arrive at the plan's moment
        // that never arrived: its ring sits on the top edge, later than the scale. Any bid
        // that did not arrive is a ring.
        const std::optional<int> error = round.sendErrorTenths();
        const QColor colour = round.covered() ? Covered : round.refusedAtLast() ? Refused : NotCovered;
        painter.setPen(round.tooLate() ? QPen(colour, 1.5) : QPen(Qt::NoPen));
        painter.setBrush(round.tooLate() ? QBrush(Qt::NoBrush) : QBrush(colour));
        painter.drawEllipse(QPointF(x, error ? y(*error / 10.0) : area.top() + 4), 3, 3);
    }
}
