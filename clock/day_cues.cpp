/*
 * Turns repeated clock readings into cues, remembering for each kind the last moment told.
 */
#include "clock/day_cues.h"

#include "clock/day_plan.h"

namespace kestrova::day {

bool inClosingMinute(Clock now) { return now >= todayAt(now, 0) && now < todayAt(now, 60); }

bool DayCues::once(std::optional<Clock> &told, Clock now, Clock at, Clock lasting)
{
    // Comparing moments rather than keeping a flag lets a changed watch or send time be told anew.
    // A reading must fall within `lasting`, or the cue is skipped.
    if (told == at || now < at || now - at >= lasting || now >= todayAt(at, 60))
        return false;
    told = at;
    return true;
}

std::vector<Cue> DayCues::due(Clock now, Clock watchAt, Clock sendAt)
{
    std::vector<Cue> cues;
    if (once(m_lastCheckTold, now, todayAt(now, -240), std::chrono::minutes(1)))
        cues.push_back(Cue::LastCheck);
    if (once(m_watchTold, now, watchAt, std::chrono::seconds(1)))
        cues.push_back(Cue::Watch);
    if (once(m_sendTold, now, sendAt, std::chrono::seconds(1)))
        cues.push_back(Cue::Send);
    return cues;
}

} // namespace kestrova::day
