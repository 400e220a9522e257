/*
 * Runs one practice round in which the user types a bid, then a code if the plan asks for it, and
 * sees how the auction takes it. The current step isn't stored: step() derives it on each call
 * from the elapsed time, the bid awaiting its code and the list of bids sent, and enterBid() and
 * enterCode() act only in their own step. Sending appends to that list, and arrival, judgement and
 * the final result are worked out from its last entry.
 */
#include "auction/planned_round.h"

#include "auction/month_chance.h"
#include "auction/month_price.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kestrova::replay {

namespace {

bool isFiveDigits(const std::string &text)
{
    return text.size() == 5 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string tenthsWords(int tenths) { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10); }

// "发出比计划晚 0.3 秒", "发出比计划早 1.2 秒", or "发出与计划同时".
std::string sendText(int tenths)
{
    if (tenths == 0)
        return "发出与计划同时";
    // The sign must go before tenthsWords(), whose division and remainder would both carry it: -12
    // would read "-1.-2" rather than "1.2".
    const int apart = std::abs(tenths);
    return std::string(tenths > 0 ? "发出比计划晚 " : "发出比计划早 ") + tenthsWords(apart) + " 秒";
}

} // namespace

PlannedRound::PlannedRound(Month month, double speed, bool hidden, const Plan &plan, const BidRules &rules,
                           const SendTiming &timing, CodeDraw drawCode)
    : m_round(std::move(month), speed, hidden), m_plan(plan), m_rules(rules), m_timing(timing),
      m_drawCode(std::move(drawCode))
{
}

BidJudgement PlannedRound::judge(int bid, Moment arrival) const
{
    return judgeBid(m_round.month(), bid, arrival, m_rules);
}

std::optional<BidJudgement> PlannedRound::judged(Elapsed elapsed) const
{
    if (m_tries.empty())
        return std::nullopt;
    const Moment arrival = *this->arrival();
    // A bid is judged from the tenth it arrives in. One due after the last moment is judged as
    // soon as the round is over, without waiting for its arrival: sent at 59.8 with a delay of 5
    // tenths, it would be due at 60.3.
    if (Moment::cutFromSecondsSinceFirst(m_round.auctionSeconds(elapsed)) < arrival &&
        !(m_round.over(elapsed) && arrival > m_rules.lastMoment))
        return std::nullopt;
    return judge(m_tries.back().bid, arrival);
}

PlannedRound::Step PlannedRound::step(Elapsed elapsed) const
{
    // The order of these checks matters. The end of the round comes first, so a bid still waiting
    // for its code then is not sent; the waiting bid comes before the earlier tries, or a retry
    // after a refusal would be taken for a bid yet to be typed.
    if (m_round.over(elapsed))
        return Step::Over;
    if (m_typed)
        return Step::TypingCode;
    if (m_tries.empty())
        return Step::TypingBid;
    const std::optional<BidJudgement> last = judged(elapsed);
    if (!last)
        return Step::Sent;
    return last->taken() ? Step::Taken : Step::TypingBid;
}

std::string PlannedRound::refusal(const BidJudgement &judgement) const
{
    if (judgement.kind != BidJudgement::Kind::OutOfWindow)
        return judgement.text();
    // The price is read without a check because an out-of-window judgement is relied on to carry
    // the price it met.
    const int price = *judgement.priceMet;
    return "超出区间：到达时价格 " + std::to_string(price) + "，可出 " + std::to_string(price - m_rules.window) + "–" +
           std::to_string(price + m_rules.window);
}

PlannedRound::BidEntered PlannedRound::enterBid(const std::string &typed, Elapsed elapsed)
{
    if (step(elapsed) != Step::TypingBid)
        return BidEntered::Ignored;
    if (!isFiveDigits(typed))
        return BidEntered::NotFiveDigits;
    // The five-digit check above means stoi can neither throw nor overflow here.
    const int bid = std::stoi(typed);
    if (!m_rules.wholeSteps(bid))
        return BidEntered::NotWholeStep;
    m_typed = bid;
    if (m_plan.code) {
        m_code = m_drawCode();
        return BidEntered::CodeAsked;
    }
    send(elapsed);
    return BidEntered::Sent;
}

bool PlannedRound::enterCode(const std::string &typed, Elapsed elapsed)
{
    if (step(elapsed) != Step::TypingCode)
        return false;
    // A wrong code leaves both the bid and the code in place, so the same code is asked for again
    // and the clock keeps running.
    if (typed != m_code) {
        ++m_wrongCodes;
        return false;
    }
    send(elapsed);
    return true;
}

void PlannedRound::send(Elapsed elapsed)
{
    // Needs a bid in m_typed. Clearing it afterwards is what moves step() on from TypingCode; left
    // set, the same code could send the bid again.
    m_tries.push_back({*m_typed, Moment::cutFromSecondsSinceFirst(m_round.auctionSeconds(elapsed))});
    m_typed.reset();
}

std::optional<Moment> PlannedRound::sent() const
{
    if (m_tries.empty())
        return std::nullopt;
    return m_tries.back().sent;
}

std::optional<Moment> PlannedRound::arrival() const
{
    if (m_tries.empty())
        return std::nullopt;
    return arrivalOf(m_tries.back().sent, m_plan.delayTenths);
}

std::string PlannedRound::asPlannedWords() const
{
    const std::optional<int> read = monthPrice(m_round.month(), rowOfSecond(m_plan.watchSecond));
    if (!read)
        return {};
    // The chance weighs the arrivals the timing makes possible, while the judgement below takes
    // the plan's exact submit moment and delay, so a plan may win there and still show a chance of
    // 50%.
    const double chance = monthChance(m_round.month(), m_plan.watchSecond, m_plan.add,
                                      arrivalChances(m_plan.submit, m_timing, m_rules.lastMoment), m_rules)
                              .chance;
    return "；按计划：" + judge(*read + m_plan.add, arrivalOf(m_plan)).textWithPrice() + "；这个月预计成交机会 " +
           std::to_string(std::lround(chance * 100)) + "%（" + m_timing.text() + "）";
}

PlannedResult PlannedRound::result() const
{
    PlannedResult result;
    result.month = m_round.month().header;
    result.watchSecond = m_plan.watchSecond;
    result.add = m_plan.add;
    result.submit = m_plan.submit;
    result.priceRead = monthPrice(m_round.month(), rowOfSecond(m_plan.watchSecond));
    result.close = priceAt(m_round.month(), RoundSeconds);
    result.tries = tries();
    if (m_tries.empty())
        return result;
    const Try &last = m_tries.back();
    result.bid = last.bid;
    result.sent = last.sent;
    // Judged without asking the clock, so a bid still on its way counts as if its delay had run
    // out; call this once the round is over.
    result.outcome = judge(last.bid, *arrival()).outcome();
    if (!result.tooLate())
        result.arrived = arrival();
    return result;
}

std::string PlannedRound::describe() const
{
    const PlannedResult result = this->result();
    const auto number = [](const std::optional<int> &value) { return value ? std::to_string(*value) : "—"; };
    std::string text = std::to_string(result.watchSecond) + "秒价格 " + number(result.priceRead) + "；";
    const std::string planned = asPlannedWords();
    if (!result.bid)
        return text + "未出价；收盘 " + number(result.close) + planned;
    text += "出价 " + std::to_string(*result.bid);
    if (result.typingSlip())
        text += "（输入失误：应为 " + std::to_string(*result.priceRead + result.add) + "）";
    // The send against the plan's, and the delay this round's bid took.
    const std::string delay = "延迟 " + tenthsWords(m_plan.delayTenths) + " 秒";
    // A value is certain here: a bid exists, so its send moment does too, and result() leaves
    // submitMeaning at Send.
    text += "；" + sendText(*result.sendErrorTenths()) + "；";
    if (result.tooLate())
        text += "未到达（" + delay + "，晚于 11:30:00）；收盘 " + number(result.close);
    else
        text += "到达 " + result.arrived->clockText() + "（" + delay + "）；收盘 " + number(result.close) + "；" +
                judge(*result.bid, *result.arrived).textWithPrice();
    if (result.tries > 1)
        text += "；共出价 " + std::to_string(result.tries) + " 次";
    return text + planned;
}

Result PlannedRound::plainResult() const { return resultOf(m_round.month(), sent()); }

} // namespace kestrova::replay
