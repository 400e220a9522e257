/*
 * Decides when a server's clock offset may be acted on. An offset within the plausible hour is
 * returned at once, while a larger one waits in m_doubted until a later answer comes close enough
 * to it. The waiting answer that finds its match leaves the list, so unconfirmed() tells of those
 * still waiting at the time it is called.
 */
#include "clock/offset_belief.h"

namespace kestrova::sntp {

bool plausible(const Sample &sample) { return std::chrono::abs(sample.offset) <= PlausibleOffset; }

std::optional<Belief> OffsetBelief::add(const ServerSample &answer)
{
    if (plausible(answer.sample))
        return Belief{answer, {}};
    for (auto doubted = m_doubted.begin(); doubted != m_doubted.end(); ++doubted) {
        if (std::chrono::abs(doubted->sample.offset - answer.sample.offset) > AgreeingWithin)
            continue;
        // The two agree: the one with the shorter round trip is the better measure.
        const bool newer = answer.sample.roundTrip < doubted->sample.roundTrip;
        Belief belief{newer ? answer : *doubted, newer ? doubted->server : answer.server};
        m_doubted.erase(doubted);
        return belief;
    }
    m_doubted.push_back(answer);
    return std::nullopt;
}

std::vector<std::string> OffsetBelief::unconfirmed() const
{
    std::vector<std::string> said;
    for (const ServerSample &doubted : m_doubted) {
        // Told without its sign and to the nearest second: an offset of −7200.6 s reads as 7201.
        const std::string seconds =
            std::to_string(std::chrono::round<std::chrono::seconds>(std::chrono::abs(doubted.sample.offset)).count());
        said.push_back(doubted.server + "：相差 " + seconds + " 秒，超过 1 小时，没有第二个服务器证实，不用");
    }
    return said;
}

} // namespace kestrova::sntp
