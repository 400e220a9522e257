/*
 * Drives the real program through its widgets, with clicks, keys and the clipboard, and reads the
 * outcome back from the grid and from months.csv in a temporary folder. Each test starts with a
 * new folder and a new program, so it first builds the months it needs, mostly by pasting them
 * through storeMonths. From there it goes through the months window or the month editor, and
 * compares what the grid shows with what was stored. The first of the user's months stands in grid
 * column 6, so the month at position n of the list or the file is checked in column 6 + n. Months
 * added by storeMonths are an undoable step of their own, which the undo tests count on.
 */
#include "app/program.h"
#include "message_box_catcher.h"
#include "month_fixtures.h"
#include "months_driving.h"
#include "ui/my_months/month_draft_model.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFocusFrame>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// The two months differ in price (raised by 300 against 400) as well as in header, so a column
// that lands in the wrong place shows in either.
const kestrova::Month November = januaryRaisedBy("2026年11月", 300);
const kestrova::Month December = januaryRaisedBy("2026年12月", 400);

} // namespace

// The user's months managed inside the program: the months window, the month editor,
// pasting, undo and redo. Each change is checked in the grid and in the stored file.
class MonthsWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each data row, so the rows of a
    // _data function share no stored months either.
    void init();
    void cleanup();

    void aNewMonthTakesOnlyTheSecondsWherePricesMoved();
    void aColumnPastedFromASpreadsheetFillsThePrices();
    void aWholeMonthPastedFillsTheEditor_data();
    void aWholeMonthPastedFillsTheEditor();
    void aMistakeShowsOnItsCellAndKeepsOkDisabled();
    void cancelAndEscChangeNothing();
    void editingAMonthChangesItInTheGridAndTheFile();
    void deletingUndoingAndRedoing();
    void movingAMonthMovesItsColumn();
    void theMonthsWindowWorksByKeyboard();
    void deleteWorksRightAfterTheWindowOpens();
    void ctrlVOnTheGridAddsTheCopiedMonths();
#ifndef Q_OS_WIN
    void anUndoThatCannotBeSavedStaysUndoable();
#endif
    void twentyFourMonthsFitWithTheirWholeHeaders();
    void everyWindowSaysWhatItIs();
    void closingTheMainWindowEndsTheProgramWhateverIsOpen();

private:
    // Adds the months as a user would, by a paste, and not by writing the file; the program then
    // holds them in its grid, its file and its undo history alike.
    void storeMonths(const std::vector<kestrova::Month> &months);
    QWidget *monthsWindow() { return monthsWindowOf(*m_form); }
    // The :: is needed: inside the class this member hides the free function of the same name,
    // which takes the form as well.
    QDialog *openEditor(const char *button) { return ::openEditor(*m_form, button); }
    static void clickOk(QDialog *editor);
    // Reads the file again at each call, so a test can call it after each step and see what that
    // step left on disk.
    std::vector<kestrova::Month> storedMonths() const { return monthsStoredIn(dataFile()); }
    QString header(int column) const { return ui().lv1->model()->headerData(column, Qt::Horizontal).toString(); }
    QString cell(int row, int column) const { return ui().lv1->model()->index(row, column).data().toString(); }
    QString dataFile() const { return m_data->filePath(QStringLiteral("months.csv")); }
    FormControls ui() const { return FormControls(*m_form); }

    // Declared before the program so that it is destroyed after it: members go in reverse order,
    // and the folder has to outlast the program that stores its file there.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<Program> m_program;
    // Points into m_program and owns nothing. It is valid from init() until cleanup() resets the
    // program.
    TForm1 *m_form = nullptr;
};

void MonthsWindowTest::init()
{
    // The folder comes first because the program is given its path. Assigning it also removes the
    // folder of the test before, whose program cleanup() has already ended.
    m_data = std::make_unique<QTemporaryDir>();
    m_program = std::make_unique<Program>(DataFolder(m_data->path()));
    m_form = &m_program->form();
    m_form->show();
    // Focus and key presses need a window that is really on the screen. If it does not appear,
    // init() fails and Qt Test skips the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

// Ends the program but leaves its folder, which the next init() replaces or the test object
// removes at its end.
void MonthsWindowTest::cleanup() { m_program.reset(); }

void MonthsWindowTest::storeMonths(const std::vector<kestrova::Month> &months)
{
    QApplication::clipboard()->setText(copiedFromASpreadsheet(months, kestrova::TableRowCount));
    ui().lv1->setFocus();
    // An empty result means the paste raised no message box, so the months were taken without a
    // complaint. The catcher has to be running while the action is triggered, since a message box
    // would otherwise block the test.
    QVERIFY(MessageBoxCatcher().run([&] { control<QAction>(*m_form, "actPasteMonths")->trigger(); }).empty());
}

void MonthsWindowTest::clickOk(QDialog *editor)
{
    QPushButton *ok = okButton(editor);
    // Checked before the click because click() on a disabled button does nothing, and the test
    // would then fail later on a missing month instead of here.
    QVERIFY(ok->isEnabled());
    ok->click();
}

void MonthsWindowTest::aNewMonthTakesOnlyTheSecondsWherePricesMoved()
{
    QDialog *editor = openEditor("btnNewMonth");
    QCOMPARE(editor->windowTitle(), QStringLiteral("新建月份"));
    typeText(control<QLineEdit>(*editor, "edtMonthHeader"), QStringLiteral("2026年11月"));
    typeText(control<QLineEdit>(*editor, "edtSubmission"), QStringLiteral("55S"));
    typePrice(editor, 0, QStringLiteral("88000"));
    typePrice(editor, 10, QStringLiteral("88500"));
    // Row 40 is kestrova::CloseRow, the last price row. Three typed prices therefore settle all 41
    // rows: 0–9 at 88000, 10–39 at 88500 and row 40 at 89000.
    typePrice(editor, 40, QStringLiteral("89000"));

    const QAbstractItemModel *prices = control<QTableView>(*editor, "priceTable")->model();
    // Rows 9 and 39 are the last ones before the next typed price, so they show that a price fills
    // down right up to the next one and not past it.
    QCOMPARE(prices->index(9, 0).data().toString(), QStringLiteral("88000"));
    QCOMPARE(prices->index(39, 0).data().toString(), QStringLiteral("88500"));
    // Typed and filled prices look different.
    QVERIFY(prices->index(10, 0).data(Qt::ForegroundRole) != prices->index(11, 0).data(Qt::ForegroundRole));
    // Deleting a typed price lets the one above fill down again.
    typePrice(editor, 20, QStringLiteral("88700"));
    // Row 25 has no price of its own. It follows row 20 while that holds 88700, and falls back to
    // the 88500 of row 10 once row 20 is cleared.
    QCOMPARE(prices->index(25, 0).data().toString(), QStringLiteral("88700"));
    control<QTableView>(*editor, "priceTable")->setCurrentIndex(prices->index(20, 0));
    QTest::keyClick(control<QTableView>(*editor, "priceTable"), Qt::Key_Delete);
    QCOMPARE(prices->index(25, 0).data().toString(), QStringLiteral("88500"));

    clickOk(editor);
    QCOMPARE(header(6), QStringLiteral("2026年11月"));
    QCOMPARE(cell(0, 6), QStringLiteral("88000"));
    QCOMPARE(cell(9, 6), QStringLiteral("88000"));
    QCOMPARE(cell(10, 6), QStringLiteral("88500"));
    QCOMPARE(cell(39, 6), QStringLiteral("88500"));
    QCOMPARE(cell(40, 6), QStringLiteral("89000"));
    // Row 42 is the submission row, below the prices; it takes the text of edtSubmission.
    QCOMPARE(cell(42, 6), QStringLiteral("55S"));
    const std::vector<kestrova::Month> stored = storedMonths();
    QCOMPARE(stored.size(), std::size_t{1});
    // The stored month holds the filled prices too: nothing was typed in row 25, yet it reads
    // 88500.
    QCOMPARE(stored[0].cells[25], std::string("88500"));
    QCOMPARE(control<QTableView>(*m_form, "monthList")->model()->rowCount(), 1);
}

void MonthsWindowTest::aColumnPastedFromASpreadsheetFillsThePrices()
{
    QDialog *editor = openEditor("btnNewMonth");
    // A pasted column of prices brings no header, so it is typed here; without one OK would stay
    // disabled.
    typeText(control<QLineEdit>(*editor, "edtMonthHeader"), QStringLiteral("十一月"));
    auto *prices = control<QTableView>(*editor, "priceTable");
    QString column;
    // Each of the 41 prices ends in a line break, the last one too. That closing break must not
    // count as a 42nd, empty price, or the column would no longer fit from row 0.
    for (int row = 0; row <= kestrova::CloseRow; ++row)
        column += QString::fromStdString(November.cells[static_cast<std::size_t>(row)]) + QStringLiteral("\r\n");
    QApplication::clipboard()->setText(column);
    prices->setFocus();
    prices->setCurrentIndex(prices->model()->index(0, 0));
    QTest::keyClick(prices, Qt::Key_V, Qt::ControlModifier);
    // Too many for the rows left from the 11:29:58 second: nothing is pasted.
    prices->setCurrentIndex(prices->model()->index(38, 0));
    // From row 38 there are three price rows left, 38, 39 and 40, against four prices. The tabs
    // show that a copied row of cells is split into prices just as a column is.
    QApplication::clipboard()->setText(QStringLiteral("99000\t99100\t99200\t99300"));
    const auto seen = MessageBoxCatcher().run([&] { QTest::keyClick(prices, Qt::Key_V, Qt::ControlModifier); });
    QCOMPARE(seen.size(), std::size_t{1});
    QVERIFY2(seen[0].text.contains(QStringLiteral("4 个价格")), qPrintable(seen[0].text));

    clickOk(editor);
    QCOMPARE(header(6), QStringLiteral("十一月"));
    // Also proves that the refused paste left no trace: rows 38 to 40 still hold November's prices
    // and none of the 99000s.
    for (int row = 0; row <= kestrova::CloseRow; ++row)
        QCOMPARE(cell(row, 6).toStdString(), November.cells[static_cast<std::size_t>(row)]);
}

void MonthsWindowTest::aWholeMonthPastedFillsTheEditor_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("submission");
    // CloseRow + 1 rows stop short of the submission row, so that field must stay empty; the full
    // row count brings it along.
    QTest::newRow("the prices only") << kestrova::CloseRow + 1 << QString();
    QTest::newRow("every row") << kestrova::TableRowCount << QStringLiteral("55S");
}

void MonthsWindowTest::aWholeMonthPastedFillsTheEditor()
{
    QFETCH(int, rows);
    QFETCH(QString, submission);
    QDialog *editor = openEditor("btnNewMonth");
    auto *prices = control<QTableView>(*editor, "priceTable");
    QApplication::clipboard()->setText(copiedFromASpreadsheet({November}, rows));
    prices->setFocus();
    QTest::keyClick(prices, Qt::Key_V, Qt::ControlModifier);
    // Unlike a column of bare prices, a whole month fills the header and the submission as well,
    // so nothing is typed before OK.
    QCOMPARE(control<QLineEdit>(*editor, "edtMonthHeader")->text(), QStringLiteral("2026年11月"));
    QCOMPARE(control<QLineEdit>(*editor, "edtSubmission")->text(), submission);

    clickOk(editor);
    QCOMPARE(storedMonths().size(), std::size_t{1});
    kestrova::Month expected = November;
    // The data row decides the submission cell, and the other cells are November's. For "the
    // prices only" the stored month must have it empty, even though the fixture month has a value
    // there.
    expected.cells[kestrova::LastTableRow] = submission.toStdString();
    QVERIFY(storedMonths()[0].sameRecordAs(expected));
}

void MonthsWindowTest::aMistakeShowsOnItsCellAndKeepsOkDisabled()
{
    QDialog *editor = openEditor("btnNewMonth");
    auto *ok = control<QDialogButtonBox>(*editor, "")->button(QDialogButtonBox::Ok);
    auto *problem = control<QLabel>(*editor, "lblEditorProblem");
    QVERIFY(!ok->isEnabled());
    typeText(control<QLineEdit>(*editor, "edtMonthHeader"), QStringLiteral("2026年11月"));
    typePrice(editor, 0, QStringLiteral("88000"));
    // A header and the first price are already a whole month, because that price fills down to the
    // close.
    QVERIFY(ok->isEnabled());
    QCOMPARE(problem->text(), QString());

    typePrice(editor, 5, QStringLiteral("87900"));
    QVERIFY(!ok->isEnabled());
    // Row 0 is 11:29:20 and each row is a second later, so row 5 is 11:29:25. The 88000 in the
    // message is the filled price of row 4, not a typed one.
    QCOMPARE(problem->text(), QStringLiteral("11:29:25秒：应为不低于上一秒的价格（88000）"));
    const QModelIndex wrong = control<QTableView>(*editor, "priceTable")->model()->index(5, 0);
    QCOMPARE(wrong.data(Qt::BackgroundRole).value<QColor>(), QColor(ProblemBackground));
    QVERIFY(wrong.data(Qt::ToolTipRole).toString().contains(QStringLiteral("不低于上一秒")));

    typePrice(editor, 5, QStringLiteral("88100"));
    QVERIFY(ok->isEnabled());
    auto *headerBox = control<QLineEdit>(*editor, "edtMonthHeader");
    headerBox->clear();
    // The digit is full-width. It counts as the same header as the 1月 already in the table, as the
    // message below shows, so a header cannot be repeated by typing it in another width.
    typeText(headerBox, QStringLiteral("１月"));
    QVERIFY(!ok->isEnabled());
    QCOMPARE(problem->text(), QStringLiteral("标题：应为与表中的“1月”不同的月份标题"));
}

// Cancel and Esc ask once before a typed change is thrown away; keeping it keeps the
// editor as it was, and leaving changes nothing.
void MonthsWindowTest::cancelAndEscChangeNothing()
{
    storeMonths({November});
    // Kept as raw bytes, so that even a rewrite of the same months in another form would show as a
    // change.
    const QByteArray stored = readAll(dataFile());
    for (const bool esc : {false, true}) {
        control<QTableView>(*monthsWindow(), "monthList")->selectRow(0);
        QDialog *editor = openEditor("btnEditMonth");
        QCOMPARE(editor->windowTitle(), QStringLiteral("编辑月份"));
        typePrice(editor, 0, QStringLiteral("80000"));
        // Used twice in each round, so that the same way out is first refused and then confirmed.
        const auto leave = [&] {
            if (esc)
                QTest::keyClick(editor, Qt::Key_Escape);
            else
                control<QDialogButtonBox>(*editor, "")->button(QDialogButtonBox::Cancel)->click();
        };
        MessageBoxCatcher keep;
        keep.answerWith(QMessageBox::No);
        const auto asked = keep.run(leave);
        QCOMPARE(asked.size(), std::size_t{1});
        QCOMPARE(asked[0].text, QStringLiteral("放弃这个月份的修改？"));
        QVERIFY(editor->isVisible());
        QCOMPARE(control<QTableView>(*editor, "priceTable")->model()->index(0, 0).data().toString(),
                 QStringLiteral("80000"));
        // A catcher given no answer of its own lets the change go: the same way out asks once
        // more, and this time the editor closes.
        QCOMPARE(MessageBoxCatcher().run(leave).size(), std::size_t{1});
        // Waited for, not checked at once, because the closed editor may be deleted only when
        // events are next processed.
        QTRY_VERIFY(!m_form->findChild<QDialog *>(QStringLiteral("monthEditor")));
        QCOMPARE(cell(0, 6).toStdString(), November.cells[0]);
        QCOMPARE(readAll(dataFile()), stored);
    }
    // Nothing typed: nothing to ask.
    control<QTableView>(*monthsWindow(), "monthList")->selectRow(0);
    QDialog *untouched = openEditor("btnEditMonth");
    QVERIFY(MessageBoxCatcher().run([&] { QTest::keyClick(untouched, Qt::Key_Escape); }).empty());
    QTRY_VERIFY(!m_form->findChild<QDialog *>(QStringLiteral("monthEditor")));
}

void MonthsWindowTest::editingAMonthChangesItInTheGridAndTheFile()
{
    storeMonths({November, December});
    auto *list = control<QTableView>(*monthsWindow(), "monthList");
    // Column 1 of the list shows the month's closing price.
    QCOMPARE(list->model()->index(1, 1).data().toString(), QString::fromStdString(December.cells[kestrova::CloseRow]));
    list->selectRow(1);
    QDialog *editor = openEditor("btnEditMonth");
    // The month's prices come typed where they change.
    const QAbstractItemModel *prices = control<QTableView>(*editor, "priceTable")->model();
    QCOMPARE(prices->index(40, 0).data().toString(), QString::fromStdString(December.cells[kestrova::CloseRow]));
    typePrice(editor, 40, QStringLiteral("99000"));
    clickOk(editor);

    // The month at position 1 is in column 6 + 1 = 7. November, at position 0, must keep its cells
    // in the file.
    QCOMPARE(cell(40, 7), QStringLiteral("99000"));
    QCOMPARE(storedMonths().at(1).cells[kestrova::CloseRow], std::string("99000"));
    QCOMPARE(storedMonths().at(0).cells, November.cells);
}

void MonthsWindowTest::deletingUndoingAndRedoing()
{
    storeMonths({November, December});
    // Undo has to bring back this very file, byte for byte, and not just a list of two months.
    const QByteArray both = readAll(dataFile());
    auto *list = control<QTableView>(*monthsWindow(), "monthList");
    list->setFocus();
    list->selectRow(0);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(header(6), QStringLiteral("2026年12月"));
    QCOMPARE(storedMonths().size(), std::size_t{1});
    QCOMPARE(list->model()->rowCount(), 1);

    auto *undo = control<QAction>(*m_form, "actUndoMonths");
    auto *redo = control<QAction>(*m_form, "actRedoMonths");
    QVERIFY(undo->text().contains(QStringLiteral("删除月份“2026年11月”")));
    // From here the history goes: undo (both months), redo (December), undo (both), then
    // Ctrl+Shift+Z as a second key for redo (December). After that nothing is left to redo.
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(header(6), QStringLiteral("2026年11月"));
    QCOMPARE(readAll(dataFile()), both);
    QCOMPARE(list->model()->rowCount(), 2);

    QTest::keyClick(list, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(header(6), QStringLiteral("2026年12月"));
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(header(6), QStringLiteral("2026年12月"));
    QVERIFY(!redo->isEnabled());

    // Back past the paste that brought the months: the built-in five alone, as at the start.
    undo->trigger();
    // The first trigger takes back the deletion, the second the paste made by storeMonths.
    undo->trigger();
    QVERIFY(!undo->isEnabled());
    // With no months of the user's, column 6 shows a plain month number again. The file is
    // removed, not left behind empty.
    QCOMPARE(header(6), QStringLiteral("6月"));
    QVERIFY(!QFile::exists(dataFile()));
    QCOMPARE(list->model()->rowCount(), 0);
}

void MonthsWindowTest::movingAMonthMovesItsColumn()
{
    storeMonths({November, December});
    auto *window = monthsWindow();
    control<QTableView>(*window, "monthList")->selectRow(1);
    auto *up = control<QPushButton>(*window, "btnMonthUp");
    auto *down = control<QPushButton>(*window, "btnMonthDown");
    up->click();
    QCOMPARE(header(6), QStringLiteral("2026年12月"));
    QCOMPARE(header(7), QStringLiteral("2026年11月"));
    QCOMPARE(storedMonths().at(0).header, December.header);
    QVERIFY(!up->isEnabled()); // the moved month stays selected, now first
    // Works without selecting again, because the selection went along with the moved month; the
    // second move restores the first order.
    down->click();
    QCOMPARE(header(6), QStringLiteral("2026年11月"));
    QCOMPARE(storedMonths().at(1).header, December.header);
}

// The list has the focus as the window opens, its first month selected: Delete takes it at
// once, no click or Tab first.
void MonthsWindowTest::deleteWorksRightAfterTheWindowOpens()
{
    storeMonths({November, December});
    QWidget *window = monthsWindow();
    auto *list = control<QTableView>(*window, "monthList");
    // Focus may arrive some events after the window opens, so it is waited for. The cast gives
    // both sides the same type, which QCOMPARE requires.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(list));
    QVERIFY(list->currentIndex().isValid());
    // A frame shows where the keys go.
    auto *frame = window->findChild<QFocusFrame *>();
    QVERIFY(frame && frame->widget() == list && frame->isVisible());
    // Sent to whatever has the focus, not to the list by name; otherwise the test would pass even
    // if the focus were elsewhere.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(storedMonths().size(), std::size_t{1});
    QCOMPARE(header(6), QStringLiteral("2026年12月"));
    // It goes with the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(!frame->isVisible());
}

// Tab reaches every command, each has its letter, Enter edits the selected month and
// Ctrl+C copies it in the file's layout, to paste in another copy of the program.
void MonthsWindowTest::theMonthsWindowWorksByKeyboard()
{
    // Three months, so that the middle one can move both up and down. Tab passes over disabled
    // buttons, and with the first or last month selected one of the two would be missing from the
    // list below.
    storeMonths({November, December, januaryRaisedBy("2027年1月", 500)});
    QWidget *window = monthsWindow();
    auto *list = control<QTableView>(*window, "monthList");
    list->setFocus();
    list->selectRow(1); // the middle one: every command applies
    QStringList reached;
    for (int step = 0; step < 5; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(reached, (QStringList{"btnNewMonth", "btnEditMonth", "btnDeleteMonth", "btnMonthUp", "btnMonthDown"}));
    for (const QString &name : reached) {
        const QString text = control<QPushButton>(*window, name.toLatin1().constData())->text();
        // In a Qt button text & marks the shortcut letter; these labels carry it in brackets.
        QVERIFY2(text.contains(QStringLiteral("(&")), qPrintable(text));
    }

    list->setFocus();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    const kestrova::MonthFileReading copied =
        kestrova::readPastedMonths(QApplication::clipboard()->text().toStdString());
    QCOMPARE(copied.months.size(), std::size_t{1});
    QVERIFY(copied.months[0].sameRecordAs(December));

    QTest::keyClick(list, Qt::Key_Return);
    auto *editor = control<QDialog>(*m_form, "monthEditor");
    QVERIFY(activated(editor));
    QCOMPARE(editor->windowTitle(), QStringLiteral("编辑月份"));
    QCOMPARE(control<QLineEdit>(*editor, "edtMonthHeader")->text(), QStringLiteral("2026年12月"));
    // Nothing was typed, so no question comes up and no catcher is needed.
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(!m_form->findChild<QDialog *>(QStringLiteral("monthEditor")));
}

void MonthsWindowTest::ctrlVOnTheGridAddsTheCopiedMonths()
{
    storeMonths({November});
    // The grid's own Ctrl+C of every row, as another copy of the program would give it.
    QApplication::clipboard()->setText(copiedFromASpreadsheet({November, December}, kestrova::TableRowCount));
    ui().lv1->setFocus();
    QVERIFY(MessageBoxCatcher().run([&] { QTest::keyClick(ui().lv1, Qt::Key_V, Qt::ControlModifier); }).empty());
    // November was pasted a second time but is not added again: only December is new, in column 7,
    // and two months are stored.
    QCOMPARE(header(7), QStringLiteral("2026年12月"));
    QCOMPARE(storedMonths().size(), std::size_t{2});

    // What is not months is refused whole, saying why: text that is not, more text than a
    // months file may hold, a clipboard with no text at all.
    const QByteArray stored = readAll(dataFile());
    // A month that would be taken if pasted plainly. The two cases below that use it are thus
    // refused for their size or their format, not for their content.
    const QString months = copiedFromASpreadsheet({januaryRaisedBy("2027年1月", 500)}, kestrova::TableRowCount);
    const std::vector<std::pair<QMimeData *, QString>> refused = {
        {new QMimeData, QStringLiteral("第 1 行")},
        {new QMimeData, QStringLiteral("超过 1 MB")},
        {new QMimeData, QStringLiteral("剪贴板中没有文字")},
    };
    refused[0].first->setText(QStringLiteral("not months"));
    // 2 << 20 is 2,097,152 line ends, twice the 1 MB allowed, added to a valid month.
    refused[1].first->setText(months + QString(2 << 20, QLatin1Char('\n')));
    refused[2].first->setHtml(months);
    for (const auto &[data, why] : refused) {
        // The clipboard takes ownership of the data, so each object is handed over once and is not
        // deleted here.
        QApplication::clipboard()->setMimeData(data);
        const auto seen = MessageBoxCatcher().run([&] { QTest::keyClick(ui().lv1, Qt::Key_V, Qt::ControlModifier); });
        QCOMPARE(seen.size(), std::size_t{1});
        QVERIFY2(seen[0].text.startsWith(QStringLiteral("没有粘贴。")) && seen[0].text.contains(why),
                 qPrintable(seen[0].text));
        QCOMPARE(readAll(dataFile()), stored);
    }
}

#ifndef Q_OS_WIN
// A step that cannot be saved (here a full disk) is told, changes nothing and can be tried
// again.
void MonthsWindowTest::anUndoThatCannotBeSavedStaysUndoable()
{
    // Two pastes, so that undoing the second still leaves November to be written. After a single
    // paste the undo would remove the file, and the size limit would have nothing to stop.
    storeMonths({November});
    storeMonths({November, December});
    const QByteArray stored = readAll(dataFile());
    auto *undo = control<QAction>(*m_form, "actUndoMonths");
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with an error that the program can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Just the soft limit is lowered. The hard one stays as it was, since a process without
    // privileges could not raise it again afterwards.
    const rlimit small{200, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    const auto seen = MessageBoxCatcher().run([&] { undo->trigger(); });
    // Limit and handler are put back before the first check: a failed check returns from the
    // function at once and would leave both in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(readAll(dataFile()), stored);
    QCOMPARE(header(7), QStringLiteral("2026年12月"));
    QVERIFY(undo->isEnabled());
    undo->trigger();
    // The same undo now goes through. Column 7 has no header at all, as month numbers are not
    // shown after the user's months.
    QCOMPARE(header(7), QString());
    QCOMPARE(storedMonths().size(), std::size_t{1});
}
#endif

// 24 months on a 1920 x 1080 screen: no scroll bar, every header whole in two lines or in
// its tooltip, and no month numbers after the user's months.
void MonthsWindowTest::twentyFourMonthsFitWithTheirWholeHeaders()
{
    std::vector<kestrova::Month> months;
    months.reserve(kestrova::MonthTable::Capacity);
    // Fills the table to its capacity, the built-in months included. Headers run from 2025年7月
    // (month 0: 6 / 12 = 0, 6 % 12 + 1 = 7). Month 18 gives 2025 + 24 / 12 = 2027 and 24 % 12 + 1
    // = 1, so 2027年1月 in column 6 + 18 = 24.
    for (int month = 0; month < kestrova::MonthTable::Capacity - kestrova::MonthTable::BuiltInMonthCount; ++month)
        months.push_back(januaryRaisedBy(
            std::to_string(2025 + (month + 6) / 12) + "年" + std::to_string((month + 6) % 12 + 1) + "月", 10 * month));
    storeMonths(months);
    QTableView *grid = ui().lv1;
    QVERIFY(!grid->horizontalScrollBar()->isVisible());
    QCOMPARE(header(24), QStringLiteral("2027年1月"));
    QVERIFY(grid->model()
                ->headerData(24, Qt::Horizontal, Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("2027年1月")));
    // The header grows to two lines for the long texts. The undo below takes all the pasted months
    // back in one step, and it must shrink again.
    QVERIFY(grid->horizontalHeader()->height() >= 2 * grid->fontMetrics().height());

    control<QAction>(*m_form, "actUndoMonths")->trigger();
    QVERIFY(grid->horizontalHeader()->height() < 2 * grid->fontMetrics().height());
}

// A window without a title of its own would show the program's file name ("kestrova").
void MonthsWindowTest::everyWindowSaysWhatItIs()
{
    for (const char *command : {"actPriceCurves", "actRiseTable", "actReplay"})
        control<QAction>(*m_form, command)->trigger();
    openEditor("btnNewMonth");
    QStringList titles;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            titles << window->windowTitle();
    }
    // The main window, the three opened above, the months window and its editor. The count makes
    // sure that none of them is passed over for not being visible.
    QCOMPARE(titles.size(), 6);
    for (const QString &title : titles)
        QVERIFY2(!title.isEmpty() && !title.contains(QStringLiteral("kestrova")), qPrintable(titles.join(',')));
}

// The side windows are the main window's: with every one of them open, closing the main
// window still ends the program. (Qt ends it once no visible window that quits on close is
// left; a test runs no event loop of the program's own to watch it end.)
void MonthsWindowTest::closingTheMainWindowEndsTheProgramWhateverIsOpen()
{
    for (const char *command : {"actPriceCurves", "actRiseTable", "actReplay", "actManageMonths"})
        control<QAction>(*m_form, command)->trigger();
    m_form->close();
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        // A window may stay visible as long as it does not count for quitting; the message names
        // the one that does.
        QVERIFY2(!window->isVisible() || !window->testAttribute(Qt::WA_QuitOnClose),
                 qPrintable(window->objectName() + " keeps the program running"));
    }
}

// Expands to a main() that creates the QApplication and runs the private slots in the order they
// are declared.
QTEST_MAIN(MonthsWindowTest)
#include "months_window_test.moc"
