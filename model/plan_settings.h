#pragma once

#include "auction/bid_rules.h"
#include "auction/plan.h"

#include <QObject>
#include <QString>

// The plan rounds are played to, and whether they are (按方案出价).
struct PlanSettings {
    bool on = false;
    kestrova::Plan plan;

    bool operator==(const PlanSettings &) const = default;
};

// The plan and the auction's bid rules every plan is judged by, remembered between runs in
// the settings file of the data folder. The replay, the rise table and the backtest all
// follow them: a change made in one is seen in the others at once.
class PlanSettingsStore : public QObject {
    Q_OBJECT

public:
    // The settings remembered in `settingsFile`; the standard ones where it has none, or
    // holds rules no auction has (a negative window, a step of nothing).
    explicit PlanSettingsStore(QString settingsFile, QObject *parent = nullptr);

    // The plan, and whether the replay's rounds are played to it.
    const kestrova::Plan &plan() const { return m_plan.plan; }
    bool playedToPlan() const { return m_plan.on; }
    const kestrova::BidRules &rules() const { return m_rules; }
    void setPlan(const PlanSettings &plan);
    void setRules(const kestrova::BidRules &rules);

    // The largest window and step the settings take, in yuan.
    static constexpr int LargestWindow = 5000;
    static constexpr int LargestStep = 1000;

signals:
    void planChanged();
    void rulesChanged();

private:
    QString m_file;
    PlanSettings m_plan;
    kestrova::BidRules m_rules;
};
