/*
 * Keeps two backtests over the same months: m_backtest decides which amounts and moments the map
 * lays out, m_chances gives the figures. Each change redoes only what depends on it: months and
 * rules go through retry, the send error and delays through retime, the watch second through
 * showMap alone. Until retry has run once there is no backtest, and a typing time or send error
 * that comes earlier is just kept for it. A plan chosen in either table ends in m_current, which
 * is what the practice button sends out.
 */
#include "ui/plan_test/plan_test_window.h"

#include "auction/leave_one_out.h"
#include "auction/next_month_ranking.h"
#include "auction/plan_heat_map.h"
#include "auction/plan_words.h"
#include "formats/csv.h"
#include "model/plan_settings.h"
#include "model/spreadsheet_files.h"
#include "ui/common/delay_range_fields.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/message_boxes.h"
#include "ui/common/model_records.h"
#include "ui/common/widget_commands.h"
#include "ui/plan_test/best_plans_model.h"
#include "ui/plan_test/plan_heat_map_model.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

namespace {

constexpr std::size_t BestPlanCount = 10;
const QString SubmitTitle = QStringLiteral("出价时刻");
const QString RankTitle = QStringLiteral("名次");

QTableView *tableView(QWidget *parent, const char *name, QAbstractItemModel *model, const QString &accessibleName)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAccessibleName(accessibleName);
    // With this policy the view's own actions make up its right-click menu.
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    return view;
}

QString rulesText(const kestrova::BidRules &rules, const kestrova::TypingTime &typing)
{
    // A window of 300 reads ±300; 0 or less is worded as no limit.
    const QString window =
        rules.window > 0 ? QStringLiteral("出价区间 ±%1 元").arg(rules.window) : QStringLiteral("出价区间不限");
    return QStringLiteral("%1，出价单位 %2 元；%3")
        .arg(window)
        .arg(rules.step)
        .arg(QString::fromStdString(typing.text()));
}

} // namespace

// Members are initialised in the order the header declares them, so each model must stay declared
// before the view built on it. The signals are connected at the end, so filling the boxes here
// starts no backtest.
PlanTestWindow::PlanTestWindow(PlanSettingsStore &settings, QWidget *parent)
    : QWidget(parent, Qt::Window), m_settings(settings), m_watch(new QSpinBox(this)),
      m_delays(new DelayRangeFields("spnTestDelayFrom", "spnTestDelayTo", settings.delays(), this)),
      m_rules(new QLabel(this)), m_mapModel(new PlanHeatMapModel(this)),
      m_map(tableView(this, "planTestMap", m_mapModel, QStringLiteral("各出价时刻与加价预计成交的月份数"))),
      m_leaveOneOut(new QLabel(this)), m_bestModel(new BestPlansModel(this)),
      m_best(tableView(this, "bestPlans", m_bestModel, QStringLiteral("最佳方案"))), m_plan(new QLabel(this)),
      m_practise(new QPushButton(QStringLiteral("练习这个方案(&P)"), this))
{
    setObjectName(QStringLiteral("planTest"));
    setWindowTitle(QStringLiteral("方案回测"));
    closeOnEscape(this);
    m_watch->setObjectName(QStringLiteral("spnTestWatch"));
    m_watch->setRange(kestrova::FirstRowSecond, kestrova::LastSecondBeforeClose);
    m_watch->setSuffix(QStringLiteral(" 秒"));
    // Only a starting value: a watch second changed here is not stored, and a plan changed
    // elsewhere does not move this box.
    m_watch->setValue(settings.plan().watchSecond);
    // Without this each digit typed would send valueChanged, and the map would be worked for
    // half-typed seconds.
    m_watch->setKeyboardTracking(false);
    m_leaveOneOut->setObjectName(QStringLiteral("lblLeaveOneOut"));
    m_leaveOneOut->setTextFormat(Qt::PlainText);
    m_leaveOneOut->setWordWrap(true);
    m_rules->setObjectName(QStringLiteral("lblTestRules"));
    m_rules->setWordWrap(true);
    m_plan->setObjectName(QStringLiteral("lblTestPlan"));
    m_plan->setTextFormat(Qt::PlainText);
    m_plan->setWordWrap(true);
    m_practise->setObjectName(QStringLiteral("btnPractiseTestPlan"));
    m_map->horizontalHeader()->setDefaultSectionSize(44);
    m_best->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_best->setSelectionMode(QAbstractItemView::SingleSelection);
    m_best->horizontalHeader()->setStretchLastSection(true);
    auto *rulesButton = new QPushButton(QStringLiteral("出价规则(&R)…"), this);
    rulesButton->setObjectName(QStringLiteral("btnTestRules"));

    auto *layout = new QGridLayout(this);
    const auto labelled = [this](const QString &text, QWidget *field) {
        auto *label = new QLabel(text, this);
        // The buddy lets the letter after & in the label, pressed with Alt, move the focus to the
        // field.
        label->setBuddy(field);
        return label;
    };
    layout->addWidget(labelled(QStringLiteral("看价(&W)"), m_watch), 0, 0);
    layout->addWidget(m_watch, 0, 1);
    layout->addWidget(labelled(QStringLiteral("网络延迟(&L)"), m_delays), 0, 2);
    layout->addWidget(m_delays, 0, 3);
    layout->addWidget(m_rules, 0, 4);
    layout->addWidget(rulesButton, 0, 5);
    layout->addWidget(m_map, 1, 0, 1, 5);
    layout->addWidget(m_leaveOneOut, 2, 0, 1, 6);
    layout->addWidget(labelled(QStringLiteral("最佳方案(&B)"), m_best), 3, 0, 1, 6);
    layout->addWidget(m_best, 4, 0, 1, 6);
    layout->addWidget(m_plan, 5, 0, 1, 5);
    layout->addWidget(m_practise, 5, 5);
    layout->setColumnStretch(4, 1);
    // Spare height goes three parts to the map and one to the best plans.
    layout->setRowStretch(1, 3);
    layout->setRowStretch(4, 1);
    resize(1000, 760);

    addCopyCommand(m_map, "actCopyPlanTestMap", this, [this] { copyTable(*m_map, SubmitTitle); });
    addCommand(m_map, "actSavePlanTestMapCsv", QStringLiteral("另存为CSV(&S)…"), this,
               [this] { saveTable(*m_map, SubmitTitle, QStringLiteral("方案回测.csv")); });
    addCopyCommand(m_best, "actCopyBestPlans", this, [this] { copyTable(*m_best, RankTitle); });
    addCommand(m_best, "actSaveBestPlansCsv", QStringLiteral("另存为CSV(&S)…"), this,
               [this] { saveTable(*m_best, RankTitle, QStringLiteral("最佳方案.csv")); });

    connect(m_watch, &QSpinBox::valueChanged, this, &PlanTestWindow::showMap);
    connect(m_delays, &DelayRangeFields::rangeChanged, this, &PlanTestWindow::storeDelays);
    connect(&m_settings, &PlanSettingsStore::planChanged, this, &PlanTestWindow::followDelays);
    connect(&m_settings, &PlanSettingsStore::rulesChanged, this, &PlanTestWindow::retry);
    connect(rulesButton, &QPushButton::clicked, this, &PlanTestWindow::rulesAsked);
    connect(m_map->selectionModel(), &QItemSelectionModel::currentChanged, this, &PlanTestWindow::showCurrentPlan);
    // A model reset clears the current cell without sending currentChanged, so the description is
    // redone from here too. The view was given its model earlier, so its selection is already
    // cleared when this slot runs.
    connect(m_mapModel, &QAbstractItemModel::modelReset, this, &PlanTestWindow::showCurrentPlan);
    // currentRowChanged below follows the keyboard but is silent when the row already current is
    // clicked again, as after moving about in the map; clicked covers that. A click on a new row
    // runs the slot twice with the same result.
    connect(m_best, &QTableView::clicked, this, &PlanTestWindow::showBestPlan);
    connect(m_best->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &PlanTestWindow::showBestPlan);
    connect(m_practise, &QPushButton::clicked, this, &PlanTestWindow::practiseCurrentPlan);
}

void PlanTestWindow::setMonths(const kestrova::MonthTable &table)
{
    // The months are kept here because retime builds new chances from them later, when no table is
    // at hand.
    m_months = table.months();
    retry();
}

void PlanTestWindow::setTypingTime(const kestrova::TypingTime &typing)
{
    m_typing = typing;
    m_rules->setText(rulesText(m_settings.rules(), m_typing));
    // The typing time is no part of either backtest; it is passed in when the tables are worked,
    // so redrawing them is enough.
    showMap();
    showBestPlans();
}

void PlanTestWindow::setSendError(const kestrova::SendError &error)
{
    // An unchanged error stops here, which spares working every chance again.
    if (error == m_sendError)
        return;
    m_sendError = error;
    retime();
}

void PlanTestWindow::retry()
{
    // This has to come before retime, which does nothing while there is no backtest.
    m_backtest.emplace(m_months, m_settings.rules());
    m_rules->setText(rulesText(m_settings.rules(), m_typing));
    retime();
}

void PlanTestWindow::retime()
{
    if (!m_backtest)
        return;
    // The map model holds the address of the chances replaced here, so showMap must follow at once
    // and give it a map that belongs to the new ones.
    m_chances.emplace(m_months, m_settings.rules(), timing());
    showMap();
    showBestPlans();
}

void PlanTestWindow::storeDelays()
{
    // The boxes already hold the new range, so if the store sends planChanged during this call,
    // followDelays finds no difference and returns. The chances are then worked once, by the
    // retime below.
    m_settings.setDelaysCentringPlan(m_delays->range());
    retime();
}

void PlanTestWindow::followDelays()
{
    // A change of the plan that leaves the range alone also ends here, without a new backtest.
    if (m_settings.delays().ordered() == m_delays->range())
        return;
    m_delays->showRange(m_settings.delays());
    retime();
}

// The range comes from the boxes, not from the settings, so storeDelays and followDelays must have
// the boxes right before they call retime.
kestrova::SendTiming PlanTestWindow::timing() const { return {m_sendError, m_delays->range()}; }

int PlanTestWindow::delayTenths() const { return timing().delay.middleTenths(); }

void PlanTestWindow::showMap()
{
    if (!m_chances)
        return;
    // Read before setMap, whose reset clears the current cell.
    const std::optional<kestrova::Plan> shown = m_mapModel->planAt(m_map->currentIndex());
    const int watch = m_watch->value();
    // The layout gives the amounts and moments; the chances are then worked for just those, so
    // rows and columns agree with the cells.
    const kestrova::PlanHeatMap layout = kestrova::planHeatMap(*m_backtest, watch, delayTenths(), m_typing);
    m_mapModel->setMap(kestrova::chanceHeatMap(*m_chances, watch, layout.amounts, layout.submits, m_typing), watch,
                       delayTenths(), *m_chances);
    // The same amount and moment stay current as the watch second or the timing changes.
    if (shown) {
        kestrova::Plan same = *shown;
        // indexOf refuses a plan of another watch second, so the plan is moved to the new one
        // first.
        same.watchSecond = watch;
        same.delayTenths = delayTenths();
        // If the new layout lacks this amount or moment, the index is invalid: no cell is current,
        // and m_current stays empty as the reset left it.
        m_map->setCurrentIndex(m_mapModel->indexOf(same));
        return;
    }
    // Else the first row where a plan wins anything is in sight; where none does, the first
    // moment a plan can send at, not the blank rows above it.
    if (const std::optional<int> row = m_mapModel->firstWinningRow()) {
        m_map->scrollTo(m_mapModel->index(*row, 0), QAbstractItemView::PositionAtTop);
        return;
    }
    // Row by row from the top, so the first cell that gives a plan lies in the earliest row that
    // has one. If every cell is blank the view stays where it is.
    for (int row = 0; row < m_mapModel->rowCount(); ++row) {
        for (int column = 0; column < m_mapModel->columnCount(); ++column) {
            if (m_mapModel->planAt(m_mapModel->index(row, column))) {
                m_map->scrollTo(m_mapModel->index(row, column), QAbstractItemView::PositionAtTop);
                return;
            }
        }
    }
}

void PlanTestWindow::showBestPlans()
{
    if (!m_chances)
        return;
    // The ranking covers every watch second the chances try, not the one in the box, so a change
    // of that box does not call this method.
    m_bestModel->setPlans(kestrova::bestForNextMonth(*m_chances, m_typing, BestPlanCount), m_chances->monthCount(),
                          delayTenths());
    m_best->resizeColumnsToContents();
    // Over 24 months this takes some 30 ms, short enough for the window's own thread.
    std::string unseen = kestrova::leaveOneOut(*m_chances, m_typing).text();
    if (const std::string unsteady = kestrova::unsteadyMonthsText(m_chances->monthCount()); !unsteady.empty())
        unseen += "\n" + unsteady;
    m_leaveOneOut->setText(QString::fromStdString(unseen));
}

void PlanTestWindow::showCurrentPlan()
{
    // A blank cell, or none current, gives no plan, and describeCurrentPlan then turns the
    // practice button off.
    m_current = m_mapModel->planAt(m_map->currentIndex());
    describeCurrentPlan();
}

void PlanTestWindow::describeCurrentPlan()
{
    const std::optional<kestrova::Plan> &plan = m_current;
    m_practise->setEnabled(plan.has_value());
    if (!plan) {
        m_plan->setText(QStringLiteral("选一个格子，看它代表的方案在各月的结果"));
        return;
    }
    const kestrova::PlanChoice choice{plan->watchSecond, plan->add, plan->submit};
    // m_chances is surely set here: a plan comes from one of the two models, and both are filled
    // only once the chances exist.
    m_plan->setText(
        QString::fromStdString(kestrova::planWords(*plan) + "（" + m_chances->timing().text() + "）：" +
                               kestrova::expectedWinsWords(m_chances->expectedWins(choice), m_chances->monthCount()) +
                               "；" + kestrova::worstMonthText(m_chances->monthChances(choice))));
}

void PlanTestWindow::showBestPlan(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const kestrova::Plan plan = m_bestModel->planAt(index.row());
    // The watch second goes first: if it differs, valueChanged runs showMap before this call
    // returns, and only a map of the plan's own second can hold its cell.
    m_watch->setValue(plan.watchSecond);
    m_map->setCurrentIndex(m_mapModel->indexOf(plan));
    m_map->scrollTo(m_map->currentIndex());
    // Set last, because the calls above can run showCurrentPlan, which overwrites m_current with
    // the map's cell. With rows at 55.0 and 55.5, a plan for 55.2 has no cell and would be lost
    // without this line.
    m_current = plan;
    describeCurrentPlan();
}

void PlanTestWindow::practiseCurrentPlan()
{
    if (m_current)
        emit practisePlan(*m_current);
}

void PlanTestWindow::copyTable(const QTableView &table, const QString &rowTitle)
{
    const TableSelection selection = selectionOf(table);
    // With nothing selected the command does nothing, rather than pass on an empty list of rows.
    if (!selection.rows.empty())
        copyRecords(guardedRecords(*table.model(), selection.rows, selection.columns, rowTitle));
}

void PlanTestWindow::saveTable(const QTableView &table, const QString &rowTitle, const QString &fileName)
{
    // An empty path means the dialog was cancelled, so nothing is written and nothing said.
    const QString path = chooseFileToSave(this, QStringLiteral("另存为CSV"), fileName, QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    // What is selected in the table plays no part in the file. The writer returns the problem in
    // words, and an empty text means it was saved.
    if (const QString problem =
            writeSpreadsheetText(path, kestrova::writeCsv(guardedRecords(*table.model(), {}, {}, rowTitle)));
        !problem.isEmpty())
        showMessageBox(this, QMessageBox::Warning, applicationTitle(), problem);
}
