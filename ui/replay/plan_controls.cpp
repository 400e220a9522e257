/*
 * Keeps a row of boxes and the plan settings in step: a change in a box goes to the store through
 * remember, and a change in the store comes back through showSettings. Signals are blocked while
 * the boxes are filled, so showing does not count as a change by the user. planForRound reads the
 * boxes for one round and draws its delay at random from the range, while the stored plan carries
 * the middle of that range.
 */
#include "ui/replay/plan_controls.h"

#include "auction/plan_backtest.h"
#include "data/moment.h"
#include "model/plan_settings.h"
#include "ui/common/delay_range_fields.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

template <typename SpinBox>
SpinBox *spinBox(QWidget *parent, const char *name, double minimum, double maximum, double step, const QString &suffix)
{
    auto *box = new SpinBox(parent);
    box->setObjectName(QLatin1String(name));
    using Value = decltype(box->value());
    // The limits arrive as double and are cast to the box's own value type, so one helper serves
    // both the whole-number and the decimal boxes.
    box->setRange(static_cast<Value>(minimum), static_cast<Value>(maximum));
    box->setSingleStep(static_cast<Value>(step));
    box->setSuffix(suffix);
    // remember then runs once a number is finished, not at every key, so half-typed values are not
    // stored.
    box->setKeyboardTracking(false);
    return box;
}

} // namespace

PlanControls::PlanControls(PlanSettingsStore &settings, QWidget *parent)
    : QGroupBox(QStringLiteral("按方案出价"), parent), m_settings(settings),
      m_watch(spinBox<QSpinBox>(this, "spnPlanWatch", kestrova::FirstRowSecond, kestrova::LastSecondBeforeClose, 1,
                                QStringLiteral(" 秒"))),
      m_add(spinBox<QSpinBox>(this, "spnPlanAdd", kestrova::PlanBacktest::AmountStep,
                              kestrova::PlanBacktest::LargestAmount, kestrova::PlanBacktest::AmountStep, QString())),
      m_submit(spinBox<QDoubleSpinBox>(this, "spnPlanSubmit", kestrova::FirstMoment.secondsPast1129(),
                                       kestrova::LastMomentBeforeClose.secondsPast1129(), 0.1, QStringLiteral(" 秒"))),
      m_delays(new DelayRangeFields("spnReplayDelayFrom", "spnReplayDelayTo", settings.delays(), this)),
      m_code(new QCheckBox(QStringLiteral("验证码"), this))
{
    setObjectName(QStringLiteral("grpReplayPlan"));
    setCheckable(true);
    m_add->setStepType(QAbstractSpinBox::DefaultStepType);
    m_submit->setDecimals(1);
    m_code->setObjectName(QStringLiteral("chkReplayCode"));

    // The boxes are filled before any signal is connected, so opening the controls stores nothing.
    showSettings();

    auto *layout = new QHBoxLayout(this);
    const auto add = [this, layout](const QString &label, QWidget *field) {
        auto *caption = new QLabel(label, this);
        caption->setBuddy(field);
        layout->addWidget(caption);
        layout->addWidget(field);
    };
    add(QStringLiteral("看价(&W)"), m_watch);
    add(QStringLiteral("加价(&A)"), m_add);
    add(QStringLiteral("出价(&T)"), m_submit);
    add(QStringLiteral("网络延迟(&L)"), m_delays);
    layout->addWidget(m_code);
    layout->addStretch();

    connect(&m_settings, &PlanSettingsStore::planChanged, this, &PlanControls::showSettings);
    connect(this, &QGroupBox::toggled, this, &PlanControls::remember);
    connect(m_watch, &QSpinBox::valueChanged, this, &PlanControls::remember);
    connect(m_add, &QSpinBox::valueChanged, this, &PlanControls::remember);
    connect(m_submit, &QDoubleSpinBox::valueChanged, this, &PlanControls::remember);
    connect(m_delays, &DelayRangeFields::rangeChanged, this, &PlanControls::remember);
    connect(m_code, &QCheckBox::toggled, this, &PlanControls::remember);
}

// An unchecked group means the round is played without a plan. A 750 in the amount box is played
// as 700, since the integer division drops the rest, though remember stores the 750 as it stands.
std::optional<kestrova::Plan> PlanControls::planForRound() const
{
    if (!isChecked())
        return std::nullopt;
    // The amount in whole hundreds, as the rise table counts it.
    const int add = m_add->value() / 100 * 100;
    const kestrova::DelayRange range = m_delays->range();
    // bounded leaves out its upper limit, so the 1 added lets the longest delay come up: a range
    // of 2 to 8 tenths draws from 2 to 8, and one of 5 to 5 gives 5.
    const int delay = QRandomGenerator::global()->bounded(range.shortestTenths(), range.longestTenths() + 1);
    return kestrova::Plan{m_watch->value(), add, submit(), delay, m_code->isChecked()};
}

void PlanControls::usePlan(int watchSecond, int add)
{
    // Starts from a copy of the stored plan, so its submit moment, delay and code setting stay as
    // they were.
    kestrova::Plan plan = m_settings.plan();
    plan.watchSecond = watchSecond;
    plan.add = add;
    // The true turns playing to the plan on, even if the group was unchecked.
    m_settings.setPlan({true, plan});
}

void PlanControls::showSettings()
{
    const kestrova::Plan &plan = m_settings.plan();
    // Without the blockers the first box set would run remember while the others still hold old
    // values, and that mixture would overwrite the plan being shown.
    const QSignalBlocker blockThis(this);
    const QSignalBlocker blockWatch(m_watch);
    const QSignalBlocker blockAdd(m_add);
    const QSignalBlocker blockSubmit(m_submit);
    const QSignalBlocker blockCode(m_code);
    setChecked(m_settings.playedToPlan());
    m_watch->setValue(plan.watchSecond);
    m_add->setValue(plan.add);
    m_submit->setValue(plan.submit.secondsPast1129());
    m_delays->showRange(m_settings.delays());
    m_code->setChecked(plan.code);
}

void PlanControls::remember()
{
    // The plan's own delay, as the backtest and the day state it, is the middle of the range.
    // Read before either is stored: each store shows the settings again in the boxes.
    const kestrova::DelayRange range = m_delays->range();
    const PlanSettings wanted{isChecked(),
                              {m_watch->value(), m_add->value(), submit(), range.middleTenths(), m_code->isChecked()}};
    // Showing the settings after this store puts the old plan back in the boxes. wanted still
    // holds what the user entered, and storing it next brings that back.
    m_settings.setDelays(range);
    m_settings.setPlan(wanted);
}

kestrova::Moment PlanControls::submit() const
{
    // A decimal such as 55.3 has no exact double, so it is rounded to the nearest tenth, 553,
    // rather than cut, which could lose a tenth.
    return kestrova::Moment::inTenths(kestrova::nearestTenths(m_submit->value()).value_or(0));
}
