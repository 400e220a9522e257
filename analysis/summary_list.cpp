/*
 * Keeps the summary lines and wraps each change in the notifier's begin() and end().
 */
#include "summary_list.h"

namespace kestrova {

void SummaryList::clear()
{
    m_notifier.begin();
    m_lines.clear();
    m_notifier.end();
}

void SummaryList::append(std::string line)
{
    m_notifier.begin();
    m_lines.push_back(std::move(line));
    m_notifier.end();
}

} // namespace kestrova
