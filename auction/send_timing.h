#pragma once

#include "data/moment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace kestrova {

// How far from a plan's moment the bidder sends: sent minus planned send. Measured on the
// practice record's planned rounds, it is taken as a normal of the rounds' median and
// standard deviation, not as the rounds themselves: a dozen rounds leave gaps between their
// tenths, and a plan chosen on them would sit in a gap (just as one chosen on five months
// sits on a cliff between them); the normal also reaches past the earliest and latest
// round, as the next one may. Its centre is the median, so that one round sent seconds late
// (the bidder looked away) does not move where the bidder usually sends; that round still
// widens the spread, as it should. The spread is the sample standard deviation (over n - 1),
// a little wider than the rounds' own on a short record, and never under a tenth: the record
// keeps moments to the tenth, so a smaller spread cannot be told from none. Until
// MeasuredFrom rounds exist it is assumed: centred on time, AssumedSpread wide.
struct SendError {
    static constexpr int MeasuredFrom = 5;
    static constexpr double AssumedSpread = 0.3;
    static constexpr double SmallestMeasuredSpread = 0.1;

    int centreTenths = 0;          // the median, to the tenth: below 0, early
    double spread = AssumedSpread; // the standard deviation in seconds; 0: sent on the moment
    int rounds = 0;                // the rounds measured

    // No error at all: every bid sent on the plan's moment.
    static constexpr SendError none() { return {0, 0.0, 0}; }

    bool measured() const { return rounds >= MeasuredFrom; }
    // "中位 早 0.1 秒，标准差 0.4 秒"; without a spread "准时" or "早 0.1 秒".
    std::string figures() const;
    // "你的出价时刻：中位 早 0.1 秒，标准差 0.4 秒，共 12 轮"; before enough rounds, what is
    // assumed instead.
    std::string text() const;

    bool operator==(const SendError &) const = default;
};

// The send error of the rounds measured: each round's sent minus planned send, in tenths;
// assumed while fewer than SendError::MeasuredFrom.
SendError sendError(const std::vector<int> &errorTenths);
// The same figures from however many rounds there are (none: on time, without a spread), as
// the practice record's summary states them.
SendError measuredSendError(const std::vector<int> &errorTenths);

// How long a sent bid takes to arrive: any time from `fromTenths` to `toTenths`, each as
// likely; one time when both are equal.
struct DelayRange {
    static constexpr int DefaultFromTenths = 2;
    static constexpr int DefaultToTenths = 8;

    int fromTenths = DefaultFromTenths;
    int toTenths = DefaultToTenths;

    bool point() const { return fromTenths == toTenths; }
    // The ends in order, whichever way they were set.
    int shortestTenths() const { return std::min(fromTenths, toTenths); }
    int longestTenths() const { return std::max(fromTenths, toTenths); }
    // The middle of the range, in tenths (a half tenth when the range is an odd number of
    // tenths wide).
    double centreTenths() const { return (fromTenths + toTenths) / 2.0; }
    // The middle to the nearest tenth (a half tenth rounded up): the one delay a plan chosen
    // on the range is stated and tried with at the exact moment.
    int middleTenths() const { return static_cast<int>(std::lround(centreTenths())); }
    // The same range from its shorter end to its longer.
    DelayRange ordered() const { return {shortestTenths(), longestTenths()}; }
    // "延迟 0.2–0.8 秒"; "延迟 0.5 秒" for a point.
    std::string text() const;

    bool operator==(const DelayRange &) const = default;
};

// What a plan's figures assume of the bidder and the network.
struct SendTiming {
    SendError error;
    DelayRange delay;

    // What a figure worked out under it assumed: "延迟 0.2–0.8 秒；出价时刻 中位 早 0.1 秒，标准差
    // 0.4 秒".
    std::string text() const;

    bool operator==(const SendTiming &) const = default;
};

// Where a bid sent at a planned moment arrives, by the second: the price a bid meets depends
// only on the second it arrives in, so this is all a plan's chance needs. A bid arriving
// after the last moment, by however little, has not arrived (a clock cut to the tenth would
// still show 11:30:00.0 for a few hundredths more: no plan counts on them). Chances under
// Negligible are dropped, so that sums over the seconds stay short.
struct ArrivalChances {
    static constexpr int SecondCount = CloseSecond - FirstRowSecond + 1; // 20 to the close's
    static constexpr double Negligible = 1e-12;

    std::array<double, SecondCount> bySecond{}; // by arrival second minus FirstRowSecond
    double early = 0;                           // before 11:29:20, when no price is shown
    double late = 0;                            // after the last moment: not arrived
    // The seconds with a chance, first to last (first > last when none).
    int firstSecond = CloseSecond + 1;
    int lastSecond = FirstRowSecond - 1;

    double of(int second) const { return bySecond.at(static_cast<std::size_t>(second - FirstRowSecond)); }
};

ArrivalChances arrivalChances(Moment plannedSend, const SendTiming &timing, Moment lastMoment);
// The same for every planned send from `first` to `last`, a tenth apart.
std::vector<ArrivalChances> arrivalChancesFrom(Moment first, Moment last, const SendTiming &timing, Moment lastMoment);

} // namespace kestrova
