// The time check against servers of the test's own on 127.0.0.1 (nothing leaves this
// machine): one whose clock is ahead, one that never answers, and hostile ones answering
// garbage, another request, no time, an unsynchronised clock or from another port, never
// synchronised, far from their reference, 3 years off or across the era's end, or with a
// flood. Each hostile reply is ignored and counted, the first few said; a silent server is
// passed over within its second. The
// same check reached through its module, as the program loads it, and what stands in for it
// when the module is missing.
#include "clock/sntp.h"
#include "fake_time_server.h"
#include "model/sntp_time_check.h"
#include "model/time_check_module.h"

#include <QCoreApplication>

#include <QElapsedTimer>
#include <QTest>

#include <chrono>

namespace {

using kestrova::sntp::Clock;

// What `checker` finds with `servers`, waited for: far longer than the second each of two
// silent servers takes.
TimeCheck::Result checkedThrough(TimeCheck &checker, const std::vector<TimeServer> &servers)
{
    std::optional<TimeCheck::Result> found;
    if (!checker.check(servers, [&found](const TimeCheck::Result &result) { found = result; }) ||
        !QTest::qWaitFor([&found] { return found.has_value(); }, 20 * SntpTimeCheck::ServerWaitMs))
        return {};
    return *found;
}

TimeCheck::Result checked(const std::vector<TimeServer> &servers)
{
    SntpTimeCheck check;
    return checkedThrough(check, servers);
}

} // namespace

class TimeCheckTest : public QObject {
    Q_OBJECT

private slots:
    void aServerAheadGivesItsOffsetFromFourExchanges();
    void aSilentServerIsPassedOverWithinItsSecond();
    void hostileRepliesAreIgnoredAndSaid();
    void repliesThatWouldFoolTheClockAreNotBelieved();
    void aFloodOfJunkIsCountedAndOnlyItsFirstFewKept();
    void theModuleBesideTheProgramGivesTheCheck();
    void aMissingModuleLeavesACheckThatSaysSo();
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
    QCOMPARE(ahead.requests(), SntpTimeCheck::Exchanges);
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
    QVERIFY(clock.elapsed() < qint64{10} * SntpTimeCheck::ServerWaitMs); // not waited on for ever
    QCOMPARE(result.said, QStringList{QStringLiteral("127.0.0.1:%1：1 秒内没有应答").arg(silent.server().port)});

    // Nobody answering at all is told too, within a second a server.
    clock.restart();
    const TimeCheck::Result none = checked({silent.server()});
    QVERIFY(!none.sample);
    QVERIFY(clock.elapsed() < qint64{10} * SntpTimeCheck::ServerWaitMs);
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
    // It answered, but nothing it said could be used.
    QVERIFY2(said.endsWith(QStringLiteral("%1：1 秒内没有可用的回复").arg(name)), qPrintable(said));
    QCOMPARE(result.problems, 6);
}

// Servers whose replies pass every other check but would fool the clock: never
// synchronised, too far from their reference, or 3 years off (believed only once a second
// server says the same, and then with its right sign, across the era's end included).
void TimeCheckTest::repliesThatWouldFoolTheClockAreNotBelieved()
{
    using std::chrono::seconds;
    constexpr Clock ThreeYears = seconds(94608000);
    const auto serverAt = [](Clock ahead, QByteArray (*crafted)(const QByteArray &) = nullptr) {
        return std::make_unique<FakeServer>([ahead, crafted](const kestrova::sntp::Timestamp &origin) {
            const QByteArray reply = replyOf(origin, systemNow() + ahead);
            return std::vector{crafted ? crafted(reply) : reply};
        });
    };
    const auto nameOf = [](const FakeServer &server) { return lineOf(server.server()); };

    const auto neverSynchronised =
        serverAt(Clock{}, [](const QByteArray &reply) { return withWord(withWord(reply, 16, 0), 20, 0); });
    const auto farFromItsReference =
        serverAt(Clock{}, [](const QByteArray &reply) { return withWord(reply, 8, 0xFFFF0000); });
    TimeCheck::Result result = checked({neverSynchronised->server(), farFromItsReference->server()});
    QVERIFY(!result.sample);
    QVERIFY2(
        result.said.contains(
            QStringLiteral("%1：忽略了一个回复（服务器从未同步（参考时间为 0））").arg(nameOf(*neverSynchronised))),
        qPrintable(result.said.join('\n')));
    QVERIFY2(result.said.contains(QStringLiteral("%1：忽略了一个回复（服务器的根距离 65535.00 秒，超过 1.5 秒）")
                                      .arg(nameOf(*farFromItsReference))),
             qPrintable(result.said.join('\n')));

    // Alone, 3 years ahead is not believed; a plausible server after it is.
    const auto threeYearsAhead = serverAt(ThreeYears);
    const auto good = serverAt(Clock{});
    result = checked({threeYearsAhead->server()});
    QVERIFY(!result.sample);
    QCOMPARE(result.said, QStringList{QStringLiteral("%1：相差 94608000 秒，超过 1 小时，没有第二个服务器证实，不用")
                                          .arg(nameOf(*threeYearsAhead))});
    result = checked({threeYearsAhead->server(), good->server()});
    QVERIFY(result.sample);
    QCOMPARE(result.server, nameOf(*good));
    QVERIFY(std::chrono::abs(result.sample->offset) < std::chrono::milliseconds(50));

    // Two servers saying the same: believed, and which confirmed it told.
    const auto alsoThreeYearsAhead = serverAt(ThreeYears);
    result = checked({threeYearsAhead->server(), alsoThreeYearsAhead->server()});
    QVERIFY2(result.sample, qPrintable(result.said.join('\n')));
    QVERIFY(std::chrono::abs(result.sample->offset - ThreeYears) < std::chrono::milliseconds(50));
    QVERIFY(QStringList({result.server, result.confirmedBy}) ==
                QStringList({nameOf(*threeYearsAhead), nameOf(*alsoThreeYearsAhead)}) ||
            QStringList({result.confirmedBy, result.server}) ==
                QStringList({nameOf(*threeYearsAhead), nameOf(*alsoThreeYearsAhead)}));

    // 2,000,000,000 s behind: its seconds on the wire read as the next era's, yet the clock is
    // fast by that much, not slow by 2^32 − 2,000,000,000 s.
    const auto behindAcrossTheEra = serverAt(-seconds(2000000000));
    const auto alsoBehindAcrossTheEra = serverAt(-seconds(2000000000));
    result = checked({behindAcrossTheEra->server(), alsoBehindAcrossTheEra->server()});
    QVERIFY2(result.sample, qPrintable(result.said.join('\n')));
    QVERIFY2(std::chrono::abs(result.sample->offset + seconds(2000000000)) < std::chrono::milliseconds(50),
             qPrintable(QString::number(result.sample->offset.count())));
}

// A server's port flooding the check with junk: every reply counted, the first few said.
void TimeCheckTest::aFloodOfJunkIsCountedAndOnlyItsFirstFewKept()
{
    FloodServer flood(100000);
    const TimeCheck::Result result = checked({flood.server()});
    QVERIFY(!result.sample);
    QVERIFY2(result.problems > TimeCheck::KeptProblems + 1, qPrintable(QString::number(result.problems)));
    QCOMPARE(result.said.size(), TimeCheck::KeptProblems + 1);
    QCOMPARE(result.said.back(), QStringLiteral("%1：1 秒内没有可用的回复").arg(lineOf(flood.server())));

    // More junk before each good reply than is read at a turn: the replies are still found.
    FakeServer junkFirst([](const kestrova::sntp::Timestamp &origin) {
        std::vector<QByteArray> replies(200, QByteArray("garbage"));
        replies.push_back(replyOf(origin, systemNow()));
        return replies;
    });
    const TimeCheck::Result found = checked({junkFirst.server()});
    QVERIFY2(found.sample, qPrintable(found.said.join('\n')));
    QCOMPARE(found.problems, 200 * SntpTimeCheck::Exchanges);
    QCOMPARE(found.said.size(), TimeCheck::KeptProblems);
}

void TimeCheckTest::theModuleBesideTheProgramGivesTheCheck()
{
    QCOMPARE(TimeCheckModule::places().front(),
             QCoreApplication::applicationDirPath() + QStringLiteral("/" KESTROVA_TIME_CHECK_MODULE_NAME));
    const std::unique_ptr<TimeCheck> checker = TimeCheckModule::load();
    FakeServer ahead([](const kestrova::sntp::Timestamp &origin) {
        return std::vector{replyOf(origin, systemNow() + std::chrono::seconds(5))};
    });
    const TimeCheck::Result result = checkedThrough(*checker, {ahead.server()});
    QVERIFY2(result.sample, qPrintable(result.said.join('\n')));
    QVERIFY(std::chrono::abs(result.sample->offset - std::chrono::seconds(5)) < std::chrono::milliseconds(50));
    QCOMPARE(ahead.requests(), SntpTimeCheck::Exchanges);
}

void TimeCheckTest::aMissingModuleLeavesACheckThatSaysSo()
{
    const std::unique_ptr<TimeCheck> checker =
        TimeCheckModule::load({QCoreApplication::applicationDirPath() + QStringLiteral("/no-such-module")});
    FakeServer unasked(
        [](const kestrova::sntp::Timestamp &origin) { return std::vector{replyOf(origin, systemNow())}; });
    for (int twice = 0; twice < 2; ++twice) {
        const TimeCheck::Result result = checkedThrough(*checker, {unasked.server()});
        QVERIFY(!result.sample);
        QCOMPARE(result.said, QStringList{QStringLiteral("校时模块未能载入")});
    }
    QCOMPARE(unasked.requests(), 0);
}

QTEST_GUILESS_MAIN(TimeCheckTest)
#include "time_check_test.moc"
