/*
 * Drives the replay window through whole rounds in a real program, with time coming from a
 * variable rather than the system clock. Each test gets a new program on its own temporary data
 * folder. A test notes the current time as the start of the round, starts the round, sets the
 * clock to an offset from that start, and then waits until the labels, the results table or the
 * timers show what is expected. Setting the clock runs no events, so a test decides whether the
 * window has had an update before the next key or click.
 */
#include "app/program.h"
#include "form_controls.h"
#include "model/replay_clock.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace std::chrono_literals;

// The replay on a clock the test moves: the window reads it at every update and at a bid.
class ReplayWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aRoundShowsTheClockThePriceAndWhatFollowedTheBid();
    void theMomentIsThePressNotTheNextUpdate();
    void aRoundWithoutABidAndAHiddenMonth();
    void stoppingRecordsNothingAndClosingStopsTheTimers();
    void aRoundGoesOnWhileTheWindowIsMinimised();
    void tabLeavesTheResultsForTheButtons();

private:
    // Valid only once init() has found the replay window, since the search starts there.
    template <typename T>
    T *child(const char *name) const
    {
        return control<T>(*m_replay, name);
    }
    QString text(const char *label) const { return child<QLabel>(label)->text(); }
    // Moves the clock and lets the window show it.
    void advanceTo(std::chrono::nanoseconds elapsed);
    bool anyTimerRunning() const;

    // Declared before the program, so the folder outlives the program that is given its path.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<Program> m_program;
    // Not owned: the form belongs to m_program, so this and m_replay dangle once cleanup() has
    // reset it.
    TForm1 *m_form = nullptr;
    QWidget *m_replay = nullptr;
    std::chrono::nanoseconds m_now{};
    // Each test sets this to m_now just before starting a round whose clock it moves; otherwise
    // advanceTo() counts from an earlier round.
    std::chrono::nanoseconds m_startedAt{};
};

void ReplayWindowTest::init()
{
    m_now = 1000s;
    // Installed before the program exists, so nothing in it can read another clock first.
    setReplayClock([this] { return m_now; });
    m_data = std::make_unique<QTemporaryDir>();
    m_program = std::make_unique<Program>(DataFolder(m_data->path()));
    m_form = &m_program->form();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_replay = windowShownBy(*m_form, "actReplay", "replayWindow");
    QVERIFY(m_replay);
    QCOMPARE(m_replay->windowTitle(), QStringLiteral("回放练习"));
}

void ReplayWindowTest::cleanup()
{
    // The program goes first, while the clock it may still read is in place; the clock's lambda
    // holds this object and must not outlive the test.
    m_program.reset();
    setReplayClock({});
}

// The offset counts from the start of the round, not from the last call: 27340ms and then 32450ms
// gives 32.45 s, not 59.79 s.
void ReplayWindowTest::advanceTo(std::chrono::nanoseconds elapsed) { m_now = m_startedAt + elapsed; }

bool ReplayWindowTest::anyTimerRunning() const
{
    // Searches all descendants of the window, so a timer owned by a nested widget counts too.
    const auto timers = m_replay->findChildren<QTimer *>();
    return std::any_of(timers.begin(), timers.end(), [](const QTimer *timer) { return timer->isActive(); });
}

// March at 1×: 88700 from 11:29:47 to 11:29:52, 89300 at the close.
// From the results Tab reaches 出价规则 and 练习记录, and Space still starts a round.
void ReplayWindowTest::tabLeavesTheResultsForTheButtons()
{
    // Key focus needs an active window; without it focusWidget() could be null or elsewhere.
    m_replay->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_replay));
    auto *results = control<QTableView>(*m_replay, "replayResults");
    results->setFocus();
    QStringList reached;
    // Other widgets on the way are passed over; the limit of 30 makes a focus loop that misses a
    // button fail instead of hang.
    for (int step = 0; step < 30 && reached.size() < 2; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString name = QApplication::focusWidget()->objectName();
        if (name == QStringLiteral("btnBidRules") || name == QStringLiteral("btnPracticeLog"))
            reached << name;
    }
    QCOMPARE(reached, (QStringList{"btnBidRules", "btnPracticeLog"}));
    // The loop ended on the second button, so Space goes to btnPracticeLog and must start a round
    // all the same.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!control<QPushButton>(*m_replay, "btnReplayStart")->isEnabled()); // the round runs
    control<QPushButton>(*m_replay, "btnReplayStop")->click();
}

void ReplayWindowTest::aRoundShowsTheClockThePriceAndWhatFollowedTheBid()
{
    auto *months = child<QComboBox>("cmbReplayMonth");
    QCOMPARE(months->count(), 6);
    QCOMPARE(months->itemText(5), QStringLiteral("随机（隐藏）"));
    QCOMPARE(child<QComboBox>("cmbReplaySpeed")->currentText(), QStringLiteral("1×"));
    months->setCurrentIndex(2);

    m_startedAt = m_now;
    QTest::keyClick(m_replay, Qt::Key_Space);
    // Compared without waiting: the key press itself must fill the labels, before any timer fires.
    QCOMPARE(text("lblReplayClock"), QStringLiteral("11:29:20.0"));
    QCOMPARE(text("lblReplayPrice"), QStringLiteral("88400"));
    advanceTo(27340ms);
    QTRY_COMPARE(text("lblReplayClock"), QStringLiteral("11:29:47.3"));
    QCOMPARE(text("lblReplayPrice"), QStringLiteral("88700"));

    advanceTo(32450ms);
    // Sent before an update can run, so the bid has to read the clock itself. The round opens at
    // 11:29:20, so 32.45 s is 11:29:52.45, cut to 52.4, and the rise is 89300 − 88700 = 600.
    QTest::keyClick(m_replay, Qt::Key_Return);
    QVERIFY(!child<QPushButton>("btnReplayBid")->isEnabled());
    advanceTo(40s);
    QTRY_VERIFY(child<QPushButton>("btnReplayStart")->isEnabled());
    QCOMPARE(text("lblReplayClock"), QStringLiteral("11:30:00.0"));
    QCOMPARE(text("lblReplayResult"), QStringLiteral("3月：11:29:52.4 出价，当时 88700，收盘 89300，之后涨 600"));
    auto *results = child<QTableView>("replayResults");
    const QAbstractItemModel *rounds = results->model();
    QCOMPARE(rounds->rowCount(), 1);
    QCOMPARE(rounds->index(0, 1).data().toString(), QStringLiteral("11:29:52.4"));
    QVERIFY(!anyTimerRunning());

    // A second round at 2×, newest first in the list.
    months->setCurrentIndex(0);
    child<QComboBox>("cmbReplaySpeed")->setCurrentIndex(2);
    m_startedAt = m_now;
    QTest::keyClick(m_replay, Qt::Key_Space);
    // At 2× the 40 s of the auction pass in 20 s of the clock.
    advanceTo(20s);
    QTRY_COMPARE(rounds->rowCount(), 2);
    QCOMPARE(rounds->index(0, 0).data().toString(), QStringLiteral("1月"));
    QCOMPARE(rounds->index(0, 1).data().toString(), QStringLiteral("未出价"));
    results->setFocus();
    // The copy holds the headings and both rounds, newest first; a round without a bid leaves its
    // price and rise empty but keeps the close.
    QTest::keyClick(results, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("月份\t出价时刻\t当时价格\t收盘\t涨幅\n"
                                                               "1月\t未出价\t\t89500\t\n"
                                                               "3月\t11:29:52.4\t88700\t89300\t600\n"));
}

void ReplayWindowTest::theMomentIsThePressNotTheNextUpdate()
{
    child<QComboBox>("cmbReplayMonth")->setCurrentIndex(2);
    m_startedAt = m_now;
    child<QPushButton>("btnReplayStart")->click();
    advanceTo(32450ms); // no update has shown this time yet
    // Press and release are split, with the clock moved between them: a bid taken at the release
    // would read 11:29:55.0 instead of 11:29:52.4.
    QTest::mousePress(child<QPushButton>("btnReplayBid"), Qt::LeftButton);
    advanceTo(35s);
    QTest::mouseRelease(child<QPushButton>("btnReplayBid"), Qt::LeftButton);
    advanceTo(40s);
    QTRY_VERIFY(child<QPushButton>("btnReplayStart")->isEnabled());
    QCOMPARE(child<QTableView>("replayResults")->model()->index(0, 1).data().toString(), QStringLiteral("11:29:52.4"));
}

void ReplayWindowTest::aRoundWithoutABidAndAHiddenMonth()
{
    child<QComboBox>("cmbReplayMonth")->setCurrentIndex(5);
    m_startedAt = m_now;
    QTest::keyClick(m_replay, Qt::Key_Space);
    QCOMPARE(text("lblReplayMonth"), QStringLiteral("？"));
    // A tenth of a second before the close the month must still be hidden; only the end of the
    // round reveals it.
    advanceTo(39900ms);
    QTRY_COMPARE(text("lblReplayClock"), QStringLiteral("11:29:59.9"));
    QCOMPARE(text("lblReplayMonth"), QStringLiteral("？"));
    advanceTo(40s);
    QTRY_VERIFY(text("lblReplayResult").contains(QStringLiteral("未出价")));
    QVERIFY(text("lblReplayMonth").endsWith(QStringLiteral("月")));
    // The month is drawn at random, so the result is checked against the label rather than a fixed
    // name.
    QVERIFY(text("lblReplayResult").startsWith(text("lblReplayMonth") + QStringLiteral("：")));
}

void ReplayWindowTest::stoppingRecordsNothingAndClosingStopsTheTimers()
{
    QVERIFY(!anyTimerRunning());
    m_startedAt = m_now;
    QTest::keyClick(m_replay, Qt::Key_Space);
    QVERIFY(anyTimerRunning());
    // The main window keeps working meanwhile.
    control<QPushButton>(*m_form, "btn9_45S_")->click();
    QCOMPARE(FormControls(*m_form).lv1->model()->index(0, 0).data().toString(), QStringLiteral("11:29:45秒"));
    // Escape ends the round but not the window: timers stop, no row is added, and the window stays
    // visible for another round.
    QTest::keyClick(m_replay, Qt::Key_Escape);
    QVERIFY(!anyTimerRunning());
    QCOMPARE(child<QTableView>("replayResults")->model()->rowCount(), 0);
    QVERIFY(m_replay->isVisible());

    QTest::keyClick(m_replay, Qt::Key_Space);
    QVERIFY(anyTimerRunning());
    // Closed in mid-round, the window must stop its timers as Escape does; it is still read
    // afterwards, so closing must not destroy it at once.
    m_replay->close();
    QVERIFY(!anyTimerRunning());
    QCOMPARE(child<QTableView>("replayResults")->model()->rowCount(), 0);
}

// A minimised or hidden window is no closed one: the auction goes on, and so does the round.
void ReplayWindowTest::aRoundGoesOnWhileTheWindowIsMinimised()
{
    m_startedAt = m_now;
    QTest::keyClick(m_replay, Qt::Key_Space);
    m_replay->showMinimized();
    // Hiding also makes the window invisible, as close() does, yet the timers must run on: the
    // round may end on a close, not on mere loss of visibility.
    m_replay->hide();
    QVERIFY(anyTimerRunning());
    advanceTo(5s);
    m_replay->showNormal();
    QVERIFY(anyTimerRunning());
    // Five seconds into a 40 s round, the result must not say that it was stopped.
    QVERIFY2(!text("lblReplayResult").contains(QStringLiteral("已停止")), qPrintable(text("lblReplayResult")));
}

QTEST_MAIN(ReplayWindowTest)
#include "replay_window_test.moc"
