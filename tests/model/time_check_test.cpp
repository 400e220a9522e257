// The time check against servers of the test's own on 127.0.0.1 (nothing leaves this
// machine): one whose clock is ahead, one that never answers, and hostile ones answering
// garbage, another request, no time, an unsynchronised clock or from another port. Each
// hostile reply is ignored and said; a silent server is passed over within its second. The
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

// What `checker` finds with `servers`, waited for.
TimeCheck::Result checkedThrough(TimeCheck &checker, const std::vector<TimeServer> &servers)
{
    std::optional<TimeCheck::Result> found;
    if (!checker.check(servers, [&found](const TimeCheck::Result &result) { found = result; }) ||
        !QTest::qWaitFor([&found] { return found.has_value(); }, 5000))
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
    QVERIFY(clock.elapsed() < SntpTimeCheck::ServerWaitMs + 500);
    QCOMPARE(result.said, QStringList{QStringLiteral("127.0.0.1:%1：1 秒内没有应答").arg(silent.server().port)});

    // Nobody answering at all is told too, within a second a server.
    clock.restart();
    const TimeCheck::Result none = checked({silent.server()});
    QVERIFY(!none.sample);
    QVERIFY(clock.elapsed() < SntpTimeCheck::ServerWaitMs + 500);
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
