#pragma once

#include "analysis/replay.h"

#include <optional>
#include <string>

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

// What a planned round came to. Moments are seconds past 11:29 (60 being 11:30:00).
struct PlannedResult {
    std::string header;
    std::optional<int> priceRead; // the month's price at the watch second
    std::optional<int> bid;       // none: no bid was sent
    std::optional<double> sentAt;
    std::optional<double> arrivedAt; // none when sent but in after 11:30:00, or never sent
    bool tooLate = false;            // sent, but arriving after 11:30:00
    std::optional<int> close;
    Plan plan;

    // The bid typed is not the price read plus the planned amount.
    bool typingSlip() const;
    bool covered() const;
    // How much the bid is under the close, when it arrived and is under it.
    std::optional<int> shortBy() const;
    // Arrival minus the planned submit second, in seconds.
    std::optional<double> offset() const;
    // Every part of the result, each plainly.
    std::string describe() const;
};

// A round played to a plan: the bid is typed (five digits) and, with the code on, a
// four-digit confirmation code after it; the bid is sent when the last of them is entered
// and arrives the plan's delay later. One bid a round. Time comes from the caller's clock,
// as for Round.
class PlannedRound {
public:
    // `code` is the confirmation code to show, four digits.
    PlannedRound(Month month, double speed, bool hidden, const Plan &plan, std::string code);

    const Round &round() const { return m_round; }
    const Plan &plan() const { return m_plan; }

    enum class Step { TypingBid, TypingCode, Sent, Over };
    Step step(Elapsed elapsed) const;
    // The code to type, once the bid is entered and while the code is asked for.
    const std::string &code() const { return m_code; }

    // Enters the bid typed: five digits, before the round ends. With the code on the code is
    // asked for next; else the bid is sent at once. False when refused.
    bool enterBid(const std::string &typed, Elapsed elapsed);
    // Enters the code typed: the bid is sent when it is the code shown; a wrong one is
    // refused, to be typed again. False when refused.
    bool enterCode(const std::string &typed, Elapsed elapsed);
    int wrongCodes() const { return m_wrongCodes; }
    // When the bid was sent, in auction seconds after 11:29:20; none before.
    const std::optional<double> &sentAt() const { return m_sentAt; }

    PlannedResult result() const;

private:
    void send(Elapsed elapsed);

    Round m_round;
    Plan m_plan;
    std::string m_code;
    std::optional<int> m_bid;
    bool m_codeAsked = false;
    std::optional<double> m_sentAt; // auction seconds after 11:29:20
    int m_wrongCodes = 0;
};

// A moment in seconds past 11:29 to a tenth, as the clock shows it: "11:29:54.8".
std::string momentText(double secondPast1129);

} // namespace kestrova::replay
