/*
 * Shows the user's months in a single-selection list and turns buttons, keys and double clicks
 * into calls on the store. The window changes no month itself: a command passes the selected month
 * to the store, the new months come back through setMonths, and the selection is then put where
 * the user expects it. Two lists are kept side by side, m_inUse with the built-in months in front
 * and the model with the user's alone, so a row number fits the model directly and needs an offset
 * in m_inUse.
 */
#include "ui/my_months/months_window.h"

#include "ui/common/screen_fit.h"

#include "formats/month_file.h"
#include "model/months_store.h"
#include "ui/common/message_boxes.h"
#include "ui/common/widget_commands.h"
#include "ui/my_months/month_editor.h"
#include "ui/my_months/month_list_model.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The offset between the two lists: row 2 of the list is m_inUse[BuiltIn + 2].
constexpr int BuiltIn = kestrova::MonthTable::BuiltInMonthCount;

QPushButton *button(const char *name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

MonthsWindow::MonthsWindow(MonthsStore &store, const MonthsHistoryActions &history, QWidget *parent)
    : QWidget(parent, Qt::Window), m_store(store), m_model(new MonthListModel(this)), m_list(new QTableView(this)),
      m_new(button("btnNewMonth", QStringLiteral("新建(&N)…"), this)),
      m_edit(button("btnEditMonth", QStringLiteral("编辑(&E)…"), this)),
      m_delete(button("btnDeleteMonth", QStringLiteral("删除(&D)"), this)),
      m_up(button("btnMonthUp", QStringLiteral("上移(&U)"), this)),
      m_down(button("btnMonthDown", QStringLiteral("下移(&W)"), this))
{
    setObjectName(QStringLiteral("monthsWindow"));
    setWindowTitle(QStringLiteral("我的月份"));
    closeOnEscape(this);

    m_list->setObjectName(QStringLiteral("monthList"));
    m_list->setAccessibleName(QStringLiteral("我的月份"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setTabKeyNavigation(false); // Tab goes on to the buttons
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 8);
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);

    addKeyCommand(m_list, "actDeleteMonth", QStringLiteral("删除(&D)"), QKeySequence::Delete, this,
                  &MonthsWindow::deleteMonth);
    addCopyCommand(m_list, "actCopyMonths", this, &MonthsWindow::copyMonths);
    // Return and the keypad's Enter are different keys to Qt, so each gets a shortcut.
    // WidgetShortcut limits them to the list's own focus, which leaves Enter on a button alone.
    for (const int enter : {Qt::Key_Return, Qt::Key_Enter}) {
        connect(new QShortcut(QKeySequence(enter), m_list, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated,
                this, &MonthsWindow::editMonth);
    }
    // The actions are made outside this window and only added here, so that their shortcuts work
    // while it is active.
    addAction(history.undo);
    addAction(history.redo);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *command : {m_new, m_edit, m_delete, m_up, m_down})
        buttons->addWidget(command);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_new, &QPushButton::clicked, this, &MonthsWindow::newMonth);
    connect(m_edit, &QPushButton::clicked, this, &MonthsWindow::editMonth);
    connect(m_list, &QTableView::doubleClicked, this, &MonthsWindow::editMonth);
    connect(m_delete, &QPushButton::clicked, this, &MonthsWindow::deleteMonth);
    connect(m_up, &QPushButton::clicked, this, [this] { moveMonth(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveMonth(1); });
    // Must come after setModel, which gives the view a new selection model: a connection made
    // earlier would listen to the old one.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MonthsWindow::offerCommands);
    // Where the keys go as the window opens, whatever the window manager's first focus:
    // Delete, Enter and Ctrl+C work on the selected month at once.
    m_list->setFocus();
    // The style draws no frame of its own round a focused table: where the keys go shows.
    auto *focusFrame = new QFocusFrame(this);
    // The frame follows the list's geometry by itself; only its visibility has to be switched as
    // the focus moves.
    focusFrame->setWidget(m_list);
    connect(qApp, &QApplication::focusChanged, focusFrame,
            [this, focusFrame] { focusFrame->setVisible(m_list->hasFocus()); });
    resize(420, 360);
}

void MonthsWindow::setMonths(const kestrova::MonthTable &table)
{
    // Read before the model takes the new months, which can drop the selection. With row 4
    // selected and 4 rows left, min(4, 3) selects row 3; with nothing selected, -1 becomes 0; with
    // no rows the result is -1, which selectRow ignores.
    const int row = selectedRow();
    m_inUse = table.months();
    m_model->setMonths(table.userMonths());
    // The same row stays selected, or the first: the commands are ready at once.
    selectRow(std::min(std::max(row, 0), m_model->rowCount() - 1));
    // Called directly as well, because the selection may not change while the number of months
    // does, and the New button depends on that number.
    offerCommands();
}

int MonthsWindow::selectedRow() const
{
    // Single selection means there is at most one row here; -1 stands for none, and the callers
    // test for it.
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void MonthsWindow::selectRow(int row)
{
    if (row >= 0)
        m_list->selectRow(row);
}

void MonthsWindow::offerCommands()
{
    const int row = selectedRow();
    // m_inUse counts the built-in months too, so the user can add at most Capacity - BuiltIn of
    // their own.
    m_new->setEnabled(static_cast<int>(m_inUse.size()) < kestrova::MonthTable::Capacity);
    m_new->setToolTip(
        m_new->isEnabled() ? QString() : QStringLiteral("表格最多容纳 %1 个月份").arg(kestrova::MonthTable::Capacity));
    m_edit->setEnabled(row >= 0);
    m_delete->setEnabled(row >= 0);
    m_up->setEnabled(row > 0);
    // With 3 rows, row 1 can move down (2 < 3) and row 2 cannot (3 < 3 fails).
    m_down->setEnabled(row >= 0 && row + 1 < m_model->rowCount());
}

std::vector<kestrova::Month> MonthsWindow::monthsBesides(int row) const
{
    // Works on a copy, so m_inUse stays whole. The row must be one of the user's, or the erase
    // would go past the end.
    std::vector<kestrova::Month> others = m_inUse;
    if (row >= 0)
        others.erase(others.begin() + BuiltIn + row);
    return others;
}

Outcome MonthsWindow::selecting(const Outcome &outcome, const kestrova::Month &month)
{
    // The month is looked up in the model, so the store must have handed over the changed months
    // by the time it returns its outcome. After a refusal the selection stays as it was.
    if (outcome.done)
        selectMonth(month);
    return outcome;
}

void MonthsWindow::selectMonth(const kestrova::Month &month)
{
    const std::vector<kestrova::Month> &months = m_model->months();
    // Searched by record, not by the old row, since an edit or a move can put the month elsewhere.
    // When it is not found the selection is left alone.
    const auto at = std::find_if(months.begin(), months.end(),
                                 [&](const kestrova::Month &candidate) { return candidate.sameRecordAs(month); });
    if (at != months.end())
        selectRow(static_cast<int>(at - months.begin()));
}

void MonthsWindow::openEditor(const QString &title, const kestrova::MonthDraft &draft, int row,
                              const MonthEditor::Save &save)
{
    // show() returns at once, so `save` runs long after this method has ended: what it captures
    // must be held by value. The editor deletes itself on closing.
    auto *editor = new MonthEditor(title, draft, monthsBesides(row), save, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // No command of the user's changes the months while the editor is open; another
    // program's change may, and the edit then joins the months by the record it was opened on.
    editor->setWindowModality(Qt::ApplicationModal);
    fitOnScreen(editor, this);
    editor->show();
}

void MonthsWindow::newMonth()
{
    // The button's state doubles as the capacity check, so offerCommands must have run since the
    // months last changed.
    if (!m_new->isEnabled())
        return;
    openEditor(QStringLiteral("新建月份"), {}, -1,
               [this](const kestrova::Month &month) { return selecting(m_store.add(month), month); });
}

void MonthsWindow::editMonth()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // A copy, kept in the save callback: it tells the store which month to replace even if the
    // rows have shifted meanwhile.
    const kestrova::Month opened = m_model->months().at(static_cast<std::size_t>(row));
    openEditor(
        QStringLiteral("编辑月份"), kestrova::MonthDraft(opened), row,
        [this, opened](const kestrova::Month &edited) { return selecting(m_store.replace(opened, edited), edited); });
}

void MonthsWindow::deleteMonth()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const Outcome outcome = m_store.remove(m_model->months().at(static_cast<std::size_t>(row)));
    // The next month moves up into the freed row and is selected. Deleting row 4 of 5 leaves 4
    // rows, so row 3 is taken; deleting the only one gives -1 and selects nothing.
    if (outcome.done)
        selectRow(std::min(row, m_model->rowCount() - 1));
    tellOutcome(this, outcome);
}

void MonthsWindow::moveMonth(int by)
{
    const int row = selectedRow();
    // `by` is -1 or 1. With no selection and 1, `to` would be 0 and look valid, which is why `row`
    // is tested too.
    const int to = row + by;
    if (row < 0 || to < 0 || to >= m_model->rowCount())
        return;
    // A copy, because the model's months are replaced during the move and the month is needed
    // afterwards to select it again.
    const kestrova::Month moved = m_model->months().at(static_cast<std::size_t>(row));
    tellOutcome(this, selecting(m_store.move(moved, by), moved));
}

// The selected months in the months file's layout, tab-separated as spreadsheets copy:
// they paste into a spreadsheet, or into another copy of the program.
void MonthsWindow::copyMonths()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(kestrova::writePastedMonths({m_model->months().at(static_cast<std::size_t>(row))})));
}
