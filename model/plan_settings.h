#pragma once

#include "analysis/planned_round.h"

#include <QString>

// The plan rounds are played to, and whether they are (按方案出价), remembered between runs
// in the settings file of the data folder.
struct PlanSettings {
    bool on = false;
    kestrova::replay::Plan plan;
};

// The settings remembered in `settingsFile`; the standard plan where it has none.
PlanSettings readPlanSettings(const QString &settingsFile);
void writePlanSettings(const QString &settingsFile, const PlanSettings &settings);
