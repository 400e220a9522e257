/*
 * Changes the summary lines inside brackets, so appends within an outer bracket notify once.
 */
#include "grid/summary_list.h"

namespace kestrova {

void SummaryList::clear()
{
    UpdateGuard update(*this);
    m_lines.clear();
}

void SummaryList::append(std::string line)
{
    UpdateGuard update(*this);
    m_lines.push_back(std::move(line));
}

} // namespace kestrova
