#pragma once

#include "auction/bid_rules.h"
#include "auction/plan.h"
#include "auction/planned_result.h"
#include "auction/replay.h"
#include "auction/send_timing.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrova::replay {

// A round played to a plan under the auction's bid rules: the bid is typed (five digits, in
// whole steps) and, with the code on, a four-digit confirmation code after it; the bid is
// sent when the last of them is entered and arrives the plan's delay later, when the rules
// judge it against the price shown then. A bid refused there may be typed again while the
// round runs, as on the bidding site; one taken stands. Time comes from the caller's clock,
// as for Round. `timing` is what the plan's figures assume of the bidder and the network (the
// send error measured, the delay range the round's delay was drawn from): the result states
// the plan's chance on the month under it.
class PlannedRound {
public:
    // Draws the confirmation code to show for a bid, four digits: a new one for every bid
    // entered, as the bidding site draws one for each.
    using CodeDraw = std::function<std::string()>;

    PlannedRound(Month month, double speed, bool hidden, const Plan &plan, const BidRules &rules,
                 const SendTiming &timing, CodeDraw drawCode);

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
    // The code to type for the bid entered, while the code is asked for.
    const std::string &code() const { return m_code; }

    // Enters the bid typed: five digits in whole steps, while a bid is to be typed. With the
    // code on the code is asked for next; else the bid is sent at once.
    enum class BidEntered { Ignored, NotFiveDigits, NotWholeStep, CodeAsked, Sent };
    BidEntered enterBid(const std::string &typed, Elapsed elapsed);
    // Enters the code typed: the bid is sent when it is the code shown; a wrong one is
    // refused, to be typed again. False when refused.
    bool enterCode(const std::string &typed, Elapsed elapsed);
    int wrongCodes() const { return m_wrongCodes; }
    // When the last bid was sent, as the round's clock showed it, and when it arrives; none
    // before.
    std::optional<Moment> sent() const;
    std::optional<Moment> arrival() const;
    int tries() const { return static_cast<int>(m_tries.size()); }
    // How the last bid sent was taken, once it has arrived by `elapsed`.
    std::optional<BidJudgement> judged(Elapsed elapsed) const;
    // What a refused bid is told: "超出区间：到达时价格 89000，可出 88700–89300".
    std::string refusal(const BidJudgement &judgement) const;

    // What the round came to, as the record keeps it.
    PlannedResult result() const;
    // Every part of it, each plainly, with what the plan itself (the price read plus the
    // amount, sent at the planned moment) would have come to on this month, and its chance
    // on the month under the timing, with the timing: "；按计划：平价；这个月预计成交机会 50%（延迟
    // 0.2–0.8 秒；出价时刻 中位 准时，标准差 0.3 秒）".
    std::string describe() const;
    // The round as a plain one shows it: the moment the last bid was sent, the price then.
    Result plainResult() const;

private:
    struct Try {
        int bid;
        Moment sent;
    };
    void send(Elapsed elapsed);
    BidJudgement judge(int bid, Moment arrival) const;
    // How the bid the plan makes, sent at its moment, is taken, and its chance under the
    // timing, in words; empty without the price read.
    std::string asPlannedWords() const;

    Round m_round;
    Plan m_plan;
    BidRules m_rules;
    SendTiming m_timing;
    CodeDraw m_drawCode;
    std::string m_code;
    std::optional<int> m_typed; // the bid entered, while its code is asked for
    std::vector<Try> m_tries;
    int m_wrongCodes = 0;
};

} // namespace kestrova::replay
