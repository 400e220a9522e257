#pragma once

#include "auction/send_timing.h"
#include "clock/day_cues.h"
#include "data/month_table.h"
#include "model/day_clock.h"

#include <QTimer>
#include <QWidget>

#include <vector>

class DayServersStore;
class PlanSettingsStore;
class QCheckBox;
class QLabel;
class QLineEdit;
class TimeCheck;

// 当天: what a bidder keeps beside the auction's page on the day. Beijing's time to a tenth
// on a clock checked against time servers (grey while unchecked), the plan of the plan
// settings with how it did on the months in use, countdowns to its watch second and to the
// moment to send (each with a short sound, when asked, and a flash), and the bid to type
// for the price seen at the watch second, with the prices it must fall near. Small enough to
// sit beside a browser, on top of it when asked; every control by keyboard; Esc closes.
class DayWindow : public QWidget {
    Q_OBJECT

public:
    DayWindow(PlanSettingsStore &settings, DayServersStore &servers, TimeCheck &checker, DayClock clock = DayClock(),
              QWidget *parent = nullptr);

    void setMonths(const kestrova::MonthTable &table);
    // The bidder's send error, as practice measured it: the plan's expected figure assumes it.
    void setSendError(const kestrova::SendError &error);
    // Asks the servers again now (a check under way is left to finish).
    void checkTime();

    // How often the servers are asked again, but in the closing minute.
    static constexpr int CheckEveryMs = 10 * 60 * 1000;

signals:
    // A countdown reached its moment: the sound and the flash are given.
    void reached(const QString &countdown);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showTime();
    void showPlan();
    void showBid();
    void editServers();
    void fitTexts();
    // Tells a countdown's moment: a sound when asked, a flash, reached().
    void tellReached(QLabel *label);

    PlanSettingsStore &m_settings;
    DayServersStore &m_servers;
    TimeCheck &m_checker;
    DayClock m_clock;
    std::vector<kestrova::Month> m_months;
    kestrova::SendError m_sendError;
    QLabel *m_time;
    QLabel *m_offset;
    QLabel *m_plan;
    QLabel *m_watch;
    QLabel *m_send;
    QLineEdit *m_price;
    QString m_priceShown; // the price the bid shown is for
    QString m_priceCut;   // what to say of a paste cut to the box's digits, with its bid
    QLabel *m_bid;
    QLabel *m_window;
    QCheckBox *m_sound;
    QCheckBox *m_onTop;
    QTimer m_ticker;
    QTimer m_recheck;
    kestrova::day::DayCues m_cues;
};
