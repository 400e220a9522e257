#include "ui/replay/plan_controls.h"

#include "data/moment.h"
#include "model/plan_settings.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

template <typename SpinBox>
SpinBox *spinBox(QWidget *parent, const char *name, double minimum, double maximum, double step, const QString &suffix)
{
    auto *box = new SpinBox(parent);
    box->setObjectName(QLatin1String(name));
    using Value = decltype(box->value());
    box->setRange(static_cast<Value>(minimum), static_cast<Value>(maximum));
    box->setSingleStep(static_cast<Value>(step));
    box->setSuffix(suffix);
    box->setKeyboardTracking(false);
    return box;
}

} // namespace

PlanControls::PlanControls(const QString &settingsFile, QWidget *parent)
    : QGroupBox(QStringLiteral("按方案出价"), parent), m_settingsFile(settingsFile),
      m_watch(spinBox<QSpinBox>(this, "spnPlanWatch", kestrova::FirstRowSecond, kestrova::LastSecondBeforeClose, 1,
                                QStringLiteral(" 秒"))),
      m_add(spinBox<QSpinBox>(this, "spnPlanAdd", 0, 9900, 100, QString())),
      m_submit(spinBox<QDoubleSpinBox>(this, "spnPlanSubmit", kestrova::FirstMoment.secondsPast1129(),
                                       kestrova::LastMomentBeforeClose.secondsPast1129(), 0.1, QStringLiteral(" 秒"))),
      m_delay(spinBox<QDoubleSpinBox>(this, "spnReplayDelay", 0.0, 2.0, 0.1, QStringLiteral(" 秒"))),
      m_code(new QCheckBox(QStringLiteral("验证码"), this))
{
    setObjectName(QStringLiteral("grpReplayPlan"));
    setCheckable(true);
    m_add->setStepType(QAbstractSpinBox::DefaultStepType);
    m_submit->setDecimals(1);
    m_delay->setDecimals(1);
    m_code->setObjectName(QStringLiteral("chkReplayCode"));

    const PlanSettings remembered = readPlanSettings(m_settingsFile);
    setChecked(remembered.on);
    m_watch->setValue(remembered.plan.watchSecond);
    m_add->setValue(remembered.plan.add);
    m_submit->setValue(remembered.plan.submitSecond);
    m_delay->setValue(remembered.plan.delay);
    m_code->setChecked(remembered.plan.code);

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
    add(QStringLiteral("网络延迟(&L)"), m_delay);
    layout->addWidget(m_code);
    layout->addStretch();

    connect(this, &QGroupBox::toggled, this, &PlanControls::remember);
    connect(m_watch, &QSpinBox::valueChanged, this, &PlanControls::remember);
    connect(m_add, &QSpinBox::valueChanged, this, &PlanControls::remember);
    connect(m_submit, &QDoubleSpinBox::valueChanged, this, &PlanControls::remember);
    connect(m_delay, &QDoubleSpinBox::valueChanged, this, &PlanControls::remember);
    connect(m_code, &QCheckBox::toggled, this, &PlanControls::remember);
}

std::optional<kestrova::replay::Plan> PlanControls::plan() const
{
    if (!isChecked())
        return std::nullopt;
    // The amount in whole hundreds, as the rise table counts it.
    const int add = m_add->value() / 100 * 100;
    return kestrova::replay::Plan{m_watch->value(), add, m_submit->value(), m_delay->value(), m_code->isChecked()};
}

void PlanControls::usePlan(int watchSecond, int add)
{
    m_watch->setValue(watchSecond);
    m_add->setValue(add);
    setChecked(true);
}

void PlanControls::remember() const
{
    writePlanSettings(
        m_settingsFile,
        {isChecked(), {m_watch->value(), m_add->value(), m_submit->value(), m_delay->value(), m_code->isChecked()}});
}
