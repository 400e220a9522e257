// The time check's exchange on packets worked out by hand: timestamps both ways (the era
// after 2036 included, and a server's time read beside this computer's across an era's
// end), the request, every check a reply must pass (its reference time and root distance
// included), the offset, its error and the choice among exchanges.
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
// the origin, receive and transmit timestamps; the reference timestamp a second before the
// receive one, no root delay or dispersion.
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
    put(16, Timestamp{receive.seconds - 1, 0});
    put(24, origin);
    put(32, receive);
    put(40, transmit);
    return bytes;
}

// `bytes` with the 32-bit word at `at` (big-endian) set to `word`.
std::vector<std::uint8_t> withWord(std::vector<std::uint8_t> bytes, std::size_t at, std::uint32_t word)
{
    for (std::size_t byte = 0; byte < 4; ++byte)
        bytes[at + byte] = static_cast<std::uint8_t>(word >> (24 - 8 * byte));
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

// Root delay 2 s (0x00020000) and dispersion 0.5 s (0x00008000): 1.5 s, the most taken.
TEST(Sntp, ARootDistanceOfOneAndAHalfSecondsIsTakenAndCountsInTheError)
{
    const Timestamp time{0xEECDCE39, 0};
    const ReplyReading reading =
        readReply(withWord(withWord(replyBytes(Version4Server, 2, Sent, time, time), 4, 0x20000), 8, 0x8000), Sent);
    ASSERT_TRUE(reading.reply) << reading.refused;
    EXPECT_EQ(reading.reply->rootDistance, milliseconds(1500));
    const Sample sample = sampleOf(TenFiftyEight, *reading.reply, TenFiftyEight + milliseconds(40));
    EXPECT_EQ(errorOf(sample), milliseconds(1520));
}

// This computer at 2026-12-17 10:58:00.25 UTC; a server's clock 2,000,000,000 s behind
// (1963-07-31), so that its seconds on the wire have the top bit clear, as 2036's era's
// have: it is read beside this computer's clock, behind it, and answering at once it gives
// an offset of −2,000,000,000 s. One 3 s ahead of a clock a second before the era's end
// reads 2 s into the next.
TEST(Sntp, AServersTimeIsReadInTheEraNearestThisComputersClock)
{
    const Timestamp behind{0xEECDCE38 - 2000000000U, 0x40000000};
    const ReplyReading reading = readReply(replyBytes(Version4Server, 2, Sent, behind, behind), Sent);
    ASSERT_TRUE(reading.reply) << reading.refused;
    EXPECT_EQ(reading.reply->received, TenFiftyEight + milliseconds(250) - seconds(2000000000));
    const Clock t1 = timeOf(Sent);
    EXPECT_EQ(sampleOf(t1, *reading.reply, t1).offset, -seconds(2000000000));

    EXPECT_EQ(timeNear({2, 0}, seconds(2085978495)), seconds(2085978498));
    EXPECT_EQ(timeNear({0xFFFFFFFF, 0}, seconds(2085978498)), seconds(2085978495));
    EXPECT_EQ(timeNear(TenFiftyEightOnTheWire, TenFiftyEight), TenFiftyEight);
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
        // Never synchronised: the reference timestamp 0.
        {withWord(withWord(replyBytes(Version4Server, 2, Sent, time, time), 16, 0), 20, 0),
         "服务器从未同步（参考时间为 0）"},
        // Root dispersion 65535 s (0xFFFF0000 in 16.16); root delay 2 s and dispersion 0.5 s
        // + 2^-16 s: 1.5 s and a little.
        {withWord(replyBytes(Version4Server, 2, Sent, time, time), 8, 0xFFFF0000),
         "服务器的根距离 65535.00 秒，超过 1.5 秒"},
        {withWord(withWord(replyBytes(Version4Server, 2, Sent, time, time), 4, 0x20000), 8, 0x8001),
         "服务器的根距离 1.50 秒，超过 1.5 秒"},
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
    EXPECT_EQ(unusableWhy(tooSlow), "往返超过 1 秒");
    EXPECT_EQ(unusableWhy(backwards), "往返时间为负（本机时钟在校时中被调整）");
    EXPECT_EQ(unusableWhy(fast), "");
}
