#include "model/plan_settings.h"

#include <QSettings>

PlanSettings readPlanSettings(const QString &settingsFile)
{
    const kestrova::replay::Plan standard;
    const QSettings settings(settingsFile, QSettings::IniFormat);
    PlanSettings read;
    read.on = settings.value(QStringLiteral("plan/on"), false).toBool();
    read.plan.watchSecond = settings.value(QStringLiteral("plan/watch"), standard.watchSecond).toInt();
    read.plan.add = settings.value(QStringLiteral("plan/add"), standard.add).toInt();
    read.plan.submitSecond = settings.value(QStringLiteral("plan/submit"), standard.submitSecond).toDouble();
    read.plan.delay = settings.value(QStringLiteral("plan/delay"), standard.delay).toDouble();
    read.plan.code = settings.value(QStringLiteral("plan/code"), standard.code).toBool();
    return read;
}

void writePlanSettings(const QString &settingsFile, const PlanSettings &written)
{
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.setValue(QStringLiteral("plan/on"), written.on);
    settings.setValue(QStringLiteral("plan/watch"), written.plan.watchSecond);
    settings.setValue(QStringLiteral("plan/add"), written.plan.add);
    settings.setValue(QStringLiteral("plan/submit"), written.plan.submitSecond);
    settings.setValue(QStringLiteral("plan/delay"), written.plan.delay);
    settings.setValue(QStringLiteral("plan/code"), written.plan.code);
}
