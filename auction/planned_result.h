#pragma once

#include "auction/bid_rules.h"
#include "data/moment.h"

#include <optional>
#include <string>

namespace kestrova {

// What a round without a bid is said to have come to.
inline constexpr const char *NoBidWords = "未出价";

// What a round played to a plan came to, as the practice record keeps it: the plan's watch
// second, amount and submit moment (when the bid is to be sent); the price read at the watch
// second; the last bid sent, when it was sent and when it arrived (none when in after
// 11:30:00), how the auction took it and how many bids were sent; the close; what the submit
// moment meant when the round was played. Moments are as the auction's clock showed them.
struct PlannedResult {
    // What the plan's submit moment meant to the bidder.
    enum class SubmitMeaning {
        Send,    // the moment the bid is sent, as a plan means it now
        Arrival, // the moment the bid should arrive: rounds recorded by earlier versions, whose
                 // bidder was coached to send one delay earlier
    };

    std::string month;
    int watchSecond = 0;
    int add = 0;
    Moment submit;
    std::optional<int> priceRead;
    std::optional<int> bid; // none: no bid was sent
    std::optional<Moment> sent;
    std::optional<Moment> arrived;
    std::optional<int> close;
    std::optional<BidOutcome> outcome; // none without a bid
    int tries = 0;                     // the bids sent: each refused one was typed again
    SubmitMeaning submitMeaning = SubmitMeaning::Send;

    // Sent, but arriving after 11:30:00.
    bool tooLate() const { return outcome && outcome->kind == BidJudgement::Kind::NotArrived; }
    // The last bid was taken and is above the close: 成交.
    bool covered() const { return outcome && outcome->won(); }
    // The last bid was refused for being out of the window.
    bool refusedAtLast() const { return outcome && outcome->kind == BidJudgement::Kind::OutOfWindow; }
    // The bids the auction refused for the window: all of them when the last was, else all
    // but the last.
    int refusals() const { return refusedAtLast() || tries == 0 ? tries : tries - 1; }
    // The bid typed is not the price read plus the planned amount.
    bool typingSlip() const { return bid && priceRead && *bid != *priceRead + add; }
    // The bid minus the close, when there was a bid: under 0, the bid was short.
    std::optional<int> margin() const;
    // The send error, in tenths of a second: the last bid's send minus the planned submit
    // moment (the moment a plan sends at); none without a bid. A round played to the moment
    // of arrival is measured by what it aimed at: its arrival minus the planned moment.
    std::optional<int> sendErrorTenths() const;
    // How the last bid was taken, in the judge's words, or "未出价".
    std::string outcomeWords() const;

    bool operator==(const PlannedResult &) const = default;
};

} // namespace kestrova
