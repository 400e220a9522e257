#include "auction/planned_round.h"

#include "auction/month_price.h"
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
    const long tenths = std::lround(offset * 10);
    if (tenths == 0)
        return "与计划同时";
    std::ostringstream seconds;
    seconds << std::fixed << std::setprecision(1) << static_cast<double>(std::labs(tenths)) / 10;
    return std::string(tenths > 0 ? "比计划晚 " : "比计划早 ") + seconds.str() + " 秒";
}

} // namespace

std::string momentText(double secondPast1129) { return clockText(secondPast1129 - FirstMoment.secondsPast1129()); }

bool PlannedResult::typingSlip() const { return bid && priceRead && *bid != *priceRead + plan.add; }

std::optional<int> PlannedResult::shortBy() const
{
    if (!outcome || outcome->kind != BidJudgement::Kind::Short)
        return std::nullopt;
    return outcome->by;
}

std::optional<double> PlannedResult::offset() const
{
    if (!arrivedAt)
        return std::nullopt;
    return *arrivedAt - plan.submit.secondsPast1129();
}

std::string PlannedResult::describe() const
{
    const auto number = [](const std::optional<int> &value) { return value ? std::to_string(*value) : "—"; };
    std::string text = std::to_string(plan.watchSecond) + "秒价格 " + number(priceRead) + "；";
    const std::string planned = asPlanned ? "；按计划：" + asPlanned->textWithPrice() : std::string();
    if (!bid)
        return text + "未出价；收盘 " + number(close) + planned;
    text += "出价 " + std::to_string(*bid);
    if (typingSlip())
        text += "（输入失误：应为 " + std::to_string(*priceRead + plan.add) + "）";
    text += "；" + momentText(*sentAt) + " 发出，";
    if (tooLate())
        text += "未到达（晚于 11:30:00）；收盘 " + number(close);
    else
        text += momentText(*arrivedAt) + " 到达（" + offsetText(*offset()) + "）；收盘 " + number(close) + "；" +
                outcome->textWithPrice();
    if (tries > 1)
        text += "；共出价 " + std::to_string(tries) + " 次";
    return text + planned;
}

PlannedRound::PlannedRound(Month month, double speed, bool hidden, const Plan &plan, const BidRules &rules,
                           std::string code)
    : m_round(std::move(month), speed, hidden), m_plan(plan), m_rules(rules), m_code(std::move(code))
{
}

Moment PlannedRound::arrivalOf(double sentAt) const
{
    return kestrova::arrivalOf(Moment::cutFromSecondsSinceFirst(sentAt), m_plan.delayTenths);
}

BidJudgement PlannedRound::judge(int bid, Moment arrival) const
{
    return judgeBid(m_round.month(), bid, arrival, m_rules);
}

std::optional<BidJudgement> PlannedRound::judged(Elapsed elapsed) const
{
    if (m_tries.empty())
        return std::nullopt;
    const Moment arrival = arrivalOf(m_tries.back().sentAt);
    if (Moment::cutFromSecondsSinceFirst(m_round.auctionSeconds(elapsed)) < arrival &&
        !(m_round.over(elapsed) && arrival > m_rules.lastMoment))
        return std::nullopt;
    return judge(m_tries.back().bid, arrival);
}

PlannedRound::Step PlannedRound::step(Elapsed elapsed) const
{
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
    const int bid = std::stoi(typed);
    if (!m_rules.wholeSteps(bid))
        return BidEntered::NotWholeStep;
    m_typed = bid;
    if (m_plan.code)
        return BidEntered::CodeAsked;
    send(elapsed);
    return BidEntered::Sent;
}

bool PlannedRound::enterCode(const std::string &typed, Elapsed elapsed)
{
    if (step(elapsed) != Step::TypingCode)
        return false;
    if (typed != m_code) {
        ++m_wrongCodes;
        return false;
    }
    send(elapsed);
    return true;
}

void PlannedRound::send(Elapsed elapsed)
{
    m_tries.push_back({*m_typed, m_round.auctionSeconds(elapsed)});
    m_typed.reset();
}

std::optional<double> PlannedRound::sentAt() const
{
    if (m_tries.empty())
        return std::nullopt;
    return m_tries.back().sentAt;
}

std::optional<Moment> PlannedRound::arrival() const
{
    if (m_tries.empty())
        return std::nullopt;
    return arrivalOf(m_tries.back().sentAt);
}

PlannedResult PlannedRound::result() const
{
    PlannedResult result;
    result.header = m_round.month().header;
    result.priceRead = monthPrice(m_round.month(), rowOfSecond(m_plan.watchSecond));
    result.close = priceAt(m_round.month(), RoundSeconds);
    result.plan = m_plan;
    result.tries = tries();
    if (result.priceRead)
        result.asPlanned = judge(*result.priceRead + m_plan.add, kestrova::arrivalOf(m_plan));
    if (m_tries.empty())
        return result;
    const Try &last = m_tries.back();
    const Moment arrival = arrivalOf(last.sentAt);
    result.bid = last.bid;
    result.sentAt = Moment::cutFromSecondsSinceFirst(last.sentAt).secondsPast1129();
    result.outcome = judge(last.bid, arrival);
    if (!result.tooLate())
        result.arrivedAt = arrival.secondsPast1129();
    return result;
}

} // namespace kestrova::replay
