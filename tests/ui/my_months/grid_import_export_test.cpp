// The grid's way in and out for months: importing a file (chosen or dropped), exporting the
// view, copying rows, removing the imported months, and the months file as spreadsheets write it.
#include "app/program.h"
#include "file_size_limit.h"
#include "form_controls.h"
#include "formats/month_file.h"
#include "message_box_catcher.h"
#include "model/spreadsheet_files.h"
#include "month_fixtures.h"
#include "ui/common/file_dialogs.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

const std::vector<kestrova::Month> NovemberAndDecember = {januaryRaisedBy("2026年11月", 300),
                                                          januaryRaisedBy("2026年12月", 400)};

// Yields an empty array when the file cannot be opened, so a missing file and an empty one look
// alike; where that matters the tests ask QFile::exists too.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the file's whole content; the bytes are written out at the latest when the QFile's
// destructor closes it. On failure QVERIFY leaves this helper only, and the calling test goes on,
// marked as failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Runs the whole Program rather than a bare window. Each test works in two fresh temporary
// folders: m_data, which the program stores its months in, and m_files, for what is imported and
// exported. Tests judge the result by the boxes shown, the grid and the bytes left in the folders,
// and a restart is m_program.reset() followed by openWindow().
class GridImportExportTest : public QObject {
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
    void otherKindsOfFileAreRefusedAndNeverWrittenThrough_data();
    void otherKindsOfFileAreRefusedAndNeverWrittenThrough();
    void aDamagedFileIsKeptBeforeTheFirstImportReplacesIt();
    void aWriteThatFailsChangesNothing();
    void encodingsAndLineEndsAsSpreadsheetsWriteThem_data();
    void encodingsAndLineEndsAsSpreadsheetsWriteThem();
    void headersThatLookLikeOneInUseAreThatOne();
    void whatGoesOutToASpreadsheetIsNeverAFormula();

private:
    void openWindow();
    // What the window says once it shows (about the stored months).
    std::vector<SeenMessageBox> warningsAtStart();
    std::vector<SeenMessageBox> trigger(const char *action, const QString &chosenFile);
    // Column 0 is the time, 1 to 5 are the built-in months, and imported ones start at 6. Past the
    // last month the header is the column's number as a month, or empty once the user has months
    // of their own.
    QString header(int column) const { return ui().lv1->model()->headerData(column, Qt::Horizontal).toString(); }
    QString cell(int row, int column) const { return ui().lv1->model()->index(row, column).data().toString(); }
    QString dataFile() const { return m_data->filePath(QStringLiteral("months.csv")); }
    QString file(const char *name) const { return m_files->filePath(QLatin1String(name)); }
    // Made anew on each call, so it fits whichever window is open; not to be called between
    // m_program.reset() and openWindow().
    FormControls ui() const { return FormControls(*m_form); }

    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<QTemporaryDir> m_files;
    std::unique_ptr<Program> m_program;
    // Points into m_program, which owns the window, and dangles after m_program.reset() until
    // openWindow() sets it again.
    TForm1 *m_form = nullptr;
};

void GridImportExportTest::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    m_files = std::make_unique<QTemporaryDir>();
    openWindow();
}

void GridImportExportTest::cleanup()
{
    m_program.reset();
    setFileChooser({});
}

void GridImportExportTest::openWindow()
{
    // Assigning over a running program would build the second before the first is destroyed, with
    // both on one folder, so tests that restart reset m_program first.
    m_program = std::make_unique<Program>(DataFolder(m_data->path()));
    m_form = &m_program->form();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

std::vector<SeenMessageBox> GridImportExportTest::warningsAtStart()
{
    MessageBoxCatcher catcher;
    return catcher.run([&] {
        openWindow();
        // The warning may come after the window is exposed, so events are processed until one box
        // is counted. seenSoFar() is needed because run() hands over its list only when this
        // action has returned.
        QTRY_COMPARE(catcher.seenSoFar(), std::size_t{1});
    });
}

std::vector<SeenMessageBox> GridImportExportTest::trigger(const char *action, const QString &chosenFile)
{
    // The chooser holds its own copy of the path and stays set until it is replaced, so an action
    // that asks for no file can be given an empty one. The catcher below answers Yes to each box,
    // so no action waits for a person.
    setFileChooser([chosenFile] { return chosenFile; });
    return MessageBoxCatcher().run([&] { control<QAction>(*m_form, action)->trigger(); });
}

void GridImportExportTest::importedMonthsJoinTheGridAndSurviveARestart()
{
    writeFile(file("new.csv"), QByteArray::fromStdString(kestrova::writeMonthFile(NovemberAndDecember)));
    QVERIFY(trigger("actImportMonths", file("new.csv")).empty());

    QCOMPARE(header(5), QStringLiteral("5月"));
    QCOMPARE(header(6), QStringLiteral("2026年11月"));
    QCOMPARE(header(7), QStringLiteral("2026年12月"));
    QCOMPARE(header(8), QString()); // no month number after a month of the user's
    QCOMPARE(cell(40, 6), QStringLiteral("89800"));
    QCOMPARE(ui().lst1->model()->rowCount(), 7);
    QVERIFY(QFile::exists(dataFile()));

    m_program.reset();
    openWindow();
    QCOMPARE(header(7), QStringLiteral("2026年12月"));
    QCOMPARE(cell(40, 7), QStringLiteral("89900"));
    QCOMPARE(cell(42, 7), QStringLiteral("55S"));
}

// Saved as a spreadsheet program on Chinese Windows saves "CSV": in GB18030, no BOM.
void GridImportExportTest::gb18030FromASpreadsheetIsRead()
{
    const QString path = QStringLiteral(MONTHS_FIXTURES "/two-months-gb18030.csv");
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QVERIFY(trigger("actImportMonths", path).empty());
    QCOMPARE(header(6), QStringLiteral("2026年11月"));
    // This header holds a comma and a quote, so the file must be split by the CSV quoting rules
    // and not at each comma.
    QCOMPARE(header(7), QStringLiteral("A,B\""));
}

void GridImportExportTest::anExportedTableImportsBackWithNothingAdded()
{
    writeFile(file("new.csv"), QByteArray::fromStdString(kestrova::writeMonthFile(NovemberAndDecember)));
    trigger("actImportMonths", file("new.csv"));
    const QByteArray stored = readAll(dataFile());

    for (const char *view : {"btn_CostPrice", "btn9_45S_"}) {
        control<QPushButton>(*m_form, view)->click();
        QVERIFY(trigger("actExportCsv", file("export.csv")).empty());
        const QByteArray exported = readAll(file("export.csv"));
        QVERIFY(exported.startsWith("\xEF\xBB\xBF时间,1月,2月,3月,4月,5月,2026年11月,2026年12月\r\n"));
        // One line end for the header and one for each row of the view, so the last row is ended
        // too and none is lost.
        QCOMPARE(exported.count("\r\n"), 1 + ui().lv1->model()->rowCount());
    }
    control<QPushButton>(*m_form, "btn_CostPrice")->click();
    trigger("actExportCsv", file("export.csv"));
    const auto seen = trigger("actImportMonths", file("export.csv"));
    QCOMPARE(seen.size(), std::size_t{1});
    QVERIFY(seen[0].text.contains(QStringLiteral("没有新的月份")));
    QCOMPARE(readAll(dataFile()), stored);
    QCOMPARE(header(8), QString());
}

void GridImportExportTest::aRefusedFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("said");
    std::string falling = kestrova::writeMonthFile(NovemberAndDecember);
    const std::string row10 = "\r\n11:29:30秒,88700,";
    falling.replace(falling.find(row10), row10.size(), "\r\n11:29:30秒,88000,");
    QTest::newRow("a price falls") << QByteArray::fromStdString(falling) << "第 12 行，第 2 列：应为不低于上一秒的价格";
    QTest::newRow("neither UTF-8 nor GB18030") << QByteArray("\xff\xff\xff\xff") << "GB18030";
    QTest::newRow("larger than 1 MB") << QByteArray(qsizetype(MaxMonthFileBytes) + 1, 'a') << "1 MB";
    // Prices 100 above the built-in January make this a different month under a header in use,
    // unlike the export test, where equal months count as nothing new.
    kestrova::Month clash = januaryRaisedBy("1月", 100);
    QTest::newRow("a header in use") << QByteArray::fromStdString(kestrova::writeMonthFile({clash})) << "“1月”已在表中";
}

void GridImportExportTest::aRefusedFileChangesNothing()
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
    // The first import had nothing to back up, so a backup here would come from the refused file.
    QVERIFY(!QFile::exists(dataFile() + ".bak"));
    QCOMPARE(cell(40, 7), before);
    QCOMPARE(header(8), QString()); // no month number after a month of the user's
}

void GridImportExportTest::aDamagedStoredFileIsToldOnceAndLeftAlone()
{
    m_program.reset();
    const QByteArray damaged("时间,2026年11月\r\n11:29:20秒,x\r\n");
    writeFile(dataFile(), damaged);
    const auto seen = warningsAtStart();
    QCOMPARE(seen.size(), std::size_t{1});
    QVERIFY(seen[0].text.contains(QDir::toNativeSeparators(dataFile())));
    QVERIFY(seen[0].text.contains(QStringLiteral("第 2 行，第 2 列")));
    QCOMPARE(header(6), QStringLiteral("6月"));
    QCOMPARE(readAll(dataFile()), damaged);
}

void GridImportExportTest::droppingACsvFileImportsIt()
{
    writeFile(file("new.csv"), QByteArray::fromStdString(kestrova::writeMonthFile(NovemberAndDecember)));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file("new.csv"))});
    const QPoint at(100, 100);
    // The events are built by hand and sent straight to the window. The drag must be accepted on
    // entering, since Qt delivers a drop only after that; data has to outlive both events, which
    // only point to it.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_form, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_form, &drop);
    QCOMPARE(header(6), QStringLiteral("2026年11月"));
}

void GridImportExportTest::ctrlCCopiesTheSelectedRowsWithTheHeader()
{
    QTableView *grid = ui().lv1;
    grid->setFocus();
    grid->selectionModel()->select(grid->model()->index(40, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Selected second but copied first: rows go out in the grid's order. Whole rows are selected,
    // yet the columns past the last month are left out.
    grid->selectionModel()->select(grid->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("时间\t1月\t2月\t3月\t4月\t5月\n"
                                                               "11:29:20秒\t88400\t88400\t88400\t88400\t88400\n"
                                                               "11:30:00秒\t89500\t89400\t89300\t89700\t89600\n"));
}

void GridImportExportTest::removingTheMonthsGoesBackToTheBuiltInFive()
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

    // Undo must bring back both the grid and the file, byte for byte.
    control<QAction>(*m_form, "actUndoMonths")->trigger();
    QCOMPARE(header(6), QStringLiteral("2026年11月"));
    QCOMPARE(readAll(dataFile()), stored);
}

void GridImportExportTest::otherKindsOfFileAreRefusedAndNeverWrittenThrough_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("folder") << "folder"
                            << "是文件夹";
#ifndef Q_OS_WIN
    // These kinds are left out on Windows, where QFile::link makes a shortcut file and mkfifo does
    // not exist.
    QTest::newRow("link") << "link"
                          << "是符号链接";
    QTest::newRow("dangling link") << "dangling"
                                   << "是符号链接";
    QTest::newRow("FIFO") << "fifo"
                          << "是命名管道（FIFO）";
#endif
}

// Whatever stands at months.csv, the window opens at once with the built-in months, says
// what it found, and an import leaves it and what it points at alone.
void GridImportExportTest::otherKindsOfFileAreRefusedAndNeverWrittenThrough()
{
    QFETCH(QString, kind);
    QFETCH(QString, said);
    // The program is stopped before the odd file is put in place, so that it is met at a start.
    m_program.reset();
    const QString elsewhere = file("elsewhere.csv");
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(dataFile()));
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(elsewhere, dataFile()));
    else if (kind == QLatin1String("dangling"))
        QVERIFY(QFile::link(file("missing.csv"), dataFile()));
#ifndef Q_OS_WIN
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(mkfifo(QFile::encodeName(dataFile()).constData(), 0600), 0);
#endif
    // Written after the link is made, which gives the link its target; the dangling kind points to
    // missing.csv instead, which the test never makes.
    writeFile(elsewhere, QByteArray::fromStdString(kestrova::writeMonthFile(NovemberAndDecember)));
    // Only elsewhere.csv is read here and below. Reading months.csv itself would hang for the
    // FIFO, as opening one for reading waits for a writer.
    const QByteArray theirs = readAll(elsewhere);

    const auto atStart = warningsAtStart();
    QCOMPARE(atStart.size(), std::size_t{1});
    QVERIFY2(atStart[0].text.contains(said) && atStart[0].text.contains(QDir::toNativeSeparators(dataFile())),
             qPrintable(atStart[0].text));
    QCOMPARE(header(6), QStringLiteral("6月"));

    writeFile(file("new.csv"),
              QByteArray::fromStdString(kestrova::writeMonthFile({januaryRaisedBy("2027年1月", 200)})));
    // The import is refused as a whole: months that could not be stored do not show up in the grid
    // either.
    const auto onImport = trigger("actImportMonths", file("new.csv"));
    QCOMPARE(onImport.size(), std::size_t{1});
    QVERIFY2(onImport[0].text.contains(QStringLiteral("没有导入")) && onImport[0].text.contains(said),
             qPrintable(onImport[0].text));
    QCOMPARE(header(6), QStringLiteral("6月"));
    QCOMPARE(readAll(elsewhere), theirs);
    // A write through the dangling link would have created its target.
    QVERIFY(!QFile::exists(file("missing.csv")));
    QVERIFY(!QFile::exists(dataFile() + ".bak"));
}

void GridImportExportTest::aDamagedFileIsKeptBeforeTheFirstImportReplacesIt()
{
    m_program.reset();
    // One mistyped price among the months: worth mending by hand.
    std::string text = kestrova::writeMonthFile(NovemberAndDecember);
    // The last 0 becomes a letter O: the length stays the same, and one price is no longer a
    // number.
    text.replace(text.find("89800"), 5, "8980O");
    const QByteArray damaged = QByteArray::fromStdString(text);
    writeFile(dataFile(), damaged);
    const auto atStart = warningsAtStart();
    QCOMPARE(atStart.size(), std::size_t{1});
    const QRegularExpression keptAs(QStringLiteral("months\\.csv\\.damaged-\\d{8}-\\d{6}"));
    // The name ends in eight and then six digits that the test cannot know beforehand, so it is
    // taken from the message and used to find the copy later.
    const QString promised = keptAs.match(atStart[0].text).captured();
    QVERIFY2(!promised.isEmpty(), qPrintable(atStart[0].text));
    QVERIFY(atStart[0].text.contains(QStringLiteral("实为“8980O”")));
    QCOMPARE(readAll(dataFile()), damaged);

    writeFile(file("new.csv"),
              QByteArray::fromStdString(kestrova::writeMonthFile({januaryRaisedBy("2027年1月", 200)})));
    // The first import keeps the promise made at the start: its box names the same copy. The
    // damaged file's months are not merged, so the new month takes column 6.
    const auto first = trigger("actImportMonths", file("new.csv"));
    QCOMPARE(first.size(), std::size_t{1});
    QVERIFY2(first[0].text.contains(promised), qPrintable(first[0].text));
    QCOMPARE(readAll(m_data->filePath(promised)), damaged);
    QCOMPARE(header(6), QStringLiteral("2027年1月"));

    writeFile(file("more.csv"),
              QByteArray::fromStdString(kestrova::writeMonthFile({januaryRaisedBy("2027年2月", 300)})));
    QVERIFY(trigger("actImportMonths", file("more.csv")).empty());
    QCOMPARE(readAll(m_data->filePath(promised)), damaged);
    QCOMPARE(QDir(m_data->path()).entryList(QDir::Files).size(), 3); // months.csv, its backup, the damaged file
}

// A full disk, as the kernel makes one for a process whose file size limit is small: the
// write fails part way, and the file, its backup and the grid stay as they were.
void GridImportExportTest::aWriteThatFailsChangesNothing()
{
#ifdef Q_OS_WIN
    QSKIP("file size limits are the POSIX systems'");
#else
    // Two imports are needed: the first makes months.csv, the second replaces it and so makes the
    // .bak that must survive too.
    writeFile(file("new.csv"), QByteArray::fromStdString(kestrova::writeMonthFile(NovemberAndDecember)));
    trigger("actImportMonths", file("new.csv"));
    writeFile(file("new.csv"),
              QByteArray::fromStdString(kestrova::writeMonthFile({januaryRaisedBy("2027年1月", 200)})));
    trigger("actImportMonths", file("new.csv"));
    const QByteArray stored = readAll(dataFile());
    const QByteArray backup = readAll(dataFile() + ".bak");
    writeFile(file("more.csv"),
              QByteArray::fromStdString(kestrova::writeMonthFile({januaryRaisedBy("2027年2月", 300)})));

    // The old file's copy fits, the file with one month more does not.
    auto seen = withFileSizeLimit(stored.size() + 16, [&] { return trigger("actImportMonths", file("more.csv")); });
    // The limit was 16 bytes above the present size, far too little for another month's column.
    QCOMPARE(seen.size(), std::size_t{1});
    QVERIFY2(seen[0].text.contains(QStringLiteral("没有导入")) && seen[0].text.contains(QStringLiteral("磁盘已满")) &&
                 seen[0].text.contains(QDir::toNativeSeparators(dataFile())),
             qPrintable(seen[0].text));
    QCOMPARE(readAll(dataFile()), stored);
    QCOMPARE(readAll(dataFile() + ".bak"), backup);
    // Five built-in months, two imported and then one more put the last stored month in column 8;
    // the failed one would stand in 9.
    QCOMPARE(header(8), QStringLiteral("2027年1月"));
    QCOMPARE(header(9), QString());
    // Just months.csv and its backup: no half-written file may be left behind.
    QCOMPARE(QDir(m_data->path()).entryList(QDir::Files).size(), 2);

    // An export over an existing file must also keep the old content when the write breaks off.
    writeFile(file("export.csv"), "old");
    seen = withFileSizeLimit(1024, [&] { return trigger("actExportCsv", file("export.csv")); });
    QCOMPARE(seen.size(), std::size_t{1});
    QVERIFY2(seen[0].text.contains(QStringLiteral("磁盘已满")), qPrintable(seen[0].text));
    QCOMPARE(readAll(file("export.csv")), QByteArray("old"));
#endif
}

void GridImportExportTest::encodingsAndLineEndsAsSpreadsheetsWriteThem_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("said"); // empty when the file is read
    const QString text = QString::fromStdString(kestrova::writeMonthFile(NovemberAndDecember));
    const auto utf16 = [&](QStringConverter::Encoding encoding) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder.encode(text));
    };
    QTest::newRow("UTF-16 LE with BOM") << utf16(QStringConverter::Utf16LE) << QString();
    QTest::newRow("UTF-16 BE with BOM") << utf16(QStringConverter::Utf16BE) << QString();
    QTest::newRow("CR line ends") << text.toUtf8().replace("\r\n", "\r") << QString();
    // Without its two BOM bytes the text must be refused, with a message that names the encoding.
    QTest::newRow("UTF-16 without BOM") << utf16(QStringConverter::Utf16LE).mid(2) << "没有 BOM 的 UTF-16";
    QByteArray broken = text.toUtf8();
    broken.insert(broken.indexOf("\r\n11:29:22秒") + 2, "\xff");
    QTest::newRow("invalid UTF-8") << broken << "第 4 行，第 1 个字符处既不是 UTF-8 也不是 GB18030";
    QByteArray hugeField = text.toUtf8();
    // These 921600 bytes go in front of the first month's header. The file stays under the 1 MB
    // limit, so the rule on header length has to catch it, and the message may quote only the
    // beginning.
    hugeField.insert(hugeField.indexOf(',') + 1, QByteArray(qsizetype{900} * 1024, 'y'));
    QTest::newRow("a 900 kB field") << hugeField << "月份标题（1 到 16 个字符），实为“yyyyyyyyyyyyyyyyyyyyyyyyyyyyyy…”";
}

void GridImportExportTest::encodingsAndLineEndsAsSpreadsheetsWriteThem()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, said);
    writeFile(file("new.csv"), content);
    const auto seen = trigger("actImportMonths", file("new.csv"));
    if (said.isEmpty()) {
        QVERIFY2(seen.empty(), seen.empty() ? "" : qPrintable(seen[0].text));
        QCOMPARE(header(7), QStringLiteral("2026年12月"));
        return;
    }
    QCOMPARE(seen.size(), std::size_t{1});
    QVERIFY2(seen[0].text.contains(said), qPrintable(seen[0].text));
    QVERIFY2(seen[0].text.size() < 300, "a message quotes a short piece of the file");
    QCOMPARE(header(6), QStringLiteral("6月"));
}

void GridImportExportTest::headersThatLookLikeOneInUseAreThatOne()
{
    // The full-width digit gets its own wording that shows both headers, since they differ; a
    // trailing space or a zero-width space makes no such difference, and the message quotes the
    // plain header.
    const struct {
        const char *header;
        const char *said;
    } cases[] = {
        {"１月", "“１月”与表中的“1月”看起来相同"}, // full-width digit
        {"1月 ", "“1月”已在表中"},                 // a trailing space
        {"\u200b1月", "“1月”已在表中"},            // a zero-width space
    };
    for (const auto &c : cases) {
        writeFile(file("new.csv"),
                  QByteArray::fromStdString(kestrova::writeMonthFile({januaryRaisedBy(c.header, 100)})));
        const auto seen = trigger("actImportMonths", file("new.csv"));
        QCOMPARE(seen.size(), std::size_t{1});
        QVERIFY2(seen[0].text.contains(QString::fromUtf8(c.said)) &&
                     seen[0].text.contains(QDir::toNativeSeparators(file("new.csv"))),
                 qPrintable(seen[0].text));
        QCOMPARE(header(6), QStringLiteral("6月"));
    }
    // Composed and decomposed "é" are one header.
    writeFile(file("new.csv"),
              QByteArray::fromStdString(kestrova::writeMonthFile({januaryRaisedBy("cafe\u0301", 100)})));
    // An e followed by a combining accent is accepted and shows as the single character, so
    // headers are brought to composed form on import.
    QVERIFY(trigger("actImportMonths", file("new.csv")).empty());
    QCOMPARE(header(6), QStringLiteral("caf\u00e9"));
}

void GridImportExportTest::whatGoesOutToASpreadsheetIsNeverAFormula()
{
    QVERIFY(trigger("actExportCsv", file("export.csv")).empty());
    // A leading dash can make a spreadsheet read a cell as a formula, so the label goes out with
    // an apostrophe in front. The five commas are the empty cells of the five built-in months.
    QVERIFY(readAll(file("export.csv")).contains("\r\n'--打标记---,,,,,\r\n"));
    QTableView *grid = ui().lv1;
    grid->setFocus();
    grid->selectRow(41);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("时间\t1月\t2月\t3月\t4月\t5月\n'--打标记---\t\t\t\t\t\n"));

    // A header that is markup stays text wherever it is shown.
    writeFile(file("new.csv"),
              QByteArray::fromStdString(kestrova::writeMonthFile({januaryRaisedBy("<h1>BIG</h1>", 100)})));
    QVERIFY(trigger("actImportMonths", file("new.csv")).empty());
    QCOMPARE(header(6), QStringLiteral("<h1>BIG</h1>"));
#ifndef Q_OS_WIN // Windows' own message box shows text as it is; Qt's must be told to
    // The same header with other prices, so that the import is refused and the box has to quote
    // the markup.
    writeFile(file("new.csv"),
              QByteArray::fromStdString(kestrova::writeMonthFile({januaryRaisedBy("<h1>BIG</h1>", 200)})));
    std::optional<Qt::TextFormat> format;
    QString shown;
    // Set before the import because the box blocks it: the timer fires in the box's own event
    // loop, reads the box and closes it. The trigger() helper is of no use here, as its catcher
    // would answer in place of the real box.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            format = box->textFormat();
            shown = box->text();
            box->accept();
        }
    });
    setFileChooser([this] { return file("new.csv"); });
    control<QAction>(*m_form, "actImportMonths")->trigger();
    // Had no box come up, format would still be empty and this would fail.
    QCOMPARE(format, std::optional(Qt::PlainText));
    QVERIFY(shown.contains(QStringLiteral("“<h1>BIG</h1>”已在表中")));
#endif
}

QTEST_MAIN(GridImportExportTest)
#include "grid_import_export_test.moc"
