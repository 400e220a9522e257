/*
 * Judges a bid against one month's prices and puts the result into words. judgeBid fills a
 * BidJudgement, taking the price met from priceShownAt; outcome() cuts that down to a BidOutcome,
 * whose text() holds the wording both types share. The checks run in a fixed order and the first
 * refusal ends them, so fields set later keep their defaults.
 */
#include "auction/bid_rules.h"

#include "auction/month_price.h"

#include <algorithm>

namespace kestrova {

namespace {

std::string signedNumber(int value) { return (value > 0 ? "+" : "") + std::to_string(value); }

} // namespace

std::string stepWords(int step)
{
    return step == BidRules::DefaultStep ? "整百" : " " + std::to_string(step) + " 的整数倍";
}

// BidOutcome compares member by member, so resetting the step makes a win under steps of 50 equal
// to one under steps of 100.
BidOutcome BidJudgement::outcome() const
{
    // The step only matters to the words of a bid refused for it.
    return {kind, by, kind == Kind::NotWholeStep ? step : BidRules::DefaultStep};
}

std::string BidJudgement::text() const { return outcome().text(); }

std::string BidOutcome::text() const
{
    using Kind = BidJudgement::Kind;
    switch (kind) {
    case Kind::Won: return "成交";
    case Kind::Tie: return "平价";
    case Kind::Short: return "差 " + std::to_string(by);
    case Kind::OutOfWindow: return "超出区间 " + signedNumber(by);
    case Kind::NotArrived: return "未到达";
    case Kind::NotWholeStep: return "不是" + stepWords(step);
    case Kind::NoPrice: break;
    }
    return "无价格";
}

std::string BidJudgement::textWithPrice() const
{
    // judgeBid sets OutOfWindow only once priceMet is known; the dereference below relies on that.
    if (kind != Kind::OutOfWindow)
        return text();
    return text() + "（价格 " + std::to_string(*priceMet) + "）";
}

std::optional<int> priceShownAt(const Month &month, Moment moment)
{
    for (int row = std::min(moment.row(), rowOfSecond(LastSecondBeforeClose)); row >= 0; --row) {
        if (const std::optional<int> price = monthPrice(month, row))
            return price;
    }
    return std::nullopt;
}

BidJudgement judgeBid(const Month &month, int bid, Moment arrival, const BidRules &rules)
{
    BidJudgement judgement;
    judgement.step = rules.step;
    judgement.close = monthPrice(month, CloseRow);
    if (!rules.wholeSteps(bid)) {
        judgement.kind = BidJudgement::Kind::NotWholeStep;
        return judgement;
    }
    if (arrival > rules.lastMoment) {
        judgement.kind = BidJudgement::Kind::NotArrived;
        return judgement;
    }
    judgement.priceMet = priceShownAt(month, arrival);
    // The kind is still NoPrice here, its default.
    if (!judgement.priceMet || !judgement.close)
        return judgement;
    if (!rules.withinWindow(bid, *judgement.priceMet)) {
        judgement.kind = BidJudgement::Kind::OutOfWindow;
        judgement.by = bid - *judgement.priceMet;
        return judgement;
    }
    judgement.kind = bid > *judgement.close    ? BidJudgement::Kind::Won
                     : bid == *judgement.close ? BidJudgement::Kind::Tie
                                               : BidJudgement::Kind::Short;
    // A close of 89300 and a bid of 89000 give 300; a win or a tie gives 0.
    judgement.by = std::max(0, *judgement.close - bid);
    return judgement;
}

} // namespace kestrova
