// The months window's commands with 24 months in use, each from the click to the grid
// repainted, the save to the data folder included (and the file watched for other
// writers): new, edit, delete, move and undo; the target is 5 ms at the median. Then pastes
// at the clipboard's limit, on the grid and into the month editor's price column, each
// refused or taken within 50 ms. Each repetition times one command. The data folder is made
// in the working directory, so that it is on the local disk the program would use.
#include "app/program.h"
#include "model/spreadsheet_files.h"
#include "month_fixtures.h"
#include "ui/common/message_boxes.h"
#include "ui/form_controls.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>

namespace {

// The main window with 24 months, 19 of them the user's, and its months window open.
class LoadedProgram {
public:
    LoadedProgram()
        : m_folder(QDir::current().filePath(QStringLiteral("months-bench-XXXXXX"))),
          m_program(std::make_unique<Program>(DataFolder(m_folder.path()))), m_form(&m_program->form())
    {
        m_form->show();
        m_ready = QTest::qWaitForWindowExposed(m_form);
        const kestrova::MonthTable table = tableOf(kestrova::MonthTable::Capacity);
        std::string text = "时间";
        for (const kestrova::Month &month : table.userMonths())
            text += "\t" + month.header;
        for (int row = 0; row < kestrova::TableRowCount; ++row) {
            text += "\n" + kestrova::rowLabel(row);
            for (const kestrova::Month &month : table.userMonths())
                text += "\t" + month.cells[static_cast<std::size_t>(row)];
        }
        QApplication::clipboard()->setText(QString::fromStdString(text));
        action("actPasteMonths")->trigger();
        action("actManageMonths")->trigger();
        m_ready = m_ready && QTest::qWaitForWindowExposed(child<QWidget>("monthsWindow")) &&
                  userMonths() == table.monthCount() - kestrova::MonthTable::BuiltInMonthCount;
    }

    // Whether the windows showed with every month.
    bool ready() const { return m_ready; }

    template <typename T>
    T *child(const char *name) const
    {
        return m_form->findChild<T *>(QLatin1String(name));
    }
    QAction *action(const char *name) const { return control<QAction>(*m_form, name); }
    void click(const char *button) const { child<QPushButton>(button)->click(); }
    void select(int row) const { child<QTableView>("monthList")->selectRow(row); }
    int userMonths() const { return child<QTableView>("monthList")->model()->rowCount(); }
    void repaintGrid() const { child<QTableView>("lv1")->viewport()->repaint(); }

    // Opens the editor from `button` and changes its close price; OK is left to click.
    QPushButton *editorReadyFrom(const char *button) const
    {
        click(button);
        auto *editor = child<QDialog>("monthEditor");
        QAbstractItemModel *prices = editor->findChild<QTableView *>(QStringLiteral("priceTable"))->model();
        if (prices->index(0, 0).data().toString().isEmpty()) {
            editor->findChild<QLineEdit *>(QStringLiteral("edtMonthHeader"))->setText(QStringLiteral("新月份"));
            prices->setData(prices->index(0, 0), QStringLiteral("88000"));
        }
        prices->setData(prices->index(kestrova::CloseRow, 0), QStringLiteral("99999"));
        return editor->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<Program> m_program;
    TForm1 *m_form;
    bool m_ready = false;
};

void newMonth(benchmark::State &state, const LoadedProgram &program)
{
    for (auto _ : state) {
        state.PauseTiming();
        program.select(program.userMonths() - 1);
        program.click("btnDeleteMonth");
        QPushButton *ok = program.editorReadyFrom("btnNewMonth");
        state.ResumeTiming();
        ok->click();
        program.repaintGrid();
        state.PauseTiming();
        QCoreApplication::processEvents(); // the closed editor goes
        program.action("actUndoMonths")->trigger();
        program.action("actUndoMonths")->trigger();
        state.ResumeTiming();
    }
}

void editMonth(benchmark::State &state, const LoadedProgram &program)
{
    for (auto _ : state) {
        state.PauseTiming();
        program.select(3);
        QPushButton *ok = program.editorReadyFrom("btnEditMonth");
        state.ResumeTiming();
        ok->click();
        program.repaintGrid();
        state.PauseTiming();
        QCoreApplication::processEvents();
        program.action("actUndoMonths")->trigger();
        state.ResumeTiming();
    }
}

void deleteMonth(benchmark::State &state, const LoadedProgram &program)
{
    for (auto _ : state) {
        state.PauseTiming();
        program.select(3);
        state.ResumeTiming();
        program.click("btnDeleteMonth");
        program.repaintGrid();
        state.PauseTiming();
        program.action("actUndoMonths")->trigger();
        state.ResumeTiming();
    }
}

void moveMonth(benchmark::State &state, const LoadedProgram &program)
{
    for (auto _ : state) {
        state.PauseTiming();
        program.select(3);
        state.ResumeTiming();
        program.click("btnMonthUp");
        program.repaintGrid();
    }
}

// More text than a months file may hold, pasted on the grid: refused before any reading.
void pasteOverTheLimitOnTheGrid(benchmark::State &state, const LoadedProgram &program)
{
    QApplication::clipboard()->setText(QString(static_cast<qsizetype>(MaxMonthFileBytes) + 1, QLatin1Char('8')));
    for (auto _ : state)
        program.action("actPasteMonths")->trigger();
}

// One line of a megabyte pasted into a price cell: refused as no price.
void pasteALongLineInTheEditor(benchmark::State &state, const LoadedProgram &program)
{
    QApplication::clipboard()->setText(QString(static_cast<qsizetype>(MaxMonthFileBytes), QLatin1Char('8')));
    program.click("btnNewMonth");
    auto *editor = program.child<QDialog>("monthEditor");
    QAction *paste = editor->findChild<QAction *>(QStringLiteral("actPastePrices"));
    for (auto _ : state)
        paste->trigger();
    editor->reject();
    QCoreApplication::processEvents();
}

void undo(benchmark::State &state, const LoadedProgram &program)
{
    for (auto _ : state) {
        state.PauseTiming();
        program.select(3);
        program.click("btnDeleteMonth");
        state.ResumeTiming();
        program.action("actUndoMonths")->trigger();
        program.repaintGrid();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    try {
        QApplication application(argc, argv);
        const LoadedProgram program;
        if (!program.ready())
            return 1;
        // A refused paste says why in a box: answered at once, as a user would close it.
        setMessageBoxAnswerer([](const MessageBoxContent &) { return QMessageBox::Ok; });
        using Command = void (*)(benchmark::State &, const LoadedProgram &);
        const std::pair<const char *, Command> commands[] = {{"NewMonth", newMonth},
                                                             {"EditMonth", editMonth},
                                                             {"DeleteMonth", deleteMonth},
                                                             {"MoveMonth", moveMonth},
                                                             {"Undo", undo},
                                                             {"PasteOverTheLimitOnTheGrid", pasteOverTheLimitOnTheGrid},
                                                             {"PasteALongLineInTheEditor", pasteALongLineInTheEditor}};
        // One command a repetition, 51 repetitions: the median is the median command.
        for (const auto &entry : commands) {
            const Command command = entry.second;
            benchmark::RegisterBenchmark(entry.first,
                                         [&program, command](benchmark::State &state) { command(state, program); })
                ->Iterations(1)
                ->Repetitions(51)
                ->ReportAggregatesOnly(true)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    } catch (const std::exception &error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
