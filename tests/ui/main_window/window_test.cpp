/*
 * Drives the main window mostly by clicks and keys and checks what the grid, the summary list, the
 * labels and the message boxes then show. A new window is built for each test and destroyed after
 * it, so marks and views do not carry over. Two kinds of view are exercised: the prices, and the
 * rises from a chosen second to the close. Results are read back through the models rather than
 * from the screen, except for the cell colours. The expected figures depend on one table of
 * prices, so changing that table affects many tests.
 */
#include "form_controls.h"
#include "message_box_catcher.h"
#include "ui/common/message_boxes.h"
#include "ui/main_window/tform1.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <map>
#include <memory>

namespace {

const QString Star = QStringLiteral("★");

// Reads the display text of column 0 in row order, so a comparison with the result also checks the
// order and the number of lines.
QStringList listLines(const QListView *list)
{
    QStringList lines;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        lines << list->model()->index(row, 0).data().toString();
    return lines;
}

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startState();
    void controlsSitAtTheirDesignPlaces();
    void focusStartsOnTheGridAndTabFollowsTheDesignOrder();
    void secondButtonsShowTheRisesSinceTheirSecond_data();
    void secondButtonsShowTheRisesSinceTheirSecond();
    void costPriceButtonShowsThePricesAgain();
    void markingThroughTheWindow();
    void emptyEntryIsRefusedWithoutChange();
    void conversionErrorIsShownWithAStopAndTheCountResets();
    void clearMarksRemovesStarsAndMemory();
    void entryKeys_data();
    void entryKeys();
    void everyTypedCharacterOtherThanADigitIsRefused_data();
    void everyTypedCharacterOtherThanADigitIsRefused();
    void pasteStillReachesTheEntryBox();
    void entryTextIsCentredFromTheFirstChange();
    void gridLinesFollowTheCheckBox();
    void multiSelectBoxChangesNothingVisible();
    void aboutBox();
    void submissionCellsAreColouredInEveryView();
    void modelStaysConsistentThroughRebuilds();
    void eachCommandResetsEachModelOnceAndRepaintsOnce_data();
    void eachCommandResetsEachModelOnceAndRepaintsOnce();
    void closeButtonEndsTheEventLoop();
    void titleBarCloseEndsTheEventLoop();

private:
    template <typename T>
    T *control(const char *name) const
    {
        // The leading :: is needed: this member has the same name as the free function and would
        // otherwise hide it.
        return ::control<T>(*m_form, name);
    }
    QString cell(int row, int column) const { return ui().lv1->model()->index(row, column).data().toString(); }
    // The stars stand in the last row but one, above the submission row. Counting from the end
    // makes this work in all views: row 41 of 43 in the price view, row 36 of 38 in the 25 second
    // view.
    QString markCell(int month) const { return cell(ui().lv1->model()->rowCount() - 2, month); }
    QString markPattern() const;
    // For buttons that are expected to raise no message; where a box may appear, clickCatching()
    // is used, as a modal box would hold up the click.
    void click(const char *name) { QTest::mouseClick(control<QAbstractButton>(name), Qt::LeftButton); }
    std::vector<SeenMessageBox> clickCatching(const char *name);
    void mark(const QString &entry);
    bool endsTheEventLoop(const std::function<void()> &action);

    FormControls ui() const { return FormControls(*m_form); }

    std::unique_ptr<TForm1> m_form;
};

// Runs before each test function and each data row. Waiting for exposure matters because the tests
// that follow read geometry, focus and painted pixels.
void WindowTest::init()
{
    m_form = std::make_unique<TForm1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void WindowTest::cleanup() { m_form.reset(); }

// Gives one character for each of months 1 to 5, x for a star and a dot for anything else: stars
// in months 1 and 4 give "x..x.".
QString WindowTest::markPattern() const
{
    QString pattern;
    for (int month = 1; month <= 5; ++month)
        pattern += markCell(month) == Star ? QLatin1Char('x') : QLatin1Char('.');
    return pattern;
}

// The click happens inside run(), so that a box it opens is recorded and the test can go on. The
// result is empty when no box was shown.
std::vector<SeenMessageBox> WindowTest::clickCatching(const char *name)
{
    return MessageBoxCatcher().run([&] { click(name); });
}

void WindowTest::mark(const QString &entry)
{
    // setText sends no key events, so the check on typed characters plays no part here;
    // markingThroughTheWindow types the entry instead.
    ui().edt1->setText(entry);
    // Marking must stay silent. A failure here returns from mark() alone, so the calling test
    // still runs on, though it is already counted as failed.
    QVERIFY(clickCatching("btn_Tag").empty());
}

void WindowTest::startState()
{
    TForm1 &form = *m_form;
    const FormControls ui(form);
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Kestrova2019-2020"));
    // Of the 43 rows, 0 to 40 hold the seconds, 41 the stars and 42 the submission figures. The 25
    // columns are the time and two years of 12 months.
    QCOMPARE(ui.lv1->model()->rowCount(), 43);
    QCOMPARE(ui.lv1->model()->columnCount(), 25);
    QVERIFY(ui.chk1->isChecked());
    QVERIFY(ui.lv1->showGrid());
    QVERIFY(!ui.chk2->isChecked());
    QCOMPARE(ui.edt1->text(), QString());
    // The entry starts on the left; entryTextIsCentredFromTheFirstChange checks that this ends
    // with the first edit.
    QCOMPARE(ui.edt1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(ui.lbl2->text(), QString());
    QCOMPARE(ui.lbl2->font().pointSize(), 8);
    // The list counts how often each closing price occurs. The 89500 here is the one read from row
    // 40 for month 1 further down.
    QCOMPARE(listLines(ui.lst1), QStringList({"89300x:1", "89400x:1", "89500x:1", "89600x:1", "89700x:1"}));
    QCOMPARE(ui.lv1->selectionBehavior(), QAbstractItemView::SelectRows);

    const QAbstractItemModel *model = ui.lv1->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("时间"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("1月"));
    QCOMPARE(model->headerData(12, Qt::Horizontal).toString(), QStringLiteral("12月"));
    // The month names start again at column 13, so a header text alone does not tell which year a
    // column belongs to.
    QCOMPARE(model->headerData(13, Qt::Horizontal).toString(), QStringLiteral("1月"));
    QCOMPARE(model->headerData(24, Qt::Horizontal).toString(), QStringLiteral("12月"));
    QCOMPARE(ui.lv1->horizontalHeader()->sectionSize(0), 70);
    QCOMPARE(ui.lv1->horizontalHeader()->sectionSize(1), 50);
    QCOMPARE(ui.lv1->horizontalHeader()->sectionSize(24), 50);
    QCOMPARE(cell(0, 0), QStringLiteral("11:29:20秒"));
    QCOMPARE(cell(40, 1), QStringLiteral("89500"));
    QCOMPARE(cell(42, 5), QStringLiteral("57.2"));
    // Month 6 has no submission figure: the table has data for five months, which is why the mark
    // and colour checks stop at month 5.
    QCOMPARE(cell(42, 6), QString());
}

// Compares exact pixels, so it needs a screen on which the design is drawn at factor 1. Other
// factors are the business of ScreenFitTest.
void WindowTest::controlsSitAtTheirDesignPlaces()
{
    TForm1 &form = *m_form;
    const FormControls ui(form);
    QCOMPARE(form.size(), QSize(1362, 807));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(form.pos(), QPoint(16, 15));

    const struct {
        const char *name;
        QRect geometry;
        // Null where the control has no fixed caption to compare, as for the grid, the list, the
        // entry box and the count label.
        const char *caption;
    } expected[] = {
        {"lbl1", {402, 782, 45, 16}, "价格："},        {"lv1", {1, 0, 1275, 769}, nullptr},
        {"chk1", {10, 781, 97, 17}, "显示网格"},       {"btn1_close", {1282, 775, 75, 25}, "关闭"},
        {"btn_CostPrice", {1282, 0, 75, 25}, "原价"},  {"btn2_25S", {1282, 26, 75, 25}, "25秒"},
        {"btn21_36S_", {1282, 104, 75, 25}, "36秒"},   {"btn20_56S_", {1282, 546, 75, 25}, "56秒"},
        {"btn_Tag", {529, 778, 74, 23}, "标记"},       {"edt1", {449, 779, 74, 21}, nullptr},
        {"lst1", {1282, 577, 75, 192}, nullptr},       {"chk2", {657, 782, 97, 17}, "打标多选"},
        {"btn_clear", {753, 775, 75, 26}, "清空标记"}, {"BtnAbout", {1201, 775, 75, 25}, "关于"},
        {"lbl2", {609, 786, 42, 13}, nullptr},
    };
    for (const auto &e : expected) {
        // Looked up as plain QWidget, with the caption read as a property, so that labels, check
        // boxes and buttons can share one loop.
        QWidget *widget = control<QWidget>(e.name);
        QCOMPARE(widget->geometry(), e.geometry);
        QVERIFY2(widget->isVisible() && widget->isEnabled(), e.name);
        if (e.caption)
            QCOMPARE(widget->property("text").toString(), QString::fromUtf8(e.caption));
    }
    for (const char *name : {"btn4_35S_", "btn6_42S_", "btn9_45S_", "btn12_48S_", "btn18_54S_"})
        QVERIFY2(control<QPushButton>(name)->font().bold(), name);
    // A button that is not bold, so the loop above cannot pass merely because all of them are.
    QVERIFY(!control<QPushButton>("btn5_40S_")->font().bold());
    QCOMPARE(ui.lbl1->font().pixelSize(), 13);
}

void WindowTest::focusStartsOnTheGridAndTabFollowsTheDesignOrder()
{
    // Key focus belongs to the active window, so without this focusWidget() could be null and the
    // key clicks below would have no target.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ui().lv1));

    const QStringList order = {"lv1",        "chk1",       "btn1_close", "btn2_25S",   "btn_CostPrice", "btn3_30S_",
                               "btn4_35S_",  "btn5_40S_",  "btn6_42S_",  "btn7_43S_",  "btn8_44s_",     "btn9_45S_",
                               "btn10_46S_", "btn11_47S_", "btn12_48S_", "btn13_49S_", "btn14_50S_",    "btn15_51S_",
                               "btn16_52s_", "btn17_53S_", "btn18_54S_", "btn19_55S_", "btn20_56S_",    "btn21_36S_",
                               "btn22_38S_", "btn_Tag",    "edt1",       "lst1",       "chk2",          "btn_clear",
                               "BtnAbout",   "btnMenu"};
    // Step 32 of 32 wraps to index 0, so the last Tab must lead from btnMenu back to the grid. The
    // grid itself has to let Tab out instead of moving between its cells.
    for (qsizetype step = 1; step <= order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), order[step % order.size()]);
    }
    // Starts from the grid, where the first loop ended, so the first step back must land on the
    // last name; the walk ends on the grid again.
    for (qsizetype step = order.size() - 1; step >= 0; --step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), order[step]);
    }
}

// Makes one row for each second button. The counts in a summary add up to five, one for each month
// with data: for base row 26 they are 1 + 2 + 2.
void WindowTest::secondButtonsShowTheRisesSinceTheirSecond_data()
{
    // The rises from each base row to the close, worked out from the table by hand.
    static const std::map<int, QStringList> summaries = {
        {5, {"900 共:1", "1000 共:1", "1100 共:1", "1200 共:1", "1300 共:1"}},
        {10, {"800 共:1", "1000 共:1", "1100 共:1", "1200 共:2"}},
        {15, {"600 共:1", "800 共:1", "1000 共:1", "1100 共:1", "1200 共:1"}},
        {16, {"600 共:1", "700 共:1", "1000 共:1", "1100 共:1", "1200 共:1"}},
        {18, {"600 共:1", "700 共:1", "1000 共:1", "1100 共:2"}},
        {20, {"600 共:1", "700 共:1", "900 共:1", "1000 共:1", "1100 共:1"}},
        {22, {"600 共:1", "700 共:1", "900 共:1", "1000 共:1", "1100 共:1"}},
        {23, {"600 共:1", "700 共:1", "900 共:1", "1000 共:1", "1100 共:1"}},
        {24, {"600 共:1", "700 共:1", "800 共:1", "1000 共:1", "1100 共:1"}},
        {25, {"600 共:1", "700 共:1", "800 共:1", "900 共:1", "1000 共:1"}},
        {26, {"600 共:1", "700 共:2", "900 共:2"}},
        {27, {"600 共:1", "700 共:2", "800 共:1", "900 共:1"}},
        {28, {"600 共:3", "800 共:2"}},
        {29, {"600 共:3", "800 共:2"}},
        {30, {"500 共:1", "600 共:2", "700 共:1", "800 共:1"}},
        {31, {"500 共:1", "600 共:2", "700 共:2"}},
        {32, {"400 共:1", "600 共:2", "700 共:2"}},
        {33, {"400 共:1", "500 共:1", "600 共:3"}},
        {34, {"400 共:1", "500 共:1", "600 共:3"}},
        {35, {"400 共:1", "500 共:4"}},
        {36, {"400 共:4", "500 共:1"}},
    };
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("baseRow");
    QTest::addColumn<QStringList>("summary");
    // The buttons come from the form's own design list. A button whose base row has no summary
    // makes at() throw, which ends the run.
    for (const TForm1::ControlDesign &button : secondButtons())
        QTest::newRow(button.name) << QString::fromLatin1(button.name) << button.baseRow
                                   << summaries.at(button.baseRow);
    // Catches the opposite case, a summary left in the map for which there is no button any more.
    QCOMPARE(secondButtons().size(), summaries.size());
}

void WindowTest::secondButtonsShowTheRisesSinceTheirSecond()
{
    QFETCH(QString, button);
    QFETCH(int, baseRow);
    QFETCH(QStringList, summary);
    auto *widget = m_form->findChild<QPushButton *>(button);
    QVERIFY(widget);
    // Rows start at second 20, so the base row follows from the caption: base row 5 is the 25
    // second button, base row 36 the 56 second one.
    QCOMPARE(widget->text(), QStringLiteral("%1秒").arg(baseRow + 20));
    QTest::mouseClick(widget, Qt::LeftButton);

    // The rows before the base second drop out. Base row 5 leaves 38 rows, and the last of them is
    // 42 - 5 = 37.
    QCOMPARE(ui().lv1->model()->rowCount(), 43 - baseRow);
    QCOMPARE(cell(0, 0), QStringLiteral("11:29:%1秒").arg(baseRow + 20));
    // The first row left is the base itself, so its rise over itself is 0.
    QCOMPARE(cell(0, 3), QStringLiteral("0"));
    QCOMPARE(listLines(ui().lst1), summary);
    QCOMPARE(cell(42 - baseRow, 1), QStringLiteral("55S"));
    // Showing another view resets the model, and the column widths must survive that.
    QCOMPARE(ui().lv1->horizontalHeader()->sectionSize(0), 70);
    QCOMPARE(ui().lv1->horizontalHeader()->sectionSize(5), 50);
}

// Goes to a rise view first, so that the prices, the row count and the summary really have to be
// restored and are not just the start state.
void WindowTest::costPriceButtonShowsThePricesAgain()
{
    click("btn9_45S_");
    QCOMPARE(listLines(ui().lst1), QStringList({"600 共:1", "700 共:1", "800 共:1", "900 共:1", "1000 共:1"}));
    click("btn_CostPrice");
    QCOMPARE(ui().lv1->model()->rowCount(), 43);
    // An unmarked cell in the star row holds one blank, not an empty string.
    QCOMPARE(markCell(1), QStringLiteral(" "));
    QCOMPARE(listLines(ui().lst1), QStringList({"89300x:1", "89400x:1", "89500x:1", "89600x:1", "89700x:1"}));
}

void WindowTest::markingThroughTheWindow()
{
    // Typed key by key, to show that digits pass the key check and reach the command as a number.
    QTest::keyClicks(ui().edt1, "89500");
    QVERIFY(clickCatching("btn_Tag").empty());
    QCOMPARE(markPattern(), QStringLiteral("x...."));
    QCOMPARE(ui().lbl2->text(), QStringLiteral("数量 x1"));

    click("btn2_25S");
    // A star set in the price view is remembered and shows again in the rise views, here and in
    // the 30 second view at the end.
    QCOMPARE(markPattern(), QStringLiteral("x...."));
    QTest::mouseClick(ui().chk2, Qt::LeftButton);
    // One month has risen by 1300 since second 25, as the summary for base row 5 shows. Its star
    // joins the one already there.
    mark(QStringLiteral("1300"));
    QCOMPARE(markPattern(), QStringLiteral("x..x."));
    // The label counts the months matched by the latest entry, not the stars in the row: there are
    // two stars here but one match.
    QCOMPARE(ui().lbl2->text(), QStringLiteral("数量 x1"));
    QCOMPARE(ui().edt1->text(), QStringLiteral("1300"));

    click("btn_CostPrice");
    // Going back to the prices shows no stars, not even the first one, yet that one is still
    // remembered, as the next click proves.
    QCOMPARE(markPattern(), QStringLiteral("....."));
    click("btn3_30S_");
    // Month 4 stays empty: its star was set in a rise view and is not carried into another one.
    QCOMPARE(markPattern(), QStringLiteral("x...."));
}

// Marks something first, so that there is a count and a star which the refused entry could wrongly
// change.
void WindowTest::emptyEntryIsRefusedWithoutChange()
{
    mark(QStringLiteral("89500"));
    // Blanks alone count as empty. They have to be set directly, since typing one is refused with
    // a different message.
    ui().edt1->setText(QStringLiteral("   "));
    const auto seen = clickCatching("btn_Tag");
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].text, QStringLiteral("不能为空，并且请输入整数"));
    QCOMPARE(seen[0].icon, QMessageBox::NoIcon);
    QCOMPARE(seen[0].caption, applicationTitle());
    QCOMPARE(ui().lbl2->text(), QStringLiteral("数量 x1"));
    QCOMPARE(markPattern(), QStringLiteral("x...."));
}

void WindowTest::conversionErrorIsShownWithAStopAndTheCountResets()
{
    mark(QStringLiteral("89500"));
    // Eleven digits pass as digits but exceed the 32-bit limit of 2147483647, so the conversion is
    // what fails, after the check for an empty entry.
    ui().edt1->setText(QStringLiteral("99999999999"));
    const auto seen = clickCatching("btn_Tag");
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].text, QStringLiteral("'99999999999' is not a valid integer value."));
    QCOMPARE(seen[0].icon, QMessageBox::Critical);
    QCOMPARE(seen[0].caption, applicationTitle());
    // Unlike an empty entry, a failed conversion sets the count to 0; the stars of the earlier
    // mark stay.
    QCOMPARE(ui().lbl2->text(), QStringLiteral("数量 x0"));
    QCOMPARE(markPattern(), QStringLiteral("x...."));
    QCOMPARE(ui().lv1->model()->rowCount(), 43);
}

void WindowTest::clearMarksRemovesStarsAndMemory()
{
    mark(QStringLiteral("89500"));
    click("btn2_25S");
    click("btn_clear");
    QCOMPARE(markPattern(), QStringLiteral("....."));
    // Clearing leaves the count label as it was, so the label may speak of a match when no star is
    // left.
    QCOMPARE(ui().lbl2->text(), QStringLiteral("数量 x1"));
    // Choosing the view again rebuilds the star row from what is remembered, which shows that the
    // memory was emptied too and not just the cells.
    click("btn2_25S");
    QCOMPARE(markPattern(), QStringLiteral("....."));
}

void WindowTest::entryKeys_data()
{
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<int>("messages");

    // Packs key presses into the event list that entryKeys plays back, so a row can hold several
    // keys with their modifiers.
    const auto keys = [](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses) {
        QTestEventList list;
        for (const auto &[key, modifiers] : presses)
            list.addKeyClick(key, modifiers);
        return list;
    };
    QTestEventList digits;
    digits.addKeyClicks(QStringLiteral("8"));
    QTestEventList letter;
    letter.addKeyClicks(QStringLiteral("a"));

    QTest::newRow("digit") << "" << digits << "8" << 0;
    // A refused key empties the whole box, including the 12 that was there, and does not merely
    // drop the new character.
    QTest::newRow("letter") << "12" << letter << "" << 1;
    QTest::newRow("blank") << "12" << keys({{Qt::Key_Space, {}}}) << "" << 1;
    QTest::newRow("enter") << "12" << keys({{Qt::Key_Return, {}}}) << "" << 1;
    QTest::newRow("escape") << "12" << keys({{Qt::Key_Escape, {}}}) << "" << 1;
    QTest::newRow("backspace") << "12" << keys({{Qt::Key_Backspace, {}}}) << "1" << 0;
    // Home puts the cursor before the 1; with it at the end, Delete would have nothing to remove.
    QTest::newRow("delete") << "12" << keys({{Qt::Key_Home, {}}, {Qt::Key_Delete, {}}}) << "2" << 0;
    QTest::newRow("arrows") << "12" << keys({{Qt::Key_Left, {}}, {Qt::Key_Right, {}}}) << "12" << 0;
    // Ctrl+A is treated like a letter: it brings the message and empties the box instead of
    // selecting the text.
    QTest::newRow("ctrlA") << "12" << keys({{Qt::Key_A, Qt::ControlModifier}}) << "" << 1;
}

void WindowTest::entryKeys()
{
    QFETCH(QString, startText);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, expectedText);
    QFETCH(int, messages);

    ui().edt1->setText(startText);
    ui().edt1->setFocus();
    // The callback reads the entry box while a message is up, which is the one moment when the
    // order of emptying and telling can be seen.
    MessageBoxCatcher catcher([&] { return ui().edt1->text(); });
    const auto seen = catcher.run([&] { keys.simulate(ui().edt1); });
    QCOMPARE(int(seen.size()), messages);
    for (const SeenMessageBox &box : seen) {
        QCOMPARE(box.text, QStringLiteral("请输入整数谢谢"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.caption, applicationTitle());
        QCOMPARE(box.entryTextWhenShown, QString()); // emptied before the message
    }
    QCOMPARE(ui().edt1->text(), expectedText);
    QCOMPARE(ui().lbl2->text(), QString()); // Enter never runs the mark command
}

void WindowTest::everyTypedCharacterOtherThanADigitIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    // One character made of two UTF-16 units; it must still bring a single message, not one for
    // each half.
    QTest::newRow("emoji (a surrogate pair)") << QStringLiteral("\U0001F600");
    QTest::newRow("zero width space") << QStringLiteral("\u200B");
    QTest::newRow("no-break space") << QStringLiteral("\u00A0");
    // QChar::isDigit() is true for this one and for the Arabic-Indic digit below, so a check built
    // on it would let both in.
    QTest::newRow("full-width digit") << QStringLiteral("\uFF11");
    QTest::newRow("combining mark") << QStringLiteral("\u0301");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800));
    QTest::newRow("Arabic-Indic digit") << QStringLiteral("\u0663");
}

// Whatever its Unicode category, a typed character that is not 0-9 gets the message and
// stays out of the box.
void WindowTest::everyTypedCharacterOtherThanADigitIsRefused()
{
    QFETCH(QString, typed);
    ui().edt1->setText(QStringLiteral("12"));
    ui().edt1->setFocus();
    const auto seen = MessageBoxCatcher().run([&] {
        // The event carries the text itself under an unknown key code, since these characters have
        // no key of their own.
        QTest::sendKeyEvent(QTest::Press, ui().edt1, Qt::Key_unknown, typed, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, ui().edt1, Qt::Key_unknown, typed, Qt::NoModifier);
    });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].text, QStringLiteral("请输入整数谢谢"));
    QCOMPARE(ui().edt1->text(), QString());
}

void WindowTest::pasteStillReachesTheEntryBox()
{
    QApplication::clipboard()->setText(QStringLiteral("$4B0"));
    ui().edt1->setText(QStringLiteral("12"));
    // Ctrl+V brings the message and empties the box like other refused keys, but the paste still
    // follows, so the 12 is gone and the clipboard text stands alone.
    const auto seen = MessageBoxCatcher().run([&] { QTest::keyClick(ui().edt1, Qt::Key_V, Qt::ControlModifier); });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(ui().edt1->text(), QStringLiteral("$4B0"));

    click("btn3_30S_");
    QVERIFY(clickCatching("btn_Tag").empty());
    // $4B0 is hexadecimal for 4 * 256 + 11 * 16 = 1200, and two months have risen by 1200 since
    // second 30.
    QCOMPARE(markPattern(), QStringLiteral("...xx"));
    QCOMPARE(ui().lbl2->text(), QStringLiteral("数量 x2"));
}

void WindowTest::entryTextIsCentredFromTheFirstChange()
{
    QTest::keyClicks(ui().edt1, "1");
    QCOMPARE(ui().edt1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QTest::keyClick(ui().edt1, Qt::Key_Backspace);
    // Emptying the box again does not bring back the alignment it had at the start.
    QCOMPARE(ui().edt1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

void WindowTest::gridLinesFollowTheCheckBox()
{
    QTest::mouseClick(ui().chk1, Qt::LeftButton);
    QVERIFY(!ui().chk1->isChecked());
    QVERIFY(!ui().lv1->showGrid());
    QTest::mouseClick(ui().chk1, Qt::LeftButton);
    QVERIFY(ui().lv1->showGrid());
}

void WindowTest::multiSelectBoxChangesNothingVisible()
{
    // Two clicks, so that both the ticked and the unticked state are looked at.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(ui().chk2, Qt::LeftButton);
        QVERIFY(ui().btn_clear->isVisible());
    }
}

void WindowTest::aboutBox()
{
    const auto seen = clickCatching("BtnAbout");
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].caption, QStringLiteral("信息"));
    QVERIFY(seen[0].text.startsWith(QStringLiteral("微信")));
    // The expected beginning is two characters long, so this asks for something to follow it.
    QVERIFY(seen[0].text.size() > 2);
    QCOMPARE(seen[0].icon, QMessageBox::NoIcon);
}

void WindowTest::submissionCellsAreColouredInEveryView()
{
    const QColor orangeRed(255, 69, 0), springGreen(127, 255, 0);
    // One colour for each of months 1 to 5, in column order; month m is found at index m - 1.
    const QList<QColor> submissionColours = {orangeRed, springGreen, springGreen, orangeRed, springGreen};
    QTableView *grid = ui().lv1;

    // Takes a point near the cell's corner, where the fill shows, because a pixel of the text or
    // the grid line has another colour. The image is in device pixels: at ratio 2 a cell starting
    // at 70 is sampled at (70 + 4) * 2 = 148.
    const auto pixelAt = [&](const QImage &image, int row, int column) {
        const QRect rect = grid->visualRect(grid->model()->index(row, column));
        const qreal ratio = image.devicePixelRatio();
        return image.pixelColor(QPoint(int((rect.left() + 4) * ratio), int((rect.top() + 3) * ratio)));
    };
    const auto checkColours = [&](const char *view) {
        const int last = grid->model()->rowCount() - 1;
        // visualRect() gives places relative to the viewport, so the viewport is grabbed and not
        // the whole grid with its header.
        const QImage image = grid->viewport()->grab().toImage();
        for (int month = 1; month <= 5; ++month)
            QVERIFY2(pixelAt(image, last, month) == submissionColours[month - 1], view);
        // The submission colours must win over the selection, which is why they are checked first;
        // the plain cells of a selected row cannot be expected to be white.
        if (grid->selectionModel()->isRowSelected(last))
            return; // the rest of a selected row shows the selection
        // The colour must stop at the five months with figures and must not spread to the star row
        // or to the top of the grid.
        QVERIFY2(pixelAt(image, last, 6) == QColor(Qt::white), view);
        QVERIFY2(pixelAt(image, last - 1, 1) == QColor(Qt::white), view);
        QVERIFY2(pixelAt(image, 0, 4) == QColor(Qt::white), view);
    };

    checkColours("initial");
    grid->selectRow(grid->model()->rowCount() - 1);
    checkColours("initial, last row selected");
    click("btn20_56S_");
    checkColours("56 s");
    click("btn_CostPrice");
    checkColours("cost price");
}

void WindowTest::modelStaysConsistentThroughRebuilds()
{
    // The testers watch the model signals during the clicks below and report a broken rule as a
    // test failure, so there are few checks of their own here.
    QAbstractItemModelTester tester(ui().lv1->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester listTester(ui().lst1->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    click("btn2_25S");
    mark(QStringLiteral("1100"));
    click("btn20_56S_");
    click("btn_clear");
    click("btn_CostPrice");
    QCOMPARE(ui().lv1->model()->rowCount(), 43);
}

namespace {

// Counts the window's repaints: each starts as one update request to the top-level widget.
class RepaintCounter : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Adds 1 for an update request and 0 for other events.
        repaints += event->type() == QEvent::UpdateRequest;
        // False lets the event go on to the window; true would swallow it and nothing would be
        // painted.
        return false;
    }
    int repaints = 0;
};

} // namespace

void WindowTest::eachCommandResetsEachModelOnceAndRepaintsOnce_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("gridResets");
    QTest::addColumn<int>("summaryResets");
    QTest::newRow("原价") << QString() << "btn_CostPrice" << 1 << 1;
    QTest::newRow("25秒") << QString() << "btn2_25S" << 1 << 1;
    QTest::newRow("56秒") << QString() << "btn20_56S_" << 1 << 1;
    // Needs an entry, as an empty one would open a message box. Marking and clearing change the
    // star row and not the summary, so the list must not reset.
    QTest::newRow("标记") << "89500"
                          << "btn_Tag" << 1 << 0;
    QTest::newRow("清空标记") << QString() << "btn_clear" << 1 << 0;
}

void WindowTest::eachCommandResetsEachModelOnceAndRepaintsOnce()
{
    QFETCH(QString, entry);
    QFETCH(QString, button);
    QFETCH(int, gridResets);
    QFETCH(int, summaryResets);
    ui().edt1->setText(entry);
    // Both spies are connected before the click, so a reset made during the command itself is
    // counted.
    QSignalSpy grid(ui().lv1->model(), &QAbstractItemModel::modelReset);
    QSignalSpy summary(ui().lst1->model(), &QAbstractItemModel::modelReset);
    RepaintCounter counter;
    QTest::qWait(50); // the entry's own repaint; counting starts after it
    // The filter sits on the form because the update requests go to the top-level widget,
    // whichever control asked for them.
    m_form->installEventFilter(&counter);

    // Calls the button directly: a mouse click would also move the focus, which asks for repaints
    // that are not the command's.
    control<QPushButton>(button.toLatin1().constData())->click();
    QTest::qWait(100); // a fixed time: a second repaint, the fault looked for, may come late
    QCOMPARE(grid.count(), gridResets);
    QCOMPARE(summary.count(), summaryResets);
    QCOMPARE(counter.repaints, 1);
}

// Runs the application's event loop and tells whether the action ended it with exit code 0.
// Without the timer, an action that does not end it would leave the test hanging.
bool WindowTest::endsTheEventLoop(const std::function<void()> &action)
{
    QTimer fallback; // ends the loop with 1 when the action did not
    fallback.setSingleShot(true);
    connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    fallback.start(10000);
    // Queued, so that the action runs once the loop is going: a quit asked for before exec() would
    // have no effect and the fallback would have to end it.
    QTimer::singleShot(0, this, action);
    return QApplication::exec() == 0;
}

void WindowTest::closeButtonEndsTheEventLoop()
{
    QVERIFY(endsTheEventLoop([this] { click("btn1_close"); }));
}

void WindowTest::titleBarCloseEndsTheEventLoop()
{
    // close() sends the same close event as the title bar's button, so this way out is tested
    // apart from the window's own button.
    QVERIFY(endsTheEventLoop([this] { m_form->close(); }));
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
