// Marks arbitrary entries over every view the window can show and checks the outcome
// against the reference conversion and closing figures read straight from the table.
#include "formats/text_conversion.h"
#include "grid/marking.h"
#include "grid/marks.h"
#include "grid/views.h"
#include "reference_conversion.h"

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    using namespace kestrova;
    // 0: the initial view, 1: the cost-price view, then one per base row up to the close
    // (the window's buttons use some of them).
    const int view = static_cast<int>(data[0] % (2 + CloseRow + 1));
    const bool multiSelect = data[1] & 1;
    const std::string entry(reinterpret_cast<const char *>(data + 2), size - 2);

    static const MonthTable builtIn;
    PriceGrid grid;
    SummaryList summary;
    MarkMemory memory;
    buildInitialView(grid, summary, builtIn);
    if (view == 1)
        buildCostPriceView(grid, summary, builtIn);
    const int baseRow = view - 2;
    if (baseRow >= 0)
        buildRelativeView(grid, summary, memory, baseRow, builtIn);
    markByValue(grid, "89500", false); // one star to see kept or removed

    std::string before;
    for (int month = 0; month < MonthCount; ++month)
        before += grid.markRow().subItem(month) == Star ? 'x' : '.';

    const MarkResult result = markByValue(grid, entry, multiSelect);
    check(result.matchCount >= 0 && result.matchCount <= MonthCount);
    check(grid.updateDepth() == 0);

    std::string trimmed = trim(entry);
    if (trimmed.empty()) {
        check(result.outcome == MarkResult::Outcome::EmptyEntry);
        return 0;
    }
    const auto value = referenceStrToInt(trimmed);
    check(result.outcome == (value ? MarkResult::Outcome::Marked : MarkResult::Outcome::ConversionFailed));
    std::string after;
    int matches = 0;
    for (int month = 0; month < MonthCount; ++month) {
        const int column = monthColumn(month);
        const int close = std::stoi(PriceTable[CloseRow][column]);
        const int figure = baseRow >= 0 ? close - std::stoi(PriceTable[baseRow][column]) : close;
        const bool starred = grid.markRow().subItem(month) == Star;
        if (!value) {
            after += starred ? 'x' : '.';
            continue;
        }
        const bool match = figure == *value;
        matches += match;
        check(starred == (match || (multiSelect && before[static_cast<std::size_t>(month)] == 'x')));
    }
    if (value)
        check(result.matchCount == matches);
    else
        check(after == before && result.matchCount == 0);
    return 0;
}
