#pragma once

#include "data/moment.h"

#include <optional>

namespace kestrova {

// A bidding plan and the conditions it is practised under: read the price at the watch
// second, add the amount, and send the bid at the submit moment; it arrives the delay later.
// The backtest, practice and the day all take the submit moment as the send. Seconds
// are past 11:29, as the rise table counts them; the delay is in tenths of a second, as
// the auction's clock counts them, so that a moment and a delay add up exactly.
struct Plan {
    int watchSecond = 48;                      // 20 to 59
    int add = 700;                             // in steps of 100
    Moment submit = Moment::inTenths(55 * 10); // 11:29:20.0 to 11:29:59.9
    int delayTenths = 5;                       // the time a sent bid takes to arrive: 0 to 20 tenths
    bool code = true;                          // a confirmation code is typed before the bid is sent

    double delaySeconds() const { return delayTenths / 10.0; }

    bool operator==(const Plan &) const = default;
};

// The one arrival rule, for the backtest, practice and the day: a bid sent at `sent`
// arrives `delayTenths` later, to the tenth.
constexpr Moment arrivalOf(Moment sent, int delayTenths) { return Moment::inTenths(sent.tenths() + delayTenths); }
// When the plan's bid arrives, sent at its submit moment.
constexpr Moment arrivalOf(const Plan &plan) { return arrivalOf(plan.submit, plan.delayTenths); }

// Seconds as a box or a file holds them (55, 54.9, 0.5) to the nearest tenth; none for what
// no clock reads: not a number, or beyond what whole tenths can count.
std::optional<int> nearestTenths(double seconds);

} // namespace kestrova
