#include "model/plan_settings.h"

#include <QSettings>

namespace {

const QString WatchKey = QStringLiteral("plan/watch");
const QString OnKey = QStringLiteral("plan/on");
const QString AddKey = QStringLiteral("plan/add");
const QString SubmitKey = QStringLiteral("plan/submit");
const QString DelayKey = QStringLiteral("plan/delay");
const QString CodeKey = QStringLiteral("plan/code");
const QString WindowKey = QStringLiteral("rules/window");
const QString StepKey = QStringLiteral("rules/step");

// A whole number from the settings within [least, most]; `standard` for anything else.
int wholeIn(const QSettings &settings, const QString &key, int least, int most, int standard)
{
    bool isNumber = false;
    const int value = settings.value(key, standard).toInt(&isNumber);
    return isNumber && value >= least && value <= most ? value : standard;
}

} // namespace

PlanSettingsStore::PlanSettingsStore(QString settingsFile, QObject *parent)
    : QObject(parent), m_file(std::move(settingsFile))
{
    const kestrova::Plan standard;
    const QSettings settings(m_file, QSettings::IniFormat);
    m_plan.on = settings.value(OnKey, false).toBool();
    m_plan.plan.watchSecond = settings.value(WatchKey, standard.watchSecond).toInt();
    m_plan.plan.add = settings.value(AddKey, standard.add).toInt();
    m_plan.plan.submit = kestrova::Moment::inTenths(
        kestrova::nearestTenths(settings.value(SubmitKey, standard.submit.secondsPast1129()).toDouble())
            .value_or(standard.submit.tenths()));
    m_plan.plan.delayTenths = kestrova::nearestTenths(settings.value(DelayKey, standard.delaySeconds()).toDouble())
                                  .value_or(standard.delayTenths);
    m_plan.plan.code = settings.value(CodeKey, standard.code).toBool();
    m_rules.window = wholeIn(settings, WindowKey, 0, LargestWindow, kestrova::BidRules::DefaultWindow);
    m_rules.step = wholeIn(settings, StepKey, 1, LargestStep, kestrova::BidRules::DefaultStep);
}

void PlanSettingsStore::setPlan(const PlanSettings &plan)
{
    if (plan == m_plan)
        return;
    m_plan = plan;
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(OnKey, plan.on);
    settings.setValue(WatchKey, plan.plan.watchSecond);
    settings.setValue(AddKey, plan.plan.add);
    settings.setValue(SubmitKey, plan.plan.submit.secondsPast1129());
    settings.setValue(DelayKey, plan.plan.delaySeconds());
    settings.setValue(CodeKey, plan.plan.code);
    emit planChanged();
}

void PlanSettingsStore::setRules(const kestrova::BidRules &rules)
{
    if (rules == m_rules)
        return;
    m_rules = rules;
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(WindowKey, rules.window);
    settings.setValue(StepKey, rules.step);
    emit rulesChanged();
}
