// The day window's time servers: read from their lines, refused whole when one is not a
// server, remembered in the settings file, the standard ones until others are set.
#include "model/day_servers.h"
#include "model/settings_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The servers the program reads from `settings` when it starts.
QString serversReadFrom(const QString &settings)
{
    // A new file object and a new store, so the answer comes from what is on disk and not from the
    // memory of the store under test.
    SettingsFile file(settings);
    return DayServersStore(file).text();
}

} // namespace

class DayServersTest : public QObject {
    Q_OBJECT

private slots:
    void serversAreReadFromTheirLines_data();
    void serversAreReadFromTheirLines();
    void theServersAreRememberedAndWhatIsNoServerIsRefusedWhole();
    void serversThatCannotBeSavedAreRefusedAndSaid();
};

// Qt Test runs the test of the same name without _data once for each row. The host column is left
// empty where the line is refused, and is not compared there.
void DayServersTest::serversAreReadFromTheirLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port"); // 0: not a server
    // A line without a port gets 123, the standard NTP port.
    QTest::newRow("a name") << "ntp.ntsc.ac.cn"
                            << "ntp.ntsc.ac.cn" << 123;
    // Blanks around the line are dropped, while a blank inside it, as in a later row, refuses it.
    QTest::newRow("a name and port") << " cn.pool.ntp.org:1123 "
                                     << "cn.pool.ntp.org" << 1123;
    QTest::newRow("IPv4") << "127.0.0.1:50123"
                          << "127.0.0.1" << 50123;
    // A bare IPv6 address is full of colons, so none of them may be taken for the start of a port;
    // the brackets in the next row are what set a port apart.
    QTest::newRow("IPv6") << "::1"
                          << "::1" << 123;
    QTest::newRow("IPv6 and port") << "[::1]:50123"
                                   << "::1" << 50123;
    QTest::newRow("port 0") << "time.windows.com:0"
                            << "" << 0;
    // One past 65535, the largest port that fits in 16 bits; cut down to 16 bits it would turn
    // into 0.
    QTest::newRow("port too large") << "time.windows.com:65536"
                                    << "" << 0;
    QTest::newRow("a blank") << "time windows com"
                             << "" << 0;
    QTest::newRow("a command") << "x;rm -rf ~"
                               << "" << 0;
    QTest::newRow("empty") << ""
                           << "" << 0;
}

void DayServersTest::serversAreReadFromTheirLines()
{
    QFETCH(QString, line);
    QFETCH(QString, host);
    QFETCH(int, port);
    const std::optional<TimeServer> server = timeServerOf(line);
    // Port 0 in the row stands for a refusal, so this one line checks both the accepted and the
    // refused rows.
    QCOMPARE(server.has_value(), port != 0);
    if (server) {
        QCOMPARE(server->host, host);
        QCOMPARE(int(server->port), port);
    }
}

void DayServersTest::theServersAreRememberedAndWhatIsNoServerIsRefusedWhole()
{
    // Declared before the file and the store so that it is destroyed after them, taking the folder
    // along.
    const QTemporaryDir data;
    const QString settings = data.filePath(QStringLiteral("kestrova.ini"));
    SettingsFile file(settings);
    DayServersStore store(file);
    QCOMPARE(store.servers(), DayServersStore::standard());
    QCOMPARE(store.text(), QStringLiteral("ntp.ntsc.ac.cn\ncn.pool.ntp.org\ntime.windows.com"));

    // An empty string means the text was accepted. Empty lines are skipped here, though a text of
    // nothing else is refused below.
    QCOMPARE(store.setText(QStringLiteral("\n 127.0.0.1:50123 \n\n[::1]:123\n")), QString());
    // The write may still be under way when setText returns; this runs the event loop until it has
    // ended, so that the next line does not read an old file.
    QTRY_VERIFY(!file.writing());
    // The order is kept and each server is put in its shortest form: [::1]:123 becomes ::1, since
    // 123 is what a missing port means.
    QCOMPARE(serversReadFrom(settings), QStringLiteral("127.0.0.1:50123\n::1"));

    const struct {
        QString typed;
        QString refused;
    } refusals[] = {
        {QStringLiteral("127.0.0.1\n１２７.0.0.1"),
         QStringLiteral("第 2 行不是服务器：一行一个，写作 主机 或 主机:端口")},
        {QStringLiteral("time.windows.com:99999"),
         QStringLiteral("第 1 行不是服务器：一行一个，写作 主机 或 主机:端口")},
        {QString(1 << 20, QLatin1Char('a')), QStringLiteral("第 1 行不是服务器：一行一个，写作 主机 或 主机:端口")},
        {QStringLiteral("a\n").repeated(21), QStringLiteral("最多 20 个服务器")},
        {QStringLiteral(" \n\n"), QStringLiteral("至少要有一个服务器")},
    };
    for (const auto &refusal : refusals) {
        QCOMPARE(store.setText(refusal.typed), refusal.refused);
        // No waiting here: a refused text must not have started a write at all.
        QVERIFY(!file.writing());
        QCOMPARE(serversReadFrom(settings), QStringLiteral("127.0.0.1:50123\n::1"));
    }

    // A file another hand wrote: what is no server is passed over, and nothing usable is none.
    QFile written(settings);
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write("[day]\nservers=a b, 127.0.0.1\n");
    // Closing flushes QFile's buffer; before that a reader could find the file empty.
    written.close();
    QCOMPARE(serversReadFrom(settings), QStringLiteral("127.0.0.1"));
    // WriteOnly truncates, so the earlier content does not linger behind the new line.
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write("[day]\nservers=\"a b\"\n");
    written.close();
    SettingsFile another(settings);
    QCOMPARE(DayServersStore(another).servers(), DayServersStore::standard());
}

// The settings file's place is taken by a folder: nothing can be written there, whoever runs.
void DayServersTest::serversThatCannotBeSavedAreRefusedAndSaid()
{
    const QTemporaryDir data;
    const QString settings = data.filePath(QStringLiteral("kestrova.ini"));
    QVERIFY(QDir(data.path()).mkdir(QStringLiteral("kestrova.ini")));
    SettingsFile file(settings);
    DayServersStore store(file);
    // The failure comes back from the call itself, with the path in the system's own separators.
    QCOMPARE(store.setText(QStringLiteral("127.0.0.1")),
             QStringLiteral("未能保存到 %1，服务器没有改").arg(QDir::toNativeSeparators(settings)));
    // The store must not go on with servers that were never saved.
    QCOMPARE(store.servers(), DayServersStore::standard());
}

QTEST_GUILESS_MAIN(DayServersTest)
#include "day_servers_test.moc"
