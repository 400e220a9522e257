#pragma once

#include "grid/workspace.h"
#include "ui/common/design_scale.h"

#include <QRect>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QTableView;
class GridTableModel;
class SummaryListModel;

// The main window. Its handlers stay thin: each runs one command of the workspace, which
// holds the grid, the summary lines and the mark memory the window shows. Controls are
// found by their object names, as in the form description. The commands the grid's menu
// offers beyond its own views are added by whoever puts the program together.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Shows `months`, by default the built-in ones.
    explicit TForm1(const kestrova::MonthTable &months = kestrova::MonthTable(), QWidget *parent = nullptr);
    ~TForm1() override;

    // One control of the form as designed at 96 dpi. A button's handler runs when it is
    // clicked, a check box's when it is toggled, the entry box's when its text changes. A
    // second button has none of its own: a click passes `baseRow`, the table row of its
    // second (the seconds in its caption minus 20), to MyFun.
    struct ControlDesign {
        enum class Kind { Label, Grid, List, Entry, CheckBox, Button };
        const char *name;
        Kind kind;
        QRect geometry;
        const char *caption;    // empty for controls without one
        const char *fontFamily; // nullptr: the window's
        int fontPixels;         // 0: the window's
        bool bold;
        void (TForm1::*handler)();
        int baseRow = -1; // second buttons only
    };
    // Every control, in the order of the form description, which is also the tab order.
    static const std::array<ControlDesign, 33> FormDesign;

    // Relative view from table row x.
    void MyFun(int x);
    // Shows the months of `months` in the current view.
    void setMonths(const kestrova::MonthTable &months);
    // Shows the relative view from `baseRow` when a second button shows it.
    void showViewOfButtonFor(int baseRow);

    const kestrova::Workspace &workspace() const { return m_workspace; }
    // The grid's commands: its context menu and the menu button both list its actions, in
    // their order.
    QTableView *grid() const { return lv1; }
    QMenu *commandsMenu() const { return m_commandsMenu; }

    // A line in the bottom strip saying how to begin, until the user has months of their own.
    void sayWhatToDoFirst();
    // The folder the about box names as the one the program keeps its files in.
    void setDataFolderPath(const QString &path) { m_dataFolderPath = path; }

signals:
    // The grid shows something new: another view, other stars or other months.
    void gridRebuilt();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void setUpGrid();
    void fitGridToItsBox();
    void setUpSummaryList();
    void setUpEntryBox();
    void createGridCommands();
    void FormCreate();
    void placeOnScreen();
    // The controls around the design's: the menu button and the first-step line.
    void createGuidance();
    void addToolTips();
    void popUpCommands();
    void popUpBeside(QWidget *button);
    static bool isKeyboardContextMenu(const QEvent *event);
    // Runs a command; an error it raises is shown the way the platform shows one.
    void runCommand(const std::function<void()> &command);

    void btn_CostPriceClick();
    void btn_TagClick();
    void btn_clearClick();
    void chk1Click();
    void chk2Click();
    void edt1KeyPress(QChar key);
    void edt1Change();
    void BtnAboutClick();
    void btn1_closeClick();

    // The grid's own commands: its view out to spreadsheets.
    void exportCsv();
    void copySelectedRows();

    kestrova::Workspace m_workspace;
    DesignScale m_scale;
    // Declared after the workspace they read, so they are destroyed first.
    std::unique_ptr<GridTableModel> m_gridModel;
    std::unique_ptr<SummaryListModel> m_summaryModel;

    QTableView *lv1 = nullptr;
    QListView *lst1 = nullptr;
    QLineEdit *edt1 = nullptr;
    QLabel *lbl1 = nullptr;
    QLabel *lbl2 = nullptr;
    QCheckBox *chk1 = nullptr;
    QCheckBox *chk2 = nullptr;
    QPushButton *btn_Tag = nullptr;
    QPushButton *btn_clear = nullptr;
    QPushButton *btn_CostPrice = nullptr;
    QPushButton *BtnAbout = nullptr;
    QPushButton *btn1_close = nullptr;

    QMenu *m_commandsMenu = nullptr;
    QPushButton *btnMenu = nullptr;
    QLabel *lblFirstStep = nullptr;
    QString m_dataFolderPath;
    int m_rowHeight = 0; // a row's height where the grid has room
};
