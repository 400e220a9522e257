#pragma once

#include "auction/chance_backtest.h"
#include "auction/plan.h"
#include "auction/plan_backtest.h"
#include "auction/send_timing.h"
#include "auction/typing_time.h"
#include "data/month_table.h"

#include <QWidget>

#include <optional>
#include <vector>

class BestPlansModel;
class DelayRangeFields;
class PlanHeatMapModel;
class PlanSettingsStore;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

// "方案回测": every plan tried on the months in use under the auction's bid rules and the
// bidder's timing (the send error measured in practice, the delay range of the plan
// settings: changed here, it is changed there, and changed elsewhere, it is followed). For the
// chosen watch second, a heat map of amount by submit moment, each cell the months the plan
// is expected to win; below it what choosing the best plan wins on a month it has not seen,
// and 最佳方案, the plans ranked for the next month.
// Choosing one of those shows it in the map; 练习这个方案 takes the map's current plan to the
// replay. Ctrl+C copies either table, its menu saves it as CSV; Esc closes the window.
class PlanTestWindow : public QWidget {
    Q_OBJECT

public:
    explicit PlanTestWindow(PlanSettingsStore &settings, QWidget *parent = nullptr);

    void setMonths(const kestrova::MonthTable &table);
    // The user's typing time: plans that leave less are not shown as possible.
    void setTypingTime(const kestrova::TypingTime &typing);
    // The user's send error, as practice measures it.
    void setSendError(const kestrova::SendError &error);

signals:
    void practisePlan(const kestrova::Plan &plan);
    void rulesAsked();

private:
    // Tries every plan again: the months or the rules changed.
    void retry();
    // Works the chances again: the timing changed.
    void retime();
    // The user changed the delay range here: it is the plan settings'.
    void storeDelays();
    // The plan settings changed: their range is shown when it is not the one shown already
    // (a change of this window's own, come back, changes nothing).
    void followDelays();
    kestrova::SendTiming timing() const;
    // The delay a plan chosen here is practised with: the middle of the range, in tenths.
    int delayTenths() const;
    void showMap();
    void showBestPlans();
    // The map's current cell is the plan described.
    void showCurrentPlan();
    void describeCurrentPlan();
    void showBestPlan(const QModelIndex &index);
    void practiseCurrentPlan();
    void copyTable(const QTableView &table, const QString &rowTitle);
    void saveTable(const QTableView &table, const QString &rowTitle, const QString &fileName);

    PlanSettingsStore &m_settings;
    std::vector<kestrova::Month> m_months;
    kestrova::TypingTime m_typing;
    kestrova::SendError m_sendError;
    std::optional<kestrova::PlanBacktest> m_backtest;  // the map's layout
    std::optional<kestrova::ChanceBacktest> m_chances; // every figure shown
    QSpinBox *m_watch;
    DelayRangeFields *m_delays;
    QLabel *m_rules;
    PlanHeatMapModel *m_mapModel;
    QTableView *m_map;
    QLabel *m_leaveOneOut;
    BestPlansModel *m_bestModel;
    QTableView *m_best;
    QLabel *m_plan;
    QPushButton *m_practise;
    // The plan the line describes and 练习这个方案 takes: the map's current cell, or a best
    // plan chosen whose submit moment falls between the map's rows.
    std::optional<kestrova::Plan> m_current;
};
