/*
 * Runs the practice window: it turns buttons and keys into calls on a PracticeSession and shows
 * what comes back. The session reports through signals: ticked refreshes the display, bidArrived
 * updates the typed entry, and finished brings the result. Whether a round is on, and whether it
 * is planned, is asked of the session and not stored here. A plain round is bid with one press,
 * while a planned one goes through BidEntry; setRunning switches the controls between idle and
 * playing.
 */
#include "ui/replay/replay_window.h"

#include "auction/measured_send_error.h"
#include "model/plan_settings.h"
#include "model/practice_store.h"
#include "ui/common/message_boxes.h"
#include "ui/common/model_records.h"
#include "ui/common/widget_commands.h"
#include "ui/replay/bid_entry.h"
#include "ui/replay/plan_controls.h"
#include "ui/replay/practice_log_window.h"
#include "ui/replay/replay_curve.h"
#include "ui/replay/replay_results_model.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>

namespace {

const double Speeds[] = {0.5, 1.0, 2.0};

} // namespace

ReplayWindow::ReplayWindow(PracticeStore &practice, PlanSettingsStore &settings, QWidget *parent)
    : QWidget(parent, Qt::Window), m_session(new PracticeSession(practice, this)), m_month(new QComboBox(this)),
      m_speed(new QComboBox(this)), m_start(new QPushButton(QStringLiteral("开始"), this)),
      m_bid(new QPushButton(QStringLiteral("出价"), this)), m_stop(new QPushButton(QStringLiteral("停止"), this)),
      m_display(this), m_result(new QLabel(this)), m_settings(settings), m_plan(new PlanControls(settings, this)),
      m_bidEntry(new BidEntry(this)), m_results(new QTableView(this)), m_resultsModel(new ReplayResultsModel(this))
{
    setObjectName(QStringLiteral("replayWindow"));
    setWindowTitle(QStringLiteral("回放练习"));
    m_month->setObjectName(QStringLiteral("cmbReplayMonth"));
    m_speed->setObjectName(QStringLiteral("cmbReplaySpeed"));
    m_start->setObjectName(QStringLiteral("btnReplayStart"));
    m_bid->setObjectName(QStringLiteral("btnReplayBid"));
    m_stop->setObjectName(QStringLiteral("btnReplayStop"));
    m_result->setObjectName(QStringLiteral("lblReplayResult"));
    m_result->setTextFormat(Qt::PlainText);
    m_result->setWordWrap(true);
    m_results->setObjectName(QStringLiteral("replayResults"));
    m_results->setModel(m_resultsModel);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_results->setTabKeyNavigation(false); // Tab goes on to the buttons
    m_results->verticalHeader()->hide();
    m_results->horizontalHeader()->setStretchLastSection(true);
    // The number travels as item data, which start reads back, so the label is only for show.
    for (const double speed : Speeds)
        m_speed->addItem(QStringLiteral("%1×").arg(speed), speed);
    // Index 1 is 1.0 in Speeds; a speed put before it would change the default.
    m_speed->setCurrentIndex(1);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("月份"), this), 0, 0);
    layout->addWidget(m_month, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("速度"), this), 0, 2);
    layout->addWidget(m_speed, 0, 3);
    layout->addWidget(m_start, 0, 4);
    layout->addWidget(m_bid, 0, 5);
    layout->addWidget(m_stop, 0, 6);
    layout->addWidget(m_display.header(), 1, 0, 1, 2);
    layout->addWidget(m_display.clock(), 2, 0, 1, 3);
    layout->addWidget(m_display.price(), 3, 0, 1, 3);
    layout->addWidget(m_display.curve(), 2, 3, 2, 4);
    layout->addWidget(m_plan, 4, 0, 1, 7);
    layout->addWidget(m_bidEntry, 5, 0, 1, 5);
    layout->addWidget(m_display.watched(), 5, 5, 1, 2);
    layout->addWidget(m_result, 6, 0, 1, 7);
    layout->addWidget(m_results, 7, 0, 1, 7);
    auto *log = new QPushButton(QStringLiteral("练习记录…"), this);
    log->setObjectName(QStringLiteral("btnPracticeLog"));
    auto *rules = new QPushButton(QStringLiteral("出价规则…"), this);
    rules->setObjectName(QStringLiteral("btnBidRules"));
    layout->addWidget(rules, 8, 5);
    layout->addWidget(log, 8, 6);
    resize(760, 640);

    // The round's buttons take no focus, so that Space, Enter and Esc always mean start, bid and stop.
    for (QPushButton *button : {m_start, m_bid, m_stop})
        button->setFocusPolicy(Qt::NoFocus);
    setTabOrder(rules, log); // as they stand; the window's keys are shortcuts, ahead of them
    connect(m_start, &QPushButton::clicked, this, &ReplayWindow::start);
    // A bid counts from the press, not from the release or the next update.
    connect(m_bid, &QPushButton::pressed, this, &ReplayWindow::bid);
    connect(m_stop, &QPushButton::clicked, this, &ReplayWindow::stop);
    // Shortcuts work wherever the focus is in the window and whether or not the matching button is
    // enabled. The slots can therefore be called at the wrong time, and rely on the session's
    // return value to do nothing then.
    connect(new QShortcut(Qt::Key_Space, this), &QShortcut::activated, this, &ReplayWindow::start);
    for (const int key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &ReplayWindow::bid);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &ReplayWindow::escape);

    addCopyCommand(m_results, "actCopyReplayResults", this, &ReplayWindow::copyResults);
    addCommand(m_results, "actPracticeLog", QStringLiteral("练习记录(&H)…"), this, &ReplayWindow::showPracticeLog);
    connect(log, &QPushButton::clicked, this, &ReplayWindow::showPracticeLog);
    connect(rules, &QPushButton::clicked, this, &ReplayWindow::rulesAsked);
    m_results->setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(m_session, &PracticeSession::ticked, this, &ReplayWindow::showTime);
    connect(m_session, &PracticeSession::finished, this, &ReplayWindow::finish);
    connect(m_session, &PracticeSession::bidArrived, this, &ReplayWindow::showArrival);
    setRunning(false);
    // What was wrong with the stored record is told once the window shows.
    if (!practice.startupProblem().isEmpty()) {
        // The zero timer waits for the event loop, so the message does not hold up the
        // constructor, and with this window as its context it is dropped if the window goes first.
        QTimer::singleShot(0, this, [this] {
            showMessageBox(this, QMessageBox::Warning, applicationTitle(), m_session->record().startupProblem());
        });
    }
}

void ReplayWindow::setMonths(const kestrova::MonthTable &table)
{
    const std::vector<kestrova::Month> &months = table.months();
    // The copy has the order of the box's entries, so an index in the box is also an index into
    // m_months.
    m_months = months;
    m_month->clear();
    for (const kestrova::Month &month : months)
        m_month->addItem(QString::fromStdString(month.header));
    // Comes last, one place past the months, which is how start recognises it.
    m_month->addItem(QStringLiteral("随机（隐藏）"));
}

void ReplayWindow::usePlan(int watchSecond, int add) { m_plan->usePlan(watchSecond, add); }

void ReplayWindow::start()
{
    // With 12 months, entries 0 to 11 are months and 12 is the hidden one.
    const bool hidden = m_month->currentIndex() >= static_cast<int>(m_months.size());
    // Each call draws a new delay, so the plan is fetched once and used both for the session and
    // for the checks below.
    const std::optional<kestrova::Plan> plan = m_plan->planForRound();
    // The timing every plan figure assumes, as the rise table and 方案回测 state it.
    const kestrova::SendTiming timing{kestrova::sendErrorOf(m_session->record().rounds()), m_settings.delays()};
    // Nothing in the window changes until the session has accepted the round, so a refused start
    // leaves the last result on display. The hidden entry passes no index, and the month is then
    // learned from the session's round.
    if (!m_session->start(m_months, hidden ? std::nullopt : std::optional<std::size_t>(m_month->currentIndex()),
                          m_speed->currentData().toDouble(), plan, m_settings.rules(), timing))
        return;
    m_display.start(m_session->round()->month());
    m_result->clear();
    setRunning(true);
    if (plan) {
        // Has to follow setRunning(true), which enables this button for any round.
        m_bid->setEnabled(false); // the bid is typed
        m_bidEntry->awaitBid();
    }
    // Shows the opening moment without waiting for the first tick.
    showTime();
}

void ReplayWindow::bid()
{
    // In a planned round each press hands over what has been typed, and more than one may be
    // needed, as when a code is asked for. In a plain round the button goes dead once the session
    // takes the bid.
    if (m_session->planned())
        enterTyped();
    else if (m_session->bid())
        m_bid->setEnabled(false);
}

void ReplayWindow::enterTyped()
{
    using Entry = PracticeSession::Entry;
    // Both fields go over on every press; the session decides which of them is due, and its answer
    // picks the state BidEntry is put in. This runs only after bid has found a planned round,
    // which is why planned() is dereferenced below without a check.
    switch (m_session->enter(m_bidEntry->bid().toStdString(), m_bidEntry->code().toStdString())) {
    case Entry::BidRefused: m_bidEntry->refuseBid(QStringLiteral("出价要五位数字")); break;
    case Entry::NotWholeStep:
        m_bidEntry->refuseBid(QStringLiteral("出价须为") +
                              QString::fromStdString(kestrova::stepWords(m_settings.rules().step)));
        break;
    case Entry::CodeAsked: m_bidEntry->askCode(QString::fromStdString(m_session->planned()->code())); break;
    case Entry::CodeRefused: m_bidEntry->refuseCode(); break;
    case Entry::Sent:
        // One decimal shows the delay in full, since it is drawn in tenths: 0.6 reads as 0.6 秒后到达.
        m_bidEntry->sent(QStringLiteral("%1 已发出，%2 秒后到达")
                             .arg(QString::fromStdString(m_session->planned()->sent()->clockText()))
                             .arg(m_session->planned()->plan().delaySeconds(), 0, 'f', 1));
        break;
    case Entry::Ignored: break;
    }
}

void ReplayWindow::stop()
{
    // Without a round to stop, the text of the last result must stay; closeEvent calls this on an
    // idle window too.
    if (!m_session->stop())
        return;
    m_result->setText(QStringLiteral("已停止，没有记录。"));
    setRunning(false);
}

void ReplayWindow::escape()
{
    // During a round Esc only stops it; the window closes on an Esc pressed when no round is on.
    if (m_session->round())
        stop();
    else
        close();
}

void ReplayWindow::showTime()
{
    // Without a round the last figures stay. The signal goes out after the display is updated, so
    // listeners find the new time already shown.
    if (const kestrova::replay::Round *round = m_session->round()) {
        m_display.show(*round, m_session->planned(), m_session->elapsed());
        emit clockShown();
    }
}

// The result in full and a row in the results; a planned round that could not be kept in
// the record says why.
void ReplayWindow::finish(const PracticeSession::Finished &round)
{
    // Puts the month's name in the header, which matters most after a round played on a hidden
    // month.
    m_display.header()->setText(QString::fromStdString(round.row.header));
    m_result->setText(QString::fromStdString(round.said));
    m_resultsModel->addResult(round.row);
    setRunning(false);
    // Comes after the row is added and the controls are released, so the window is already idle
    // while the message is up.
    if (round.record && !round.record->message.isEmpty())
        showMessageBox(this, QMessageBox::Warning, applicationTitle(), round.record->message);
    emit roundEnded();
}

void ReplayWindow::showArrival(bool taken, const QString &said)
{
    // A bid that was not taken reopens the entry, with the reason, so another can be typed.
    if (taken)
        m_bidEntry->sent(said);
    else
        m_bidEntry->reopen(said);
}

void ReplayWindow::showPracticeLog()
{
    // The log gets the store the session records into, so a round finished while it is open
    // appears there through roundsChanged.
    m_log.show([this] { return new PracticeLogWindow(m_session->record(), this); });
}

void ReplayWindow::setRunning(bool running)
{
    // Only the way to idle is handled here; start readies the display and the entry itself when a
    // round begins.
    if (!running) {
        m_bidEntry->stand();
        m_display.stand();
    }
    m_start->setEnabled(!running);
    m_bid->setEnabled(running);
    m_stop->setEnabled(running);
    // Month and speed are read once, in start, so changing them during a round would show
    // something other than what is being played.
    m_month->setEnabled(!running);
    m_speed->setEnabled(!running);
}

// The selected rounds, or all of them, with the column headers.
void ReplayWindow::copyResults() { copyRecords(guardedRecords(*m_resultsModel, selectionOf(*m_results).rows, {})); }

// A round ends with its window: no timer runs behind a closed window, and a round whose
// bid was taken is recorded. A minimised or covered window goes on playing, as the auction
// would.
void ReplayWindow::closeEvent(QCloseEvent *event)
{
    // A settled round goes through the same finish as one that ended by itself, so its row and any
    // saving problem are still shown. Any other round is dropped by stop, which does nothing when
    // none is on.
    if (const auto decided = m_session->finishIfDecided())
        finish(*decided);
    else
        stop();
    QWidget::closeEvent(event);
}
