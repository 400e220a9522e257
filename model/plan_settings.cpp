#include "model/plan_settings.h"

#include "model/settings_file.h"

#include <algorithm>

namespace {

// The values of `now` that are not those of `before`.
QVariantMap changed(const QVariantMap &before, const QVariantMap &now)
{
    QVariantMap values;
    for (auto value = now.cbegin(); value != now.cend(); ++value) {
        if (before.value(value.key()) != value.value())
            values.insert(value.key(), value.value());
    }
    return values;
}

} // namespace

PlanSettingsStore::PlanSettingsStore(SettingsFile &file, QObject *parent) : QObject(parent), m_file(file)
{
    QStringList corrections;
    const QVariantMap values = m_file.values();
    m_plan = planOfValues(values, corrections);
    m_rules = rulesOfValues(values, corrections);
    m_delays = delaysOfValues(values, corrections);
    m_startupProblem = correctionsMessage(corrections);
    connect(&m_file, &SettingsFile::changedOutside, this, &PlanSettingsStore::followFile);
}

void PlanSettingsStore::setPlan(const PlanSettings &plan)
{
    QStringList corrections;
    const PlanSettings checked = checkedPlan(plan, corrections);
    tell(corrections);
    if (checked == m_plan) {
        // The windows show the plan kept, not what they were given.
        if (plan != checked)
            emit planChanged();
        return;
    }
    m_file.change(changed(valuesOfPlan(m_plan), valuesOfPlan(checked)));
    m_plan = checked;
    emit planChanged();
}

void PlanSettingsStore::setRules(const kestrova::BidRules &rules)
{
    QStringList corrections;
    const kestrova::BidRules checked = checkedRules(rules, corrections);
    tell(corrections);
    if (checked == m_rules) {
        if (rules != checked)
            emit rulesChanged();
        return;
    }
    m_file.change(changed(valuesOfRules(m_rules), valuesOfRules(checked)));
    m_rules = checked;
    emit rulesChanged();
}

void PlanSettingsStore::setDelays(const kestrova::DelayRange &delays)
{
    QStringList corrections;
    const kestrova::DelayRange checked = checkedDelays(delays, corrections);
    tell(corrections);
    if (checked == m_delays) {
        if (delays != checked)
            emit planChanged();
        return;
    }
    m_file.change(changed(valuesOfDelays(m_delays), valuesOfDelays(checked)));
    m_delays = checked;
    emit planChanged();
}

void PlanSettingsStore::followFile(const QStringList &keys)
{
    const auto ours = [](const QString &key) {
        return key.startsWith(QLatin1String("plan/")) || key.startsWith(QLatin1String("rules/"));
    };
    if (std::none_of(keys.cbegin(), keys.cend(), ours))
        return;
    QStringList corrections;
    const QVariantMap values = m_file.values();
    const PlanSettings plan = planOfValues(values, corrections);
    const kestrova::BidRules rules = rulesOfValues(values, corrections);
    const kestrova::DelayRange delays = delaysOfValues(values, corrections);
    tell(corrections);
    if (plan != m_plan || delays != m_delays) {
        m_plan = plan;
        m_delays = delays;
        emit planChanged();
    }
    if (rules != m_rules) {
        m_rules = rules;
        emit rulesChanged();
    }
}

void PlanSettingsStore::tell(const QStringList &corrections)
{
    if (!corrections.isEmpty())
        emit told(correctionsMessage(corrections), true);
}
