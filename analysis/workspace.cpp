/*
 * Builds the views into one shared grid and summary, and records in m_view which one was chosen
 * last.
 */
#include "analysis/workspace.h"

#include "analysis/views.h"

namespace kestrova {

Workspace::Workspace(const PriceTableCells &table) : m_table(table) { buildInitialView(m_grid, m_summary, m_table); }

void Workspace::showCostPriceView()
{
    buildCostPriceView(m_grid, m_summary, m_table);
    m_view = {ViewIdentity::Kind::CostPrice, 0};
}

void Workspace::showRelativeView(int baseRow)
{
    buildRelativeView(m_grid, m_summary, m_memory, baseRow, m_table);
    m_view = {ViewIdentity::Kind::Relative, baseRow};
}

MarkResult Workspace::markByValue(std::string_view entry, bool multiSelect)
{
    // The qualified name reaches the free function; unqualified, the member itself would be found.
    return kestrova::markByValue(m_grid, entry, multiSelect);
}

void Workspace::clearMarks() { kestrova::clearMarks(m_grid, m_memory); }

} // namespace kestrova
