#pragma once

#include "data/month_table.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QTableView;
class RiseTableModel;

// "涨幅分布": for every base second, how many of the months in use each amount covers to
// the close, and the amounts that cover 75 %, 90 % and all of them. A window of its own
// beside the main window; it is rebuilt when the months in use change, not on every
// command. Double-clicking the row of a second that has a button shows that view in the
// main window. Ctrl+C copies the selection; the context menu saves the table as CSV or as
// a picture; Esc closes it.
class RiseWindow : public QWidget {
    Q_OBJECT

public:
    explicit RiseWindow(QWidget *parent = nullptr);

    void setMonths(const std::vector<kestrova::Month> &months);
    // The table row the grid's view starts from, when it shows rises; that row is bold.
    void setViewBaseRow(std::optional<int> baseRow);

signals:
    // A row was double-clicked: the table row of its second.
    void baseRowChosen(int baseRow);

private:
    void copySelection();
    void saveCsv();
    void savePicture();

    RiseTableModel *m_model;
    QLabel *m_count;
    QTableView *m_table;
};
