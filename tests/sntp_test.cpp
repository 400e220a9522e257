// The time check's exchange on packets worked out by hand: timestamps both ways (the era
// after 2036 included), the request, every check a reply must pass, the offset and the
// choice among exchanges.
#include "clock/sntp.h"

#include <gtest/gtest.h>

using namespace kestrova::sntp;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

// 2026-12-17 02:58:00 UTC (10:58 in Beijing): 1797476280 s after 1970, 0xEECDCE38 after 1900.
constexpr Clock TenFiftyEight = seconds(1797476280);
constexpr Timestamp TenFiftyEightOnTheWire{0xEECDCE38, 0};

// A server's reply as the bytes go: the first byte (leap, version, mode), the stratum, and
// the origin, receive and transmit timestamps.
std::vector<std::uint8_t> replyBytes(std::uint8_t first, std::uint8_t stratum, Timestamp origin, Timestamp receive,
                                     Timestamp transmit)
{
    std::vector<std::uint8_t> bytes(PacketBytes, 0);
    bytes[0] = first;
    bytes[1] = stratum;
    const auto put = [&bytes](std::size_t at, Timestamp timestamp) {
        for (int byte = 0; byte < 4; ++byte) {
            bytes[at + static_cast<std::size_t>(byte)] =
                static_cast<std::uint8_t>(timestamp.seconds >> (24 - 8 * byte));
            bytes[at + 4 + static_cast<std::size_t>(byte)] =
                static_cast<std::uint8_t>(timestamp.fraction >> (24 - 8 * byte));
        }
    };
    put(24, origin);
    put(32, receive);
    put(40, transmit);
    return bytes;
}

constexpr std::uint8_t Version4Server = 0x24; // leap 0, version 4, mode 4
const Timestamp Sent{0xEECDCE38, 0x40000000}; // 10:58:00.25

} // namespace

TEST(Sntp, TimestampsConvertBothWays)
{
    EXPECT_EQ(timestampOf(TenFiftyEight), TenFiftyEightOnTheWire);
    EXPECT_EQ(timestampOf(TenFiftyEight + milliseconds(250)), Sent);
    EXPECT_EQ(timeOf(Sent), TenFiftyEight + milliseconds(250));
    // 0.83 s is 0xD47AE147 of 2^32: a nanosecond at most is lost each way.
    EXPECT_NEAR(static_cast<double>(timeOf({0xEECDCE38, 0xD47AE147}).count() - TenFiftyEight.count()), 830e6, 1);
    // The seconds wrap on 2036-02-07 06:28:16 UTC: 1 on the wire is a second after.
    EXPECT_EQ(timeOf({1, 0}), seconds(2085978497));
    EXPECT_EQ(timestampOf(seconds(2085978497)), (Timestamp{1, 0}));
}

TEST(Sntp, TheRequestIsAVersion4ClientsCarryingItsTime)
{
    const Packet packet = request(Sent);
    EXPECT_EQ(packet[0], 0x23);
    const Packet expected = {0x23, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0,    0,    0,    0,    0, 0, 0,
                             0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xEE, 0xCD, 0xCE, 0x38, 0x40, 0, 0, 0};
    EXPECT_EQ(packet, expected);
}

TEST(Sntp, AGoodReplyGivesTheServersTimes)
{
    const Timestamp receive{0xEECDCE39, 0x80000000};  // 10:58:01.5
    const Timestamp transmit{0xEECDCE39, 0xC0000000}; // 10:58:01.75
    for (const std::uint8_t first : {Version4Server, std::uint8_t{0x1C}, std::uint8_t{0x64}}) {
        // Version 4, version 3 (0x1C), and a leap second announced (0x64): all are used.
        const ReplyReading reading = readReply(replyBytes(first, 2, Sent, receive, transmit), Sent);
        ASSERT_TRUE(reading.reply) << reading.refused;
        EXPECT_EQ(reading.reply->received, TenFiftyEight + milliseconds(1500));
        EXPECT_EQ(reading.reply->sent, TenFiftyEight + milliseconds(1750));
        EXPECT_EQ(reading.reply->stratum, 2);
    }
}

TEST(Sntp, AReplyThatFailsACheckIsRefusedSayingWhy)
{
    const Timestamp time{0xEECDCE39, 0};
    std::vector<std::uint8_t> shortReply = replyBytes(Version4Server, 2, Sent, time, time);
    shortReply.resize(47);
    const struct {
        std::vector<std::uint8_t> bytes;
        const char *refused;
    } cases[] = {
        {shortReply, "回复只有 47 字节"},
        {replyBytes(0x23, 2, Sent, time, time), "不是服务器的回复（模式 3）"},
        {replyBytes(0x14, 2, Sent, time, time), "协议版本 2 不认识"},
        {replyBytes(Version4Server, 0, Sent, time, time), "服务器拒绝授时（层级 0）"},
        {replyBytes(Version4Server, 16, Sent, time, time), "层级 16 无效"},
        {replyBytes(0xE4, 2, Sent, time, time), "服务器的时钟未同步"},
        {replyBytes(Version4Server, 2, Timestamp{0xEECDCE38, 0x40000001}, time, time), "回复的不是这次的请求"},
        {replyBytes(Version4Server, 2, Sent, time, Timestamp{}), "回复没有时间"},
    };
    for (const auto &c : cases) {
        const ReplyReading reading = readReply(c.bytes, Sent);
        EXPECT_FALSE(reading.reply) << c.refused;
        EXPECT_EQ(reading.refused, c.refused);
    }
}

// Sent at 10.000 s by this clock, taken at 10.850 and answered at 10.851 by the server's,
// back at 10.041 by this clock: this clock is 0.830 s slow, good to ±0.020 s.
TEST(Sntp, TheOffsetIsTheMeanOfTheTwoWaysAndTheBestHasTheShortestRoundTrip)
{
    const Reply reply{seconds(10) + milliseconds(850), seconds(10) + milliseconds(851), 1};
    const Sample sample = sampleOf(seconds(10), reply, seconds(10) + milliseconds(41));
    EXPECT_EQ(sample.offset, milliseconds(830));
    EXPECT_EQ(sample.roundTrip, milliseconds(40));

    const Sample slow{milliseconds(700), milliseconds(90)};
    const Sample fast{milliseconds(830), milliseconds(40)};
    const Sample tooSlow{milliseconds(100), seconds(1)};
    const Sample backwards{milliseconds(100), milliseconds(-5)}; // a clock that stepped meanwhile
    EXPECT_EQ(bestOf({slow, tooSlow, fast, backwards})->offset, milliseconds(830));
    EXPECT_FALSE(bestOf({tooSlow, backwards}));
    EXPECT_FALSE(bestOf({}));
}
