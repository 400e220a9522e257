#pragma once

#include "data/month_table.h"
#include "formats/month_draft.h"
#include "model/months_store.h"
#include "ui/my_months/month_editor.h"
#include "ui/my_months/months_history_actions.h"

#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;
class QTableView;
class MonthListModel;

// "我的月份": the user's months in the grid's order, with commands to add one (typed or
// pasted in the month editor), edit, delete, move and copy them. Every change is kept by
// the months' owner, and the window is handed the months whenever they change; undo and
// redo are the program's (the window carries their keys). A window of its own beside the main window; Esc closes it.
class MonthsWindow : public QWidget {
    Q_OBJECT

public:
    MonthsWindow(MonthsStore &store, const MonthsHistoryActions &history, QWidget *parent);

    // The months in use, built-in ones first; the list shows the user's.
    void setMonths(const kestrova::MonthTable &table);

private:
    // Opens the month editor on `draft`, the user's month `row` (-1 for a new one); OK
    // hands the month to `save`.
    void openEditor(const QString &title, const kestrova::MonthDraft &draft, int row, const MonthEditor::Save &save);
    void newMonth();
    void editMonth();
    void deleteMonth();
    void moveMonth(int by);
    void copyMonths();
    // What a change of the store came to; once done, the list selects `month` where it is now.
    Outcome selecting(const Outcome &outcome, const kestrova::Month &month);
    void selectMonth(const kestrova::Month &month);
    // The months in use besides the user's month `row` (every one when -1).
    std::vector<kestrova::Month> monthsBesides(int row) const;
    int selectedRow() const;
    void selectRow(int row);
    void offerCommands();

    MonthsStore &m_store;
    std::vector<kestrova::Month> m_inUse;
    MonthListModel *m_model;
    QTableView *m_list;
    QPushButton *m_new;
    QPushButton *m_edit;
    QPushButton *m_delete;
    QPushButton *m_up;
    QPushButton *m_down;
};
