#pragma once

#include "grid/mark_memory.h"
#include "grid/price_grid.h"

#include <string>
#include <string_view>

namespace kestrova {

struct MarkResult {
    enum class Outcome {
        EmptyEntry,       // nothing was typed: nothing changed
        Marked,           // every month was compared
        ConversionFailed, // the entry or a final-price cell is not an integer
    };
    Outcome outcome = Outcome::Marked;
    int matchCount = 0;       // months matched before the command ended
    std::string errorMessage; // the conversion error, when it failed
};

// Stars every month whose final-price cell equals the entry. Without multi-select the
// other months lose their stars; with it they keep them. The mark memory is not touched.
MarkResult markByValue(PriceGrid &grid, std::string_view entry, bool multiSelect);

// Removes every star from the grid and forgets every remembered month.
void clearMarks(PriceGrid &grid, MarkMemory &memory);

// The count label's text, "数量 x<count>".
std::string matchCountText(int matchCount);

} // namespace kestrova
