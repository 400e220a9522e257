// What a time server's line may name: host names as the name system has them, and
// addresses only when they are addresses.
#include "model/time_server.h"

#include <QTest>

// Runs timeServerOf over a table of lines, comparing only whether a server came back, then over
// names built to sit at the length limits.
class TimeServerTest : public QObject {
    Q_OBJECT

private slots:
    void namesAndAddressesAreTakenOnlyWhenTheyAreSo();
};

void TimeServerTest::namesAndAddressesAreTakenOnlyWhenTheyAreSo()
{
    // Digits and dots alone must form a whole address, so 1.2.3 is refused, while
    // 0.cn.pool.ntp.org passes despite its numeric first label.
    const struct {
        const char *line;
        bool server;
    } cases[] = {
        {"192.168.1.10", true},
        {"255.255.255.255:50123", true},
        {"0.cn.pool.ntp.org", true},
        {"ntp-1.example", true},
        {"999.999.999.999", false},
        {"256.1.1.1", false},
        {"1.2.3", false},
        {"1.2.3.4.5", false},
        {"123", false},
        {"1234.1.1.1", false},
        {"a..b", false},
        {"-a.example", false},
        {"a-.example", false},
    };
    for (const auto &c : cases)
        QVERIFY2(timeServerOf(QString::fromLatin1(c.line)).has_value() == c.server, c.line);
    QVERIFY(timeServerOf(QString(63, QLatin1Char('a')) + QStringLiteral(".example")));
    QVERIFY(!timeServerOf(QString(64, QLatin1Char('a')) + QStringLiteral(".example")));
    // 127 × 2 + 2 = 256 characters: each label is short, so only the 253-character limit on a
    // whole name can refuse it.
    QVERIFY(!timeServerOf(QStringLiteral("a.").repeated(127) + QStringLiteral("ab")));
}

QTEST_GUILESS_MAIN(TimeServerTest)
#include "time_server_test.moc"
