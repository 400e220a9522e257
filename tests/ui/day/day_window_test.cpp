// 当天 on clocks the test moves and against time servers of the test's own on 127.0.0.1
// (nothing leaves this machine): the clock corrected by the offset measured, or grey and
// said when no server answers; the countdowns and the bid for the price seen; its size, its
// staying on top, Esc; the servers' box refusing what is no server.
#include "fake_time_server.h"
#include "form_controls.h"
#include "model/day_servers.h"
#include "model/plan_settings.h"
#include "model/settings_file.h"
#include "model/sntp_time_check.h"
#include "ui/day/day_window.h"
#include "ui/day/words_label.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

namespace {

// 2026-12-17 11:29:40 in Beijing.
constexpr kestrova::sntp::Clock FortySeconds = seconds(1797478180);

} // namespace

class DayWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theClockIsCorrectedByTheOffsetMeasured();
    void noServerAnsweringLeavesTheComputersTimeInGreyAndSaysSo();
    void anOffsetOfYearsIsUsedOnlyConfirmedAndSaidPlainly();
    void aFloodOfJunkIsCountedAndItsTooltipStaysShort();
    void theCountdownsComeAndThePriceSeenGivesTheBid();
    void theWindowIsSmallStaysOnTopAndClosesOnEsc();
    void theLongestTextsFitWholeAndNothingMovesAsTheyChange();
    void theServersBoxRefusesWhatIsNoServer();

private:
    // The window on the test's clocks: the computer's reads `m_system`, the monotonic one
    // `m_monotonic`; its servers are `servers`. Made, then shown (it checks the time then).
    void make(const QString &servers);
    void open(const QString &servers);
    QString text(const char *label) const { return control<QLabel>(*m_window, label)->text(); }
    // The labels whose text does not show whole, with their sizes; empty when none.
    QString cutLabels() const;
    // Time passes: both of the computer's clocks move on.
    void pass(kestrova::sntp::Clock time)
    {
        m_monotonic += time;
        m_system += time;
    }

    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<SettingsFile> m_settingsFile;
    std::unique_ptr<PlanSettingsStore> m_settings;
    std::unique_ptr<DayServersStore> m_servers;
    std::unique_ptr<SntpTimeCheck> m_checker;
    std::unique_ptr<DayWindow> m_window;
    kestrova::sntp::Clock m_monotonic = seconds(500);
    kestrova::sntp::Clock m_system = FortySeconds;
};

QString DayWindowTest::cutLabels() const
{
    QString cut;
    for (const QLabel *label : m_window->findChildren<QLabel *>()) {
        const bool whole = label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                             : label->width() >= label->sizeHint().width();
        if (!whole)
            cut += QStringLiteral("%1 is cut: %2 (%3 of %4 × %5)\n")
                       .arg(label->objectName(), label->text())
                       .arg(label->width())
                       .arg(label->sizeHint().width())
                       .arg(label->height());
    }
    return cut;
}

void DayWindowTest::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    const QString settings = m_data->filePath(QStringLiteral("kestrova.ini"));
    m_settingsFile = std::make_unique<SettingsFile>(settings);
    m_settings = std::make_unique<PlanSettingsStore>(*m_settingsFile);
    m_servers = std::make_unique<DayServersStore>(*m_settingsFile);
    m_checker = std::make_unique<SntpTimeCheck>();
    m_monotonic = seconds(500);
    m_system = FortySeconds;
}

void DayWindowTest::cleanup()
{
    m_window.reset();
    m_checker.reset();
}

void DayWindowTest::make(const QString &servers)
{
    QCOMPARE(m_servers->setText(servers), QString());
    m_window = std::make_unique<DayWindow>(*m_settings, *m_servers, *m_checker,
                                           DayClock([this] { return m_monotonic; }, [this] { return m_system; }));
    m_window->setMonths(kestrova::MonthTable());
}

void DayWindowTest::open(const QString &servers)
{
    make(servers);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// The server's clock is 5 s ahead of this computer's real one: the window shows its own
// clock (the test's) 5 s on.
void DayWindowTest::theClockIsCorrectedByTheOffsetMeasured()
{
    FakeServer ahead(
        [](const kestrova::sntp::Timestamp &origin) { return std::vector{replyOf(origin, systemNow() + seconds(5))}; });
    make(lineOf(ahead.server()));
    QCOMPARE(text("lblDayClock"), QStringLiteral("11:29:40.0"));
    QVERIFY(!control<QLabel>(*m_window, "lblDayClock")->styleSheet().isEmpty()); // grey until checked
    QCOMPARE(ahead.requests(), 0);                                               // nothing asked before it is open
    m_window->show();
    QTRY_VERIFY2(text("lblDayOffset").startsWith(QStringLiteral("本机时钟慢 5.0")), qPrintable(text("lblDayOffset")));
    QVERIFY2(text("lblDayOffset").contains(QStringLiteral("，127.0.0.1:%1，11:29 校时）").arg(ahead.server().port)),
             qPrintable(text("lblDayOffset")));
    // 5 s on, within the exchange's error: the tenth of 45.0 s or the one before.
    QTRY_VERIFY2(text("lblDayClock") == QStringLiteral("11:29:45.0") ||
                     text("lblDayClock") == QStringLiteral("11:29:44.9"),
                 qPrintable(text("lblDayClock")));
    QVERIFY(control<QLabel>(*m_window, "lblDayClock")->styleSheet().isEmpty());
}

void DayWindowTest::noServerAnsweringLeavesTheComputersTimeInGreyAndSaysSo()
{
    quint16 closed = 0;
    {
        QUdpSocket socket;
        socket.bind(QHostAddress::LocalHost, 0);
        closed = socket.localPort();
    }
    open(QStringLiteral("127.0.0.1:%1").arg(closed));
    // The server's second, waited for ten times over.
    QTRY_VERIFY_WITH_TIMEOUT(text("lblDayOffset").startsWith(QStringLiteral("未能校时：")),
                             10 * SntpTimeCheck::ServerWaitMs);
    QCOMPARE(text("lblDayOffset"),
             QStringLiteral("未能校时：127.0.0.1:%1：1 秒内没有应答，显示的是本机时间").arg(closed));
    QVERIFY(!control<QLabel>(*m_window, "lblDayClock")->styleSheet().isEmpty());
    pass(milliseconds(2300));
    QTRY_COMPARE(text("lblDayClock"), QStringLiteral("11:29:42.3")); // alive
    // The computer's clock corrected an hour back meanwhile: with no check standing, the
    // computer's time is what is shown, as it reads now; after 重新校时 too.
    m_system -= std::chrono::hours(1);
    QTRY_COMPARE(text("lblDayClock"), QStringLiteral("10:29:42.3"));
    control<QAction>(*m_window, "actDayCheck")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(text("lblDayOffset").startsWith(QStringLiteral("未能校时：")),
                             10 * SntpTimeCheck::ServerWaitMs);
    pass(milliseconds(100));
    QTRY_COMPARE(text("lblDayClock"), QStringLiteral("10:29:42.4"));
}

// Two servers 3 years ahead: the window takes their time, and says whose and how far off the
// computer's clock is. One server alone so far off is not believed, and said.
void DayWindowTest::anOffsetOfYearsIsUsedOnlyConfirmedAndSaidPlainly()
{
    const auto threeYearsAhead = [](const kestrova::sntp::Timestamp &origin) {
        return std::vector{replyOf(origin, systemNow() + seconds(94608000))};
    };
    FakeServer first(threeYearsAhead);
    FakeServer second(threeYearsAhead);
    open(lineOf(first.server()));
    QTRY_VERIFY_WITH_TIMEOUT(text("lblDayOffset").startsWith(QStringLiteral("未能校时：")),
                             10 * SntpTimeCheck::ServerWaitMs);
    QCOMPARE(text("lblDayOffset"),
             QStringLiteral("未能校时：%1：相差 94608000 秒，超过 1 小时，没有第二个服务器证实，不用，显示的是本机时间")
                 .arg(lineOf(first.server())));
    QCOMPARE(text("lblDayClock"), QStringLiteral("11:29:40.0"));

    QCOMPARE(m_servers->setText(lineOf(first.server()) + QLatin1Char('\n') + lineOf(second.server())), QString());
    control<QAction>(*m_window, "actDayCheck")->trigger();
    QTRY_VERIFY2_WITH_TIMEOUT(text("lblDayOffset").startsWith(QStringLiteral("本机时钟慢 94608000.0")),
                              qPrintable(text("lblDayOffset")), 10 * SntpTimeCheck::ServerWaitMs);
    QVERIFY2(text("lblDayOffset").contains(QStringLiteral("，经 %1 证实，").arg(lineOf(second.server()))) ||
                 text("lblDayOffset").contains(QStringLiteral("，经 %1 证实，").arg(lineOf(first.server()))),
             qPrintable(text("lblDayOffset")));
    QVERIFY2(text("lblDayOffset").endsWith(QStringLiteral("：本机时钟差一小时以上，请核对电脑的日期和时间")),
             qPrintable(text("lblDayOffset")));
    QVERIFY(control<QLabel>(*m_window, "lblDayClock")->styleSheet().isEmpty());
}

// A flood of junk from the server's port: counted in the line, the first few in the tooltip.
void DayWindowTest::aFloodOfJunkIsCountedAndItsTooltipStaysShort()
{
    FloodServer flood(100000);
    open(lineOf(flood.server()));
    QTRY_VERIFY_WITH_TIMEOUT(text("lblDayOffset").startsWith(QStringLiteral("未能校时：")),
                             10 * SntpTimeCheck::ServerWaitMs);
    const QRegularExpressionMatch counted =
        QRegularExpression(QStringLiteral(" 等 (\\d+) 个问题，")).match(text("lblDayOffset"));
    QVERIFY2(counted.hasMatch() && counted.captured(1).toInt() > TimeCheck::KeptProblems + 1,
             qPrintable(text("lblDayOffset")));
    const QString tip = control<QLabel>(*m_window, "lblDayOffset")->toolTip();
    QCOMPARE(tip.count(QLatin1Char('\n')), TimeCheck::KeptProblems + 1);
    QVERIFY2(
        tip.endsWith(
            QStringLiteral("\n另有 %1 个问题未列出").arg(counted.captured(1).toInt() - TimeCheck::KeptProblems - 1)),
        qPrintable(tip));
}

// The plan of the settings, 48 s + 700 sent at 55.0 s with 0.5 s of delay, wins 0 of the
// built-in five under the window: its bids (89400 89500 89400 89600 89700) are 400 to 600
// over the prices of 11:29:55–57, where the timing assumed (sent 0.3 s either side, 0.2–0.8 s
// on the way) has them arrive, and under the close where they are not; so 0.0 expected. Its
// countdowns run to 11:29:48 and 11:29:55.0.
void DayWindowTest::theCountdownsComeAndThePriceSeenGivesTheBid()
{
    open(QStringLiteral("127.0.0.1:9")); // nothing answers there
    QSignalSpy reached(m_window.get(), &DayWindow::reached);
    QCOMPARE(text("lblDayPlan"), QStringLiteral("48秒加700，55.0秒出价：5 个月中预计成交 0.0 个"));
    const QString tip = control<QLabel>(*m_window, "lblDayPlan")->toolTip();
    QVERIFY2(tip.contains(QStringLiteral("延迟 0.2–0.8 秒；出价时刻 中位 准时，标准差 0.3 秒")), qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral("准时发出：48秒加700，55.0秒出价，延迟 0.5 秒：5 个月中成交 0 个")),
             qPrintable(tip));
    QTRY_COMPARE(text("lblDayWatch"), QStringLiteral("看价 11:29:48：还有 8.0 秒"));
    QCOMPARE(text("lblDaySend"), QStringLiteral("出价 11:29:55.0：还有 15.0 秒"));
    pass(seconds(8));
    QTRY_COMPARE(reached.size(), 1);
    QCOMPARE(reached.front().front().toString(), QStringLiteral("lblDayWatch"));
    QCOMPARE(text("lblDayWatch"), QStringLiteral("看价 11:29:48：已到"));

    auto *price = control<QLineEdit>(*m_window, "edtDayPrice");
    QTest::keyClicks(price, QStringLiteral("88a"));
    QCOMPARE(price->text(), QStringLiteral("88"));
    QCOMPARE(text("lblDayWindow"), QStringLiteral("价格只收数字：五位，半角"));
    QTest::keyClicks(price, QStringLiteral("800"));
    QCOMPARE(text("lblDayBid"), QStringLiteral("出价 89500"));
    // 48 s to 55.5 s the built-in months rose 100 to 300.
    QCOMPARE(text("lblDayWindow"), QStringLiteral("按往月，到达时价格约 88900–89100，出价须在它 ±300 之内\n"
                                                  "注意：按往月，这个出价到达时会超出区间"));
    // A paste longer than the box is cut to its five digits, and said.
    price->clear();
    QApplication::clipboard()->setText(QStringLiteral("893000"));
    price->paste();
    QCOMPARE(price->text(), QStringLiteral("89300"));
    QCOMPARE(text("lblDayBid"), QStringLiteral("出价 90000"));
    QCOMPARE(text("lblDayWindow").split(QLatin1Char('\n')).front(),
             QStringLiteral("粘贴的内容多于五位，只取了 89300，请核对"));
    price->setText(QStringLiteral("89050"));
    QCOMPARE(text("lblDayBid"), QStringLiteral("出价 89750"));
    QVERIFY(text("lblDayWindow").startsWith(QStringLiteral("注意：出价须为整百")));

    pass(seconds(7));
    QTRY_COMPARE(reached.size(), 2);
    QCOMPARE(reached.back().front().toString(), QStringLiteral("lblDaySend"));
}

// With its longest texts (two servers' problems, a bid off the step and outside what the
// months reached) the window is at most 360 × 300 and shows every text whole.
void DayWindowTest::theWindowIsSmallStaysOnTopAndClosesOnEsc()
{
    open(QStringLiteral("127.0.0.1:9\n127.0.0.1:7"));
    QTRY_VERIFY_WITH_TIMEOUT(text("lblDayOffset").contains(QStringLiteral("等 2 个问题")),
                             20 * SntpTimeCheck::ServerWaitMs);
    QCOMPARE(control<QLabel>(*m_window, "lblDayOffset")->toolTip().count(QLatin1Char('\n')), 1);
    QTest::keyClicks(control<QLineEdit>(*m_window, "edtDayPrice"), QStringLiteral("99999"));
    QCOMPARE(text("lblDayWindow").count(QLatin1Char('\n')), 2);
    QApplication::processEvents();
    QVERIFY2(m_window->width() <= 360 && m_window->height() <= 300,
             qPrintable(QStringLiteral("%1 × %2").arg(m_window->width()).arg(m_window->height())));
    QVERIFY2(cutLabels().isEmpty(), qPrintable(cutLabels()));
    // Its context menu's commands, each with a letter of its own.
    QCOMPARE(QKeySequence::mnemonic(control<QAction>(*m_window, "actDayServers")->text()),
             QKeySequence(Qt::ALT | Qt::Key_S));
    QCOMPARE(QKeySequence::mnemonic(control<QAction>(*m_window, "actDayCheck")->text()),
             QKeySequence(Qt::ALT | Qt::Key_R));
    control<QCheckBox>(*m_window, "chkDayOnTop")->click();
    QVERIFY(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(m_window->isVisible());
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
}

// The longest texts at once: a countdown of hours, a server's problem with the longest
// offset and another's, and a pasted price cut, off the step and outside what the months
// reached, giving a six-digit bid. Each shows whole, a countdown on one line, the others
// broken between phrases only, in at most 360 × 300; the price box and the countdowns stay
// where they were as the bid appears.
void DayWindowTest::theLongestTextsFitWholeAndNothingMovesAsTheyChange()
{
    m_system = FortySeconds - (hours(2) + minutes(15) + seconds(41)); // 09:13:59
    FakeServer behind([](const kestrova::sntp::Timestamp &origin) {
        return std::vector{replyOf(origin, systemNow() - seconds(2000000000))};
    });
    open(lineOf(behind.server()) + QStringLiteral("\n127.0.0.1:9"));
    QTRY_VERIFY_WITH_TIMEOUT(text("lblDayOffset").contains(QStringLiteral("等 2 个问题")),
                             20 * SntpTimeCheck::ServerWaitMs);
    QVERIFY2(text("lblDayOffset").contains(QStringLiteral("相差 2000000000 秒")), qPrintable(text("lblDayOffset")));
    QCOMPARE(text("lblDaySend"), QStringLiteral("出价 11:29:55.0：还有 2:15:56"));
    QApplication::processEvents();
    const auto where = [this] {
        QList<QRect> places;
        for (const char *name : {"edtDayPrice", "lblDayWatch", "lblDaySend"})
            places << m_window->findChild<QWidget *>(QLatin1String(name))->geometry();
        return places;
    };
    const QList<QRect> before = where();

    auto *price = control<QLineEdit>(*m_window, "edtDayPrice");
    QApplication::clipboard()->setText(QStringLiteral("999991"));
    price->paste();
    QCOMPARE(text("lblDayBid"), QStringLiteral("出价 100699"));
    QCOMPARE(text("lblDayWindow").count(QLatin1Char('\n')), 3);
    m_system += seconds(1);
    QTRY_COMPARE(text("lblDaySend"), QStringLiteral("出价 11:29:55.0：还有 2:15:55"));
    QApplication::processEvents();
    QCOMPARE(where(), before);
    QVERIFY2(m_window->width() <= 360 && m_window->height() <= 300,
             qPrintable(QStringLiteral("%1 × %2").arg(m_window->width()).arg(m_window->height())));
    QVERIFY2(cutLabels().isEmpty(), qPrintable(cutLabels()));
    // The wrapped texts break after punctuation, a blank or a line end only: never inside
    // a word ("本机 / 时间") nor between a number and its word ("1 / 小时").
    for (const WordsLabel *label : m_window->findChildren<WordsLabel *>()) {
        const QStringList lines = label->lines();
        QCOMPARE(lines.join(QString()), label->text());
        for (qsizetype line = 0; line + 1 < lines.size(); ++line)
            QVERIFY2(QStringLiteral("，：）。 \n").contains(lines[line].back()),
                     qPrintable(label->objectName() + QStringLiteral(": ") + lines.join(QStringLiteral(" / "))));
    }
    QVERIFY(control<WordsLabel>(*m_window, "lblDayOffset")->lines().size() > 1); // wrapped at all
}

void DayWindowTest::theServersBoxRefusesWhatIsNoServer()
{
    open(QStringLiteral("127.0.0.1:9"));
    bool refused = false;
    QTimer::singleShot(0, this, [&] {
        QTimer *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [&, poll] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll->stop();
            poll->deleteLater();
            auto *servers = control<QPlainTextEdit>(*box, "edtDayServers");
            servers->setPlainText(QStringLiteral("127.0.0.1\n１２７.0.0.1"));
            box->accept();
            refused = box->isVisible() && control<QLabel>(*box, "lblDayServersProblem")->text() ==
                                              QStringLiteral("第 2 行不是服务器：一行一个，写作 主机 或 主机:端口");
            // A megabyte pasted is refused at once, what was typed left as it was.
            QApplication::clipboard()->setText(QString(1 << 20, QLatin1Char('x')));
            servers->paste();
            refused =
                refused && servers->toPlainText() == QStringLiteral("127.0.0.1\n１２７.0.0.1") &&
                control<QLabel>(*box, "lblDayServersProblem")->text().startsWith(QStringLiteral("粘贴的文字太长"));
            servers->setPlainText(QStringLiteral("127.0.0.1:50123\n"));
            box->accept();
        });
        poll->start(5);
    });
    control<QAction>(*m_window, "actDayServers")->trigger();
    QVERIFY(refused);
    QCOMPARE(m_servers->text(), QStringLiteral("127.0.0.1:50123"));
}

QTEST_MAIN(DayWindowTest)
#include "day_window_test.moc"
