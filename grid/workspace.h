#pragma once

#include "data/month_table.h"
#include "grid/mark_memory.h"
#include "grid/marking.h"
#include "grid/price_grid.h"
#include "grid/summary_list.h"

#include <string_view>

namespace kestrova {

// Which view the grid shows: the prices as the window opened with them, the prices as
// stored ("原价"), or the rises since a base row.
struct ViewIdentity {
    enum class Kind { Initial, CostPrice, Relative };
    Kind kind = Kind::Initial;
    int baseRow = 0; // the first table row shown; 0 for the price views

    bool operator==(const ViewIdentity &) const = default;
};

// Everything the window works on: the months in use, the grid and the summary lines built
// from them, and the months remembered across relative views. Each command changes the
// grid and the summary list inside one update bracket, so a view of either learns of it once.
class Workspace {
public:
    // Starts with the initial view of `table`.
    explicit Workspace(MonthTable table = MonthTable());

    void showCostPriceView();
    void showRelativeView(int baseRow);
    MarkResult markByValue(std::string_view entry, bool multiSelect);
    void clearMarks();

    // Puts `table` in use and shows the current view again with its months; the stars
    // shown stay as they are.
    void useMonths(MonthTable table);

    const MonthTable &table() const { return m_table; }
    const PriceGrid &grid() const { return m_grid; }
    const SummaryList &summary() const { return m_summary; }
    const MarkMemory &markMemory() const { return m_memory; }
    const ViewIdentity &view() const { return m_view; }

    void setGridObserver(ChangeObserver *observer) { m_grid.setObserver(observer); }
    void setSummaryObserver(ChangeObserver *observer) { m_summary.setObserver(observer); }

private:
    MonthTable m_table;
    PriceGrid m_grid;
    SummaryList m_summary;
    MarkMemory m_memory;
    ViewIdentity m_view;
};

} // namespace kestrova
