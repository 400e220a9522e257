/*
 * Shows the rise table in two views side by side and treats the current cell as a plan: its row
 * gives the second at which the price is read, its column the amount to add, and the stored
 * settings the rest. showPlan() is the one place that states this plan and enables practising it,
 * and it runs again whenever the cell, the table, the settings, the rules or the send error
 * change. The other commands copy or save what is shown, or pass a request on as a signal for
 * others to carry out.
 */
#include "ui/rise/rise_window.h"

#include "auction/plan_words.h"
#include "auction/rise_plan.h"
#include "formats/csv.h"
#include "model/plan_settings.h"
#include "model/spreadsheet_files.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/message_boxes.h"
#include "ui/common/model_records.h"
#include "ui/common/picture_file.h"
#include "ui/common/widget_commands.h"
#include "ui/rise/answers_view.h"
#include "ui/rise/plan_card.h"
#include "ui/rise/rise_table_model.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString RowHeaderTitle = QStringLiteral("起始秒");

// Every row and column of `shown`'s table as it draws them, without scroll bars or the
// selection: drawn by a view of its own as large as the whole table.
QImage wholeTableOf(const QTableView &shown)
{
    // Hidden columns belong to a view and not to the model, so a new view shows them all,
    // including the answers that AnswersView hides in the table on screen.
    QTableView whole;
    whole.setModel(shown.model());
    whole.setFont(shown.font());
    whole.setFrameShape(QFrame::NoFrame);
    whole.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    whole.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    whole.horizontalHeader()->setDefaultSectionSize(shown.horizontalHeader()->defaultSectionSize());
    whole.verticalHeader()->setDefaultSectionSize(shown.verticalHeader()->defaultSectionSize());
    whole.verticalHeader()->setMinimumWidth(shown.verticalHeader()->minimumWidth());
    // The style and font must be applied before the headers are measured, as this view is never
    // shown.
    whole.ensurePolished();
    // A header's length() is the sum of all its sections, so the cells need exactly that much
    // beside the row labels and below the column titles.
    const QSize size(whole.verticalHeader()->sizeHint().width() + whole.horizontalHeader()->length(),
                     whole.horizontalHeader()->sizeHint().height() + whole.verticalHeader()->length());
    whole.resize(size);
    return whole.grab().toImage();
}

} // namespace

RiseWindow::RiseWindow(PlanSettingsStore &settings, QWidget *parent)
    : QWidget(parent, Qt::Window), m_settings(settings), m_model(new RiseTableModel(this)), m_count(new QLabel(this)),
      m_table(new QTableView(this)), m_plan(new QLabel(this)),
      m_practise(new QPushButton(QStringLiteral("练习这个方案(&P)"), this))
{
    setObjectName(QStringLiteral("riseWindow"));
    setWindowTitle(QStringLiteral("涨幅分布"));
    closeOnEscape(this);
    m_count->setObjectName(QStringLiteral("lblRiseMonths"));
    m_table->setObjectName(QStringLiteral("riseTable"));
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setDefaultSectionSize(52);
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QFont bold = font();
    bold.setBold(true);
    // Measured in bold, because the highlighted row's label is bold; the labels then fit whichever
    // row is marked.
    m_table->verticalHeader()->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("59秒")) + 12);
    m_table->setAccessibleName(QStringLiteral("各起始秒的涨幅分布"));
    m_plan->setObjectName(QStringLiteral("lblRisePlan"));
    m_plan->setTextFormat(Qt::PlainText);
    m_practise->setObjectName(QStringLiteral("btnPractisePlan"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_count);
    auto *tables = new QHBoxLayout;
    tables->setSpacing(0);
    layout->addLayout(tables);
    auto *plan = new QHBoxLayout;
    plan->addWidget(m_plan, 1);
    plan->addWidget(m_practise);
    layout->addLayout(plan);
    resize(960, 720);

    // The commands go on the table before AnswersView is built, which copies the list of actions
    // once; one added later would be missing from its menu.
    addCopyCommand(m_table, "actCopyRiseTable", this, &RiseWindow::copySelection);
    addCommand(m_table, "actSaveRiseCsv", QStringLiteral("另存为CSV(&S)…"), this, &RiseWindow::saveCsv);
    addCommand(m_table, "actSaveRisePicture", QStringLiteral("另存为图片(&I)…"), this, &RiseWindow::savePicture);
    addCommand(m_table, "actSavePlanPdf", QStringLiteral("保存方案卡（PDF）(&K)…"), this, &RiseWindow::savePlanCard);
    // Kept so that showPlan() can enable and disable it together with the button.
    m_practiseAction = addCommand(m_table, "actPractisePlan", QStringLiteral("练习这个方案(&P)"), this,
                                  &RiseWindow::practiseCurrentPlan);
    addCommand(m_table, "actBidRules", QStringLiteral("出价规则(&U)…"), this, &RiseWindow::rulesAsked);
    addCommand(m_table, "actPlanTest", QStringLiteral("方案回测(&B)…"), this, &RiseWindow::planTestAsked);
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Built after the table has its model, section sizes and actions, all of which it takes over,
    // and placed first so that the row labels stand at the left.
    tables->addWidget(new AnswersView(m_table, m_model, this));
    tables->addWidget(m_table);
    connect(m_practise, &QPushButton::clicked, this, &RiseWindow::practiseCurrentPlan);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this, &RiseWindow::showPlan);
    // A reset clears the current cell without currentChanged being emitted, so the text of a plan
    // from the old table would stay without this connection.
    connect(m_model, &QAbstractItemModel::modelReset, this, &RiseWindow::showPlan);
    connect(&m_settings, &PlanSettingsStore::planChanged, this, &RiseWindow::showPlan);
    connect(&m_settings, &PlanSettingsStore::rulesChanged, this, &RiseWindow::showPlan);
    // No cell has been chosen yet: this puts up the hint and disables both ways to practise.
    showPlan();
    // Double clicks in the answers arrive here as well, since AnswersView passes its own on to
    // this signal. Both views show the same model, so the row means the same.
    connect(m_table, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { emit baseRowChosen(index.row()); });
}

void RiseWindow::setMonths(const kestrova::MonthTable &table)
{
    const std::vector<kestrova::Month> &months = table.months();
    // Must come before setTable(): the reset runs showPlan() at once, and that tries the plan on
    // m_months.
    m_months = months;
    m_model->setTable(kestrova::RiseTable(months));
    m_count->setText(QStringLiteral("共 %1 个月").arg(months.size()));
}

void RiseWindow::setViewBaseRow(std::optional<int> baseRow)
{
    // A base row that the table lacks counts as none, so the model is never given a row it cannot
    // announce.
    const bool shown = baseRow && *baseRow >= 0 && *baseRow < m_model->rowCount();
    m_model->setHighlightedRow(shown ? baseRow : std::nullopt);
}

void RiseWindow::setSendError(const kestrova::SendError &error)
{
    m_sendError = error;
    showPlan();
}

std::optional<kestrova::Plan> RiseWindow::currentPlan() const
{
    // amountOf() gives nothing for an invalid index or an empty answer, so neither makes a plan.
    const QModelIndex cell = m_table->currentIndex();
    const std::optional<int> amount = m_model->amountOf(cell);
    if (!amount)
        return std::nullopt;
    // Starts from the stored plan, so that how and when the bid is submitted stay as set; just the
    // second and the amount come from the cell. A cell in the row of second 48 under +700 gives 48
    // and 700.
    kestrova::Plan plan = m_settings.plan();
    plan.watchSecond = kestrova::secondOfRow(cell.row());
    plan.add = *amount;
    return plan;
}

void RiseWindow::showPlan()
{
    const std::optional<kestrova::Plan> plan = currentPlan();
    if (plan) {
        // Two texts in one label: first how the plan fares on the months at hand, then what to
        // expect of it given the send error and the measured delays. Both use the current rules.
        m_plan->setText(QString::fromStdString(
            kestrova::planText(m_model->table(), kestrova::rowOfSecond(plan->watchSecond), plan->add, plan->submit,
                               kestrova::tryPlan(m_months, *plan, m_settings.rules())) +
            kestrova::expectedPlanText(m_months, plan->watchSecond, plan->add, plan->submit,
                                       {m_sendError, m_settings.delays()}, m_settings.rules())));
    } else {
        m_plan->setText(QStringLiteral("选一个格子，看它代表的方案"));
    }
    m_practise->setEnabled(plan.has_value());
    m_practiseAction->setEnabled(plan.has_value());
}

void RiseWindow::practiseCurrentPlan()
{
    // The plan is read again at the click rather than remembered, so what is sent is the cell that
    // is current now.
    if (const std::optional<kestrova::Plan> plan = currentPlan())
        emit practisePlan(plan->watchSecond, plan->add);
}

// The selected cells' rows and columns, with the headers of both.
void RiseWindow::copySelection()
{
    const TableSelection selection = selectionOf(*m_table);
    // With nothing selected the clipboard keeps what it holds.
    if (!selection.rows.empty())
        copyRecords(guardedRecords(*m_model, selection.rows, selection.columns, RowHeaderTitle));
}

void RiseWindow::saveCsv()
{
    const QString path = chooseFileToSave(this, QStringLiteral("另存为CSV"), QStringLiteral("涨幅分布.csv"),
                                          QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    // The text returned is the problem to show; an empty one means the file was written.
    if (const QString problem =
            writeSpreadsheetText(path, kestrova::writeCsv(guardedRecords(*m_model, {}, {}, RowHeaderTitle)));
        !problem.isEmpty())
        showMessageBox(this, QMessageBox::Warning, applicationTitle(), problem);
}

void RiseWindow::savePicture()
{
    const QString path = chooseFileToSave(this, QStringLiteral("另存为图片"), QStringLiteral("涨幅分布.png"),
                                          QStringLiteral("PNG (*.png)"));
    if (path.isEmpty())
        return;
    if (const QString problem = writePicture(path, wholeTableOf(*m_table)); !problem.isEmpty())
        showMessageBox(this, QMessageBox::Warning, applicationTitle(), problem);
}

void RiseWindow::savePlanCard()
{
    const QString path = chooseFileToSave(this, QStringLiteral("保存方案卡"), QStringLiteral("方案卡.pdf"),
                                          QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // Starts as a card without a plan; writePlanCard() then prints a hint in the plan's place and
    // highlights no row.
    PlanCard card{m_months, m_model->table(), std::nullopt, QString(), QString()};
    // A cell the user chose is selected; the view's own first current cell is not.
    const bool chosen = m_table->selectionModel()->isSelected(m_table->currentIndex());
    if (const std::optional<kestrova::Plan> plan = chosen ? currentPlan() : std::nullopt) {
        card.planRow = kestrova::rowOfSecond(plan->watchSecond);
        // showPlan() has kept this label up to date with each change, so it describes the same
        // plan as the row above and the outcomes below.
        card.planText = m_plan->text();
        const kestrova::BidRules &rules = m_settings.rules();
        // The first line names the rules the outcomes rest on: a window of 300 and a step of 100
        // read as ±300 元 and 100 元, while a window of 0 reads as 不限.
        card.planOutcomes =
            QStringLiteral("按出价区间 %1、单位 %2 元、%3：")
                .arg(rules.window > 0 ? QStringLiteral("±%1 元").arg(rules.window) : QStringLiteral("不限"))
                .arg(rules.step)
                .arg(QString::fromStdString(kestrova::delayWords(plan->delayTenths)));
        // Each month adds a line of its own. Both texts go into one arg() call, which fills the
        // places together, so a percent sign and digit within a header is not taken for a place.
        for (const kestrova::PlanOnMonth &outcome : kestrova::tryPlan(m_months, *plan, rules))
            card.planOutcomes +=
                QStringLiteral("\n%1：%2")
                    .arg(QString::fromStdString(outcome.header), QString::fromStdString(outcome.judgement.text()));
    }
    if (const QString problem = writePlanCard(path, card); !problem.isEmpty())
        showMessageBox(this, QMessageBox::Warning, applicationTitle(), problem);
}
