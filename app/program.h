#pragma once

#include "model/data_folder.h"
#include "model/day_servers.h"
#include "model/months_store.h"
#include "model/plan_settings.h"
#include "model/practice_store.h"
#include "model/settings_file.h"
#include "model/time_check.h"
#include "ui/common/side_window.h"
#include "ui/main_window/tform1.h"
#include "ui/my_months/months_history_actions.h"

#include <memory>

class CurvesWindow;
class DayWindow;
class MonthsCommands;
class MonthsWindow;
class PlanTestWindow;
class QWidget;
class ReplayWindow;
class RiseWindow;

// The program as its user meets it, put together: the user's months and practice record
// (kept in the data folder), the main window that shows them, and the windows beside it
// that the grid's menu opens, each following the months or the grid as it needs.
class Program {
public:
    // The files are written only while `mayWrite` allows (see KeptFile::WriteCheck).
    explicit Program(const DataFolder &dataFolder, KeptFile::WriteCheck mayWrite = {});
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    TForm1 &form() { return m_form; }

private:
    // The grid's menu: the user's months, then the windows beside the main window.
    void addGridCommands();
    void tellOfSettings();
    void showMonthsWindow();
    void showPriceCurves();
    void showRiseTable();
    ReplayWindow *showReplay();
    ReplayWindow *makeReplay();
    void showPracticeRecord();
    void showPlanTest();
    void showDayWindow();
    // The auction's bid rules, for a change, in a box over `window`.
    void showBidRules(QWidget *window);
    // The practice record, read when first needed: it may be long.
    PracticeStore &practice();
    // `window` is handed the months in use now and whenever they change.
    template <typename Window>
    void followMonths(Window *window);

    DataFolder m_dataFolder;
    KeptFile::WriteCheck m_mayWrite;
    MonthsStore m_store;
    // kestrova.ini, read at the start: the plan settings and 当天's servers.
    SettingsFile m_settingsFile;
    PlanSettingsStore m_planSettings;
    std::unique_ptr<PracticeStore> m_practice;
    // 当天's servers and time check, made when it first opens (the check loaded with its
    // module); they outlive the window.
    std::unique_ptr<DayServersStore> m_dayServers;
    std::unique_ptr<TimeCheck> m_timeCheck;
    // Declared after the months it shows, so it goes first; the windows beside it go with it.
    TForm1 m_form;
    MonthsHistoryActions m_history;
    MonthsCommands *m_monthsCommands;
    SideWindow<MonthsWindow> m_monthsWindow;
    SideWindow<CurvesWindow> m_curves;
    SideWindow<RiseWindow> m_rise;
    SideWindow<ReplayWindow> m_replay;
    SideWindow<PlanTestWindow> m_planTest;
    SideWindow<DayWindow> m_day;
};
