/*
 * Plays one bidding round to a plan and works out how it went. step() derives the stage from the
 * elapsed time and what has been entered so far, and enterBid and enterCode act only in their own
 * stage; without a code, enterBid sends at once. send() stores auction seconds, which result()
 * shifts to seconds past 11:29 before describe() words them.
 */
#include "analysis/planned_round.h"

#include "analysis/month_price.h"
#include "data/moment.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace kestrova::replay {

namespace {

bool isFiveDigits(const std::string &text)
{
    return text.size() == 5 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "比计划晚 0.3 秒", "比计划早 1.2 秒", or "与计划同时", to a tenth.
std::string offsetText(double offset)
{
    // Rounding comes before the comparison, so 0.04 reads as on time and not as "晚 0.0 秒".
    const long tenths = std::lround(offset * 10);
    if (tenths == 0)
        return "与计划同时";
    std::ostringstream seconds;
    seconds << std::fixed << std::setprecision(1) << static_cast<double>(std::labs(tenths)) / 10;
    return std::string(tenths > 0 ? "比计划晚 " : "比计划早 ") + seconds.str() + " 秒";
}

} // namespace

// clockText counts from the first moment, 11:29:20, so 54.8 is passed on as 34.8.
std::string momentText(double secondPast1129) { return clockText(secondPast1129 - FirstMoment.secondsPast1129()); }

bool PlannedResult::typingSlip() const { return bid && priceRead && *bid != *priceRead + plan.add; }

// A bid equal to the close covers it; one that never arrived does not.
bool PlannedResult::covered() const { return arrivedAt && bid && close && *bid >= *close; }

std::optional<int> PlannedResult::shortBy() const
{
    if (!arrivedAt || !bid || !close || *bid >= *close)
        return std::nullopt;
    return *close - *bid;
}

std::optional<double> PlannedResult::offset() const
{
    if (!arrivedAt)
        return std::nullopt;
    return *arrivedAt - plan.submitSecond;
}

std::string PlannedResult::describe() const
{
    const auto number = [](const std::optional<int> &value) { return value ? std::to_string(*value) : "—"; };
    std::string text = std::to_string(plan.watchSecond) + "秒价格 " + number(priceRead) + "；";
    if (!bid)
        return text + "未出价；收盘 " + number(close);
    text += "出价 " + std::to_string(*bid);
    if (typingSlip())
        text += "（输入失误：应为 " + std::to_string(*priceRead + plan.add) + "）";
    // result() fills the bid and sentAt together, so sentAt is set here; past the tooLate check
    // arrivedAt is set as well.
    text += "；" + momentText(*sentAt) + " 发出，";
    if (tooLate)
        return text + "未到达（晚于 11:30:00）；收盘 " + number(close);
    text += momentText(*arrivedAt) + " 到达（" + offsetText(*offset()) + "）；收盘 " + number(close);
    return text + (covered() ? "；覆盖" : "；差 " + number(shortBy()));
}

PlannedRound::PlannedRound(Month month, double speed, bool hidden, const Plan &plan, std::string code)
    : m_round(std::move(month), speed, hidden), m_plan(plan), m_code(std::move(code))
{
}

PlannedRound::Step PlannedRound::step(Elapsed elapsed) const
{
    // Tested first, so a round whose time is up is Over even after a bid was sent, and late input
    // is refused.
    if (m_round.over(elapsed))
        return Step::Over;
    if (m_sentAt)
        return Step::Sent;
    return m_codeAsked ? Step::TypingCode : Step::TypingBid;
}

bool PlannedRound::enterBid(const std::string &typed, Elapsed elapsed)
{
    // Five digits are ensured before std::stoi, which then can neither fail nor overflow.
    if (step(elapsed) != Step::TypingBid || !isFiveDigits(typed))
        return false;
    m_bid = std::stoi(typed);
    if (m_plan.code)
        m_codeAsked = true;
    else
        send(elapsed);
    return true;
}

bool PlannedRound::enterCode(const std::string &typed, Elapsed elapsed)
{
    if (step(elapsed) != Step::TypingCode)
        return false;
    // A wrong code changes only the count; the stage stays TypingCode, so another try is possible.
    if (typed != m_code) {
        ++m_wrongCodes;
        return false;
    }
    send(elapsed);
    return true;
}

void PlannedRound::send(Elapsed elapsed) { m_sentAt = m_round.auctionSeconds(elapsed); }

PlannedResult PlannedRound::result() const
{
    PlannedResult result;
    result.header = m_round.month().header;
    result.priceRead = monthPrice(m_round.month(), rowOfSecond(m_plan.watchSecond));
    result.close = priceAt(m_round.month(), RoundSeconds);
    result.plan = m_plan;
    // A bid still waiting for its code was not sent, so the result shows no bid.
    if (m_sentAt) {
        result.bid = m_bid;
        result.sentAt = FirstMoment.secondsPast1129() + *m_sentAt;
        // Sent at 34.5 with a delay of 0.5, the bid arrives at 35.0, which is stored as 55.0 past
        // 11:29.
        const double arrival = *m_sentAt + m_plan.delay;
        // Compared in tenths, as the clock shows them: 11:30:00.0 is still in time.
        result.tooLate = std::lround(arrival * 10) > std::lround(RoundSeconds * 10);
        if (!result.tooLate)
            result.arrivedAt = FirstMoment.secondsPast1129() + arrival;
    }
    return result;
}

} // namespace kestrova::replay
