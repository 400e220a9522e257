#include "app/program.h"

#include "auction/measured_send_error.h"
#include "model/time_check_module.h"
#include "ui/common/message_boxes.h"
#include "ui/common/screen_fit.h"
#include "ui/common/widget_commands.h"
#include "ui/curves/curves_window.h"
#include "ui/day/day_window.h"
#include "ui/my_months/months_commands.h"
#include "ui/my_months/months_window.h"
#include "ui/plan_test/bid_rules_dialog.h"
#include "ui/plan_test/plan_test_window.h"
#include "ui/replay/replay_window.h"
#include "ui/rise/rise_window.h"

#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTimer>

namespace {

// The user decides what becomes of a change another program made to the months file.
MonthsStore::Decisions askingTheUser()
{
    return {[](const QString &question) { return confirm(QApplication::activeWindow(), question); }};
}

} // namespace

Program::Program(const DataFolder &dataFolder, KeptFile::WriteCheck mayWrite)
    : m_dataFolder(dataFolder), m_mayWrite(std::move(mayWrite)),
      m_store(dataFolder.monthsFile(), askingTheUser(), m_mayWrite),
      m_settingsFile(dataFolder.settingsFile(), m_mayWrite), m_planSettings(m_settingsFile), m_form(m_store.table()),
      m_history(monthsHistoryActions(m_store, &m_form)), m_monthsCommands(new MonthsCommands(m_store, &m_form))
{
    // The form was made with the months; the windows beside it are handed them when made.
    QObject::connect(&m_store, &MonthsStore::monthsChanged, &m_form, &TForm1::setMonths);
    m_form.setDataFolderPath(QDir::toNativeSeparators(dataFolder.path()));
    addGridCommands();
    tellOfSettings();
}

// What was wrong with the settings file at the start is told once the window is up, and
// what its saves come to as they do.
void Program::tellOfSettings()
{
    const auto tell = [this](const QString &message, bool warning) { tellInFront(&m_form, message, warning); };
    QObject::connect(&m_settingsFile, &SettingsFile::told, &m_form, tell);
    QObject::connect(&m_planSettings, &PlanSettingsStore::told, &m_form, tell);
    const QString problem = joinedMessages(m_settingsFile.startupProblem(), m_planSettings.startupProblem());
    if (!problem.isEmpty())
        QTimer::singleShot(0, &m_form, [tell, problem] { tell(problem, true); });
}

template <typename Window>
void Program::followMonths(Window *window)
{
    window->setMonths(m_store.table());
    QObject::connect(&m_store, &MonthsStore::monthsChanged, window, &Window::setMonths);
}

Program::~Program() = default;

void Program::addGridCommands()
{
    QTableView *grid = m_form.grid();
    // Importing leads the menu, before the grid's own export and copy.
    QAction *import = addCommand(grid, "actImportMonths", QStringLiteral("导入月份(&I)…"), m_monthsCommands,
                                 &MonthsCommands::importMonths);
    grid->insertAction(grid->actions().front(), import);
    addKeyCommand(grid, "actPasteMonths", QStringLiteral("粘贴月份(&P)"), QKeySequence::Paste, m_monthsCommands,
                  &MonthsCommands::pasteMonths);
    addSeparator(grid);
    addCommand(grid, "actManageMonths", QStringLiteral("我的月份(&M)…"), &m_form, [this] { showMonthsWindow(); });
    grid->addAction(m_history.undo);
    grid->addAction(m_history.redo);
    QAction *remove = addCommand(grid, "actRemoveMonths", QStringLiteral("移除导入的月份(&R)"), m_monthsCommands,
                                 &MonthsCommands::removeImportedMonths);
    const auto offerRemovalOfUserMonths = [this, remove] { remove->setEnabled(!m_store.table().userMonths().empty()); };
    offerRemovalOfUserMonths();
    QObject::connect(&m_store, &MonthsStore::monthsChanged, remove, offerRemovalOfUserMonths);
    addSeparator(grid);
    addCommand(grid, "actPriceCurves", QStringLiteral("价格曲线(&G)…"), &m_form, [this] { showPriceCurves(); });
    addCommand(grid, "actRiseTable", QStringLiteral("涨幅分布(&T)…"), &m_form, [this] { showRiseTable(); });
    addCommand(grid, "actPlanTestWindow", QStringLiteral("方案回测(&B)…"), &m_form, [this] { showPlanTest(); });
    addCommand(grid, "actBidRulesBox", QStringLiteral("出价规则(&U)…"), &m_form, [this] { showBidRules(&m_form); });
    addCommand(grid, "actReplay", QStringLiteral("回放练习(&L)…"), &m_form, [this] { showReplay(); });
    addCommand(grid, "actPracticeRecord", QStringLiteral("练习记录(&H)…"), &m_form, [this] { showPracticeRecord(); });
    addCommand(grid, "actDayWindow", QStringLiteral("当天(&D)…"), &m_form, [this] { showDayWindow(); });
}

void Program::showMonthsWindow()
{
    m_monthsWindow.show([this] {
        auto *window = new MonthsWindow(m_store, m_history, &m_form);
        followMonths(window);
        return window;
    });
}

// The curves follow every rebuild of the grid.
void Program::showPriceCurves()
{
    m_curves.show([this] {
        auto *curves = new CurvesWindow(m_form.workspace(), &m_form);
        QObject::connect(&m_form, &TForm1::gridRebuilt, curves, &CurvesWindow::refresh);
        return curves;
    });
}

namespace {

std::optional<int> relativeViewBaseRow(const kestrova::ViewIdentity &view)
{
    if (view.kind != kestrova::ViewIdentity::Kind::Relative)
        return std::nullopt;
    return view.baseRow;
}

} // namespace

// The rise table is rebuilt when the months in use change; the row of the grid's base
// second follows every command, and a row chosen there shows its view in the grid.
void Program::showRiseTable()
{
    m_rise.show([this] {
        auto *rise = new RiseWindow(m_planSettings, &m_form);
        const auto followSends = [this, rise] { rise->setSendError(kestrova::sendErrorOf(practice().rounds())); };
        followSends();
        QObject::connect(&practice(), &PracticeStore::roundsChanged, rise, followSends);
        followMonths(rise);
        const auto followView = [this, rise] { rise->setViewBaseRow(relativeViewBaseRow(m_form.workspace().view())); };
        followView();
        QObject::connect(&m_form, &TForm1::gridRebuilt, rise, followView);
        QObject::connect(rise, &RiseWindow::baseRowChosen, &m_form, &TForm1::showViewOfButtonFor);
        QObject::connect(rise, &RiseWindow::practisePlan, &m_form, [this](int watchSecond, int add) {
            ReplayWindow *replay = showReplay();
            replay->usePlan(watchSecond, add);
            replay->forgetLastRound();
        });
        QObject::connect(rise, &RiseWindow::rulesAsked, rise, [this, rise] { showBidRules(rise); });
        QObject::connect(rise, &RiseWindow::planTestAsked, &m_form, [this] { showPlanTest(); });
        return rise;
    });
}

// The replay keeps the rounds played until the program ends.
ReplayWindow *Program::showReplay()
{
    return m_replay.show([this] { return makeReplay(); });
}

ReplayWindow *Program::makeReplay()
{
    auto *replay = new ReplayWindow(practice(), m_planSettings, &m_form);
    followMonths(replay);
    QObject::connect(replay, &ReplayWindow::rulesAsked, replay, [this, replay] { showBidRules(replay); });
    return replay;
}

// The record is the replay's own window: one of it, whichever way it is asked for, and
// the replay itself need not show.
void Program::showPracticeRecord()
{
    ReplayWindow *replay = m_replay.made([this] { return makeReplay(); });
    replay->findChild<QAction *>(QStringLiteral("actPracticeLog"))->trigger();
}

// The plans follow the months, the rules and the user's typing time as the record grows;
// a plan chosen there is practised in the replay.
void Program::showPlanTest()
{
    m_planTest.show([this] {
        auto *test = new PlanTestWindow(m_planSettings, &m_form);
        // The typing time first: the plans are tried once, when the months come.
        const auto followTyping = [this, test] {
            test->setSendError(kestrova::sendErrorOf(practice().rounds()));
            test->setTypingTime(kestrova::typingTime(practice().rounds()));
        };
        followTyping();
        followMonths(test);
        QObject::connect(&practice(), &PracticeStore::roundsChanged, test, followTyping);
        QObject::connect(test, &PlanTestWindow::rulesAsked, test, [this, test] { showBidRules(test); });
        QObject::connect(test, &PlanTestWindow::practisePlan, &m_form, [this](kestrova::Plan plan) {
            plan.code = m_planSettings.plan().code;
            m_planSettings.setPlan({true, plan});
            showReplay()->forgetLastRound();
        });
        return test;
    });
}

// The day window judges the plan of the plan settings on the months in use.
void Program::showDayWindow()
{
    m_day.show([this] {
        if (!m_timeCheck) {
            m_dayServers = std::make_unique<DayServersStore>(m_settingsFile);
            m_timeCheck = TimeCheckModule::load();
        }
        auto *day = new DayWindow(m_planSettings, *m_dayServers, *m_timeCheck, DayClock(), &m_form);
        const auto followSends = [this, day] { day->setSendError(kestrova::sendErrorOf(practice().rounds())); };
        followSends();
        QObject::connect(&practice(), &PracticeStore::roundsChanged, day, followSends);
        followMonths(day);
        return day;
    });
}

void Program::showBidRules(QWidget *window)
{
    BidRulesDialog rules(m_planSettings, kestrova::typingTime(practice().rounds()),
                         kestrova::sendErrorOf(practice().rounds()), window);
    fitOnScreen(&rules, window);
    rules.exec();
}

PracticeStore &Program::practice()
{
    if (!m_practice) {
        m_practice = std::make_unique<PracticeStore>(m_dataFolder.practiceFile(), m_mayWrite);
        QObject::connect(m_practice.get(), &PracticeStore::told, &m_form,
                         [this](const QString &message, bool warning) { tellInFront(&m_form, message, warning); });
    }
    return *m_practice;
}
