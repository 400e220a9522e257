#pragma once

#include "auction/bid_rules.h"
#include "auction/replay.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrova::replay {

// A bidding plan and the conditions it is practised under: read the price at the watch
// second, add the amount, and submit so that the bid is in by the submit second. Seconds
// are past 11:29, as the rise table counts them.
struct Plan {
    int watchSecond = 48;       // 20 to 59
    int add = 700;              // in steps of 100
    double submitSecond = 55.0; // 20.0 to 59.9, in tenths
    double delay = 0.5;         // auction seconds a sent bid takes to arrive: 0.0 to 2.0
    bool code = true;           // a confirmation code is typed before the bid is sent

    bool operator==(const Plan &) const = default;
};

// What a planned round came to: its last bid sent, and how the auction took it. Moments are
// seconds past 11:29 (60 being 11:30:00), to the tenth the clock showed.
struct PlannedResult {
    std::string header;
    std::optional<int> priceRead; // the month's price at the watch second
    std::optional<int> bid;       // none: no bid was sent
    std::optional<double> sentAt;
    std::optional<double> arrivedAt; // none when sent but in after 11:30:00, or never sent
    std::optional<int> close;
    Plan plan;
    std::optional<BidJudgement> outcome; // how the last bid sent was taken
    int tries = 0;                       // the bids sent: each refused one was typed again
    // What the plan itself (the price read plus the amount, sent at the planned moment)
    // would have come to on this month.
    std::optional<BidJudgement> asPlanned;

    // Sent, but arriving after 11:30:00.
    bool tooLate() const { return outcome && outcome->kind == BidJudgement::Kind::NotArrived; }
    // The bid typed is not the price read plus the planned amount.
    bool typingSlip() const;
    // The last bid was taken and is above the close: 成交.
    bool covered() const { return outcome && outcome->won(); }
    // How much the bid is under the close, when it was taken under it.
    std::optional<int> shortBy() const;
    // Arrival minus the planned submit second, in seconds.
    std::optional<double> offset() const;
    // Every part of the result, each plainly.
    std::string describe() const;
};

// A round played to a plan under the auction's bid rules: the bid is typed (five digits, in
// whole steps) and, with the code on, a four-digit confirmation code after it; the bid is
// sent when the last of them is entered and arrives the plan's delay later, when the rules
// judge it against the price shown then. A bid refused there may be typed again while the
// round runs, as on the bidding site; one taken stands. Time comes from the caller's clock,
// as for Round.
class PlannedRound {
public:
    // `code` is the confirmation code to show, four digits.
    PlannedRound(Month month, double speed, bool hidden, const Plan &plan, const BidRules &rules, std::string code);

    const Round &round() const { return m_round; }
    const Plan &plan() const { return m_plan; }

    enum class Step {
        TypingBid,  // the first bid, or another after one refused
        TypingCode, // the code for the bid entered
        Sent,       // a bid is on its way
        Taken,      // the last bid arrived and was taken: it stands until the close
        Over,
    };
    Step step(Elapsed elapsed) const;
    // The code to type, once the bid is entered and while the code is asked for.
    const std::string &code() const { return m_code; }

    // Enters the bid typed: five digits in whole steps, while a bid is to be typed. With the
    // code on the code is asked for next; else the bid is sent at once.
    enum class BidEntered { Ignored, NotFiveDigits, NotWholeStep, CodeAsked, Sent };
    BidEntered enterBid(const std::string &typed, Elapsed elapsed);
    // Enters the code typed: the bid is sent when it is the code shown; a wrong one is
    // refused, to be typed again. False when refused.
    bool enterCode(const std::string &typed, Elapsed elapsed);
    int wrongCodes() const { return m_wrongCodes; }
    // When the last bid was sent, in auction seconds after 11:29:20, and when it arrives;
    // none before.
    std::optional<double> sentAt() const;
    std::optional<Moment> arrival() const;
    int tries() const { return static_cast<int>(m_tries.size()); }
    // How the last bid sent was taken, once it has arrived by `elapsed`.
    std::optional<BidJudgement> judged(Elapsed elapsed) const;
    // What a refused bid is told: "超出区间：到达时价格 89000，可出 88700–89300".
    std::string refusal(const BidJudgement &judgement) const;

    PlannedResult result() const;

private:
    struct Try {
        int bid;
        double sentAt; // auction seconds after 11:29:20
    };
    void send(Elapsed elapsed);
    // When a bid sent at `sentAt` arrives.
    Moment arrivalOf(double sentAt) const;
    BidJudgement judge(int bid, Moment arrival) const;

    Round m_round;
    Plan m_plan;
    BidRules m_rules;
    std::string m_code;
    std::optional<int> m_typed; // the bid entered, while its code is asked for
    std::vector<Try> m_tries;
    int m_wrongCodes = 0;
};

// A moment in seconds past 11:29 to a tenth, as the clock shows it: "11:29:54.8".
std::string momentText(double secondPast1129);

} // namespace kestrova::replay
