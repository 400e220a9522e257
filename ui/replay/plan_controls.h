#pragma once

#include "auction/plan.h"
#include "auction/send_timing.h"

#include <QGroupBox>

#include <optional>

class DelayRangeFields;
class PlanSettingsStore;
class QCheckBox;
class QDoubleSpinBox;
class QSpinBox;

// "按方案出价": the plan a round is played to, and the conditions it is practised under
// (the network's delay, a confirmation code). Unchecked, rounds are played with the plain
// bid button. What it shows is the plan of `settings`, and every change goes there.
class PlanControls : public QGroupBox {
    Q_OBJECT

public:
    explicit PlanControls(PlanSettingsStore &settings, QWidget *parent = nullptr);

    // The plan the next round plays to, its delay drawn (each tenth as likely) from the
    // range chosen; none when rounds are plain.
    std::optional<kestrova::Plan> planForRound() const;
    // Plays to a plan that reads the price at `watchSecond` and adds `add`.
    void usePlan(int watchSecond, int add);

private:
    // Shows the plan of the settings.
    void showSettings();
    void remember();
    // The submit moment chosen, to the tenth the box shows.
    kestrova::Moment submit() const;

    PlanSettingsStore &m_settings;
    QSpinBox *m_watch;
    QSpinBox *m_add;
    QDoubleSpinBox *m_submit;
    DelayRangeFields *m_delays;
    QCheckBox *m_code;
};
