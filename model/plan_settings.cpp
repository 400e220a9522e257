/*
 * Keeps the plan, the bid rules and the delay range in step with the settings file, in both
 * directions. A value from a window goes through take(), which checks it, writes the keys that
 * differ and stores it. A change in the file comes in through followFile(), which checks and
 * stores without writing, so a correction made while reading is reported but not written back.
 */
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
    // Kept for the owner to fetch, since nothing can be connected to told() while the constructor
    // runs.
    m_startupProblem = correctionsMessage(corrections);
    connect(&m_file, &SettingsFile::changedOutside, this, &PlanSettingsStore::followFile);
}

// Takes `given` into `kept` as checked by `check`, the file changed by the values that differ;
// true when the windows are to be told: the value kept changed, or is not what they gave.
template <typename Value, typename Check, typename ValuesOf>
bool PlanSettingsStore::take(Value &kept, const Value &given, Check check, ValuesOf valuesOf)
{
    QStringList corrections;
    const Value checked = check(given, corrections);
    tell(corrections);
    // With 48 kept and a given 70 corrected to 48, there is nothing to write, yet the answer is
    // true, so the signal still goes out.
    if (checked == kept) // the windows show the value kept, not what they were given
        return given != checked;
    // The difference is taken before `kept` is overwritten; the other way round it would be empty
    // and nothing would reach the file.
    m_file.change(changed(valuesOf(kept), valuesOf(checked)));
    kept = checked;
    return true;
}

void PlanSettingsStore::setPlan(const PlanSettings &plan)
{
    if (take(m_plan, plan, checkedPlan, valuesOfPlan))
        emit planChanged();
}

void PlanSettingsStore::setRules(const kestrova::BidRules &rules)
{
    if (take(m_rules, rules, checkedRules, valuesOfRules))
        emit rulesChanged();
}

void PlanSettingsStore::setDelays(const kestrova::DelayRange &delays)
{
    if (take(m_delays, delays, checkedDelays, valuesOfDelays))
        emit planChanged();
}

void PlanSettingsStore::setDelaysCentringPlan(const kestrova::DelayRange &delays)
{
    // Both calls are made before their answers are combined: in one || expression a changed range
    // would skip the plan's delay. The middle is read only after the range has been checked and
    // stored.
    const bool rangeTold = take(m_delays, delays, checkedDelays, valuesOfDelays);
    PlanSettings centred = m_plan;
    centred.plan.delayTenths = m_delays.middleTenths();
    const bool planTold = take(m_plan, centred, checkedPlan, valuesOfPlan);
    if (rangeTold || planTold)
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
    // Both are stored before the one signal, so a slot that reads plan() and delays() gets the new
    // value of each.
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
