#pragma once

#include "auction/planned_round.h"
#include "model/outcome.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class PracticeStore;

// The rounds of 回放练习, without a window: the one round running, plain or played to a
// plan, its clock and its timers; the hidden month and the confirmation code drawn; the
// bid and the code entered; and each finished round described and, when it was played to
// a plan, stamped and kept in the practice record. The clock is read from the replay's
// monotonic clock at every update and every key, never counted from timer ticks; the
// timers run only while a round does.
class PracticeSession : public QObject {
    Q_OBJECT

public:
    // Rounds played to a plan go into `record`.
    explicit PracticeSession(PracticeStore &record, QObject *parent = nullptr);

    PracticeStore &record() const { return m_record; }

    // Starts a round on `month` of `months`, or on one drawn at random and hidden until the
    // round is over when `month` is none; with a plan, played to it under `rules`, its result
    // stating the plan's chance under `timing`. False when a round is running already or there
    // is no month.
    bool start(const std::vector<kestrova::Month> &months, std::optional<std::size_t> month, double speed,
               const std::optional<kestrova::Plan> &plan, const kestrova::BidRules &rules = {},
               const kestrova::SendTiming &timing = {});
    // Ends the round early, recording nothing; false when none was running.
    bool stop();

    // The round running, plain or planned; none between rounds.
    const kestrova::replay::Round *round() const;
    // The round running when it is played to a plan.
    const kestrova::replay::PlannedRound *planned() const;
    // The time since the round running started, now, by the replay's clock.
    std::chrono::nanoseconds elapsed() const;

    // A plain round's bid, now: false when refused (one a round).
    bool bid();
    // What came of Enter in a planned round.
    enum class Entry {
        Ignored,      // no planned round is waiting for what was typed
        BidRefused,   // not five digits: it stays, to be finished
        NotWholeStep, // not in whole steps (整百): it stays, to be mended
        CodeAsked,    // the bid is taken; the code is to be typed
        CodeRefused,  // not the code shown: to be typed again
        Sent,         // the bid went out
    };
    // Enter, now, with `bid` and `code` as typed: whichever the round waits for is taken.
    Entry enter(const std::string &bid, const std::string &code);

    // A round that has ended.
    struct Finished {
        std::string said;              // "3月：11:29:52.4 出价，…"
        kestrova::replay::Result row;  // the round as the list of rounds shows it
        std::optional<Outcome> record; // a planned round: what keeping it in the record came to
    };
    // Its window closes, or the program ends, before the close: a planned round whose bid
    // was taken is decided (the close is in the data), and ends now, kept in the record as
    // the close will judge it. None, and the round left as it is, when no round is decided.
    std::optional<Finished> finishIfDecided();

signals:
    // The clock moved on: a round's display is drawn afresh.
    void ticked();
    // A planned round's bid arrived: taken (it stands until the close), or refused and to be
    // typed again; `said` says which, and why.
    void bidArrived(bool taken, const QString &said);
    // The round ran to 11:30:00 (not when stopped), after its last tick.
    void finished(const PracticeSession::Finished &round);

private:
    void tick();
    // Tells how the last bid sent was taken, once it has arrived.
    void tellArrival();
    Finished finishPlain(const kestrova::replay::Round &round) const;
    Finished finishPlanned(const kestrova::replay::PlannedRound &round);

    PracticeStore &m_record;
    std::variant<std::monostate, kestrova::replay::Round, kestrova::replay::PlannedRound> m_round;
    std::chrono::nanoseconds m_startedAt{};
    int m_toldTries = 0; // the bids whose arrival has been told
    QTimer *m_ticker;
    QTimer *m_end;
};
