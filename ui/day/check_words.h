#pragma once

#include "model/time_check.h"

#include <QString>

// What 当天 says of a time check: the line under its clock and the tooltip with every
// problem kept.
namespace CheckWords {

// "本机时钟慢 0.83 秒（误差 ±0.02 秒，ntp.example，10:58 校时）"; an offset beyond an hour
// says which server confirmed it and that the computer's clock is far off. Without a
// sample: the first problem, how many there were, and which time is shown: the last
// check's (`checkedBefore`) or the computer's own. `at` is the time checked, UTC.
QString line(const TimeCheck::Result &result, bool checkedBefore, kestrova::sntp::Clock at);

// Each problem kept, one a line, and how many more there were.
QString tip(const TimeCheck::Result &result);

} // namespace CheckWords
