/*
 * Keeps remembered months as non-empty entries, so month index 0 is stored as "0"; resize must
 * make room before remember, which throws outside the range.
 */
#include "grid/mark_memory.h"

#include <stdexcept>

namespace kestrova {

void MarkMemory::remember(int month)
{
    if (month < 0 || month >= size())
        throw std::out_of_range("mark memory has no entry " + std::to_string(month));
    m_entries[static_cast<std::size_t>(month)] = std::to_string(month);
}

bool MarkMemory::isRemembered(int month) const
{
    return month >= 0 && month < size() && !m_entries[static_cast<std::size_t>(month)].empty();
}

} // namespace kestrova
