#pragma once

#include "analysis/month_draft.h"
#include "data/month_table.h"

#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;
class QTableView;
class MonthListModel;

// "我的月份": the user's months in the grid's order, with commands to add one (typed or
// pasted in the month editor), edit, delete and move one. Every change is handed on whole,
// to be stored and shown at once; undo and redo are the program's (the window carries
// their keys). A window of its own beside the main window; Esc closes it.
class MonthsWindow : public QWidget {
    Q_OBJECT

public:
    // Stores and shows `after` as the user's months, the change named `text`; false when
    // it could not be stored (the user has been told).
    using Change = std::function<bool(const QString &text, const std::vector<kestrova::Month> &after)>;

    MonthsWindow(Change change, QWidget *parent);

    // The months in use, built-in ones first; the list shows the user's.
    void setMonths(const kestrova::MonthTable &table);

private:
    // Opens the month editor on `draft`, the user's month `row` (-1 for a new one); OK
    // hands the month to `accepted`.
    void openEditor(const QString &title, const kestrova::MonthDraft &draft, int row,
                    const std::function<void(kestrova::Month)> &accepted);
    void newMonth();
    void editMonth();
    void deleteMonth();
    void moveMonth(int by);
    // Hands on a change; the list then selects `row` of the months after it.
    void change(const QString &text, const std::vector<kestrova::Month> &after, int row);
    // The months in use besides the user's month `row` (every one when -1).
    std::vector<kestrova::Month> monthsBesides(int row) const;
    int selectedRow() const;
    void selectRow(int row);
    void offerCommands();

    Change m_change;
    std::vector<kestrova::Month> m_inUse;
    MonthListModel *m_model;
    QTableView *m_list;
    QPushButton *m_new;
    QPushButton *m_edit;
    QPushButton *m_delete;
    QPushButton *m_up;
    QPushButton *m_down;
};
