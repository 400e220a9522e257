#pragma once

#include "data/moment.h"
#include "data/month_table.h"

#include <chrono>
#include <optional>
#include <string>

namespace kestrova {

// Replaying a month's closing minute as it happened, from 11:29:20 to 11:30:00, at a chosen
// speed, and the moment the user would have bid. Time comes from the caller's monotonic
// clock as the time elapsed since the round started, so the replay cannot drift from it.
namespace replay {

using Elapsed = std::chrono::nanoseconds;

// The auction seconds a round lasts: 11:29:20 to 11:30:00. A moment's whole seconds are the
// table row of its second.
inline constexpr double RoundSeconds = CloseRow;

// Auction seconds after 11:29:20 at `elapsed` into a round played at `speed`; at most
// RoundSeconds.
double auctionSeconds(Elapsed elapsed, double speed);

// The auction time to a tenth of a second: "11:29:47.3"; "11:30:00.0" at the end.
std::string clockText(double auctionSeconds);

// The month's price at a moment: the price of the second the moment is in, the close from
// 11:30:00 on; none where the month has no price.
std::optional<int> priceAt(const Month &month, double auctionSeconds);

// What a round came to: the moment of the bid as the round's clock showed it, the price
// then, the close, and the rise from the moment to the close.
struct Result {
    std::string header;
    std::optional<Moment> moment;
    std::optional<int> priceThen;
    std::optional<int> close;
    std::optional<int> rise;

    // "11:29:52.4 出价，当时 88900，收盘 89500，之后涨 600", or "未出价，收盘 89500".
    std::string describe() const;
};
// The result of a bid at `bid` on `month`, or of none.
Result resultOf(const Month &month, std::optional<Moment> bid);

// One round: a month played at a speed, with at most one bid.
class Round {
public:
    Round(Month month, double speed, bool hidden = false);

    double speed() const { return m_speed; }
    double auctionSeconds(Elapsed elapsed) const { return replay::auctionSeconds(elapsed, m_speed); }
    bool over(Elapsed elapsed) const { return auctionSeconds(elapsed) >= RoundSeconds; }

    // Records a bid at `elapsed`: once a round and before its end; false otherwise.
    bool bid(Elapsed elapsed);

    // The header to show during the round: hidden months show none until the round is over.
    std::string headerShown(Elapsed elapsed) const;
    const Month &month() const { return m_month; }
    Result result() const;

private:
    Month m_month;
    double m_speed;
    bool m_hidden;
    std::optional<Moment> m_moment;
};

} // namespace replay

} // namespace kestrova
