/*
 * Sets and clears stars in the grid's mark row by comparing final prices as integers. Both
 * commands write inside an update bracket, so an observer sees one change however many months are
 * touched.
 */
#include "grid/marking.h"

#include "formats/text_conversion.h"
#include "grid/marks.h"

namespace kestrova {

MarkResult markByValue(PriceGrid &grid, std::string_view entry, bool multiSelect)
{
    const std::string value = trim(entry);
    if (value.empty())
        return {MarkResult::Outcome::EmptyEntry, 0, {}};

    MarkResult result;
    UpdateGuard update(grid);
    try {
        for (int month = 0; month < grid.monthCount(); ++month) {
            const std::string &closing = grid.finalPriceRow().subItem(month);
            // Compared as numbers, so "$10" matches "16". The entry is converted here, inside the
            // try, so a bad entry ends as ConversionFailed; months handled before a bad final
            // price keep their new marks.
            if (strToInt(value) == strToInt(closing)) {
                ++result.matchCount;
                grid.markRow().putSubItem(month, Star);
            } else if (!multiSelect) {
                grid.markRow().putSubItem(month, "");
            }
        }
    } catch (const ConversionError &error) {
        result.outcome = MarkResult::Outcome::ConversionFailed;
        result.errorMessage = error.what();
    }
    return result;
}

void clearMarks(PriceGrid &grid, MarkMemory &memory)
{
    {
        UpdateGuard update(grid);
        for (int month = 0; month < grid.monthCount(); ++month)
            grid.markRow().putSubItem(month, "");
    }
    // The bracket has closed by now, so the grid's observer is told before the memory is emptied.
    memory.clear();
}

std::string matchCountText(int matchCount) { return "数量 x" + std::to_string(matchCount); }

} // namespace kestrova
