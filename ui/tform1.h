#pragma once

#include "analysis/workspace.h"
#include "ui/design_scale.h"
#include "ui/months_store.h"

#include <QRect>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTableView;
class CurvesWindow;
class MonthsWindow;
class ReplayWindow;
class RiseWindow;
class GridTableModel;
class SummaryListModel;

// The main window. Its handlers stay thin: each runs one command of the workspace, which
// holds the grid, the summary lines and the mark memory the window shows. Controls are
// found by their object names, as in the form description.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // The user's months are kept in `dataFolder`, by default the program's data folder.
    explicit TForm1(QWidget *parent = nullptr, const QString &dataFolder = QString());
    ~TForm1() override;

    // One control of the form as designed at 96 dpi. A button's handler runs when it is
    // clicked, a check box's when it is toggled, the entry box's when its text changes; a
    // second button's handler passes `baseRow`, the table row of its second, to MyFun.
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

    const kestrova::Workspace &workspace() const { return m_workspace; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createControls();
    void setUpGrid();
    void setUpSummaryList();
    void setUpEntryBox();
    void createGridCommands();
    void FormCreate();
    void placeOnScreen();
    // Runs a command; an error it raises is shown the way the platform shows one.
    void runCommand(const std::function<void()> &command);

    void btn_CostPriceClick();
    void btn2_25SClick();
    void btn3_30S_Click();
    void btn4_35S_Click();
    void btn21_36S_Click();
    void btn22_38S_Click();
    void btn5_40S_Click();
    void btn6_42S_Click();
    void btn7_43S_Click();
    void btn8_44s_Click();
    void btn9_45S_Click();
    void btn10_46S_Click();
    void btn11_47S_Click();
    void btn12_48S_Click();
    void btn13_49S_Click();
    void btn14_50S_Click();
    void btn15_51S_Click();
    void btn16_52s_Click();
    void btn17_53S_Click();
    void btn18_54S_Click();
    void btn19_55S_Click();
    void btn20_56S_Click();
    void btn_TagClick();
    void btn_clearClick();
    void chk1Click();
    void chk2Click();
    void edt1KeyPress(QChar key);
    void edt1Change();
    void BtnAboutClick();
    void btn1_closeClick();

    // The grid's context menu: the user's own months and the way out to spreadsheets.
    void importMonths();
    void importMonthsFrom(const QString &path);
    void exportCsv();
    void copySelectedRows();
    void pasteMonths();
    void showMonthsWindow();
    void removeImportedMonths();
    void showPriceCurves();
    void showRiseTable();
    void showReplay();
    // Shows the relative view from `baseRow` when a second button shows it.
    void showViewOfButtonFor(int baseRow);
    // Shows what a command on the months said, if anything.
    void tell(const MonthsStore::Outcome &outcome);
    void tell(const QString &message, bool warning);

    MonthsStore *m_store;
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
    CurvesWindow *m_curves = nullptr;       // made when first asked for
    RiseWindow *m_rise = nullptr;           // made when first asked for
    ReplayWindow *m_replay = nullptr;       // made when first asked for
    MonthsWindow *m_monthsWindow = nullptr; // made when first asked for
};
