#pragma once

#include "auction/plan.h"
#include "auction/send_timing.h"
#include "data/month_table.h"

#include <QWidget>

#include <optional>
#include <vector>

class PlanSettingsStore;
class QAction;
class QLabel;
class QPushButton;
class QTableView;
class RiseTableModel;

// "涨幅分布": for every base second, how many of the months in use each amount covers to
// the close, and the amounts that cover 75 %, 90 % and all of them. A window of its own
// beside the main window; it is rebuilt when the months in use change, not on every
// command. Double-clicking the row of a second that has a button shows that view in the
// main window. The current cell states the plan it stands for (at that second, add that
// amount, sent at the plan settings' moment) and how the auction's rules take it, which
// 练习这个方案 takes to the replay. Ctrl+C copies the selection; the context
// menu saves the table as CSV or as a picture, and the plan card as PDF; Esc closes it.
class RiseWindow : public QWidget {
    Q_OBJECT

public:
    explicit RiseWindow(PlanSettingsStore &settings, QWidget *parent = nullptr);

    void setMonths(const kestrova::MonthTable &table);
    // The table row the grid's view starts from, when it shows rises; that row is bold.
    void setViewBaseRow(std::optional<int> baseRow);
    // The user's send error, as practice measures it: the plan line's expected figure.
    void setSendError(const kestrova::SendError &error);

signals:
    // A row was double-clicked: the table row of its second.
    void baseRowChosen(int baseRow);
    // The plan of the current cell is to be practised: read at `watchSecond`, add `add`.
    void practisePlan(int watchSecond, int add);
    // The auction's rules are to be shown for a change (出价规则…).
    void rulesAsked();
    // Every plan is to be tried on the months (方案回测…).
    void planTestAsked();

private:
    // The plan of the current cell: its second and amount, sent and delayed as the plan
    // settings say; none when no amount cell is current.
    std::optional<kestrova::Plan> currentPlan() const;
    // States the plan of the current cell under the table.
    void showPlan();
    void practiseCurrentPlan();
    void copySelection();
    void saveCsv();
    void savePicture();
    void savePlanCard();

    PlanSettingsStore &m_settings;
    std::vector<kestrova::Month> m_months;
    kestrova::SendError m_sendError;
    RiseTableModel *m_model;
    QLabel *m_count;
    QTableView *m_table;
    QLabel *m_plan;
    QPushButton *m_practise;
    QAction *m_practiseAction;
};
