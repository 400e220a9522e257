#pragma once

#include "clock/sntp.h"

#include <optional>
#include <string>
#include <vector>

// Which server's offset to believe. An offset within PlausibleOffset is believed from the
// first server that gives it; a larger one (this computer's clock set to the wrong day or
// year, or a server's) only once a second server gives the same within AgreeingWithin.
namespace kestrova::sntp {

inline constexpr Clock PlausibleOffset = std::chrono::hours(1);
inline constexpr Clock AgreeingWithin = std::chrono::seconds(1);

bool plausible(const Sample &sample);

// A server's best sample.
struct ServerSample {
    std::string server;
    Sample sample;
};

struct Belief {
    ServerSample believed;
    std::string confirmedBy; // the second server, for an offset beyond PlausibleOffset; empty else
};

class OffsetBelief {
public:
    // The servers' best samples, in the order they come: the belief they settle, or none
    // while they do not (another server is to be asked then).
    std::optional<Belief> add(const ServerSample &answer);
    // Each offset beyond PlausibleOffset that no other server confirmed, in a few words of
    // Chinese ("pool.example：相差 94608000 秒，超过 1 小时，没有第二个服务器证实，不用").
    std::vector<std::string> unconfirmed() const;

private:
    std::vector<ServerSample> m_doubted;
};

} // namespace kestrova::sntp
