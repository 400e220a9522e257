// Rounds of the replay without a window, on a clock the test moves: a plain bid, a bid and
// its code entered as typed, a round played to a plan kept in the record, a stop that
// records nothing.
#include "auction/practice_file.h"
#include "auction/practice_summary.h"
#include "model/practice_session.h"
#include "model/practice_store.h"
#include "model/replay_clock.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

class PracticeSessionTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aPlainRoundEndsAtTheCloseWithItsBid();
    void aPlannedRoundTakesTheBidThenTheCodeAndIsRecorded();
    void aStoppedRoundRecordsNothingAndLeavesNoTimer();
    void aRoundWhoseBidWasTakenIsRecordedWhenItEndsEarly();
    void everyMomentOfARoundIsCutToTheTenthItsClockShowed();

private:
    void advanceTo(std::chrono::nanoseconds elapsed) { m_now = m_startedAt + elapsed; }
    // Starts a round on March (88700 from 11:29:47, 89300 at the close) at 1×.
    bool startMarch(const std::optional<kestrova::Plan> &plan = std::nullopt);
    // The round's end, once the clock has passed it.
    PracticeSession::Finished finishedAt(std::chrono::nanoseconds elapsed);

    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<PracticeStore> m_record;
    std::unique_ptr<PracticeSession> m_session;
    std::chrono::nanoseconds m_now{};
    std::chrono::nanoseconds m_startedAt{};
};

void PracticeSessionTest::init()
{
    m_now = 1000s;
    setReplayClock([this] { return m_now; });
    m_data = std::make_unique<QTemporaryDir>();
    m_record = std::make_unique<PracticeStore>(m_data->filePath(QStringLiteral("practice.csv")));
    m_session = std::make_unique<PracticeSession>(*m_record);
}

void PracticeSessionTest::cleanup()
{
    m_session.reset();
    setReplayClock({});
}

bool PracticeSessionTest::startMarch(const std::optional<kestrova::Plan> &plan)
{
    m_startedAt = m_now;
    return m_session->start(kestrova::MonthTable().months(), 2, 1.0, plan);
}

PracticeSession::Finished PracticeSessionTest::finishedAt(std::chrono::nanoseconds elapsed)
{
    QSignalSpy finished(m_session.get(), &PracticeSession::finished);
    advanceTo(elapsed);
    if (!finished.wait(5000))
        return {};
    return finished.front().front().value<PracticeSession::Finished>();
}

void PracticeSessionTest::aPlainRoundEndsAtTheCloseWithItsBid()
{
    QVERIFY(startMarch());
    QVERIFY(!startMarch()); // one round at a time
    QSignalSpy ticks(m_session.get(), &PracticeSession::ticked);
    advanceTo(27300ms);
    QCOMPARE(m_session->round()->auctionSeconds(m_session->elapsed()), 27.3);
    QVERIFY(m_session->bid());
    QVERIFY(!m_session->bid());
    QCOMPARE(m_session->enter("89400", {}), PracticeSession::Entry::Ignored);
    const PracticeSession::Finished round = finishedAt(40s);
    QCOMPARE(round.said, std::string("3月：11:29:47.3 出价，当时 88700，收盘 89300，之后涨 600"));
    QCOMPARE(round.row.moment, std::optional(kestrova::Moment::inTenths(473)));
    QVERIFY(!round.record);
    QVERIFY(!ticks.isEmpty());
    QVERIFY(!m_session->round());
    QVERIFY(m_record->rounds().empty());
}

// March reads 88700 at 48 s: 89400 arriving at 55.1 s meets 88800, 600 over it, and is
// refused; typed again and arriving at 59.1 s it meets 89200 and is taken, over the close
// of 89300. As planned, sent at 55.0 s under the assumed timing, it arrives some 3 s short of
// 59 s, where alone it would be in the window: no chance.
void PracticeSessionTest::aPlannedRoundTakesTheBidThenTheCodeAndIsRecorded()
{
    QVERIFY(startMarch(kestrova::Plan{48, 700, kestrova::Moment::inTenths(550), 5, true}));
    QSignalSpy arrivals(m_session.get(), &PracticeSession::bidArrived);
    using Entry = PracticeSession::Entry;
    advanceTo(33s);
    QCOMPARE(m_session->enter("894", {}), Entry::BidRefused);
    QCOMPARE(m_session->enter("89450", {}), Entry::NotWholeStep);
    QCOMPARE(m_session->enter("89400", {}), Entry::CodeAsked);
    const std::string code = m_session->planned()->code();
    QCOMPARE(code.size(), std::size_t{4});
    QCOMPARE(m_session->enter("89400", code == "0000" ? "1111" : "0000"), Entry::CodeRefused);
    advanceTo(34600ms);
    QCOMPARE(m_session->enter("89400", code), Entry::Sent);
    QCOMPARE(m_session->planned()->sent(), std::optional(kestrova::Moment::inTenths(546)));
    QCOMPARE(m_session->enter("89400", code), Entry::Ignored);

    advanceTo(35100ms);
    QVERIFY(arrivals.wait(1000));
    QCOMPARE(arrivals.front().at(0).toBool(), false);
    QCOMPARE(arrivals.front().at(1).toString(),
             QStringLiteral("11:29:55.1 到达：超出区间：到达时价格 88800，可出 88500–89100，请重新出价"));
    advanceTo(38600ms);
    QCOMPARE(m_session->enter("89400", {}), Entry::CodeAsked);
    QCOMPARE(m_session->enter("89400", m_session->planned()->code()), Entry::Sent);
    advanceTo(39100ms);
    QVERIFY(arrivals.wait(1000));
    QCOMPARE(arrivals.back().at(0).toBool(), true);
    QCOMPARE(arrivals.back().at(1).toString(), QStringLiteral("11:29:59.1 到达：出价有效，等待收盘"));

    const PracticeSession::Finished round = finishedAt(40s);
    QCOMPARE(round.said, std::string("3月：48秒价格 88700；出价 89400；发出比计划晚 3.6 秒；到达 11:29:59.1（延迟 0.5 "
                                     "秒）；收盘 89300；成交；共出价 2 次；按计划：超出区间 +600（价格 88800）；"
                                     "这个月预计成交机会 0%（延迟 0.2–0.8 秒；出价时刻 中位 准时，标准差 0.3 秒）"));
    QVERIFY(round.record && round.record->done);
    QCOMPARE(m_record->rounds().size(), std::size_t{1});
    QCOMPARE(m_record->rounds().front().result.bid, std::optional(89400));
    QCOMPARE(m_record->rounds().front().result.outcomeWords(), std::string("成交"));
    QCOMPARE(m_record->rounds().front().result.tries, 2);
    QCOMPARE(m_record->rounds().front().when.size(), std::string("2026-12-17 10:42:05").size());
}

void PracticeSessionTest::aStoppedRoundRecordsNothingAndLeavesNoTimer()
{
    QVERIFY(startMarch(kestrova::Plan{}));
    const auto timers = m_session->findChildren<QTimer *>();
    QVERIFY(std::any_of(timers.begin(), timers.end(), [](const QTimer *timer) { return timer->isActive(); }));
    advanceTo(20s);
    QVERIFY(m_session->stop());
    QVERIFY(!m_session->stop());
    QVERIFY(std::none_of(timers.begin(), timers.end(), [](const QTimer *timer) { return timer->isActive(); }));
    QSignalSpy finished(m_session.get(), &PracticeSession::finished);
    advanceTo(41s);
    QVERIFY(!finished.wait(200));
    QVERIFY(m_record->rounds().empty());
}

// Closing the window or the program before the close: a taken bid has decided the round.
void PracticeSessionTest::aRoundWhoseBidWasTakenIsRecordedWhenItEndsEarly()
{
    const kestrova::Plan plan{48, 700, kestrova::Moment::inTenths(550), 5, false};
    QVERIFY(startMarch(plan));
    advanceTo(35s);
    QCOMPARE(m_session->enter("88900", {}), PracticeSession::Entry::Sent);
    QVERIFY(!m_session->finishIfDecided()); // on its way: the auction has not taken it yet
    advanceTo(36s);
    const auto decided = m_session->finishIfDecided();
    QVERIFY(decided && decided->record && decided->record->done);
    QVERIFY(!m_session->round());
    QCOMPARE(m_record->rounds().size(), std::size_t{1});
    QCOMPARE(m_record->rounds().front().result.outcomeWords(), std::string("差 400"));
    QCOMPARE(m_record->rounds().front().result.arrived, std::optional(kestrova::Moment::inTenths(555)));

    // A refused bid leaves the round open: it ends unrecorded.
    QVERIFY(startMarch(plan));
    advanceTo(35s);
    QCOMPARE(m_session->enter("89900", {}), PracticeSession::Entry::Sent);
    advanceTo(36s);
    QVERIFY(!m_session->finishIfDecided());
    QVERIFY(m_session->stop());
    QCOMPARE(m_record->rounds().size(), std::size_t{1});
}

// Sent at 54.95 s with 0.5 s of delay: the clock showed 11:29:54.9, and the bid arrives at
// 55.45 s, which it shows as 11:29:55.4. The result, the record's row and file, and its
// summary all say 54.9 and 55.4: sent 0.1 s before the plan's 55.0.
void PracticeSessionTest::everyMomentOfARoundIsCutToTheTenthItsClockShowed()
{
    QVERIFY(startMarch(kestrova::Plan{48, 700, kestrova::Moment::inTenths(550), 5, false}));
    advanceTo(34950ms);
    QCOMPARE(m_session->enter("89400", {}), PracticeSession::Entry::Sent);
    const PracticeSession::Finished round = finishedAt(40s);
    QVERIFY2(round.said.find("发出比计划早 0.1 秒；到达 11:29:55.4（延迟 0.5 秒）") != std::string::npos,
             round.said.c_str());
    const kestrova::PracticeRound &recorded = m_record->rounds().front();
    QCOMPARE(recorded.result.sent, std::optional(kestrova::Moment::inTenths(549)));
    QCOMPARE(recorded.result.arrived, std::optional(kestrova::Moment::inTenths(554)));
    const std::string line = kestrova::practiceFileLine(recorded);
    QVERIFY2(line.find(",54.9,55.4,") != std::string::npos, line.c_str());
    const std::string summary = kestrova::practiceSummary(m_record->rounds());
    QVERIFY2(summary.find("出价时刻 中位 早 0.1 秒") != std::string::npos, summary.c_str());
}

QTEST_GUILESS_MAIN(PracticeSessionTest)
#include "practice_session_test.moc"
