#pragma once

// The star that marks a month in the grid's mark row (U+2605).
namespace kestrova {
inline constexpr const char *Star = "★";
}
