#pragma once

#include "data/moment.h"
#include "data/month_table.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace kestrova {

// What the auction takes as a changed bid in its last half hour: a bid within `window`
// yuan above or below the lowest price shown at the moment it arrives, in whole steps,
// arriving by the last moment. Auctions change these; the user may set the window and the
// step.
struct BidRules {
    static constexpr int DefaultWindow = 300;
    static constexpr int DefaultStep = 100;

    int window = DefaultWindow; // 0: any bid is taken, whatever the price shown
    int step = DefaultStep;
    Moment lastMoment = CloseMoment; // 11:30:00.0 is still in time

    bool wholeSteps(int bid) const { return step <= 0 || bid % step == 0; }
    bool withinWindow(int bid, int priceMet) const { return window <= 0 || std::abs(bid - priceMet) <= window; }

    bool operator==(const BidRules &) const = default;
};

// What whole steps of `step` yuan are called: "整百", "50 的整数倍".
std::string stepWords(int step);

// What 平价 means, where it is explained.
inline constexpr const char *TieMeaning = "同价按时间先后，可能落空";

struct BidOutcome;

// How the auction would take a bid on a month.
struct BidJudgement {
    enum class Kind {
        Won,          // taken, and above the close: 成交
        Tie,          // taken, and the close itself: 平价. Bids at the lowest winning price are
                      // taken by time, earliest first, until the places run out: it may lose.
        Short,        // taken, under the close by `by`: 差 N
        OutOfWindow,  // refused: `by` above (or, negative, below) the price met: 超出区间 ±N
        NotArrived,   // in after the last moment: 未到达
        NotWholeStep, // refused at once: 不是整百
        NoPrice,      // the month has no price to meet then, or no close: 无价格
    };
    Kind kind = Kind::NoPrice;
    int by = 0;
    std::optional<int> priceMet; // the price shown when the bid arrived
    std::optional<int> close;
    int step = BidRules::DefaultStep;

    bool won() const { return kind == Kind::Won; }
    bool tied() const { return kind == Kind::Tie; }
    bool taken() const { return kind == Kind::Won || kind == Kind::Tie || kind == Kind::Short; }
    // What the bid counts for in an expected figure: a win 1, a tie half (it wins or not by
    // the time it came in, which no one sees), anything else 0.
    double winShare() const { return won() ? 1.0 : tied() ? 0.5 : 0.0; }
    // What it came to, without the prices it was made against.
    BidOutcome outcome() const;
    // "成交", "平价", "差 300", "超出区间 +400", "未到达", "不是整百", "无价格".
    std::string text() const;
    // The text with the price met when the bid was refused for it: "超出区间 +400（价格 89000）".
    std::string textWithPrice() const;
};

// What a judgement came to, as the practice record keeps it: the kind, the amount it names
// (`by`: under the close, or beyond the price met) and, for a bid not in whole steps, the
// step it is not in.
struct BidOutcome {
    BidJudgement::Kind kind = BidJudgement::Kind::NoPrice;
    int by = 0;
    int step = BidRules::DefaultStep;

    bool won() const { return kind == BidJudgement::Kind::Won; }
    bool tied() const { return kind == BidJudgement::Kind::Tie; }
    // The judge's words for it: "成交", "平价", "差 300", "超出区间 +400", …
    std::string text() const;

    auto operator<=>(const BidOutcome &) const = default; // NOLINT(modernize-use-nullptr)
};

// The price a month shows at `moment`: that second's, or the last one shown before it when
// the month has none there. At 11:30:00.0 the last second's price is still the one shown:
// the close is what the bids in by then make it. None before the month's first price.
std::optional<int> priceShownAt(const Month &month, Moment moment);

// How the auction takes `bid` arriving at `arrival` on `month` under `rules`.
BidJudgement judgeBid(const Month &month, int bid, Moment arrival, const BidRules &rules);

} // namespace kestrova
