/*
 * Runs the whole program on a temporary data folder and checks its grid headers, message boxes and
 * files after a separate process has overwritten months.csv. init() leaves November pasted and
 * saved, so it stands in grid column 6 and a second month lands in column 7. From there the order
 * of calls picks the path under test: letting the event loop run after writeAsAnotherProgram()
 * lets the program notice the change by itself, while pasting or pressing OK straight away makes
 * the save the first to meet it.
 */
#include "app/program.h"
#include "message_box_catcher.h"
#include "month_file_bytes.h"
#include "month_fixtures.h"
#include "months_driving.h"

#include <QClipboard>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace {

// The months differ in name and in raise, so one taken for another fails a header check or a byte
// comparison. They are built before QTEST_MAIN creates the application.
const kestrova::Month November = januaryRaisedBy("2026年11月", 300);
const kestrova::Month December = januaryRaisedBy("2026年12月", 400);
const kestrova::Month January = januaryRaisedBy("2027年1月", 500);

} // namespace

// Another program writing months.csv while this one runs: a spreadsheet saving over it, a
// sync client, a second computer through a shared folder. Its months are never lost in
// silence: followed when nothing is pending here, asked about before a save would
// overwrite them, kept aside when they cannot be loaded.
class OutsideWriterTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after every test function and every data row, so
    // no months carry over from one to the next.
    void init();
    void cleanup();

    void anOutsideChangeIsFollowedAndCanBeUndone();
    void aDamagedOutsideWriteIsToldAndKeptAsideBeforeTheNextSave();
    void aSaveOverAnOutsideChangeAsksFirst_data();
    void aSaveOverAnOutsideChangeAsksFirst();
    void aMonthBeingEditedSurvivesTheOutsideMonthsLoaded();

private:
    // Writes `bytes` over months.csv from another process, as another program would.
    void writeAsAnotherProgram(const QByteArray &bytes);
    void pasteMonths(const std::vector<kestrova::Month> &months);
    QStringList filesBeside(const QString &kind) const;
    // A column without a month reads as an empty string, which the tests use to check that nothing
    // was added there.
    QString header(int column) const
    {
        return FormControls(*m_form).lv1->model()->headerData(column, Qt::Horizontal).toString();
    }
    QString dataFile() const { return m_data->filePath(QStringLiteral("months.csv")); }

    std::unique_ptr<QTemporaryDir> m_data;
    // Declared after m_data so that it is destroyed first, while its folder still exists. m_form
    // belongs to the program and dangles once cleanup() has reset it.
    std::unique_ptr<Program> m_program;
    TForm1 *m_form = nullptr;
};

void OutsideWriterTest::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    m_program = std::make_unique<Program>(DataFolder(m_data->path()));
    m_form = &m_program->form();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    pasteMonths({November});
    QCOMPARE(readAll(dataFile()), fileOf({November}));
}

void OutsideWriterTest::cleanup() { m_program.reset(); }

void OutsideWriterTest::writeAsAnotherProgram(const QByteArray &bytes)
{
    // The bytes are prepared in a folder of their own, so the data folder gains no stray file; it
    // is removed on return.
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath(QStringLiteral("theirs.csv"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the buffered bytes; without it the copy could pick up an empty or partial
    // file.
    file.close();
#ifdef Q_OS_WIN
    // execute() blocks without running this program's event loop, so the program cannot react
    // before the copy is done. The copy command takes forward slashes for switches, hence the
    // native separators, and /y stops it asking before it overwrites.
    const int exit = QProcess::execute(QStringLiteral("cmd"),
                                       {QStringLiteral("/c"), QStringLiteral("copy"), QStringLiteral("/y"),
                                        QDir::toNativeSeparators(source), QDir::toNativeSeparators(dataFile())});
#else
    const int exit = QProcess::execute(QStringLiteral("cp"), {source, dataFile()});
#endif
    QCOMPARE(exit, 0);
}

void OutsideWriterTest::pasteMonths(const std::vector<kestrova::Month> &months)
{
    QApplication::clipboard()->setText(copiedFromASpreadsheet(months, kestrova::TableRowCount));
    control<QAction>(*m_form, "actPasteMonths")->trigger();
}

QStringList OutsideWriterTest::filesBeside(const QString &kind) const
{
    // For "damaged" the pattern is months.csv.damaged-*. The names come back without their folder,
    // so callers join them to m_data's path.
    return QDir(m_data->path()).entryList({QStringLiteral("months.csv.%1-*").arg(kind)}, QDir::Files);
}

void OutsideWriterTest::anOutsideChangeIsFollowedAndCanBeUndone()
{
    QWidget *monthsWindow = monthsWindowOf(*m_form);
    const auto seen = MessageBoxCatcher().run([&] {
        writeAsAnotherProgram(fileOf({November, December}));
        // QTRY_COMPARE keeps the event loop running while it waits, which is what lets the program
        // see the new file.
        QTRY_COMPARE(header(7), QStringLiteral("2026年12月"));
    });
    QCOMPARE(seen.size(), std::size_t{1});
    QVERIFY2(seen[0].text.contains(QStringLiteral("在程序之外被修改了，已载入文件中的月份")), qPrintable(seen[0].text));
    QCOMPARE(control<QTableView>(*monthsWindow, "monthList")->model()->rowCount(), 2);
    QCOMPARE(readAll(dataFile()), fileOf({November, December}));

    // The outside change is a step of its own: undo names it, and takes the file back too.
    QAction *undo = control<QAction>(*m_form, "actUndoMonths");
    QVERIFY2(undo->text().contains(QStringLiteral("外部修改")), qPrintable(undo->text()));
    undo->trigger();
    QCOMPARE(header(7), QString());
    QCOMPARE(readAll(dataFile()), fileOf({November}));
}

void OutsideWriterTest::aDamagedOutsideWriteIsToldAndKeptAsideBeforeTheNextSave()
{
    const QByteArray garbage("\x01\x02 not months at all \xff\xfe");
    MessageBoxCatcher catcher;
    const auto seen = catcher.run([&] {
        writeAsAnotherProgram(garbage);
        // A damaged file changes no header, so the wait is for the message itself; that is why the
        // catcher has a name here.
        QTRY_COMPARE(catcher.seenSoFar(), std::size_t{1});
    });
    QCOMPARE(seen.size(), std::size_t{1});
    QVERIFY2(seen[0].text.contains(QStringLiteral("无法载入")) && seen[0].text.contains(QStringLiteral(".damaged-")),
             qPrintable(seen[0].text));
    QCOMPARE(header(6), QStringLiteral("2026年11月"));
    // Being told is not enough to touch the file: the damaged bytes stay in months.csv until the
    // paste below needs to save.
    QCOMPARE(readAll(dataFile()), garbage);

    const auto onSave = MessageBoxCatcher().run([&] { pasteMonths({December}); });
    QCOMPARE(header(7), QStringLiteral("2026年12月"));
    QCOMPARE(readAll(dataFile()), fileOf({November, December}));
    const QStringList kept = filesBeside(QStringLiteral("damaged"));
    QCOMPARE(kept.size(), 1);
    QCOMPARE(readAll(m_data->filePath(kept[0])), garbage);
    QCOMPARE(onSave.size(), std::size_t{1});
    QVERIFY2(onSave[0].text.contains(kept[0]), qPrintable(onSave[0].text));
}

void OutsideWriterTest::aSaveOverAnOutsideChangeAsksFirst_data()
{
    QTest::addColumn<bool>("loadTheirs");
    QTest::newRow("the file's months loaded") << true;
    QTest::newRow("the program's months kept") << false;
}

// The outside write and the save come together, before the program has looked at the
// file: the save finds it changed and asks which months to keep.
void OutsideWriterTest::aSaveOverAnOutsideChangeAsksFirst()
{
    QFETCH(bool, loadTheirs);
    MessageBoxCatcher answers;
    answers.answerWith(loadTheirs ? QMessageBox::Yes : QMessageBox::No);
    const auto seen = answers.run([&] {
        writeAsAnotherProgram(fileOf({November, December}));
        pasteMonths({January});
    });
    // Only a minimum is checked, because after No the last box, which may be a later one, must
    // name the file kept aside.
    QVERIFY(seen.size() >= 1);
    QVERIFY2(seen[0].text.contains(QStringLiteral("载入文件中的月份吗")), qPrintable(seen[0].text));

    if (loadTheirs) {
        QCOMPARE(header(7), QStringLiteral("2026年12月"));
        // Taking the file's months drops the pasted January: November and December fill columns 6
        // and 7, and column 8 stays empty.
        QCOMPARE(header(8), QString());
        QCOMPARE(readAll(dataFile()), fileOf({November, December}));
        QVERIFY(filesBeside(QStringLiteral("outside")).isEmpty());
    } else {
        QCOMPARE(header(7), QStringLiteral("2027年1月"));
        QCOMPARE(readAll(dataFile()), fileOf({November, January}));
        const QStringList kept = filesBeside(QStringLiteral("outside"));
        QCOMPARE(kept.size(), 1);
        // After No, the other program's bytes survive unchanged in the kept file, December
        // included.
        QCOMPARE(readAll(m_data->filePath(kept[0])), fileOf({November, December}));
        QVERIFY2(seen.back().text.contains(kept[0]), qPrintable(seen.back().text));
    }
}

// The editor is open on November while another program writes a file without it; OK asks,
// the file's months are loaded, and the editor stays with the month as typed: OK again adds
// it to them.
void OutsideWriterTest::aMonthBeingEditedSurvivesTheOutsideMonthsLoaded()
{
    control<QTableView>(*monthsWindowOf(*m_form), "monthList")->selectRow(0);
    QDialog *editor = openEditor(*m_form, "btnEditMonth");
    typePrice(editor, kestrova::CloseRow, QStringLiteral("99999"));
    kestrova::Month edited = November;
    edited.cells[kestrova::CloseRow] = "99999";

    // No event loop runs between this write and the click on OK, so the question comes from the
    // editor's save.
    writeAsAnotherProgram(fileOf({December}));
    const auto seen = MessageBoxCatcher().run([&] { okButton(editor)->click(); });
    QCOMPARE(seen.size(), std::size_t{1});
    QVERIFY(editor->isVisible());
    const QString problem = control<QLabel>(*editor, "lblEditorProblem")->text();
    QVERIFY2(problem.contains(QStringLiteral("已载入文件中的月份")), qPrintable(problem));
    // December has taken column 6, so the November being edited is no longer among the loaded
    // months.
    QCOMPARE(header(6), QStringLiteral("2026年12月"));

    // The loaded months now match the file, so the second OK has nothing to ask.
    QVERIFY(MessageBoxCatcher().run([&] { okButton(editor)->click(); }).empty());
    // Waits for the dialog object to be gone, not merely hidden, since its deletion may need the
    // event loop.
    QTRY_VERIFY(!m_form->findChild<QDialog *>(QStringLiteral("monthEditor")));
    QCOMPARE(readAll(dataFile()), fileOf({December, edited}));
}

QTEST_MAIN(OutsideWriterTest)
#include "outside_writer_test.moc"
