#pragma once

#include "analysis/replay.h"

#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class ReplayCurve;
class ReplayResultsModel;

// "回放练习": replays a month's closing minute in real time, a clock and the price of each
// second, and lets the user mark the moment they would have bid; when the round ends it
// shows the price at that moment, the close and the rise in between. The clock is read
// from a monotonic clock at every update, never counted from timer ticks; a timer runs
// only while a round does. Space starts a round, Enter bids, Esc stops it.
class ReplayWindow : public QWidget {
    Q_OBJECT

public:
    explicit ReplayWindow(QWidget *parent = nullptr);

    void setMonths(const std::vector<kestrova::Month> &months);
    bool roundRunning() const { return m_round.has_value(); }

signals:
    // Each time the clock is shown afresh, and when a round has ended (not when stopped).
    void clockShown();
    void roundEnded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void start();
    void bid();
    void stop();
    void escape();
    void showTime();
    void finish();
    void setRunning(bool running);
    void copyResults();
    std::chrono::nanoseconds elapsed() const;

    std::vector<kestrova::Month> m_months;
    std::optional<kestrova::replay::Round> m_round;
    std::chrono::nanoseconds m_startedAt{};
    QComboBox *m_month;
    QComboBox *m_speed;
    QPushButton *m_start;
    QPushButton *m_bid;
    QPushButton *m_stop;
    QLabel *m_clock;
    QLabel *m_price;
    QLabel *m_header;
    ReplayCurve *m_curve;
    QLabel *m_result;
    QTableView *m_results;
    ReplayResultsModel *m_resultsModel;
    QTimer *m_ticker;
    QTimer *m_end;
};
