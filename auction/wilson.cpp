/*
 * Computes a confidence interval for a measured share and formats its two ends as percentages.
 */
#include "auction/wilson.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

namespace {

std::string percent(double share)
{
    // Rounds to whole tenths of a percent: 0.5657 gives 566, shown as 56.6%, and 1.0 gives 1000,
    // shown as 100%.
    const long tenths = std::lround(share * 1000);
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") + "%";
}

} // namespace

std::string WilsonInterval::text() const { return percent(low) + "–" + percent(high); }

WilsonInterval wilsonInterval(int successes, int trials)
{
    // Without trials the default 0 to 1 stands, and nothing is divided by zero.
    if (trials <= 0)
        return {};
    constexpr double Z = 1.959963984540054; // the normal's 97.5 % point
    const double n = trials;
    const double share = std::clamp(successes, 0, trials) / n;
    const double z2 = Z * Z;
    const double centre = (share + z2 / (2 * n)) / (1 + z2 / n);
    const double half = Z / (1 + z2 / n) * std::sqrt(share * (1 - share) / n + z2 / (4 * n * n));
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

} // namespace kestrova
