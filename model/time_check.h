#pragma once

#include "clock/sntp.h"
#include "model/time_server.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// What measures this computer's clock for the day window: the time check on Qt Network
// (SntpTimeCheck), or a test's own.
class TimeCheck {
public:
    struct Result {
        std::optional<kestrova::sntp::Sample> sample; // none: no server answered usably
        QString server;                               // the one that answered
        // For an offset beyond kestrova::sntp::PlausibleOffset: the second server that gave
        // the same.
        QString confirmedBy;
        // Each server's problem and the first KeptProblems replies ignored, in the order they
        // came; how many problems there were in all.
        QStringList said;
        int problems = 0;
    };
    static constexpr int KeptProblems = 5;
    using Done = std::function<void(const Result &)>;

    virtual ~TimeCheck() = default;
    // Starts a check with `servers`; `done` is called once it is over, from the event loop.
    // False, and `done` never called, while a check is under way.
    virtual bool check(const std::vector<TimeServer> &servers, Done done) = 0;
};
