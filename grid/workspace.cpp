#include "grid/workspace.h"

#include "grid/views.h"

#include <algorithm>

namespace kestrova {

Workspace::Workspace(MonthTable table) : m_table(std::move(table)) { buildInitialView(m_grid, m_summary, m_table); }

// The view's identity is set inside the update brackets, so a view of the grid that is told
// of the change finds it already saying which view it is.
void Workspace::showCostPriceView()
{
    UpdateGuard gridUpdate(m_grid);
    UpdateGuard summaryUpdate(m_summary);
    buildCostPriceView(m_grid, m_summary, m_table);
    m_view = {ViewIdentity::Kind::CostPrice, 0};
}

void Workspace::showRelativeView(int baseRow)
{
    UpdateGuard gridUpdate(m_grid);
    UpdateGuard summaryUpdate(m_summary);
    buildRelativeView(m_grid, m_summary, m_memory, baseRow, m_table);
    m_view = {ViewIdentity::Kind::Relative, baseRow};
}

MarkResult Workspace::markByValue(std::string_view entry, bool multiSelect)
{
    return kestrova::markByValue(m_grid, entry, multiSelect);
}

void Workspace::clearMarks() { kestrova::clearMarks(m_grid, m_memory); }

// The view is built anew from the changed table. A rebuild is not a command of the user's:
// it neither remembers stars nor drops them, so the mark row is carried over as it was.
void Workspace::useMonths(MonthTable table)
{
    m_table = std::move(table);
    UpdateGuard gridUpdate(m_grid);
    UpdateGuard summaryUpdate(m_summary);
    std::vector<std::string> marks;
    if (m_grid.rowCount() >= 3) {
        for (int month = 0; month < m_grid.monthCount(); ++month)
            marks.push_back(m_grid.markRow().subItem(month));
    }
    switch (m_view.kind) {
    case ViewIdentity::Kind::Initial:
        m_grid.clear();
        m_summary.clear();
        buildInitialView(m_grid, m_summary, m_table);
        break;
    case ViewIdentity::Kind::CostPrice: buildCostPriceView(m_grid, m_summary, m_table); break;
    case ViewIdentity::Kind::Relative: {
        MarkMemory untouched = m_memory;
        buildRelativeView(m_grid, m_summary, untouched, m_view.baseRow, m_table);
        break;
    }
    }
    const int carried = std::min(static_cast<int>(marks.size()), m_grid.monthCount());
    for (int month = 0; month < carried; ++month)
        m_grid.markRow().putSubItem(month, marks[static_cast<std::size_t>(month)]);
}

} // namespace kestrova
