#pragma once

#include <string>

namespace kestrova {

// Where a share measured as `successes` of `trials` may truly lie, with 95 % confidence:
// Wilson's score interval, which stays within 0 and 1 and is not empty at 0 or all of the
// trials, where the plain share ± its error would be.
struct WilsonInterval {
    double low = 0;
    double high = 1;

    // "56.6%–100%": a tenth of a percent, without ".0".
    std::string text() const;
};

WilsonInterval wilsonInterval(int successes, int trials);

} // namespace kestrova
