/*
 * Shows the store's rounds as a summary, a chart and a table, and changes or exports them by
 * command. It keeps no copy: the model and the chart point at the store's own vector, so the store
 * has to outlive the window. Whatever alters the record, the store's roundsChanged signal leads to
 * showRounds, which refreshes all three views together; the commands themselves only call the
 * store and pass its message to tell.
 */
#include "ui/replay/practice_log_window.h"

#include "auction/practice_file.h"
#include "auction/practice_summary.h"
#include "model/practice_store.h"
#include "model/spreadsheet_files.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/message_boxes.h"
#include "ui/common/widget_commands.h"
#include "ui/replay/practice_chart.h"
#include "ui/replay/practice_log_model.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

PracticeLogWindow::PracticeLogWindow(PracticeStore &store, QWidget *parent)
    : QWidget(parent, Qt::Window), m_store(store), m_model(new PracticeLogModel(this)), m_summary(new QLabel(this)),
      m_chart(new PracticeChart(this)), m_table(new QTableView(this))
{
    setObjectName(QStringLiteral("practiceLogWindow"));
    setWindowTitle(QStringLiteral("练习记录"));
    closeOnEscape(this);
    m_summary->setObjectName(QStringLiteral("lblPracticeSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_table->setObjectName(QStringLiteral("practiceLog"));
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);
    // Room for the time and the plan; the rest fit the default width.
    m_table->horizontalHeader()->resizeSection(
        0, fontMetrics().horizontalAdvance(QStringLiteral("2026-12-17 10:00:00")) + 12);
    m_table->horizontalHeader()->resizeSection(
        3, fontMetrics().horizontalAdvance(QStringLiteral("48秒加700，55.0秒出价")) + 12);
    m_table->setAccessibleName(QStringLiteral("练习记录，最新的在前"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_chart);
    layout->addWidget(m_table, 1);
    resize(900, 600);

    addCommand(m_table, "actExportPractice", QStringLiteral("导出CSV(&E)…"), this, &PracticeLogWindow::exportCsv);
    addCommand(m_table, "actClearPractice", QStringLiteral("清空练习记录(&X)…"), this, &PracticeLogWindow::clearRecord);
    m_undoClear = addKeyCommand(m_table, "actUndoClearPractice", QStringLiteral("撤销清空练习记录(&Z)"),
                                QKeySequence::Undo, this, &PracticeLogWindow::undoClear);
    // With this policy Qt builds the context menu from the table's own actions, so the commands
    // above need no menu code.
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Rounds played while the window is open arrive through this signal; the direct call below
    // fills the window the first time.
    connect(&store, &PracticeStore::roundsChanged, this, &PracticeLogWindow::showRounds);
    showRounds();
}

void PracticeLogWindow::showRounds()
{
    // The pointer is the same each time. Setting it again is what makes the model reset and the
    // chart repaint.
    m_model->setRounds(&m_store.rounds());
    m_chart->setRounds(&m_store.rounds());
    m_table->resizeColumnsToContents(); // 结果 and the rest whole, scrolled to if need be
    m_summary->setText(QString::fromStdString(kestrova::practiceSummary(m_store.rounds())));
    m_undoClear->setEnabled(m_store.canUndoClear());
}

void PracticeLogWindow::exportCsv()
{
    const QString path = chooseFileToSave(this, QStringLiteral("导出练习记录"), QStringLiteral("练习记录.csv"),
                                          QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    // The text comes from the same writePracticeFile that the store saves its own file with.
    tell(writeSpreadsheetText(path, kestrova::writePracticeFile(m_store.rounds())));
}

void PracticeLogWindow::clearRecord()
{
    // An empty record must not reach the store's clear: that would replace the rounds kept for
    // undo with nothing. Clearing, then clearing again, therefore leaves the first undo available.
    if (m_store.rounds().empty() ||
        !confirm(this, QStringLiteral("清空全部 %1 轮练习记录？\n（程序关闭前可以撤销）").arg(m_store.rounds().size())))
        return;
    tell(m_store.clear().message);
}

void PracticeLogWindow::undoClear() { tell(m_store.undoClear().message); }

void PracticeLogWindow::tell(const QString &said)
{
    // An empty message means there is nothing to report, so callers can pass on whatever the store
    // or the file writer returned.
    if (!said.isEmpty())
        showMessageBox(this, QMessageBox::Warning, applicationTitle(), said);
}
