#include "data/moment.h"

#include <cmath>

namespace kestrova {

// A reading a hair under a tenth (47.3 computed as 47.29999…) is still that tenth.
Moment Moment::cutFromSecondsPast1129(double secondsPast1129)
{
    return Moment(static_cast<int>(std::floor(secondsPast1129 * 10 + 1e-9)));
}

Moment Moment::cutFromSecondsSinceFirst(double sinceFirst)
{
    return Moment(FirstMoment.tenths() + static_cast<int>(std::floor(sinceFirst * 10 + 1e-9)));
}

std::string Moment::clockText() const
{
    const auto twoDigits = [](int value) { return std::string(value < 10 ? "0" : "") + std::to_string(value); };
    const int whole = second();
    return "11:" + twoDigits(29 + whole / 60) + ":" + twoDigits(whole % 60) + "." + std::to_string(m_tenths % 10);
}

} // namespace kestrova
