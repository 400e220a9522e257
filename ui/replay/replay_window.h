#pragma once

#include "data/month_table.h"
#include "model/practice_session.h"
#include "ui/common/side_window.h"
#include "ui/replay/round_display.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <optional>
#include <vector>

class BidEntry;
class PlanControls;
class PlanSettingsStore;
class PracticeLogWindow;
class PracticeStore;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class ReplayResultsModel;

// "回放练习": replays a month's closing minute in real time, a clock and the price of each
// second, and lets the user mark the moment they would have bid; when the round ends it
// shows the price at that moment, the close and the rise in between. With a plan (按方案出价)
// the bid is made as on a bidding site instead: the price read at the plan's second, the
// bid typed, a code typed, the bid arriving the network's delay after it is sent; each such
// round goes into the practice record. The rounds themselves are the window's session's;
// the window draws what it says. Space starts a round, Enter bids (or enters what was typed), Esc
// stops it.
class ReplayWindow : public QWidget {
    Q_OBJECT

public:
    // Planned rounds go into `practice`; the plan is that of `settings`.
    ReplayWindow(PracticeStore &practice, PlanSettingsStore &settings, QWidget *parent = nullptr);

    void setMonths(const kestrova::MonthTable &table);
    // Rounds from now on are played to a plan that reads the price at `watchSecond` and
    // adds `add`.
    void usePlan(int watchSecond, int add);
    // The last round's result and prices go, unless a round runs (it is the bidder's): a
    // new plan is coming.
    void forgetLastRound()
    {
        if (m_start->isEnabled()) {
            m_result->clear();
            m_display.forgetPrices();
        }
    }

signals:
    // Each time the clock is shown afresh, and when a round has ended (not when stopped).
    void clockShown();
    void roundEnded();
    // The auction's bid rules are to be shown for a change (出价规则…).
    void rulesAsked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void start();
    void bid();
    // Enter in a planned round: the bid typed, or the code.
    void enterTyped();
    void stop();
    void escape();
    void showTime();
    void finish(const PracticeSession::Finished &round);
    void showArrival(bool taken, const QString &said);
    void showPracticeLog();
    void setRunning(bool running);
    void copyResults();

    std::vector<kestrova::Month> m_months;
    PracticeSession *m_session;
    QComboBox *m_month;
    QComboBox *m_speed;
    QPushButton *m_start;
    QPushButton *m_bid;
    QPushButton *m_stop;
    RoundDisplay m_display;
    QLabel *m_result;
    PlanSettingsStore &m_settings;
    PlanControls *m_plan;
    BidEntry *m_bidEntry;
    QTableView *m_results;
    ReplayResultsModel *m_resultsModel;
    SideWindow<PracticeLogWindow> m_log;
};
