#pragma once

#include "auction/practice_record.h"

#include <string>
#include <vector>

namespace kestrova {

// How long the user takes from the watch second to the bid sent: a plan that leaves less
// cannot be carried out. Measured on the practice record: the median over its rounds that
// sent a bid; DefaultSeconds while fewer than MeasuredFrom such rounds are recorded.
struct TypingTime {
    static constexpr double DefaultSeconds = 3.0;
    static constexpr int MeasuredFrom = 5;

    double seconds = DefaultSeconds;
    int rounds = 0; // the rounds measured

    bool measured() const { return rounds >= MeasuredFrom; }
    // The first tenth a bid can be sent at after watching `watchSecond`.
    int earliestSubmitTenths(int watchSecond) const;
    // "你的输入用时：中位 2.7 秒，共 12 轮"; before enough rounds, what is assumed instead.
    std::string text() const;
};

TypingTime typingTime(const std::vector<PracticeRound> &rounds);

} // namespace kestrova
