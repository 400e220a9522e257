#include "ui/rise/rise_window.h"

#include "analysis/csv.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/message_boxes.h"
#include "ui/common/model_records.h"
#include "ui/common/spreadsheet_files.h"
#include "ui/common/widget_commands.h"
#include "ui/rise/rise_table_model.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString RowHeaderTitle = QStringLiteral("起始秒");

} // namespace

RiseWindow::RiseWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), m_model(new RiseTableModel(this)), m_count(new QLabel(this)),
      m_table(new QTableView(this))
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
    m_table->verticalHeader()->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("59秒")) + 12);
    m_table->setAccessibleName(QStringLiteral("各起始秒的涨幅分布"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_count);
    layout->addWidget(m_table);
    resize(960, 720);

    addCopyCommand(m_table, "actCopyRiseTable", this, &RiseWindow::copySelection);
    addCommand(m_table, "actSaveRiseCsv", QStringLiteral("另存为CSV…"), this, &RiseWindow::saveCsv);
    addCommand(m_table, "actSaveRisePicture", QStringLiteral("另存为图片…"), this, &RiseWindow::savePicture);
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
    const bool shown = baseRow && *baseRow >= 0 && *baseRow < m_model->rowCount();
    m_model->setHighlightedRow(shown ? baseRow : std::nullopt);
}

// The selected cells' rows and columns, with the headers of both.
void RiseWindow::copySelection()
{
    const TableSelection selection = selectionOf(*m_table);
    if (!selection.rows.empty())
        copyRecords(guardedRecords(*m_model, selection.rows, selection.columns, RowHeaderTitle));
}

void RiseWindow::saveCsv()
{
    const QString path = chooseFileToSave(this, QStringLiteral("另存为CSV"), QStringLiteral("涨幅分布.csv"),
                                          QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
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
    if (const QString problem = writePicture(path, m_table->grab().toImage()); !problem.isEmpty())
        showMessageBox(this, QMessageBox::Warning, applicationTitle(), problem);
}
