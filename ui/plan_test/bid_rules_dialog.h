#pragma once

#include "auction/send_timing.h"
#include "auction/typing_time.h"

#include <QDialog>

class DelayRangeFields;
class PlanSettingsStore;
class QSpinBox;

// "出价规则": the auction's bid window and step that every plan is judged by, with what
// they stand for, the network delay range beside them, and the user's typing time and send
// error as the practice record measures them (the send error: each planned round's send
// minus the plan's moment). OK keeps the rules and the range in the plan settings, which
// every window judging a plan follows; Cancel changes nothing.
class BidRulesDialog : public QDialog {
    Q_OBJECT

public:
    BidRulesDialog(PlanSettingsStore &settings, const kestrova::TypingTime &typing,
                   const kestrova::SendError &sendError, QWidget *parent = nullptr);

    void accept() override;

private:
    PlanSettingsStore &m_settings;
    QSpinBox *m_window;
    QSpinBox *m_step;
    DelayRangeFields *m_delays;
};
