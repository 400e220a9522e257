/*
 * Turns clock times into NTP's wire format and back, and replies into measured offsets. request()
 * stamps a packet with the sending time, readReply() refuses a reply at the first check it fails
 * or else yields the server's two times, and sampleOf() joins these with the local times of
 * sending and arrival. bestOf() then picks among several samples. Nothing is remembered between
 * calls, so the caller must hand readReply() the very Timestamp it gave request(): the two are
 * compared bit for bit.
 */
#include "clock/sntp.h"

#include <algorithm>
#include <cstdio>

namespace kestrova::sntp {

namespace {

// From 1900-01-01 to 1970-01-01, in seconds.
constexpr std::int64_t UnixEpochInNtp = 2208988800;
constexpr std::int64_t Era = std::int64_t{1} << 32;
constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;

constexpr std::size_t RootDelayAt = 4;
constexpr std::size_t RootDispersionAt = 8;
constexpr std::size_t ReferenceAt = 16;
constexpr std::size_t OriginAt = 24;
constexpr std::size_t ReceiveAt = 32;
constexpr std::size_t TransmitAt = 40;

void putWord(Packet &packet, std::size_t at, std::uint32_t word)
{
    for (int byte = 0; byte < 4; ++byte)
        packet[at + static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(word >> (24 - 8 * byte));
}

std::uint32_t wordAt(const std::vector<std::uint8_t> &bytes, std::size_t at)
{
    std::uint32_t word = 0;
    for (std::size_t byte = 0; byte < 4; ++byte)
        word = (word << 8) | bytes[at + byte];
    return word;
}

Timestamp timestampAt(const std::vector<std::uint8_t> &bytes, std::size_t at)
{
    return {wordAt(bytes, at), wordAt(bytes, at + 4)};
}

// An NTP short (seconds in 16.16 fixed point) as time.
Clock shortAt(const std::vector<std::uint8_t> &bytes, std::size_t at)
{
    // The product stays below 2^62, so it fits 64 bits before the shift. A word of 0x00018000
    // gives 1,500,000,000 ns, 1.5 s.
    return Clock((std::int64_t{wordAt(bytes, at)} * NanosecondsPerSecond) >> 16);
}

std::string secondsText(Clock time)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(time.count()) / NanosecondsPerSecond);
    return text;
}

} // namespace

Timestamp timestampOf(Clock time)
{
    const std::int64_t nanoseconds = time.count();
    // Division cuts towards zero, so a time before 1970 with a part second needs one less: −0.25 s
    // becomes second −1 with 750,000,000 ns within it, which keeps the fraction from going
    // negative.
    const std::int64_t seconds = nanoseconds / NanosecondsPerSecond - (nanoseconds % NanosecondsPerSecond < 0 ? 1 : 0);
    const std::int64_t within = nanoseconds - seconds * NanosecondsPerSecond;
    // The remainder wraps the seconds into 32 bits once 2036 is past. As within is below 2^30,
    // shifting it by 32 cannot overflow.
    return {static_cast<std::uint32_t>((seconds + UnixEpochInNtp) % Era),
            static_cast<std::uint32_t>((within << 32) / NanosecondsPerSecond)};
}

// Seconds with the top bit clear are of the era that began in 2036: no clock this program
// meets reads a time before 1968.
Clock timeOf(Timestamp timestamp)
{
    const std::int64_t seconds = timestamp.seconds + ((timestamp.seconds & 0x80000000U) ? 0 : Era) - UnixEpochInNtp;
    // Half a unit is added to round to the nearest nanosecond. timestampOf() cuts off less than
    // 2^-32 s, about 0.23 ns, so the nanoseconds survive the way there and back.
    const std::int64_t fraction = (std::int64_t{timestamp.fraction} * NanosecondsPerSecond + (Era / 2)) >> 32;
    return Clock(seconds * NanosecondsPerSecond + fraction);
}

Clock timeNear(Timestamp timestamp, Clock near)
{
    const Clock eraLength = std::chrono::seconds(Era);
    Clock time = timeOf(timestamp);
    // Moves by whole eras of about 136 years until the time is within half an era of near. With
    // near in 2103, a stamp made in 2105 first reads as a time in the late 1960s, and one era is
    // added.
    while (time - near > eraLength / 2)
        time -= eraLength;
    while (near - time > eraLength / 2)
        time += eraLength;
    return time;
}

Packet request(Timestamp sent)
{
    Packet packet{};
    packet[0] = (4 << 3) | 3; // no leap warning, version 4, a client
    putWord(packet, TransmitAt, sent.seconds);
    putWord(packet, TransmitAt + 4, sent.fraction);
    return packet;
}

ReplyReading readReply(const std::vector<std::uint8_t> &bytes, Timestamp sent)
{
    const auto refused = [](std::string why) { return ReplyReading{std::nullopt, std::move(why)}; };
    // Must come first: wordAt() checks no bounds, and the reads below reach byte 47. A longer
    // reply passes, its further bytes unread.
    if (bytes.size() < PacketBytes)
        return refused("回复只有 " + std::to_string(bytes.size()) + " 字节");
    const int leap = bytes[0] >> 6;
    const int version = (bytes[0] >> 3) & 7;
    const int mode = bytes[0] & 7;
    const int stratum = bytes[1];
    if (mode != 4)
        return refused("不是服务器的回复（模式 " + std::to_string(mode) + "）");
    if (version != 3 && version != 4)
        return refused("协议版本 " + std::to_string(version) + " 不认识");
    if (stratum == 0)
        return refused("服务器拒绝授时（层级 0）");
    if (stratum > 15)
        return refused("层级 " + std::to_string(stratum) + " 无效");
    if (leap == 3)
        return refused("服务器的时钟未同步");
    if (timestampAt(bytes, ReferenceAt).isZero())
        return refused("服务器从未同步（参考时间为 0）");
    const Clock rootDistance = shortAt(bytes, RootDelayAt) / 2 + shortAt(bytes, RootDispersionAt);
    if (rootDistance > LongestRootDistance)
        return refused("服务器的根距离 " + secondsText(rootDistance) + " 秒，超过 1.5 秒");
    if (timestampAt(bytes, OriginAt) != sent)
        return refused("回复的不是这次的请求");
    const Timestamp transmit = timestampAt(bytes, TransmitAt);
    if (transmit.isZero())
        return refused("回复没有时间");
    const Clock near = timeOf(sent);
    return {Reply{timeNear(timestampAt(bytes, ReceiveAt), near), timeNear(transmit, near), stratum, rootDistance}, {}};
}

Sample sampleOf(Clock t1, const Reply &reply, Clock t4)
{
    // The time on the way cancels out when both ways take equally long. With T1 = 10.00, T2 =
    // 12.03, T3 = 12.04 and T4 = 10.07 the offset is (2.03 + 1.97) / 2 = 2.00 s and the round trip
    // 0.07 − 0.01 = 0.06 s.
    return {((reply.received - t1) + (reply.sent - t4)) / 2, (t4 - t1) - (reply.sent - reply.received),
            reply.rootDistance};
}

// Half the round trip is the worst case, all of the delay on one way: a round trip of 0.06 s may
// put the offset wrong by 0.03 s.
Clock errorOf(const Sample &sample) { return sample.roundTrip / 2 + sample.rootDistance; }

std::string unusableWhy(const Sample &sample)
{
    if (sample.roundTrip < Clock::zero())
        return "往返时间为负（本机时钟在校时中被调整）";
    if (sample.roundTrip >= LongestRoundTrip)
        return "往返超过 1 秒";
    return {};
}

bool usable(const Sample &sample) { return unusableWhy(sample).empty(); }

std::optional<Sample> bestOf(const std::vector<Sample> &samples)
{
    std::optional<Sample> best;
    for (const Sample &sample : samples) {
        // Strictly shorter, so of two equal round trips the earlier sample stays.
        if (usable(sample) && (!best || sample.roundTrip < best->roundTrip))
            best = sample;
    }
    return best;
}

Clock systemNow() { return std::chrono::duration_cast<Clock>(std::chrono::system_clock::now().time_since_epoch()); }

} // namespace kestrova::sntp
