// The window as assistive technology and a keyboard-only user meet it.
#include "form_controls.h"
#include "ui/main_window/tform1.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

// Checks that the main form can be read through Qt's accessibility interfaces and worked from the
// keyboard alone. Qt Test calls init before each test function and cleanup after it, so every test
// gets a new form and no marks or row range carry over. Controls are found by object name through
// ui(), while names, rows and cells are read as a screen reader would get them. The keyboard test
// is one chain: each step starts from the focus and the state the step before left.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_form.reset(); }

    void everyControlHasAName();
    void gridAndSummaryReadAsAScreenReaderReadsThem();
    void everyCommandWorksFromTheKeyboard();

private:
    QString cellName(int row, int column) const;
    void tabTo(const char *name);

    // Looks the controls up anew on each call, so no pointer outlives the form that init replaces.
    FormControls ui() const { return FormControls(*m_form); }

    std::unique_ptr<TForm1> m_form;
};

void AccessibilityTest::init()
{
    m_form = std::make_unique<TForm1>();
    m_form->show();
    // Qt has a focus widget only while a window is active, and the keyboard steps send their keys
    // there.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

QString AccessibilityTest::cellName(int row, int column) const
{
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(ui().lv1);
    QAccessibleInterface *cell = grid->tableInterface()->cellAt(row, column);
    return cell ? cell->text(QAccessible::Name) : QStringLiteral("<no cell>");
}

void AccessibilityTest::tabTo(const char *name)
{
    // The 40 steps bound the search: if nothing of that name takes the focus, the compare below
    // fails and prints where it stopped.
    for (int step = 0; step < 40 && QApplication::focusWidget()->objectName() != QLatin1String(name); ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(name));
}

void AccessibilityTest::everyControlHasAName()
{
    QList<QWidget *> controls = m_form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    controls.removeIf([](const QWidget *widget) { return widget->isWindow(); }); // the commands' menu
    QCOMPARE(controls.size(), 33 + 2); // the design's and the menu button and first-step line
    for (QWidget *control : controls) {
        if (control == ui().lbl2 || control->isHidden())
            continue; // the count label says nothing until the first mark, then its count
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY2(accessible && !accessible->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(ui().lv1)->text(QAccessible::Name), QStringLiteral("每秒价格"));
    QCOMPARE(QAccessible::queryAccessibleInterface(ui().edt1)->text(QAccessible::Name),
             QStringLiteral("要标记的价格或涨幅"));
    QCOMPARE(QAccessible::queryAccessibleInterface(ui().btn_CostPrice)->text(QAccessible::Name),
             QStringLiteral("原价"));

    ui().edt1->setText(QStringLiteral("89500"));
    ui().btn_Tag->click();
    QCOMPARE(QAccessible::queryAccessibleInterface(ui().lbl2)->text(QAccessible::Name), QStringLiteral("数量 x1"));
}

void AccessibilityTest::gridAndSummaryReadAsAScreenReaderReadsThem()
{
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(ui().lv1);
    QVERIFY(grid && grid->tableInterface());
    QCOMPARE(grid->tableInterface()->rowCount(), 43);
    QCOMPARE(grid->tableInterface()->columnCount(), 25);
    QCOMPARE(grid->tableInterface()->columnDescription(0), QStringLiteral("时间"));
    QCOMPARE(grid->tableInterface()->columnDescription(1), QStringLiteral("1月"));
    QCOMPARE(cellName(0, 0), QStringLiteral("11:29:20秒"));
    QCOMPARE(cellName(40, 1), QStringLiteral("89500"));
    QCOMPARE(cellName(42, 5), QStringLiteral("57.2"));

    // The view loses 25 of its 43 rows, so row 15 of 18 is as far from the end as row 40 was
    // before. `grid` is used again after the click, which must therefore keep the same table view.
    m_form->findChild<QPushButton *>(QStringLiteral("btn9_45S_"))->click();
    QCOMPARE(grid->tableInterface()->rowCount(), 18);
    QCOMPARE(cellName(15, 1), QStringLiteral("1000"));

    QAccessibleInterface *summary = QAccessible::queryAccessibleInterface(ui().lst1);
    QStringList lines;
    for (int i = 0; i < summary->childCount(); ++i)
        lines << summary->child(i)->text(QAccessible::Name);
    // The order counts too: sorted as text, 1000 would come before 600.
    QCOMPARE(lines, QStringList({"600 共:1", "700 共:1", "800 共:1", "900 共:1", "1000 共:1"}));
}

void AccessibilityTest::everyCommandWorksFromTheKeyboard()
{
    // The focus may arrive a little after the window is active, hence the retry.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ui().lv1));
    const int rowBefore = ui().lv1->currentIndex().row();
    QTest::keyClick(ui().lv1, Qt::Key_Down);
    QCOMPARE(ui().lv1->currentIndex().row(), rowBefore + 1);
    QVERIFY(ui().lv1->selectionModel()->isRowSelected(rowBefore + 1));

    // Tab has to leave the grid, not walk its cells: with 25 columns a row, 40 steps would not get
    // out.
    tabTo("btn2_25S");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(ui().lv1->model()->rowCount(), 38);

    tabTo("edt1");
    QTest::keyClicks(QApplication::focusWidget(), "1100");
    // Shift+Tab reaches a widget as Key_Backtab; btn_Tag must come directly before edt1 in the tab
    // order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ui().btn_Tag));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(ui().lbl2->text(), QStringLiteral("数量 x1"));

    tabTo("chk2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(ui().chk2->isChecked());
    tabTo("chk1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!ui().lv1->showGrid());
    tabTo("btn_clear");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // The second row from the end, whatever range is shown: row 36 of the 38 left by btn2_25S.
    const int markRow = ui().lv1->model()->rowCount() - 2;
    QCOMPARE(ui().lv1->model()->index(markRow, 1).data().toString(), QString());
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
