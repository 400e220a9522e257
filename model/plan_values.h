#pragma once

#include "auction/bid_rules.h"
#include "auction/plan.h"
#include "auction/send_timing.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The plan rounds are played to, and whether they are (按方案出价).
struct PlanSettings {
    bool on = false;
    kestrova::Plan plan;

    bool operator==(const PlanSettings &) const = default;
};

// The plan settings' values, checked one way whoever reads or sets them: a value out of its
// range, or no value of its kind at all ("nan", letters), is the standard one, and named in
// `corrections` for the user to be told. In range, a value is kept as rounds play it: the
// amount cut to its whole hundred, the submit second and the delay to their tenth.
PlanSettings checkedPlan(const PlanSettings &settings, QStringList &corrections);
kestrova::BidRules checkedRules(const kestrova::BidRules &rules, QStringList &corrections);

// The range a round's delay is drawn from, each end checked as the plan's delay is.
kestrova::DelayRange checkedDelays(const kestrova::DelayRange &delays, QStringList &corrections);

// The largest window and step the rules take, in yuan.
inline constexpr int LargestBidWindow = 5000;
inline constexpr int LargestBidStep = 1000;

// The plan and the rules as the settings file holds them ("plan/watch" → "48"), and back;
// a key missing is the standard value, said nowhere.
PlanSettings planOfValues(const QVariantMap &values, QStringList &corrections);
kestrova::BidRules rulesOfValues(const QVariantMap &values, QStringList &corrections);
QVariantMap valuesOfPlan(const PlanSettings &settings);
QVariantMap valuesOfRules(const kestrova::BidRules &rules);
// The delay range ("plan/delayFrom", "plan/delayTo"); a file from before the range, with the
// plan's one delay, holds that delay as a point.
kestrova::DelayRange delaysOfValues(const QVariantMap &values, QStringList &corrections);
QVariantMap valuesOfDelays(const kestrova::DelayRange &delays);

// What the user is told of corrections made; empty for none.
QString correctionsMessage(const QStringList &corrections);
