#pragma once

#include "auction/planned_round.h"

#include <chrono>

class QLabel;
class QWidget;
class ReplayCurve;

// The round running, as 回放练习 shows it: the auction's clock, the price of the second, the
// month ("？" while it is hidden), the curve of the prices so far and, in a round played to
// a plan, the price the plan reads, marked while its second lasts and kept beside. Its
// parts are the window's children; the window places them.
class RoundDisplay {
public:
    explicit RoundDisplay(QWidget *window);
    // Its parts are the window's alone.
    RoundDisplay(const RoundDisplay &) = delete;
    RoundDisplay &operator=(const RoundDisplay &) = delete;

    QLabel *clock() const { return m_clock; }
    QLabel *price() const { return m_price; }
    QLabel *header() const { return m_header; }
    ReplayCurve *curve() const { return m_curve; }
    QLabel *watched() const { return m_watched; }

    // The last round's prices go: a new plan is coming.
    void forgetPrices();
    // A round starts on `month`: nothing read yet.
    void start(const kestrova::Month &month);
    // The round at `elapsed`; `planned` when it is played to a plan.
    void show(const kestrova::replay::Round &round, const kestrova::replay::PlannedRound *planned,
              std::chrono::nanoseconds elapsed);
    // No round runs: the price is no longer the one the plan reads.
    void stand() { markPrice(false); }

private:
    // Marks the price shown as the one the plan reads, or not.
    void markPrice(bool marked);

    QLabel *m_clock;
    QLabel *m_price;
    QLabel *m_header;
    ReplayCurve *m_curve;
    QLabel *m_watched;
};
