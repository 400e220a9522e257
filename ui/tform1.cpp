#include "ui/tform1.h"

#include "analysis/view_export.h"
#include "ui/clipboard_text.h"
#include "ui/curves_window.h"
#include "ui/design_scale.h"
#include "ui/entry_keys.h"
#include "ui/file_dialogs.h"
#include "ui/grid_cell_delegate.h"
#include "ui/grid_header_view.h"
#include "ui/grid_table_model.h"
#include "ui/message_boxes.h"
#include "ui/months_window.h"
#include "ui/replay_window.h"
#include "ui/rise_window.h"
#include "ui/spreadsheet_files.h"
#include "ui/summary_list_model.h"
#include "ui/widget_commands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <QTableView>
#include <algorithm>

namespace {

constexpr int MonthColumnWidth = 50;

// The account shown after "微信" in the about box.
const QString ContactAccount = QStringLiteral("kestrova-app");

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

using Kind = TForm1::ControlDesign::Kind;

} // namespace

TForm1::TForm1(QWidget *parent, const QString &dataFolder)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_store(new MonthsStore(dataFolder.isEmpty() ? UserMonths::defaultFolder() : dataFolder, this)),
      m_workspace(m_store->table()),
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
    FormCreate();
    connect(m_store, &MonthsStore::monthsChanged, this,
            [this] { runCommand([&] { m_workspace.useMonths(m_store->table()); }); });
    connect(m_store, &MonthsStore::told, this, qOverload<const QString &, bool>(&TForm1::tell));
    // What was wrong with the stored months is told once the window shows.
    if (!m_store->startupProblem().isEmpty())
        QTimer::singleShot(0, this, [this] { tell(m_store->startupProblem(), true); });
}

TForm1::~TForm1() = default;

namespace {

QWidget *createControl(Kind kind, QWidget *parent)
{
    switch (kind) {
    case Kind::Label: return new QLabel(parent);
    case Kind::Grid: return new QTableView(parent);
    case Kind::List: return new QListView(parent);
    case Kind::Entry: return new QLineEdit(parent);
    case Kind::CheckBox: return new QCheckBox(parent);
    case Kind::Button: return new QPushButton(parent);
    }
    return nullptr;
}

template <typename Widget>
Widget *childNamed(const QWidget &form, const char *name)
{
    return form.findChild<Widget *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

} // namespace

// Each control is made as the form describes it, scaled to the screen, with its caption
// set once; what the grid, the summary list and the entry box need besides follows.
void TForm1::createControls()
{
    QWidget *previous = nullptr;
    for (const ControlDesign &design : FormDesign) {
        QWidget *widget = createControl(design.kind, this);
        widget->setObjectName(QLatin1String(design.name));
        widget->setGeometry(m_scale(design.geometry));
        if (design.fontFamily || design.fontPixels || design.bold) {
            QFont font = widget->font();
            if (design.fontFamily)
                font.setFamily(QString::fromUtf8(design.fontFamily));
            if (design.fontPixels)
                font.setPixelSize(m_scale(design.fontPixels));
            font.setBold(design.bold);
            widget->setFont(font);
        }
        const QString caption = QString::fromUtf8(design.caption);
        if (auto *label = qobject_cast<QLabel *>(widget))
            label->setText(caption);
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            button->setText(caption);
            connect(button, design.kind == Kind::CheckBox ? &QAbstractButton::toggled : &QAbstractButton::clicked, this,
                    design.handler);
        }
        if (auto *entry = qobject_cast<QLineEdit *>(widget))
            connect(entry, &QLineEdit::textChanged, this, design.handler);
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (previous)
                setTabOrder(previous, widget);
            previous = widget;
        }
    }
    lv1 = childNamed<QTableView>(*this, "lv1");
    lst1 = childNamed<QListView>(*this, "lst1");
    edt1 = childNamed<QLineEdit>(*this, "edt1");
    lbl1 = childNamed<QLabel>(*this, "lbl1");
    lbl2 = childNamed<QLabel>(*this, "lbl2");
    chk1 = childNamed<QCheckBox>(*this, "chk1");
    chk2 = childNamed<QCheckBox>(*this, "chk2");
    btn_Tag = childNamed<QPushButton>(*this, "btn_Tag");
    btn_clear = childNamed<QPushButton>(*this, "btn_clear");
    btn_CostPrice = childNamed<QPushButton>(*this, "btn_CostPrice");
    BtnAbout = childNamed<QPushButton>(*this, "BtnAbout");
    btn1_close = childNamed<QPushButton>(*this, "btn1_close");

    // The count label starts empty, its font at 8 points.
    QFont countFont = lbl2->font();
    countFont.setPointSizeF(8 * m_scale.factor());
    lbl2->setFont(countFont);
    setUpGrid();
    setUpSummaryList();
    setUpEntryBox();
}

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
    addCommand(lv1, "actImportMonths", QStringLiteral("导入月份…"), this, &TForm1::importMonths);
    addCommand(lv1, "actExportCsv", QStringLiteral("导出CSV…"), this, &TForm1::exportCsv);
    addCopyCommand(lv1, "actCopy", this, &TForm1::copySelectedRows);
    addKeyCommand(lv1, "actPasteMonths", QStringLiteral("粘贴月份"), QKeySequence::Paste, this, &TForm1::pasteMonths);
    addCommand(lv1, "actManageMonths", QStringLiteral("我的月份…"), this, &TForm1::showMonthsWindow);
    lv1->addAction(m_store->undoAction());
    lv1->addAction(m_store->redoAction());
    QAction *remove =
        addCommand(lv1, "actRemoveMonths", QStringLiteral("移除导入的月份"), this, &TForm1::removeImportedMonths);
    const auto offerRemovalOfUserMonths = [this, remove] {
        remove->setEnabled(!m_workspace.table().userMonths().empty());
    };
    offerRemovalOfUserMonths();
    connect(m_gridModel.get(), &QAbstractItemModel::modelReset, remove, offerRemovalOfUserMonths);
    addCommand(lv1, "actPriceCurves", QStringLiteral("价格曲线…"), this, &TForm1::showPriceCurves);
    addCommand(lv1, "actRiseTable", QStringLiteral("涨幅分布…"), this, &TForm1::showRiseTable);
    addCommand(lv1, "actReplay", QStringLiteral("回放练习…"), this, &TForm1::showReplay);
    lv1->setContextMenuPolicy(Qt::ActionsContextMenu);
    setAcceptDrops(true);
}

// The captions and the start state are set as the controls are made; what is left is
// what needs the controls in place.
void TForm1::FormCreate()
{
    lv1->horizontalHeader()->resizeSection(GridTableModel::TimeColumn, lv1->width() / 18);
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

void TForm1::MyFun(int x)
{
    runCommand([&] { m_workspace.showRelativeView(x); });
}

void TForm1::btn_CostPriceClick()
{
    runCommand([&] { m_workspace.showCostPriceView(); });
}

// Each second button shows the rises since its second; its handler passes the table row
// of that second, the seconds in its caption minus 20.
void TForm1::btn2_25SClick() { MyFun(5); }
void TForm1::btn3_30S_Click() { MyFun(10); }
void TForm1::btn4_35S_Click() { MyFun(15); }
void TForm1::btn21_36S_Click() { MyFun(16); }
void TForm1::btn22_38S_Click() { MyFun(18); }
void TForm1::btn5_40S_Click() { MyFun(20); }
void TForm1::btn6_42S_Click() { MyFun(22); }
void TForm1::btn7_43S_Click() { MyFun(23); }
void TForm1::btn8_44s_Click() { MyFun(24); }
void TForm1::btn9_45S_Click() { MyFun(25); }
void TForm1::btn10_46S_Click() { MyFun(26); }
void TForm1::btn11_47S_Click() { MyFun(27); }
void TForm1::btn12_48S_Click() { MyFun(28); }
void TForm1::btn13_49S_Click() { MyFun(29); }
void TForm1::btn14_50S_Click() { MyFun(30); }
void TForm1::btn15_51S_Click() { MyFun(31); }
void TForm1::btn16_52s_Click() { MyFun(32); }
void TForm1::btn17_53S_Click() { MyFun(33); }
void TForm1::btn18_54S_Click() { MyFun(34); }
void TForm1::btn19_55S_Click() { MyFun(35); }
void TForm1::btn20_56S_Click() { MyFun(36); }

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

void TForm1::BtnAboutClick()
{
    showMessageBox(this, QMessageBox::NoIcon, QStringLiteral("信息"), QStringLiteral("微信") + ContactAccount);
}

void TForm1::btn1_closeClick() { QApplication::quit(); }

namespace {

const QString CsvFilter = QStringLiteral("CSV (*.csv)");

// The one local .csv file a drag carries, or empty.
QString droppedCsvFile(const QMimeData *data)
{
    if (!data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return {};
    const QString path = data->urls().front().toLocalFile();
    return path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? path : QString();
}

} // namespace

void TForm1::importMonths()
{
    const QString path = chooseFileToOpen(this, QStringLiteral("导入月份"), CsvFilter);
    if (!path.isEmpty())
        importMonthsFrom(path);
}

void TForm1::importMonthsFrom(const QString &path) { tell(m_store->importFrom(path)); }

void TForm1::tell(const MonthsStore::Outcome &outcome) { tellOutcome(this, outcome); }

// Over whichever of the program's windows is in front: what the months' owner tells may
// come from a command in any of them, or from outside.
void TForm1::tell(const QString &message, bool warning)
{
    tellOutcome(QApplication::activeWindow() ? QApplication::activeWindow() : this, {false, message, warning});
}

void TForm1::exportCsv()
{
    const QString path = chooseFileToSave(this, QStringLiteral("导出CSV"), QStringLiteral("kestrova.csv"), CsvFilter);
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

void TForm1::pasteMonths()
{
    const ClipboardText pasted = clipboardTextToPaste();
    if (!pasted.problem.isEmpty())
        tell({false, QStringLiteral("没有粘贴。\n\n") + pasted.problem, true});
    else
        tell(m_store->paste(pasted.text));
}

// One months window, made on first use; it follows the months itself.
void TForm1::showMonthsWindow()
{
    if (!m_monthsWindow)
        m_monthsWindow = new MonthsWindow(*m_store, this);
    m_monthsWindow->show();
    m_monthsWindow->raise();
    m_monthsWindow->activateWindow();
}

void TForm1::removeImportedMonths()
{
    if (!confirm(this, QStringLiteral("移除所有导入的月份，只留内置的月份？\n（月份文件保留为 months.csv.bak）")))
        return;
    tell(m_store->removeAll());
}

// One curves window, made on first use, that follows every rebuild of the grid.
void TForm1::showPriceCurves()
{
    if (!m_curves) {
        m_curves = new CurvesWindow(m_workspace, this);
        connect(m_gridModel.get(), &QAbstractItemModel::modelReset, m_curves, &CurvesWindow::refresh);
    }
    m_curves->show();
    m_curves->raise();
    m_curves->activateWindow();
}

namespace {

std::optional<int> relativeViewBaseRow(const kestrova::ViewIdentity &view)
{
    if (view.kind != kestrova::ViewIdentity::Kind::Relative)
        return std::nullopt;
    return view.baseRow;
}

} // namespace

// One rise table, made on first use, rebuilt when the months in use change; the row of the
// grid's base second follows every command.
void TForm1::showRiseTable()
{
    if (!m_rise) {
        m_rise = new RiseWindow(this);
        followMonths(m_rise, m_store);
        const auto followView = [this] { m_rise->setViewBaseRow(relativeViewBaseRow(m_workspace.view())); };
        followView();
        connect(m_gridModel.get(), &QAbstractItemModel::modelReset, m_rise, followView);
        connect(m_rise, &RiseWindow::baseRowChosen, this, &TForm1::showViewOfButtonFor);
    }
    m_rise->show();
    m_rise->raise();
    m_rise->activateWindow();
}

// One replay window, made on first use; it keeps the rounds played until the program ends.
void TForm1::showReplay()
{
    if (!m_replay) {
        m_replay = new ReplayWindow(this);
        followMonths(m_replay, m_store);
    }
    m_replay->show();
    m_replay->raise();
    m_replay->activateWindow();
}

void TForm1::showViewOfButtonFor(int baseRow)
{
    const auto button = std::find_if(FormDesign.begin(), FormDesign.end(),
                                     [baseRow](const ControlDesign &design) { return design.baseRow == baseRow; });
    if (button != FormDesign.end())
        (this->*button->handler)();
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedCsvFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    const QString path = droppedCsvFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    importMonthsFrom(path);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != edt1 || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto key = typedCharacter(*static_cast<QKeyEvent *>(event));
    if (!key)
        return false;
    edt1KeyPress(*key);
    return isRefusedByDigitsOnly(*key);
}
