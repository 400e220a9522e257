/*
 * Keeps two clock sources and, once correct() has run, a reading of each taken together, from
 * which now() reckons without asking the system clock again.
 */
#include "model/day_clock.h"

#include <chrono>

namespace {

kestrova::sntp::Clock monotonicNow()
{
    return std::chrono::duration_cast<kestrova::sntp::Clock>(std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace

DayClock::DayClock(Reading monotonic, Reading system)
    : m_monotonic(monotonic ? std::move(monotonic) : Reading(monotonicNow)),
      m_system(system ? std::move(system) : Reading(kestrova::sntp::systemNow))
{
}

kestrova::sntp::Clock DayClock::now() const
{
    if (!m_corrected)
        return m_system();
    // With system 1000 and monotonic 50 at the check, offset 3 and monotonic now 60: 1000 + 10 + 3
    // = 1013.
    return m_systemAtAnchor + (m_monotonic() - m_monotonicAtAnchor) + m_offset;
}

void DayClock::correct(kestrova::sntp::Clock offset)
{
    m_monotonicAtAnchor = m_monotonic();
    m_systemAtAnchor = m_system();
    m_offset = offset;
    m_corrected = true;
}
