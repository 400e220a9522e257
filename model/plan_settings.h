#pragma once

#include "auction/bid_rules.h"
#include "model/plan_values.h"

#include <QObject>
#include <QString>

class SettingsFile;

// The plan and the auction's bid rules every plan is judged by, remembered between runs in
// the settings file of the data folder. The replay, the rise table, the backtest and the
// day window all follow them: a change made in one is seen in the others at once. Every
// value is checked as it comes in, from the file or a window (see checkedPlan), so that all
// of them play and show the same plan.
class PlanSettingsStore : public QObject {
    Q_OBJECT

public:
    // The settings `file` holds; the standard ones where it has none.
    explicit PlanSettingsStore(SettingsFile &file, QObject *parent = nullptr);

    // The plan, and whether the replay's rounds are played to it.
    const kestrova::Plan &plan() const { return m_plan.plan; }
    bool playedToPlan() const { return m_plan.on; }
    const PlanSettings &settings() const { return m_plan; }
    const kestrova::BidRules &rules() const { return m_rules; }
    // The range a practice round's delay is drawn from, and the backtest's.
    const kestrova::DelayRange &delays() const { return m_delays; }
    // Which of the file's values were not used at the start, or empty.
    const QString &startupProblem() const { return m_startupProblem; }
    void setPlan(const PlanSettings &plan);
    void setRules(const kestrova::BidRules &rules);
    // Told as a change of the plan.
    void setDelays(const kestrova::DelayRange &delays);
    // The range, and with it the plan's own delay (the one its exact-moment figures and the
    // plan card state) at the range's middle, as 回放练习 keeps them: told once.
    void setDelaysCentringPlan(const kestrova::DelayRange &delays);

    // The largest window and step the settings take, in yuan.
    static constexpr int LargestWindow = LargestBidWindow;
    static constexpr int LargestStep = LargestBidStep;

signals:
    void planChanged();
    void rulesChanged();
    // Values that were not taken as they came (out of range: the standard ones instead).
    void told(const QString &message, bool warning);

private:
    // Takes what another program wrote to the file.
    void followFile(const QStringList &keys);
    void tell(const QStringList &corrections);
    template <typename Value, typename Check, typename ValuesOf>
    bool take(Value &kept, const Value &given, Check check, ValuesOf valuesOf);

    SettingsFile &m_file;
    PlanSettings m_plan;
    kestrova::BidRules m_rules;
    kestrova::DelayRange m_delays;
    QString m_startupProblem;
};
