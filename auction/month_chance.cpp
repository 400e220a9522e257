/*
 * Works out a plan's chance on one month and puts it into words. monthChance judges the bid before
 * the first price, in each possible arrival second and after the last moment, in that order, and
 * addSpan joins neighbours judged alike. text then words the spans, so it depends on that order.
 */
#include "auction/month_chance.h"

#include "auction/month_price.h"

#include <cmath>

namespace kestrova {

namespace {

// "58.0": a moment as the chance's spans name it.
std::string momentWords(Moment moment)
{
    return std::to_string(moment.second()) + "." + std::to_string(moment.tenths() % 10);
}

void addSpan(MonthChance &chance, Moment from, Moment to, const BidJudgement &judgement, double share)
{
    if (share < MonthChance::NamedFrom)
        return;
    // Only the last span is compared, by its wording, so a judgement that returns after a
    // different one starts a new span.
    if (!chance.spans.empty() && chance.spans.back().judgement.text() == judgement.text()) {
        chance.spans.back().to = to;
        chance.spans.back().chance += share;
        return;
    }
    chance.spans.push_back({from, to, judgement, share});
}

} // namespace

std::optional<int> MonthChance::margin() const
{
    if (!bid || !close)
        return std::nullopt;
    return *bid - *close;
}

std::string MonthChance::text() const
{
    std::string words = header + "：" + chanceWords(chance) + "：";
    if (spans.empty())
        return words + "无价格";
    if (spans.size() == 1) {
        const BidJudgement &judgement = spans.front().judgement;
        words += judgement.textWithPrice();
        if (judgement.won())
            words += "，高出收盘 " + std::to_string(*margin());
        return words;
    }
    // The final span and a bid not arrived are named by their start, a span from before the first
    // moment by its end, and the rest by both.
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const Span &span = spans[i];
        if (i > 0)
            words += "，";
        if (span.judgement.kind == BidJudgement::Kind::NotArrived || i + 1 == spans.size())
            words += momentWords(span.from) + " 秒后";
        else if (span.from < FirstMoment)
            words += momentWords(span.to) + " 秒前";
        else
            words += momentWords(span.from) + "–" + momentWords(span.to) + " 秒到达";
        words += span.judgement.text();
    }
    return words;
}

MonthChance monthChance(const Month &month, int watchSecond, int amount, const ArrivalChances &arrivals,
                        const BidRules &rules)
{
    MonthChance chance;
    chance.header = month.header;
    chance.close = monthPrice(month, CloseRow);
    const std::optional<int> read = monthPrice(month, rowOfSecond(watchSecond));
    // No bid can be made, so the chance stays 0 and the missing spans make text say 无价格.
    if (!read)
        return chance;
    const int bid = *read + amount;
    chance.bid = bid;
    if (arrivals.early > 0) {
        // One tenth before the first moment stands for all early arrivals. Their share makes a
        // span but is not added to the chance.
        const Moment before = Moment::inTenths(FirstMoment.tenths() - 1);
        addSpan(chance, Moment(), FirstMoment, judgeBid(month, bid, before, rules), arrivals.early);
    }
    for (int second = arrivals.firstSecond; second <= arrivals.lastSecond; ++second) {
        const double share = arrivals.of(second);
        if (share <= 0)
            continue;
        // The start of the second stands for all of it, as the price met depends only on the
        // second.
        const BidJudgement judgement = judgeBid(month, bid, Moment::atSecond(second), rules);
        chance.chance += share * judgement.winShare();
        // The end is cut at the last moment, so a span does not run past the time a bid can still
        // arrive.
        addSpan(chance, Moment::atSecond(second), std::min(Moment::atSecond(second + 1), rules.lastMoment), judgement,
                share);
    }
    if (arrivals.late > 0) {
        const Moment after = Moment::inTenths(rules.lastMoment.tenths() + 1);
        addSpan(chance, rules.lastMoment, rules.lastMoment, judgeBid(month, bid, after, rules), arrivals.late);
    }
    return chance;
}

std::string chanceWords(double chance)
{
    // Half a percent, so that no chance is worded as 0% or 100%: 0.996 reads 必成, 0.994 reads 99%
    // and 0.004 reads 无机会.
    constexpr double Near = 0.005;
    if (chance >= 1 - Near)
        return "必成";
    if (chance <= Near)
        return "无机会";
    if (std::abs(chance - 0.5) < Near)
        return "一半机会";
    return "机会 " + std::to_string(std::lround(chance * 100)) + "%";
}

} // namespace kestrova
