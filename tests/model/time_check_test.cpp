// The time check against servers of the test's own on 127.0.0.1 (nothing leaves this
// machine): one whose clock is ahead, one that never answers, and hostile ones answering
// garbage, another request, no time, an unsynchronised clock or from another port. Each
// hostile reply is ignored and said; a silent server is passed over within its second.
#include "analysis/sntp.h"
#include "model/time_check.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include <chrono>

Q_DECLARE_METATYPE(TimeCheck::Result)

namespace {

using kestrova::sntp::Clock;

Clock systemNow() { return std::chrono::duration_cast<Clock>(std::chrono::system_clock::now().time_since_epoch()); }

// What a server answers to a request: the datagrams it sends back, none for silence.
using Answer = std::function<std::vector<QByteArray>(const kestrova::sntp::Timestamp &origin)>;

// A reply of a server whose clock reads `serverNow`; the first byte and the stratum as given.
QByteArray replyOf(const kestrova::sntp::Timestamp &origin, Clock serverNow, std::uint8_t first = 0x24,
                   std::uint8_t stratum = 2)
{
    QByteArray bytes(48, '\0');
    bytes[0] = static_cast<char>(first);
    bytes[1] = static_cast<char>(stratum);
    const auto put = [&bytes](int at, const kestrova::sntp::Timestamp &timestamp) {
        for (int byte = 0; byte < 4; ++byte) {
            bytes[at + byte] = static_cast<char>(timestamp.seconds >> (24 - 8 * byte));
            bytes[at + 4 + byte] = static_cast<char>(timestamp.fraction >> (24 - 8 * byte));
        }
    };
    put(24, origin);
    put(32, kestrova::sntp::timestampOf(serverNow));
    put(40, kestrova::sntp::timestampOf(serverNow));
    return bytes;
}

class FakeServer : public QObject {
public:
    explicit FakeServer(Answer answer) : m_answer(std::move(answer))
    {
        m_socket.bind(QHostAddress::LocalHost, 0);
        m_elsewhere.bind(QHostAddress::LocalHost, 0);
        connect(&m_socket, &QUdpSocket::readyRead, this, [this] {
            while (m_socket.hasPendingDatagrams()) {
                const QNetworkDatagram request = m_socket.receiveDatagram();
                ++m_requests;
                const QByteArray bytes = request.data();
                kestrova::sntp::Timestamp origin;
                for (int byte = 0; byte < 4 && bytes.size() >= 48; ++byte) {
                    origin.seconds = (origin.seconds << 8) | static_cast<std::uint8_t>(bytes[40 + byte]);
                    origin.fraction = (origin.fraction << 8) | static_cast<std::uint8_t>(bytes[44 + byte]);
                }
                for (const QByteArray &reply : m_answer(origin)) {
                    // A reply starting with "elsewhere" comes from another port of the host.
                    if (reply.startsWith("elsewhere"))
                        m_elsewhere.writeDatagram(reply.mid(9), request.senderAddress(), request.senderPort());
                    else
                        m_socket.writeDatagram(reply, request.senderAddress(), request.senderPort());
                }
            }
        });
    }
    TimeCheck::Server server() const { return {QStringLiteral("127.0.0.1"), m_socket.localPort()}; }
    int requests() const { return m_requests; }

private:
    Answer m_answer;
    QUdpSocket m_socket;
    QUdpSocket m_elsewhere;
    int m_requests = 0;
};

TimeCheck::Result checked(const std::vector<TimeCheck::Server> &servers, int waitMs = 5000)
{
    TimeCheck check;
    QSignalSpy finished(&check, &TimeCheck::finished);
    if (!check.start(servers) || !finished.wait(waitMs))
        return {};
    return finished.front().front().value<TimeCheck::Result>();
}

} // namespace

class TimeCheckTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<TimeCheck::Result>(); }
    void aServerAheadGivesItsOffsetFromFourExchanges();
    void aSilentServerIsPassedOverWithinItsSecond();
    void hostileRepliesAreIgnoredAndSaid();
};

void TimeCheckTest::aServerAheadGivesItsOffsetFromFourExchanges()
{
    FakeServer ahead([](const kestrova::sntp::Timestamp &origin) {
        return std::vector{replyOf(origin, systemNow() + std::chrono::seconds(5))};
    });
    const TimeCheck::Result result = checked({ahead.server()});
    QVERIFY(result.sample);
    QVERIFY2(std::chrono::abs(result.sample->offset - std::chrono::seconds(5)) < std::chrono::milliseconds(50),
             qPrintable(QString::number(result.sample->offset.count())));
    QVERIFY(result.sample->roundTrip < std::chrono::milliseconds(50));
    QCOMPARE(result.server, QStringLiteral("127.0.0.1:%1").arg(ahead.server().port));
    QCOMPARE(ahead.requests(), TimeCheck::Exchanges);
    QVERIFY2(result.said.isEmpty(), qPrintable(result.said.join('\n')));
}

void TimeCheckTest::aSilentServerIsPassedOverWithinItsSecond()
{
    FakeServer silent([](const kestrova::sntp::Timestamp &) { return std::vector<QByteArray>(); });
    FakeServer good([](const kestrova::sntp::Timestamp &origin) { return std::vector{replyOf(origin, systemNow())}; });
    QElapsedTimer clock;
    clock.start();
    const TimeCheck::Result result = checked({silent.server(), good.server()});
    QVERIFY(result.sample);
    QVERIFY(clock.elapsed() < TimeCheck::ServerWaitMs + 500);
    QCOMPARE(result.said, QStringList{QStringLiteral("127.0.0.1:%1：1 秒内没有应答").arg(silent.server().port)});

    // Nobody answering at all is told too, within a second a server.
    clock.restart();
    const TimeCheck::Result none = checked({silent.server()});
    QVERIFY(!none.sample);
    QVERIFY(clock.elapsed() < TimeCheck::ServerWaitMs + 500);
}

void TimeCheckTest::hostileRepliesAreIgnoredAndSaid()
{
    FakeServer hostile([](const kestrova::sntp::Timestamp &origin) {
        const Clock now = systemNow();
        kestrova::sntp::Timestamp other = origin;
        ++other.fraction;
        return std::vector{QByteArray("garbage"), replyOf(other, now), replyOf(origin, now, 0x24, 0),
                           replyOf(origin, now, 0xE4), QByteArray("elsewhere") + replyOf(origin, now)};
    });
    const TimeCheck::Result result = checked({hostile.server()});
    QVERIFY(!result.sample);
    const QString name = QStringLiteral("127.0.0.1:%1").arg(hostile.server().port);
    const QString said = result.said.join('\n');
    for (const QString &why : {QStringLiteral("回复只有 7 字节"), QStringLiteral("回复的不是这次的请求"),
                               QStringLiteral("服务器拒绝授时（层级 0）"), QStringLiteral("服务器的时钟未同步")}) {
        QVERIFY2(said.contains(QStringLiteral("%1：忽略了一个回复（%2）").arg(name, why)), qPrintable(said));
    }
    QVERIFY2(said.contains(QStringLiteral("%1：忽略了来自 127.0.0.1 端口").arg(name)), qPrintable(said));
    QVERIFY2(said.endsWith(QStringLiteral("%1：1 秒内没有应答").arg(name)), qPrintable(said));
}

QTEST_GUILESS_MAIN(TimeCheckTest)
#include "time_check_test.moc"
