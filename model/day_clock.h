#pragma once

#include "clock/sntp.h"

#include <functional>

// The time the day window shows. Once a time check stands: this computer's clock as read at
// that check, carried on by the monotonic clock so that the computer's clock being set or
// slewed meanwhile cannot make it jump, and corrected by the offset the check measured.
// Until then: the computer's clock as it reads now, so that a correction of it shows at
// once. Read afresh at every update, never counted from timer ticks.
class DayClock {
public:
    using Reading = std::function<kestrova::sntp::Clock()>;
    // The monotonic and the system clock; the program's own unless a test stands in.
    explicit DayClock(Reading monotonic = {}, Reading system = {});

    // The true time now, UTC, as far as it is known.
    kestrova::sntp::Clock now() const;
    // A check measured this computer's clock `offset` behind the server's: from now on the
    // clock is read from the computer's clock as it is now.
    void correct(kestrova::sntp::Clock offset);
    bool corrected() const { return m_corrected; }

private:
    Reading m_monotonic;
    Reading m_system;
    kestrova::sntp::Clock m_monotonicAtAnchor{};
    kestrova::sntp::Clock m_systemAtAnchor{};
    kestrova::sntp::Clock m_offset{};
    bool m_corrected = false;
};
