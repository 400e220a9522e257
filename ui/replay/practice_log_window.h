#pragma once

#include <QWidget>

class PracticeChart;
class PracticeLogModel;
class PracticeStore;
class QAction;
class QLabel;
class QTableView;

// "练习记录": the rounds played to a plan, newest first, a summary line and a chart of how
// far each arrival was from its plan. The context menu exports the record as CSV and
// clears it, which can be undone while the program runs; Esc closes the window.
class PracticeLogWindow : public QWidget {
    Q_OBJECT

public:
    PracticeLogWindow(PracticeStore &store, QWidget *parent = nullptr);

private:
    void showRounds();
    void exportCsv();
    void clearRecord();
    void undoClear();
    void tell(const QString &said);

    PracticeStore &m_store;
    PracticeLogModel *m_model;
    QLabel *m_summary;
    PracticeChart *m_chart;
    QTableView *m_table;
    QAction *m_undoClear;
};
