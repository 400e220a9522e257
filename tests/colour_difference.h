#pragma once

#include <cstdint>

namespace kestrova {

// A colour in CIE L*a*b* (D65).
struct Lab {
    double l;
    double a;
    double b;
};

// An sRGB colour, 0xRRGGBB, in L*a*b*.
Lab labOf(std::uint32_t rgb);

// How different two colours look: the CIEDE2000 colour difference (Sharma, Wu and Dalal's
// formulation). About 1 is just noticeable; 10 and more reads as another colour.
double ciede2000(const Lab &first, const Lab &second);

} // namespace kestrova
