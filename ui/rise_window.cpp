/*
 * Shows the rise table built from a set of months and lets the user copy or save it. setMonths
 * puts a new table into the model, which the view, the highlighted row and the text exports then
 * read. Copying and saving as CSV both get their cells from records(), while the picture is
 * painted from the view itself. A row number of the model is also the base row that baseRowChosen
 * sends and setViewBaseRow takes.
 */
#include "ui/rise_window.h"

#include "analysis/csv.h"
#include "analysis/formula_guard.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"
#include "ui/rise_table_model.h"
#include "ui/spreadsheet_files.h"
#include "ui/widget_commands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>
#include <set>

namespace {

const QString RowHeaderTitle = QStringLiteral("起始秒");

// The indices 0 to count - 1 in order: allOf(3) gives 0, 1, 2, and allOf(0) an empty list.
std::vector<int> allOf(int count)
{
    std::vector<int> all(static_cast<std::size_t>(count));
    std::iota(all.begin(), all.end(), 0);
    return all;
}

} // namespace

RiseWindow::RiseWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), m_model(new RiseTableModel(this)), m_count(new QLabel(this)),
      m_table(new QTableView(this))
{
    setObjectName(QStringLiteral("riseWindow"));
    setWindowTitle(QStringLiteral("涨幅分布"));
    closeOnEscape(this);
    setAttribute(Qt::WA_QuitOnClose, false); // closing the main window still ends the program
    m_count->setObjectName(QStringLiteral("lblRiseMonths"));
    m_table->setObjectName(QStringLiteral("riseTable"));
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setDefaultSectionSize(52);
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QFont bold = font();
    bold.setBold(true);
    // Measured in bold because the row set by setViewBaseRow is shown bold and its label needs the
    // wider space.
    m_table->verticalHeader()->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("59秒")) + 12);
    m_table->setAccessibleName(QStringLiteral("各起始秒的涨幅分布"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_count);
    layout->addWidget(m_table);
    resize(960, 720);

    addCopyCommand(m_table, "actCopyRiseTable", this, &RiseWindow::copySelection);
    addCommand(m_table, "actSaveRiseCsv", QStringLiteral("另存为CSV…"), this, &RiseWindow::saveCsv);
    addCommand(m_table, "actSaveRisePicture", QStringLiteral("另存为图片…"), this, &RiseWindow::savePicture);
    // Under this policy Qt makes the context menu from the actions attached to the table itself.
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_table, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { emit baseRowChosen(index.row()); });
}

void RiseWindow::setMonths(const std::vector<kestrova::Month> &months)
{
    m_model->setTable(kestrova::RiseTable(months));
    m_count->setText(QStringLiteral("共 %1 个月").arg(months.size()));
}

void RiseWindow::setViewBaseRow(std::optional<int> baseRow)
{
    // The range is checked against the rows the model has at this call, so with 40 rows 39 is
    // highlighted, while 40, -1 or no row clears the highlight.
    const bool shown = baseRow && *baseRow >= 0 && *baseRow < m_model->rowCount();
    m_model->setHighlightedRow(shown ? baseRow : std::nullopt);
}

// Every cell goes out guarded against formulas ("+100" would be one).
std::vector<std::vector<std::string>> RiseWindow::records(std::vector<int> rows, std::vector<int> columns) const
{
    // An empty list stands for all rows, and likewise for columns, so a caller with nothing
    // selected has to stop before calling.
    if (rows.empty())
        rows = allOf(m_model->rowCount());
    if (columns.empty())
        columns = allOf(m_model->columnCount());
    const auto text = [](const QVariant &value) { return kestrova::guardedCell(value.toString().toStdString()); };
    // Starts with one record holding only the corner title; the column headers join it. Rows {2,
    // 3} with columns {0, 4} give three records of three cells, the first cell of each being the
    // row header.
    std::vector<std::vector<std::string>> records(1, {RowHeaderTitle.toStdString()});
    for (const int column : columns)
        records.front().push_back(text(m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole)));
    for (const int row : rows) {
        std::vector<std::string> record = {text(m_model->headerData(row, Qt::Vertical, Qt::DisplayRole))};
        for (const int column : columns)
            record.push_back(text(m_model->index(row, column).data()));
        records.push_back(std::move(record));
    }
    return records;
}

void RiseWindow::copySelection()
{
    // The sets drop duplicates and sort, and the copy is every chosen row crossed with every
    // chosen column: selecting only the cells (2, 1) and (5, 3) copies four cells, rows 2 and 5 by
    // columns 1 and 3.
    std::set<int> rows;
    std::set<int> columns;
    for (const QModelIndex &index : m_table->selectionModel()->selectedIndexes()) {
        rows.insert(index.row());
        columns.insert(index.column());
    }
    // Without this return, the empty lists would make records() copy the whole table.
    if (rows.empty())
        return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(
        kestrova::writeTabSeparated(records({rows.begin(), rows.end()}, {columns.begin(), columns.end()}))));
}

void RiseWindow::saveCsv()
{
    const QString path = chooseFileToSave(this, QStringLiteral("另存为CSV"), QStringLiteral("涨幅分布.csv"),
                                          QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    // An empty problem means the file was written; the two empty lists ask for the full table,
    // whatever is selected.
    if (const QString problem = writeSpreadsheetText(path, kestrova::writeCsv(records({}, {}))); !problem.isEmpty())
        showMessageBox(this, QMessageBox::Warning, applicationTitle(), problem);
}

void RiseWindow::savePicture()
{
    const QString path = chooseFileToSave(this, QStringLiteral("另存为图片"), QStringLiteral("涨幅分布.png"),
                                          QStringLiteral("PNG (*.png)"));
    if (path.isEmpty())
        return;
    // grab() paints the widget as it is laid out now, so the picture holds the rows scrolled into
    // view, at the window's present size.
    if (const QString problem = writePicture(path, m_table->grab().toImage()); !problem.isEmpty())
        showMessageBox(this, QMessageBox::Warning, applicationTitle(), problem);
}
