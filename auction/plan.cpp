#include "auction/plan.h"

#include <cmath>

namespace kestrova {

std::optional<int> nearestTenths(double seconds)
{
    // Far beyond any moment or delay of a plan, and well within an int of tenths.
    constexpr double Farthest = 1e8;
    if (!std::isfinite(seconds) || std::abs(seconds) > Farthest)
        return std::nullopt;
    return static_cast<int>(std::lround(seconds * 10));
}

} // namespace kestrova
