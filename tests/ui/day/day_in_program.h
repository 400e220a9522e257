#pragma once

// 当天 in the whole program, as main builds it: its time servers set in the data folder
// before the program starts, and the window opened from the grid's menu.

#include "app/program.h"
#include "form_controls.h"
#include "model/data_folder.h"
#include "model/day_servers.h"
#include "model/settings_file.h"

#include <QAction>
#include <QString>
#include <QTest>
#include <QWidget>

// Sets the servers 当天 asks, in the data folder at `dataPath`: true when they are taken.
inline bool setDayServers(const QString &dataPath, const QString &servers)
{
    SettingsFile settings(DataFolder(dataPath).settingsFile()); // written whole when it ends
    return DayServersStore(settings).setText(servers).isEmpty();
}

// 当天… chosen in the grid's menu: the day window, or null when none opened.
inline QWidget *openDayFromGrid(TForm1 &form)
{
    control<QAction>(*form.grid(), "actDayWindow")->trigger();
    return form.findChild<QWidget *>(QStringLiteral("dayWindow"));
}

// The main window shown, then 当天 opened from its grid's menu: the day window, or null.
inline QWidget *showAndOpenDay(TForm1 &form)
{
    form.show();
    return QTest::qWaitForWindowExposed(&form) ? openDayFromGrid(form) : nullptr;
}
