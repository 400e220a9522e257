/*
 * Draws one moment of a replayed round into labels and a curve that are children of the window.
 * start() sets the curve's range for a month and empties the kept price; show() then works out
 * clock, price, month and curve from the elapsed time alone, so a late call leaves no gap in the
 * curve. Only the mark on the price and the kept text carry over from one call to the next, and
 * forgetPrices() and markPrice() take them away again.
 */
#include "ui/replay/round_display.h"

#include "ui/replay/replay_curve.h"

#include <QLabel>

namespace {

QLabel *largeLabel(QWidget *parent, const char *name, int pixels)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(true);
    label->setFont(font);
    // The month's header is text from the data; as plain text it is not read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString optionalNumber(const std::optional<int> &value) { return value ? QString::number(*value) : QString(); }

} // namespace

RoundDisplay::RoundDisplay(QWidget *window)
    : m_clock(largeLabel(window, "lblReplayClock", 40)), m_price(largeLabel(window, "lblReplayPrice", 28)),
      m_header(largeLabel(window, "lblReplayMonth", 16)), m_curve(new ReplayCurve(window)),
      m_watched(new QLabel(window))
{
    m_curve->setObjectName(QStringLiteral("replayCurve"));
    m_watched->setObjectName(QStringLiteral("lblReplayWatched"));
    m_watched->setTextFormat(Qt::PlainText);
    m_clock->setText(QString::fromStdString(kestrova::replay::clockText(0)));
    m_clock->setAccessibleName(QStringLiteral("拍卖时间"));
    m_price->setAccessibleName(QStringLiteral("这一秒的价格"));
}

void RoundDisplay::start(const kestrova::Month &month)
{
    // Prices never fall: the first and the close bound the curve.
    m_curve->setRange(kestrova::replay::priceAt(month, 0).value_or(0),
                      kestrova::replay::priceAt(month, kestrova::replay::RoundSeconds).value_or(0));
    // show() fills this label only while it is empty, so text left from the last round would keep
    // the new round's price out.
    m_watched->clear();
}

void RoundDisplay::show(const kestrova::replay::Round &round, const kestrova::replay::PlannedRound *planned,
                        std::chrono::nanoseconds elapsed)
{
    const double seconds = round.auctionSeconds(elapsed);
    m_clock->setText(QString::fromStdString(kestrova::replay::clockText(seconds)));
    m_price->setText(optionalNumber(kestrova::replay::priceAt(round.month(), seconds)));
    const std::string header = round.headerShown(elapsed);
    m_header->setText(header.empty() ? QStringLiteral("？") : QString::fromStdString(header));
    // The price the plan reads is marked while its second lasts, and kept beside.
    const bool watching = planned && static_cast<int>(seconds) == kestrova::rowOfSecond(planned->plan().watchSecond);
    // The cast drops the fraction, so the mark stays from 28.0 to just under 29.0 when the plan's
    // row is 28.
    markPrice(watching);
    // Written by the first call within the plan's second; the later ones find text there and leave
    // it.
    if (watching && m_watched->text().isEmpty())
        m_watched->setText(QStringLiteral("%1秒价格 %2").arg(planned->plan().watchSecond).arg(m_price->text()));
    std::vector<int> prices;
    // The list is built anew from second 0 up to the one shown: at 3.7 seconds it takes seconds 0,
    // 1, 2 and 3.
    for (int second = 0; second <= static_cast<int>(seconds); ++second) {
        if (const auto price = kestrova::replay::priceAt(round.month(), second))
            prices.push_back(*price);
    }
    m_curve->setPrices(std::move(prices));
}

// A style sheet is set only when the mark comes or goes: setting one restyles the label.
void RoundDisplay::markPrice(bool marked)
{
    // The style sheet itself records whether the mark is on, so no separate flag can disagree with
    // it.
    if (marked != !m_price->styleSheet().isEmpty())
        m_price->setStyleSheet(marked ? QStringLiteral("background: #ffeca0;") : QString());
}

void RoundDisplay::forgetPrices()
{
    m_price->clear();
    m_watched->clear();
}
