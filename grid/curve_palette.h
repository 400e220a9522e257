#pragma once

#include <array>
#include <cstdint>

namespace kestrova {

// One colour a month, 0xRRGGBB, for 24 curves on white: the first ten are the familiar
// category colours, the rest chosen so that every two differ by at least 10 in CIEDE2000
// (16 at the closest) and each stands out from white.
inline constexpr std::array<std::uint32_t, 24> CurvePalette = {
    0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e, 0x9467bd, 0x8c564b, 0xe377c2, 0x17becf,
    0xbcbd22, 0x7f7f7f, 0x000059, 0x00593e, 0x7f6600, 0x59002c, 0x2424f2, 0x30f200,
    0xcc007a, 0xf29085, 0x85a5f2, 0x00cca3, 0x0d4a59, 0x591a00, 0x6e2c7f, 0x2c7f7f,
};

} // namespace kestrova
