#include "auction/typing_time.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace kestrova {

namespace {

std::string oneDecimal(double value)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << value;
    return text.str();
}

} // namespace

int TypingTime::earliestSubmitTenths(int watchSecond) const
{
    // A typing time a hair over a tenth (2.70000001) is still that tenth.
    return watchSecond * 10 + static_cast<int>(std::ceil(seconds * 10 - 1e-6));
}

std::string TypingTime::text() const
{
    if (!measured()) {
        return "你的输入用时：按 " + oneDecimal(seconds) + " 秒计（练习记录中发出的方案练习满 " +
               std::to_string(MeasuredFrom) + " 轮后按实测）";
    }
    return "你的输入用时：中位 " + oneDecimal(seconds) + " 秒，共 " + std::to_string(rounds) + " 轮";
}

TypingTime typingTime(const std::vector<PracticeRound> &rounds)
{
    std::vector<int> taken; // in tenths
    for (const PracticeRound &round : rounds) {
        const PlannedResult &result = round.result;
        const Moment watch = Moment::atSecond(result.watchSecond);
        if (result.sent && *result.sent >= watch)
            taken.push_back(result.sent->tenths() - watch.tenths());
    }
    TypingTime time;
    time.rounds = static_cast<int>(taken.size());
    if (!time.measured())
        return time;
    std::sort(taken.begin(), taken.end());
    const std::size_t middle = taken.size() / 2;
    // Moments are kept to a tenth: so is the time between two of them, a median between two
    // tenths rounded up.
    const int tenths = taken.size() % 2 ? taken[middle] : (taken[middle - 1] + taken[middle] + 1) / 2;
    time.seconds = tenths / 10.0;
    return time;
}

} // namespace kestrova
