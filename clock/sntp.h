#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The simple network time protocol's client side (RFC 4330, the client mode of RFC 5905),
// without the network: the request to send, the checks a reply must pass before it is
// used, and the offset of this computer's clock that four timestamps give. Times are the
// system clock's (since 1970-01-01 00:00 UTC); the wire carries NTP's (since 1900).
namespace kestrova::sntp {

using Clock = std::chrono::nanoseconds; // since 1970-01-01 00:00 UTC

inline constexpr std::size_t PacketBytes = 48;
using Packet = std::array<std::uint8_t, PacketBytes>;

// A 64-bit NTP timestamp: seconds since 1900 and the fraction of a second in 2^-32 s.
struct Timestamp {
    std::uint32_t seconds = 0;
    std::uint32_t fraction = 0;

    bool operator==(const Timestamp &) const = default;
    bool isZero() const { return seconds == 0 && fraction == 0; }
};

Timestamp timestampOf(Clock time);
// The time `timestamp` stands for, in the era that began in 1900 or the one that begins in
// 2036: before 1968 (the top bit clear) is read as after 2036.
Clock timeOf(Timestamp timestamp);
// The time `timestamp` stands for in the era that puts it nearest `near`: a server's time
// is read beside this computer's, so that an offset of up to 68 years either way has its
// right size and sign, whichever side of an era's end either clock is.
Clock timeNear(Timestamp timestamp, Clock near);

// A client's request (version 4, mode 3) whose transmit timestamp is `sent`: the reply
// must carry it back as its origin timestamp.
Packet request(Timestamp sent);

// What a reply carries, once it passed every check.
struct Reply {
    Clock received; // T2: the server's clock when the request came
    Clock sent;     // T3: the server's clock when the reply left
    int stratum = 0;
    // How far the server's clock may be from the reference it is set by: half its root delay
    // plus its root dispersion.
    Clock rootDistance{};
};

// The most a reply's root distance may be (NTP version 4's MAXDIST): a server further from
// its reference is not synchronised in any sense a client can use.
inline constexpr Clock LongestRootDistance = std::chrono::milliseconds(1500);

// The reply read, or why it is not used: the length, mode 4 (a server's), version 3 or 4,
// stratum 1 to 15 (0 is a server telling it has no time), a leap indicator other than 3 (its
// clock not synchronised), a reference timestamp at all (a server never synchronised has
// none), a root distance within LongestRootDistance, the origin timestamp equal to `sent`
// (else it answers another request, or is forged), a transmit timestamp at all. The
// server's times are read in the era nearest `sent`.
struct ReplyReading {
    std::optional<Reply> reply;
    std::string refused; // in a few words of Chinese, when there is no reply
};
ReplyReading readReply(const std::vector<std::uint8_t> &bytes, Timestamp sent);

// One exchange: T1 the request left and T4 the reply came, by this computer's clock.
struct Sample {
    Clock offset;         // what this computer's clock lags the server's by: ((T2 − T1) + (T3 − T4)) / 2
    Clock roundTrip;      // (T4 − T1) − (T3 − T2), the time on the way
    Clock rootDistance{}; // the server's own, from its reply
};
Sample sampleOf(Clock t1, const Reply &reply, Clock t4);
// How far the offset may be wrong: half the round trip and the server's root distance.
Clock errorOf(const Sample &sample);

// A round trip of a second or more tells nothing worth a tenth of a second.
inline constexpr Clock LongestRoundTrip = std::chrono::seconds(1);
// Why a sample does not tell the offset, in a few words of Chinese; empty when it does. Its
// round trip must be under LongestRoundTrip and not negative (which only this computer's
// clock set back during the exchange gives).
std::string unusableWhy(const Sample &sample);
bool usable(const Sample &sample);

// The usable sample with the shortest round trip; none when no sample is usable.
std::optional<Sample> bestOf(const std::vector<Sample> &samples);

// The system clock now, as the exchanges are timed.
Clock systemNow();

} // namespace kestrova::sntp
