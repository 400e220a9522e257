// Plans tried on the built-in months under the auction's rules (a bid within 300 of the
// price shown when it arrives, in whole hundreds, by 11:30:00.0). The figures were worked
// out by hand from the grid: prices at 48 s 88700 / 88800 / 88700 / 88900 / 89000, at 51 s
// 88800 / 88900 / 88700 / 89000 / 89000, at 55 s 89000 / 89000 / 88800 / 89200 / 89100,
// at 57 s 89200 / 89100 / 89000 / 89400 / 89200, at 59 s 89400 / 89300 / 89200 / 89600 /
// 89400; closes 89500 / 89400 / 89300 / 89700 / 89600.
#include "auction/plan_tried.h"
#include "auction/plan_words.h"
#include "month_fixtures.h"
#include "plan_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrova;

namespace {

const std::vector<Month> BuiltIn = MonthTable().months();
const BidRules Usual;

std::vector<std::string> texts(const std::vector<PlanOnMonth> &outcomes)
{
    std::vector<std::string> result;
    result.reserve(outcomes.size());
    for (const PlanOnMonth &outcome : outcomes)
        result.push_back(outcome.judgement.text());
    return result;
}

int tiedCount(const std::vector<PlanOnMonth> &outcomes)
{
    return static_cast<int>(
        std::count_if(outcomes.begin(), outcomes.end(), [](const PlanOnMonth &o) { return o.judgement.tied(); }));
}

} // namespace

TEST(PlanTried, ThePlanTheRiseTableOffersIsRefusedInEveryMonth)
{
    const auto outcomes = tryPlan(BuiltIn, plan(48, 700, 550, 5), Usual);
    EXPECT_EQ(texts(outcomes), (std::vector<std::string>{"超出区间 +400", "超出区间 +500", "超出区间 +600",
                                                         "超出区间 +400", "超出区间 +600"}));
    EXPECT_EQ(wonCount(outcomes), 0);
    EXPECT_EQ(worstMonth(outcomes), "1月：超出区间 +400（价格 89000）");
    EXPECT_EQ(planWords(plan(48, 700, 550, 5)), "48秒加700，55.0秒出价");
    EXPECT_EQ(delayWords(15), "延迟 1.5 秒");
    EXPECT_EQ(outcomeLines({outcomes[0], outcomes[4]}),
              "1月：出价 89400，超出区间 +400（价格 89000）\n5月：出价 89700，超出区间 +600（价格 89100）");
}

// Bids 89500 / 89600 / 89400 / 89700 / 89700: over the close by 0 / 200 / 100 / 0 / 100. The
// two at the close itself are ties, not wins.
TEST(PlanTried, ALatePlanWinsThreeMonthsAndTiesTwoAndAnEarlierOneOnlyTies)
{
    EXPECT_EQ(wonCount(tryPlan(BuiltIn, plan(51, 700, 585, 5), Usual)), 3);
    EXPECT_EQ(tiedCount(tryPlan(BuiltIn, plan(51, 700, 585, 5), Usual)), 2);
    EXPECT_EQ(wonCount(tryPlan(BuiltIn, plan(51, 700, 585, 10), Usual)), 3);
    // Arriving in 57 s only 1月 and 4月 are within the window, both at their close.
    EXPECT_EQ(wonCount(tryPlan(BuiltIn, plan(51, 700, 570, 5), Usual)), 0);
    EXPECT_EQ(tiedCount(tryPlan(BuiltIn, plan(51, 700, 570, 5), Usual)), 2);
    EXPECT_EQ(worstMonth(tryPlan(BuiltIn, plan(51, 700, 585, 5), Usual)), "1月：平价");
    // In after the close whatever it would have met.
    EXPECT_EQ(wonCount(tryPlan(BuiltIn, plan(51, 700, 595, 6), Usual)), 0);
}
