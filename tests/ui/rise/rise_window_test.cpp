/*
 * Drives the rise table window of a real Program through Qt Test: it opens the window from the
 * main form, compares the model's texts with figures worked out by hand from the built-in months,
 * and follows the results into the clipboard, saved files, the replay window and a PDF plan card.
 * Each test gets its own data folder, program and window from init(), so months imported in one do
 * not reach the next. Cells are addressed by row and column: row r stands for second 20 + r,
 * columns 0 to 12 for +100 to +1300, and the last three for the 75%, 90% and 全部 answers. File
 * dialogs are replaced through setFileChooser(). The card's text is read back with poppler's
 * command line tools, so those checks are skipped on Windows.
 */
#include "app/program.h"
#include "data/moment.h"
#include "form_controls.h"
#include "formats/month_file.h"
#include "formats/month_header.h"
#include "message_box_catcher.h"
#include "month_fixtures.h"
#include "ui/common/file_dialogs.h"
#include "ui/rise/plan_card.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Qt Test runs the private slots below in the order they are declared, with init() before and
// cleanup() after each one. A new test has to be declared here as a slot to be run at all.
class RiseWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOneWindowCountingTheMonthsInUse();
    void followsTheMonthsInUse();
    void theGridsBaseSecondIsBoldAndADoubleClickShowsItsView();
    void copiesAndSavesWhatItShows();
    void aCellStatesItsPlanWhichThePractiseCommandTakesToTheReplay();
    void theAnswersStayInSightWhereverTheAmountsScroll();
    void thePlanCardIsOnePageWithThePlansAmounts();
    void thePlanCardLaysNothingOverAnythingElse();
    void aPlanCardFromAFreshTableNamesNoPlan();

private:
    QWidget *openRiseTable();
    // Looked up by object name on each call, so it follows m_rise when init() replaces the window.
    // The helpers below read the model through it, not what is painted, so hidden or scrolled-off
    // cells can be checked too.
    QTableView *table() const { return control<QTableView>(*m_rise, "riseTable"); }
    QString text(int row, int column) const { return table()->model()->index(row, column).data().toString(); }
    QString header(int column) const { return table()->model()->headerData(column, Qt::Horizontal).toString(); }
    // Column 0 stands for the whole row. A row without a font of its own yields a default QFont,
    // which reads as not bold.
    bool bold(int row) const { return table()->model()->index(row, 0).data(Qt::FontRole).value<QFont>().bold(); }
    QString file(const char *name) const { return m_data->filePath(QLatin1String(name)); }

    // Declared before m_program so that it is destroyed after it: the folder has to outlast the
    // program that works in it.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<Program> m_program;
    // Not owned: the form belongs to m_program and the rise window is a child of the form. Both
    // pointers are stale from cleanup() until the next init().
    TForm1 *m_form = nullptr;
    QWidget *m_rise = nullptr;
};

void RiseWindowTest::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    // The folder has just been created and is empty, so the program starts with the built-in
    // months alone, which the expected figures depend on.
    m_program = std::make_unique<Program>(DataFolder(m_data->path()));
    m_form = &m_program->form();
    m_form->show();
    // The tests click, scroll and compare geometry, which needs a window that is really on the
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_rise = openRiseTable();
    QVERIFY(m_rise);
}

void RiseWindowTest::cleanup()
{
    // Takes the form and the rise window with it, while the data folder still exists; the folder
    // is replaced only by the next init().
    m_program.reset();
    // The chooser is set for the whole process and the tests' lambdas capture this object, so it
    // is cleared rather than left for the next test.
    setFileChooser({});
}

QWidget *RiseWindowTest::openRiseTable() { return windowShownBy(*m_form, "actRiseTable", "riseWindow"); }

// The built-in months, worked out by hand from the table: the largest rise of any second
// is 1300 (April from 20 s); from 45 s the months rise 1000, 700, 600, 900 and 800.
void RiseWindowTest::opensOneWindowCountingTheMonthsInUse()
{
    QCOMPARE(m_rise->windowTitle(), QStringLiteral("涨幅分布"));
    QCOMPARE(control<QLabel>(*m_rise, "lblRiseMonths")->text(), QStringLiteral("共 5 个月"));
    QCOMPARE(table()->model()->rowCount(), 40);
    QCOMPARE(table()->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("20秒"));
    QCOMPARE(table()->model()->headerData(39, Qt::Vertical).toString(), QStringLiteral("59秒"));
    QCOMPARE(table()->model()->columnCount(), 13 + 3);
    QCOMPARE(header(0), QStringLiteral("+100"));
    QCOMPARE(header(12), QStringLiteral("+1300"));
    QCOMPARE(header(13), QStringLiteral("75%"));
    QCOMPARE(header(15), QStringLiteral("全部"));

    // 45 - 20 = 25, as the first row is second 20.
    const int row45 = 25;
    // How many months each amount covers: +600 covers only the month rising 600, +700 adds the one
    // rising 700, and so on until +1000 covers all five. The last three are amounts, not counts:
    // 75% of 5 months is 3.75, so four must be covered, which takes 900; 90% is 4.5, so all five,
    // which takes 1000.
    const QStringList counts = {"0", "0", "0", "0", "0", "1", "2", "3", "4", "5", "5", "5", "5", "900", "1000", "1000"};
    for (int column = 0; column < counts.size(); ++column)
        QCOMPARE(text(row45, column), counts[column]);
    // Column 7 is +800, which falls short of the months rising 1000 (1月) and 900 (4月); the tooltip
    // names exactly those.
    QVERIFY(table()
                ->model()
                ->index(row45, 7)
                .data(Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("未覆盖：1月、4月")));
    // A cell covering no month stays white, while one covering all five is shaded.
    QCOMPARE(table()->model()->index(row45, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    QVERIFY(table()->model()->index(row45, 9).data(Qt::BackgroundRole).value<QColor>() != QColor(Qt::white));

    // Running the command again has to return the window already open, not make a second one.
    QCOMPARE(openRiseTable(), m_rise);
    QCOMPARE(m_form->findChildren<QWidget *>(QStringLiteral("riseWindow")).size(), 1);
}

void RiseWindowTest::followsTheMonthsInUse()
{
    QFile months(file("new.csv"));
    QVERIFY(months.open(QIODevice::WriteOnly));
    months.write(QByteArray::fromStdString(kestrova::writeMonthFile({januaryRaisedBy("2026年11月", 300)})));
    // Closed before the import so that the buffered text is on disk when the program reads it.
    months.close();
    setFileChooser([this] { return file("new.csv"); });
    QVERIFY(MessageBoxCatcher().run([&] { control<QAction>(*m_form, "actImportMonths")->trigger(); }).empty());
    QCOMPARE(control<QLabel>(*m_rise, "lblRiseMonths")->text(), QStringLiteral("共 6 个月"));
    QCOMPARE(text(25, 7), QStringLiteral("3")); // +800 from 45 s: not January nor its copy, nor April

    // The catcher's result is not compared here, unlike at the import, where it has to be empty.
    MessageBoxCatcher().run([&] { control<QAction>(*m_form, "actRemoveMonths")->trigger(); });
    QCOMPARE(control<QLabel>(*m_rise, "lblRiseMonths")->text(), QStringLiteral("共 5 个月"));
    QCOMPARE(text(25, 7), QStringLiteral("3"));
    // This count shows that the import has left the table: January's copy rises 1000 as January
    // does, so with it +1000 would cover six. The +800 count is 3 either way.
    QCOMPARE(text(25, 9), QStringLiteral("5"));
}

void RiseWindowTest::theGridsBaseSecondIsBoldAndADoubleClickShowsItsView()
{
    QVERIFY(!bold(25));
    control<QPushButton>(*m_form, "btn9_45S_")->click();
    QVERIFY(bold(25));
    control<QPushButton>(*m_form, "btn_CostPrice")->click();
    QVERIFY(!bold(25));

    // Mouse events of an item view go to its viewport, and visualRect() is in viewport
    // coordinates. The row is scrolled into view first, as otherwise the point could lie outside
    // the viewport.
    const auto doubleClick = [this](int row) {
        const QModelIndex cell = table()->model()->index(row, 0);
        table()->scrollTo(cell);
        const QPoint at = table()->visualRect(cell).center();
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, at); // a double click follows a press
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, at);
    };
    // The main grid's first row caption tells which view is showing, here one starting at second
    // 48.
    const auto firstCaption = [this] { return FormControls(*m_form).lv1->model()->index(0, 0).data().toString(); };
    doubleClick(28); // 48 s has a button
    QCOMPARE(firstCaption(), QStringLiteral("11:29:48秒"));
    QVERIFY(bold(28));
    doubleClick(21); // 41 s has none: the grid stays
    QCOMPARE(firstCaption(), QStringLiteral("11:29:48秒"));
}

void RiseWindowTest::copiesAndSavesWhatItShows()
{
    table()->setFocus();
    // Select adds to the selection without clearing it, so the two cells copied below also show
    // that nothing else was selected.
    table()->selectionModel()->select(QItemSelection(table()->model()->index(25, 5), table()->model()->index(25, 6)),
                                      QItemSelectionModel::Select);
    QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier);
    // "+600" would start a formula in a spreadsheet: it goes out guarded.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("起始秒\t'+600\t'+700\n45秒\t1\t2\n"));

    setFileChooser([this] { return file("rise.csv"); });
    QVERIFY(MessageBoxCatcher().run([&] { control<QAction>(*m_rise, "actSaveRiseCsv")->trigger(); }).empty());
    QFile saved(file("rise.csv"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Read as raw bytes so that the UTF-8 byte order mark and the CRLF line ends can be checked;
    // the clipboard text above uses tabs and a bare newline instead.
    const QByteArray csv = saved.readAll();
    QVERIFY(csv.startsWith("\xEF\xBB\xBF起始秒,'+100,"));
    QVERIFY(csv.contains("\r\n45秒,0,0,0,0,0,1,2,3,4,5,5,5,5,900,1000,1000\r\n"));
    // One header line and 40 rows, each ended by CRLF.
    QCOMPARE(csv.count("\r\n"), 41);

    setFileChooser([this] { return file("rise.png"); });
    QVERIFY(MessageBoxCatcher().run([&] { control<QAction>(*m_rise, "actSaveRisePicture")->trigger(); }).empty());
    // The whole table, whatever the window shows of it: every row and every column.
    const QImage picture(file("rise.png"));
    QVERIFY(picture.height() >= table()->horizontalHeader()->height() + 40 * table()->verticalHeader()->sectionSize(0));
    QVERIFY(picture.width() >= table()->model()->columnCount() * table()->horizontalHeader()->sectionSize(0));
    // A grab of the visible cells alone would be no larger than the viewport in either direction
    // and would fail here.
    QVERIFY(picture.height() > table()->viewport()->height() || picture.width() > table()->viewport()->width());
}

// From 45 s the built-in months rise 1000, 700, 600, 900 and 800: adding 700 covers two of
// them, and all five take 1000, the 全部 answer. Sent at the standard plan's 55.0 s with
// half a second's delay, the bids meet 89000, 89000, 88800, 89200 and 89100: +1000 is more
// than 300 above each; +700 is within it in 1月 (89200) and 4月 (89500), both under the close.
void RiseWindowTest::aCellStatesItsPlanWhichThePractiseCommandTakesToTheReplay()
{
    auto *plan = control<QLabel>(*m_rise, "lblRisePlan");
    auto *practise = control<QPushButton>(*m_rise, "btnPractisePlan");
    const int all = table()->model()->columnCount() - 1;
    table()->setCurrentIndex(table()->model()->index(25, all));
    // Sent with the assumed error over 0.2–0.8 s, a bid arrives from about 54.3 s to 56.7 s:
    // neither plan is within the window of a month it would win before 57 s, some four
    // spreads away.
    const QString expected = QStringLiteral(
        "；按你的出价时刻预计：5 个月中预计成交 0.0 个（延迟 0.2–0.8 秒；出价时刻 中位 准时，标准差 0.3 秒）");
    // Nothing is won although all five are covered: in 1月 the bid is 88500 + 1000 = 89500 against
    // a price of 89000, 500 above and so outside the 300 allowed.
    QCOMPARE(plan->text(),
             QStringLiteral("45秒加1000，55.0秒出价：覆盖 5 个月，按出价区间成交 0 个（5 个超出区间）") + expected);
    table()->setCurrentIndex(table()->model()->index(25, 6));
    // Covered and refused are counted separately, so 2 and 3 do not split the five months. 1月 bids
    // 89200 and closes at 88500 + 1000 = 89500, 300 short; 4月 bids 89500 and closes at 88800 + 900
    // = 89700, 200 short. The other three bids are refused, among them those of the two covered
    // months.
    QCOMPARE(plan->text(),
             QStringLiteral(
                 "45秒加700，55.0秒出价：覆盖 2 个月，按出价区间成交 0 个（3 个超出区间、1 个差 200、1 个差 300）") +
                 expected);

    practise->click();
    QWidget *replay = m_form->findChild<QWidget *>(QStringLiteral("replayWindow"));
    QVERIFY(replay && QTest::qWaitForWindowExposed(replay));
    QVERIFY(control<QGroupBox>(*replay, "grpReplayPlan")->isChecked());
    QCOMPARE(control<QSpinBox>(*replay, "spnPlanWatch")->value(), 45);
    QCOMPARE(control<QSpinBox>(*replay, "spnPlanAdd")->value(), 700);

    // Row 28 is 48 s and column 3 is +400. The same replay window is read again, so the menu
    // command has to update the one already open, just as the button filled it.
    table()->setCurrentIndex(table()->model()->index(28, 3));
    control<QAction>(*m_rise, "actPractisePlan")->trigger();
    QCOMPARE(control<QSpinBox>(*replay, "spnPlanWatch")->value(), 48);
    QCOMPARE(control<QSpinBox>(*replay, "spnPlanAdd")->value(), 400);
}

void RiseWindowTest::theAnswersStayInSightWhereverTheAmountsScroll()
{
    auto *answers = control<QTableView>(*m_rise, "riseAnswers");
    QStringList shown;
    for (int column = 0; column < answers->model()->columnCount(); ++column) {
        if (!answers->isColumnHidden(column))
            shown << header(column);
        // Each column is shown in exactly one of the two views: the amounts in the grid, the
        // answers beside it.
        QCOMPARE(table()->isColumnHidden(column), !answers->isColumnHidden(column));
    }
    QCOMPARE(shown, (QStringList{QStringLiteral("75%"), QStringLiteral("90%"), QStringLiteral("全部")}));
    // The last row's 全部 cell. The index comes from the grid's model but is located in the answers
    // view below, which relies on both views presenting the same model.
    const QModelIndex all = table()->model()->index(39, table()->model()->columnCount() - 1);
    for (QScrollBar *bar : {table()->horizontalScrollBar(), table()->verticalScrollBar()})
        bar->setValue(bar->maximum());
    QTRY_VERIFY(answers->viewport()->rect().contains(answers->visualRect(all)));
    // The row at mid-height has to be the same in both views, so the answers stand beside their
    // own seconds after scrolling.
    QCOMPARE(answers->rowAt(answers->viewport()->height() / 2), table()->rowAt(table()->viewport()->height() / 2));
}

// Read back as a person would read the printed page, with poppler's tools where they run.
void RiseWindowTest::thePlanCardIsOnePageWithThePlansAmounts()
{
    table()->setCurrentIndex(table()->model()->index(25, 6));
    setFileChooser([this] { return file("card.pdf"); });
    QVERIFY(MessageBoxCatcher().run([&] { control<QAction>(*m_rise, "actSavePlanPdf")->trigger(); }).empty());
    QFile card(file("card.pdf"));
    QVERIFY(card.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, so the binary parts of the PDF cannot upset the
    // search.
    const QString pdf = QString::fromLatin1(card.readAll());
    QVERIFY(pdf.startsWith(QStringLiteral("%PDF-")) && pdf.trimmed().endsWith(QStringLiteral("%%EOF")));
    // The lookahead leaves out /Pages, the node of the page tree, and counts only the pages
    // themselves.
    QCOMPARE(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), 1);
#ifdef Q_OS_WIN
    QSKIP("poppler's tools do not run here: the card's text is read back in the Linux build");
#endif
    // Gives an empty string when the tool cannot start or takes over 30 seconds, so the checks
    // below fail instead of hanging. A missing tool is therefore a failure here, not a skip.
    const auto run = [](const QString &program, const QStringList &arguments) {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(30000) ? QString::fromUtf8(process.readAllStandardOutput()) : QString();
    };
    QVERIFY(run(QStringLiteral("pdfinfo"), {file("card.pdf")})
                .contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    // -layout keeps a table row on one line, which the row patterns below need, and the final "-"
    // sends the text to standard output.
    const QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file("card.pdf"), QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("方案：45秒加700，55.0秒出价：覆盖 2 个月")), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("45秒\\s+900\\s+1000\\s+1000"))), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("59秒\\s+100\\s+200\\s+200"))), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("1月")) && text.contains(QStringLiteral("5月")), qPrintable(text));
    // The plan month by month under the rules it assumes (see the plan line's test above).
    QVERIFY2(text.contains(QStringLiteral("按出价区间 ±300 元、单位 100 元、延迟 0.5 秒")), qPrintable(text));
    // 2月 is at 89400 - 700 = 88700 at 45 s; its bid of 89400 meets 89000, so it is 400 above and
    // outside the 300 allowed.
    QVERIFY2(text.contains(QStringLiteral("1月：差 300")) && text.contains(QStringLiteral("2月：超出区间 +400")),
             qPrintable(text));
}

namespace {

// The words of a PDF page with their boxes, as poppler's pdftotext reads them.
struct Word {
    QRectF box;
    QString text;
};
// Returns an empty list if pdftotext fails or times out, so a caller has to check that something
// was found before drawing conclusions from the words.
std::vector<Word> wordsOf(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // The four numbers are captured in the order left, top, right, bottom. The text is kept as it
    // stands in the HTML, with entities not decoded.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<Word> words;
    for (const QRegularExpressionMatch &match : word.globalMatch(html)) {
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        words.push_back({QRectF(topLeft, bottomRight), match.captured(5)});
    }
    return words;
}

} // namespace

// 24 months with headers as long as a header may be, a plan's outcome in each: no two words
// of the page overlap, and every one lies on the page.
void RiseWindowTest::thePlanCardLaysNothingOverAnythingElse()
{
#ifdef Q_OS_WIN
    QSKIP("poppler's tools do not run here: the card's text is read back in the Linux build");
#endif
    std::vector<kestrova::Month> months = kestrova::MonthTable().months();
    const kestrova::Month first = months.front();
    while (months.size() < std::size_t(kestrova::MonthTable::Capacity)) {
        // Only the header differs from the first month's; the prices do not matter to a test of
        // the layout.
        kestrova::Month month = first;
        // 16 characters, the longest a header may be.
        month.header = QStringLiteral("2026年%1月个人额度拍卖场次%2")
                           .arg(months.size() % 12 + 1, 2, 10, QLatin1Char('0'))
                           .arg(QChar('A' + int(months.size() % 26)))
                           .left(kestrova::MaxHeaderLength)
                           .toStdString();
        months.push_back(month);
    }
    // The plan line and the outcomes are written out by hand, not computed: they only have to be
    // as long as 24 months can make them.
    PlanCard card{months, kestrova::RiseTable(months), kestrova::rowOfSecond(45),
                  QStringLiteral("45秒加700，55.0秒出价：覆盖 24 个月，按出价区间成交 0 个（24 个超出区间）"),
                  QStringLiteral("按出价区间 ±300 元、单位 100 元、延迟 0.5 秒：")};
    for (const kestrova::Month &month : months)
        card.planOutcomes += QStringLiteral("\n%1：超出区间 +1200").arg(QString::fromStdString(month.header));
    // An empty string means the card was written; any other text would show up in the failure
    // message.
    QCOMPARE(writePlanCard(file("long.pdf"), card), QString());
    const std::vector<Word> words = wordsOf(file("long.pdf"));
    // Without this an empty list would pass the loops over pairs below without comparing anything.
    QVERIFY(words.size() > 100);
    const QRectF page(0, 0, 595.3, 841.9); // A4 in points
    for (std::size_t i = 0; i < words.size(); ++i) {
        QVERIFY2(page.contains(words[i].box), qPrintable(words[i].text));
        for (std::size_t j = i + 1; j < words.size(); ++j) {
            // Boxes that touch at an edge are neighbours; a quarter point inside is an overlap.
            const QRectF both = words[i].box.intersected(words[j].box);
            // Both directions have to reach a quarter point to count. Boxes apart from each other
            // intersect in an empty rectangle and pass.
            QVERIFY2(both.width() < 0.25 || both.height() < 0.25,
                     qPrintable(words[i].text + QStringLiteral(" over ") + words[j].text));
        }
    }
    for (const kestrova::Month &month : months) {
        const QString header = QString::fromStdString(month.header);
        // Ten characters in one word are enough, so a long header may be broken after them; a
        // shorter header has to appear whole.
        QVERIFY2(std::any_of(words.begin(), words.end(),
                             [&](const Word &word) { return word.text.contains(header.left(10)); }),
                 qPrintable(header));
    }
}

// A table just opened has a current cell nobody chose: the card says so instead of a plan.
void RiseWindowTest::aPlanCardFromAFreshTableNamesNoPlan()
{
#ifdef Q_OS_WIN
    QSKIP("poppler's tools do not run here: the card's text is read back in the Linux build");
#endif
    table()->setFocus();
    // NoUpdate makes the cell current without selecting it, unlike the setCurrentIndex() of the
    // view that the other tests use to choose a plan.
    table()->selectionModel()->setCurrentIndex(table()->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    setFileChooser([this] { return file("fresh.pdf"); });
    QVERIFY(MessageBoxCatcher().run([&] { control<QAction>(*m_rise, "actSavePlanPdf")->trigger(); }).empty());
    // The words are joined without spaces, so a phrase is found even if pdftotext splits it.
    QString text;
    for (const Word &word : wordsOf(file("fresh.pdf")))
        text += word.text;
    QVERIFY2(text.contains(QStringLiteral("没有选定方案")), qPrintable(text));
    // Plan lines such as 45秒加700 contain 秒加, so its absence means no plan is named. The check
    // before it has already ruled out an empty text.
    QVERIFY2(!text.contains(QStringLiteral("秒加")), qPrintable(text));
}

// Supplies main(). As the Q_OBJECT class is defined in a .cpp file, the moc output has to be
// included after it, or its meta-object code would be missing at link time.
QTEST_MAIN(RiseWindowTest)
#include "rise_window_test.moc"
