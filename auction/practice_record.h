#pragma once

#include "auction/planned_result.h"

#include <string>

namespace kestrova {

// One round played to a plan, as the practice record keeps it: when it was played (local
// time, "2026-12-17 10:42:05", or as a spreadsheet rewrote it), at what speed, and what it
// came to.
struct PracticeRound {
    std::string when;
    double speed = 1.0;
    PlannedResult result;

    bool operator==(const PracticeRound &) const = default;
};

} // namespace kestrova
