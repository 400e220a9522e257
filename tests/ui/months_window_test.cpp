/*
 * Drives a real main window to test importing, exporting, copying and removing months. Each test
 * gets two temporary folders, one for the window to keep its months in and one for the files it is
 * given, so nothing carries over to the next test. Most steps write a file, have trigger() choose
 * it and run an action, then compare the message boxes shown, the grid's headers and cells, and
 * the bytes of months.csv. Destroying the window and opening another on the same folder stands for
 * a restart.
 */
#include "analysis/month_file.h"
#include "form_controls.h"
#include "message_box_catcher.h"
#include "ui/file_dialogs.h"
#include "ui/spreadsheet_files.h"
#include "ui/tform1.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Must stand above NovemberAndDecember: globals in one source file are built in order, and
// januaryCopy reads this table while that list is being made.
const kestrova::MonthTable BuiltIn;

// A month like the built-in January under another header, each price higher by `rise`.
kestrova::Month januaryCopy(const std::string &header, int rise)
{
    kestrova::Month month = BuiltIn.month(0);
    month.header = header;
    // Only the rows up to CloseRow are raised, as the cells below are not all plain prices: row 42
    // holds "55S", which std::stoi would cut to 55.
    for (int row = 0; row <= kestrova::CloseRow; ++row)
        month.cells[static_cast<std::size_t>(row)] =
            std::to_string(std::stoi(month.cells[static_cast<std::size_t>(row)]) + rise);
    month.cells[kestrova::MarkTableRow].clear();
    return month;
}

const std::vector<kestrova::Month> NovemberAndDecember = {januaryCopy("2026年11月", 300),
                                                          januaryCopy("2026年12月", 400)};

// Gives an empty array for a file that cannot be opened as well as for an empty one, so a
// comparison proves something only when one side is known to hold bytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after it; a slot
// ending in _data supplies the rows for the one it is named after, which then runs once per row.
class MonthsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void importedMonthsJoinTheGridAndSurviveARestart();
    void gb18030FromASpreadsheetIsRead();
    void anExportedTableImportsBackWithNothingAdded();
    void aRefusedFileChangesNothing_data();
    void aRefusedFileChangesNothing();
    void aDamagedStoredFileIsToldOnceAndLeftAlone();
    void droppingACsvFileImportsIt();
    void ctrlCCopiesTheSelectedRowsWithTheHeader();
    void removingTheMonthsGoesBackToTheBuiltInFive();

private:
    void openWindow();
    std::vector<SeenMessageBox> trigger(const char *action, const QString &chosenFile);
    // Column 0 is the time, 1 to 5 are the built-in months, and imported months start at 6.
    QString header(int column) const { return ui().lv1->model()->headerData(column, Qt::Horizontal).toString(); }
    QString cell(int row, int column) const { return ui().lv1->model()->index(row, column).data().toString(); }
    QString dataFile() const { return m_data->filePath(QStringLiteral("months.csv")); }
    QString file(const char *name) const { return m_files->filePath(QLatin1String(name)); }
    FormControls ui() const { return FormControls(*m_form); }

    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<QTemporaryDir> m_files;
    std::unique_ptr<TForm1> m_form;
};

void MonthsWindowTest::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    m_files = std::make_unique<QTemporaryDir>();
    openWindow();
}

void MonthsWindowTest::cleanup()
{
    m_form.reset();
    setFileChooser({});
}

void MonthsWindowTest::openWindow()
{
    // Assigning over a living window would build the new one before the old one is destroyed, so a
    // test that restarts resets m_form first.
    m_form = std::make_unique<TForm1>(nullptr, m_data->path());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

std::vector<SeenMessageBox> MonthsWindowTest::trigger(const char *action, const QString &chosenFile)
{
    // The chooser stays set until the next call or cleanup(), and holds its own copy of the path.
    // For an action that asks for no file the path may be empty.
    setFileChooser([chosenFile] { return chosenFile; });
    return MessageBoxCatcher().run([&] { control<QAction>(*m_form, action)->trigger(); });
}

void MonthsWindowTest::importedMonthsJoinTheGridAndSurviveARestart()
{
    writeFile(file("new.csv"), QByteArray::fromStdString(kestrova::writeMonthFile(NovemberAndDecember)));
    QVERIFY(trigger("actImportMonths", file("new.csv")).empty());

    QCOMPARE(header(5), QStringLiteral("5月"));
    QCOMPARE(header(6), QStringLiteral("2026年11月"));
    QCOMPARE(header(7), QStringLiteral("2026年12月"));
    QCOMPARE(header(8), QStringLiteral("8月"));
    // The built-in January has 89500 in row 40, and November was made 300 higher.
    QCOMPARE(cell(40, 6), QStringLiteral("89800"));
    QCOMPARE(ui().lst1->model()->rowCount(), 7);
    QVERIFY(QFile::exists(dataFile()));

    m_form.reset();
    openWindow();
    QCOMPARE(header(7), QStringLiteral("2026年12月"));
    QCOMPARE(cell(40, 7), QStringLiteral("89900"));
    QCOMPARE(cell(42, 7), QStringLiteral("55S"));
}

// Saved as a spreadsheet program on Chinese Windows saves "CSV": in GB18030, no BOM.
void MonthsWindowTest::gb18030FromASpreadsheetIsRead()
{
    const QString path = QFINDTESTDATA("fixtures/two-months-gb18030.csv");
    QVERIFY(!path.isEmpty());
    QVERIFY(trigger("actImportMonths", path).empty());
    QCOMPARE(header(6), QStringLiteral("2026年11月"));
    // The comma and the quote belong to the header, so this shows that a quoted CSV field is
    // unpacked.
    QCOMPARE(header(7), QStringLiteral("A,B\""));
}

void MonthsWindowTest::anExportedTableImportsBackWithNothingAdded()
{
    writeFile(file("new.csv"), QByteArray::fromStdString(kestrova::writeMonthFile(NovemberAndDecember)));
    trigger("actImportMonths", file("new.csv"));
    const QByteArray stored = readAll(dataFile());

    for (const char *view : {"btn_CostPrice", "btn9_45S_"}) {
        control<QPushButton>(*m_form, view)->click();
        QVERIFY(trigger("actExportCsv", file("export.csv")).empty());
        const QByteArray exported = readAll(file("export.csv"));
        QVERIFY(exported.startsWith("\xEF\xBB\xBF时间,1月,2月,3月,4月,5月,2026年11月,2026年12月\r\n"));
        QCOMPARE(exported.count("\r\n"), 1 + ui().lv1->model()->rowCount());
    }
    // The loop ends on the btn9_45S_ view, so the first view is brought back before the export
    // that is imported again.
    control<QPushButton>(*m_form, "btn_CostPrice")->click();
    trigger("actExportCsv", file("export.csv"));
    const auto seen = trigger("actImportMonths", file("export.csv"));
    QCOMPARE(seen.size(), std::size_t{1});
    QVERIFY(seen[0].text.contains(QStringLiteral("没有新的月份")));
    QCOMPARE(readAll(dataFile()), stored);
    QCOMPARE(ui().lv1->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("8月"));
}

void MonthsWindowTest::aRefusedFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("said");
    std::string falling = kestrova::writeMonthFile(NovemberAndDecember);
    const std::string row10 = "\r\n11:29:30秒,88700,";
    falling.replace(falling.find(row10), row10.size(), "\r\n11:29:30秒,88000,");
    QTest::newRow("a price falls") << QByteArray::fromStdString(falling) << "第 12 行，第 2 列：应为不低于上一秒的价格";
    QTest::newRow("neither UTF-8 nor GB18030") << QByteArray("\xff\xff\xff\xff") << "GB18030";
    QTest::newRow("larger than 1 MB") << QByteArray(qsizetype(MaxMonthFileBytes) + 1, 'a') << "1 MB";
    // Same header as a built-in month but prices 100 higher; with equal prices it would count as
    // nothing new, as the export test shows.
    kestrova::Month clash = januaryCopy("1月", 100);
    QTest::newRow("a header in use") << QByteArray::fromStdString(kestrova::writeMonthFile({clash}))
                                     << "“1月”已在表中";
}

void MonthsWindowTest::aRefusedFileChangesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, said);
    writeFile(file("new.csv"), QByteArray::fromStdString(kestrova::writeMonthFile(NovemberAndDecember)));
    trigger("actImportMonths", file("new.csv"));
    const QByteArray stored = readAll(dataFile());
    const QString before = cell(40, 7);

    writeFile(file("bad.csv"), content);
    const auto seen = trigger("actImportMonths", file("bad.csv"));
    QCOMPARE(seen.size(), std::size_t{1});
    QVERIFY2(seen[0].text.contains(said), qPrintable(seen[0].text));
    QCOMPARE(seen[0].icon, QMessageBox::Warning);
    QCOMPARE(readAll(dataFile()), stored);
    // The good import had no earlier file to back up, so a .bak here could only come from the
    // refused one.
    QVERIFY(!QFile::exists(dataFile() + ".bak"));
    QCOMPARE(cell(40, 7), before);
    QCOMPARE(header(8), QStringLiteral("8月"));
}

void MonthsWindowTest::aDamagedStoredFileIsToldOnceAndLeftAlone()
{
    m_form.reset();
    const QByteArray damaged("时间,2026年11月\r\n11:29:20秒,x\r\n");
    writeFile(dataFile(), damaged);
    // The window opens inside run() because its warning may come during opening or just after; the
    // short wait lets queued events deliver it.
    const auto seen = MessageBoxCatcher().run([&] {
        openWindow();
        QTest::qWait(20);
    });
    QCOMPARE(seen.size(), std::size_t{1});
    QVERIFY(seen[0].text.contains(QDir::toNativeSeparators(dataFile())));
    QVERIFY(seen[0].text.contains(QStringLiteral("第 2 行，第 2 列")));
    QCOMPARE(header(6), QStringLiteral("6月"));
    QCOMPARE(readAll(dataFile()), damaged);
}

void MonthsWindowTest::droppingACsvFileImportsIt()
{
    writeFile(file("new.csv"), QByteArray::fromStdString(kestrova::writeMonthFile(NovemberAndDecember)));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file("new.csv"))});
    const QPoint at(100, 100);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Sent straight to the window, without a real drag; the enter event comes first, as a drop
    // follows only an accepted enter.
    QApplication::sendEvent(m_form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_form.get(), &drop);
    QCOMPARE(header(6), QStringLiteral("2026年11月"));
}

void MonthsWindowTest::ctrlCCopiesTheSelectedRowsWithTheHeader()
{
    QTableView *grid = ui().lv1;
    grid->setFocus();
    grid->selectionModel()->select(grid->model()->index(40, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Row 0 is selected after row 40, yet the text must come in the grid's order. It also stops at
    // the last month and leaves out the empty columns.
    grid->selectionModel()->select(grid->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("时间\t1月\t2月\t3月\t4月\t5月\n"
                                                               "11:29:20秒\t88400\t88400\t88400\t88400\t88400\n"
                                                               "11:30:00秒\t89500\t89400\t89300\t89700\t89600\n"));
}

void MonthsWindowTest::removingTheMonthsGoesBackToTheBuiltInFive()
{
    writeFile(file("new.csv"), QByteArray::fromStdString(kestrova::writeMonthFile(NovemberAndDecember)));
    trigger("actImportMonths", file("new.csv"));
    const QByteArray stored = readAll(dataFile());

    MessageBoxCatcher declined;
    declined.answerWith(QMessageBox::No);
    QCOMPARE(declined.run([&] { control<QAction>(*m_form, "actRemoveMonths")->trigger(); }).size(), std::size_t{1});
    QCOMPARE(header(6), QStringLiteral("2026年11月"));

    QCOMPARE(trigger("actRemoveMonths", {}).size(), std::size_t{1});
    QCOMPARE(header(6), QStringLiteral("6月"));
    QCOMPARE(cell(40, 6), QString());
    QVERIFY(!QFile::exists(dataFile()));
    QCOMPARE(readAll(dataFile() + ".bak"), stored);
}

QTEST_MAIN(MonthsWindowTest)
#include "months_window_test.moc"
