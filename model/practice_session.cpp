/*
 * Plays one practice round at a time against a monotonic clock. start() puts a plain or a planned
 * round into m_round and starts two timers; both lead to tick(), which tells a bid's arrival, has
 * the display redrawn and, once the round is over, ends it and emits its result. Bids and codes
 * come in through bid() and enter(), judged at the moment of the key. A planned round that runs to
 * its end, or is already decided when finishIfDecided() is called, goes into the PracticeStore;
 * stop() by itself records nothing.
 */
#include "model/practice_session.h"

#include "auction/practice_record.h"
#include "model/practice_store.h"
#include "model/replay_clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>

namespace {

// The display is drawn afresh 25 times a second; the end of a round has a timer of its own.
constexpr int TickMs = 40;

std::string confirmationCode()
{
    // The upper bound is exclusive, so 0 to 9999 is drawn, and zeros fill it to four digits: 42
    // becomes "0042".
    return QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(10000), 4, 10, QLatin1Char('0')).toStdString();
}

} // namespace

PracticeSession::PracticeSession(PracticeStore &record, QObject *parent)
    : QObject(parent), m_record(record), m_ticker(new QTimer(this)), m_end(new QTimer(this))
{
    m_ticker->setTimerType(Qt::PreciseTimer);
    m_ticker->setInterval(TickMs);
    connect(m_ticker, &QTimer::timeout, this, &PracticeSession::tick);
    m_end->setTimerType(Qt::PreciseTimer);
    m_end->setSingleShot(true);
    // With ticks 40 ms apart the end could be noticed that much late; this timer brings one more
    // tick close to the end itself.
    connect(m_end, &QTimer::timeout, this, &PracticeSession::tick);
    // The windows are not closed one by one when the program ends.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &PracticeSession::finishIfDecided);
}

std::chrono::nanoseconds PracticeSession::elapsed() const { return replayClockNow() - m_startedAt; }

// The pointer leads into m_round, so it must not be kept past stop() or the next start(), which
// destroy what it points to.
const kestrova::replay::Round *PracticeSession::round() const
{
    if (const auto *planned = std::get_if<kestrova::replay::PlannedRound>(&m_round))
        return &planned->round();
    return std::get_if<kestrova::replay::Round>(&m_round);
}

const kestrova::replay::PlannedRound *PracticeSession::planned() const
{
    return std::get_if<kestrova::replay::PlannedRound>(&m_round);
}

bool PracticeSession::start(const std::vector<kestrova::Month> &months, std::optional<std::size_t> month, double speed,
                            const std::optional<kestrova::Plan> &plan, const kestrova::BidRules &rules,
                            const kestrova::SendTiming &timing)
{
    if (round() || months.empty())
        return false;
    const bool hidden = !month;
    // An empty list was turned away above, so the bound is at least 1. A given month past the end
    // makes at() throw before m_round is changed.
    const std::size_t chosen =
        hidden ? static_cast<std::size_t>(QRandomGenerator::global()->bounded(static_cast<int>(months.size())))
               : *month;
    if (plan)
        m_round.emplace<kestrova::replay::PlannedRound>(months.at(chosen), speed, hidden, *plan, rules, timing,
                                                        confirmationCode);
    else
        m_round.emplace<kestrova::replay::Round>(months.at(chosen), speed, hidden);
    m_startedAt = replayClockNow();
    // Left at 1 from the last round, it would equal tries() after the new round's first bid, and
    // that bid's arrival would go untold.
    m_toldTries = 0;
    // Real time shrinks as the speed grows: at speed 2 the timer runs RoundSeconds * 500 ms. The
    // speed must be above zero. The cast drops a fraction of a millisecond, so the timer may fire
    // just early; tick() then finds the round not over, and a later tick of m_ticker ends it.
    m_end->start(static_cast<int>(kestrova::replay::RoundSeconds * 1000 / speed));
    m_ticker->start();
    return true;
}

bool PracticeSession::stop()
{
    if (!round())
        return false;
    m_round.emplace<std::monostate>();
    m_ticker->stop();
    m_end->stop();
    return true;
}

std::optional<PracticeSession::Finished> PracticeSession::finishIfDecided()
{
    const kestrova::replay::PlannedRound *round = planned();
    // The result goes back to the caller alone: finished() is not emitted on this path.
    if (!round || round->step(elapsed()) != kestrova::replay::PlannedRound::Step::Taken)
        return std::nullopt;
    // Ended before it is recorded: nothing the recording does can end it again.
    const kestrova::replay::PlannedRound ended = *round;
    stop();
    return finishPlanned(ended);
}

bool PracticeSession::bid()
{
    auto *plain = std::get_if<kestrova::replay::Round>(&m_round);
    return plain && plain->bid(elapsed());
}

// Read once, at the key: a bid counts from the press.
PracticeSession::Entry PracticeSession::enter(const std::string &bid, const std::string &code)
{
    auto *round = std::get_if<kestrova::replay::PlannedRound>(&m_round);
    if (!round)
        return Entry::Ignored;
    const std::chrono::nanoseconds now = elapsed();
    using Step = kestrova::replay::PlannedRound::Step;
    // The moment that picks the step is also handed to enterBid() or enterCode(), so the round
    // cannot move on between the two calls.
    switch (round->step(now)) {
    case Step::TypingBid: {
        using Entered = kestrova::replay::PlannedRound::BidEntered;
        switch (round->enterBid(bid, now)) {
        case Entered::NotFiveDigits: return Entry::BidRefused;
        case Entered::NotWholeStep: return Entry::NotWholeStep;
        case Entered::CodeAsked: return Entry::CodeAsked;
        case Entered::Sent: return Entry::Sent;
        case Entered::Ignored: break;
        }
        break;
    }
    case Step::TypingCode: return round->enterCode(code, now) ? Entry::Sent : Entry::CodeRefused;
    case Step::Sent:
    case Step::Taken:
    case Step::Over: break;
    }
    return Entry::Ignored;
}

void PracticeSession::tick()
{
    if (!round())
        return;
    tellArrival();
    emit ticked();
    // Asked again, since a slot of bidArrived or ticked may have stopped the round.
    if (!round() || !round()->over(elapsed()))
        return;
    // Ended before it is recorded: nothing the recording does can end it again.
    const auto ended = m_round;
    stop();
    const auto *plan = std::get_if<kestrova::replay::PlannedRound>(&ended);
    const Finished finished = plan ? finishPlanned(*plan) : finishPlain(std::get<kestrova::replay::Round>(ended));
    // The local variable hides the signal of the same name, hence this->.
    emit this->finished(finished);
}

void PracticeSession::tellArrival()
{
    const kestrova::replay::PlannedRound *round = planned();
    if (!round || round->tries() == m_toldTries || round->round().over(elapsed()))
        return;
    // None until the bid has arrived; m_toldTries then stays behind, so the next tick asks again.
    const std::optional<kestrova::BidJudgement> judged = round->judged(elapsed());
    if (!judged)
        return;
    // Counted before the signal goes out: a slot that lets events run can bring tick() back here,
    // and the bid would be told twice.
    m_toldTries = round->tries();
    const std::string arrived = round->arrival()->clockText() + " 到达：";
    if (judged->taken())
        emit bidArrived(true, QString::fromStdString(arrived + "出价有效，等待收盘"));
    else
        emit bidArrived(false, QString::fromStdString(arrived + round->refusal(*judged) + "，请重新出价"));
}

PracticeSession::Finished PracticeSession::finishPlain(const kestrova::replay::Round &round) const
{
    const kestrova::replay::Result result = round.result();
    return {result.header + "：" + result.describe(), result, std::nullopt};
}

// The row is the round as a plain one shows it: the moment the bid was sent, the price
// shown then, the close, the rise from that price.
PracticeSession::Finished PracticeSession::finishPlanned(const kestrova::replay::PlannedRound &round)
{
    const QString when = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The time kept is that of the round's end, not its start. A save that fails does not hold
    // back the result: what add() came to travels along in the Finished.
    const Outcome recorded = m_record.add({when.toStdString(), round.round().speed(), round.result()});
    return {round.round().month().header + "：" + round.describe(), round.plainResult(), recorded};
}
