#include "ui/main_window/tform1.h"

#include "grid/view_export.h"
#include "model/spreadsheet_files.h"
#include "ui/common/design_scale.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/message_boxes.h"
#include "ui/common/widget_commands.h"
#include "ui/main_window/entry_keys.h"
#include "ui/main_window/grid_cell_delegate.h"
#include "ui/main_window/grid_header_view.h"
#include "ui/main_window/grid_table_model.h"
#include "ui/main_window/summary_list_model.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include <algorithm>

namespace {

constexpr int MonthColumnWidth = 50;

QFont tahoma(int pixelSize)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    return font;
}

// A view lays itself out on a timer after its model resets, which would paint it once
// before and once after. Laying it out at once lets one repaint show each command.
void layOutAfterEachRebuild(QAbstractItemView *view)
{
    QObject::connect(view->model(), &QAbstractItemModel::modelReset, view, &QAbstractItemView::doItemsLayout);
}

} // namespace

TForm1::TForm1(const kestrova::MonthTable &months, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_workspace(months),
      m_scale(QGuiApplication::primaryScreen()
                  ? DesignScale::forAvailableArea(QGuiApplication::primaryScreen()->availableSize())
                  : DesignScale()),
      m_gridModel(std::make_unique<GridTableModel>(m_workspace)),
      m_summaryModel(std::make_unique<SummaryListModel>(m_workspace))
{
    setObjectName(QStringLiteral("Form1"));
    setFont(tahoma(m_scale(11)));
    setFixedSize(m_scale(DesignScale::ClientSize));
    createControls();
    createGridCommands();
    createGuidance();
    addToolTips();
    FormCreate();
    connect(m_gridModel.get(), &QAbstractItemModel::modelReset, this, &TForm1::gridRebuilt);
}

TForm1::~TForm1() = default;

void TForm1::setUpGrid()
{
    lv1->setHorizontalHeader(new GridHeaderView(lv1));
    lv1->setModel(m_gridModel.get());
    lv1->setItemDelegate(new GridCellDelegate(lv1));
    lv1->verticalHeader()->hide();
    lv1->verticalHeader()->setMinimumSectionSize(1);
    lv1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + m_scale(4));
    // Some styles (Windows') ask more of a header section than the design's 50 pixels.
    lv1->horizontalHeader()->setMinimumSectionSize(1);
    lv1->horizontalHeader()->setDefaultSectionSize(m_scale(MonthColumnWidth));
    lv1->horizontalHeader()->setHighlightSections(false);
    lv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv1->setSelectionMode(QAbstractItemView::SingleSelection);
    lv1->setWordWrap(false);
    lv1->setShowGrid(false);
    lv1->setTabKeyNavigation(false); // Tab moves the focus on, as from every other control
    m_rowHeight = lv1->verticalHeader()->defaultSectionSize();
    connect(m_gridModel.get(), &QAbstractItemModel::modelReset, this, &TForm1::fitGridToItsBox);
    layOutAfterEachRebuild(lv1);
    lv1->setAccessibleName(QStringLiteral("每秒价格"));
}

void TForm1::setUpSummaryList()
{
    lst1->setModel(m_summaryModel.get());
    layOutAfterEachRebuild(lst1);
    lst1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lst1->setAccessibleName(QStringLiteral("汇总"));
}

// The entry box starts empty and left-aligned; its first change centres it.
void TForm1::setUpEntryBox()
{
    edt1->installEventFilter(this);
    // Digits-only input: composed text from an input method would bypass the key check.
    edt1->setAttribute(Qt::WA_InputMethodEnabled, false);
    edt1->setAccessibleName(QStringLiteral("要标记的价格或涨幅"));
    lbl1->setBuddy(edt1);
}

void TForm1::createGridCommands()
{
    addCommand(lv1, "actExportCsv", QStringLiteral("导出CSV(&E)…"), this, &TForm1::exportCsv);
    addCopyCommand(lv1, "actCopy", this, &TForm1::copySelectedRows);
}

// Every row and every month in the grid's box without a scroll bar, on every screen the
// design is scaled to: the pixels lost to rounding are taken from the month columns, and
// the rows give up the room that headers in two lines take.
void TForm1::fitGridToItsBox()
{
    QHeaderView *columns = lv1->horizontalHeader();
    const int inside = lv1->width() - 2 * lv1->frameWidth();
    const int timeWidth = columns->sectionSize(GridTableModel::TimeColumn);
    const int monthWidth = std::min(m_scale(MonthColumnWidth), (inside - timeWidth) / kestrova::MonthTable::Capacity);
    for (int month = 0; month < kestrova::MonthTable::Capacity; ++month)
        columns->resizeSection(GridTableModel::FirstMonthColumn + month, monthWidth);
    const int rows = m_gridModel->rowCount();
    const int rowsHeight = lv1->height() - 2 * lv1->frameWidth() - columns->sizeHint().height();
    lv1->verticalHeader()->setDefaultSectionSize(rows > 0 ? std::min(m_rowHeight, rowsHeight / rows) : m_rowHeight);
}

// The captions and the start state are set as the controls are made; what is left is
// what needs the controls in place.
void TForm1::FormCreate()
{
    lv1->horizontalHeader()->resizeSection(GridTableModel::TimeColumn, lv1->width() / 18);
    fitGridToItsBox();
    lv1->setSelectionBehavior(QAbstractItemView::SelectRows);
    chk1->setChecked(true);
    placeOnScreen();
    setWindowTitle(QStringLiteral("Kestrova2019-2020"));
    lv1->setFocus();
}

// The design's place, 16,15, where the design fits the screen; else the available area's
// top-left corner, so the smaller window starts inside it.
void TForm1::placeOnScreen()
{
    if (m_scale.factor() == 1.0)
        move(16, 15);
    else
        move(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
}

void TForm1::runCommand(const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &error) {
        showErrorMessage(this, QString::fromUtf8(error.what()));
    }
}

void TForm1::setMonths(const kestrova::MonthTable &months)
{
    runCommand([&] { m_workspace.useMonths(months); });
    if (!months.userMonths().empty())
        lblFirstStep->hide(); // the first step is taken
}

void TForm1::MyFun(int x)
{
    runCommand([&] { m_workspace.showRelativeView(x); });
}

void TForm1::btn_CostPriceClick()
{
    runCommand([&] { m_workspace.showCostPriceView(); });
}

void TForm1::btn_TagClick()
{
    runCommand([&] {
        const auto result = m_workspace.markByValue(edt1->text().toStdString(), chk2->isChecked());
        if (result.outcome == kestrova::MarkResult::Outcome::EmptyEntry) {
            showPlainMessage(this, QStringLiteral("不能为空，并且请输入整数"));
            return;
        }
        lbl2->setText(QString::fromStdString(kestrova::matchCountText(result.matchCount)));
        if (result.outcome == kestrova::MarkResult::Outcome::ConversionFailed)
            showErrorMessage(this, QString::fromStdString(result.errorMessage));
    });
}

void TForm1::btn_clearClick()
{
    runCommand([&] { m_workspace.clearMarks(); });
}

void TForm1::chk1Click() { lv1->setShowGrid(chk1->isChecked()); }

// The clear-marks button is visible from the start; multi-select itself is read by the
// mark command when it runs.
void TForm1::chk2Click() { btn_clear->setVisible(true); }

void TForm1::edt1KeyPress(QChar key)
{
    if (isAcceptedEntryCharacter(key))
        return;
    edt1->setText(QString());
    showPlainMessage(this, QStringLiteral("请输入整数谢谢"));
}

void TForm1::edt1Change() { edt1->setAlignment(Qt::AlignCenter); }

void TForm1::btn1_closeClick() { QApplication::quit(); }

void TForm1::exportCsv()
{
    const QString path = chooseFileToSave(this, QStringLiteral("导出CSV"), QStringLiteral("kestrova.csv"),
                                          QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    if (const QString error = writeSpreadsheetText(path, kestrova::viewAsCsv(m_workspace)); !error.isEmpty())
        showMessageBox(this, QMessageBox::Warning, applicationTitle(), error);
}

void TForm1::copySelectedRows()
{
    std::vector<int> rows;
    for (const QModelIndex &index : lv1->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    QGuiApplication::clipboard()->setText(QString::fromStdString(kestrova::rowsAsTabSeparatedText(m_workspace, rows)));
}

void TForm1::showViewOfButtonFor(int baseRow)
{
    const auto button = std::find_if(FormDesign.begin(), FormDesign.end(),
                                     [baseRow](const ControlDesign &design) { return design.baseRow == baseRow; });
    if (button != FormDesign.end())
        MyFun(baseRow);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (isKeyboardContextMenu(event)) { // the menu key anywhere in the window: its commands
        if (!m_commandsMenu->isVisible())
            popUpCommands();
        return true;
    }
    if (watched != edt1 || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto key = typedCharacter(*static_cast<QKeyEvent *>(event));
    if (!key)
        return false;
    edt1KeyPress(*key);
    return isRefusedByDigitsOnly(*key);
}
