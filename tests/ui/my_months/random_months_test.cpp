// Long random sequences over the user's months and the windows that show them: the months
// window, the month editor (typed and pasted anything, accepted or thrown away), undo and
// redo, pastes on the grid, the curves, the rise table and the replay. Whatever happens,
// nothing crashes and months.csv always holds the user months the windows show. A failure
// names its seed and step, so it can be replayed.
#include "app/program.h"
#include "message_box_catcher.h"
#include "month_fixtures.h"
#include "months_driving.h"

#include <QClipboard>
#include <QComboBox>
#include <QTemporaryDir>

#include <random>

namespace {

// Texts a user might put in a price cell or paste into the price column.
QString priceLike(std::mt19937 &random)
{
    static const QStringList texts = {"88000", "88500", "89000",      "89300",  "99999",           "10000",
                                      "87000", "88a00", "８８５００", "89,300", "89 300",          "",
                                      " ",     "x",     "-1",         "0",      "123456789012345", "８９，３００",
                                      "=1+1",  "\t"};
    return texts[int(random() % texts.size())];
}

QString pastedColumn(std::mt19937 &random)
{
    QStringList values;
    const int count = int(random() % 45);
    for (int i = 0; i < count; ++i)
        values << priceLike(random);
    return values.join(random() % 2 ? QStringLiteral("\n") : QStringLiteral("\t")) +
           (random() % 2 ? QStringLiteral("\r\n") : QString());
}

const std::vector<kestrova::Month> &someMonths()
{
    static const std::vector<kestrova::Month> months = {
        januaryRaisedBy("2026年11月", 300), januaryRaisedBy("2026年12月", 400), januaryRaisedBy("2027年1月", 500),
        januaryRaisedBy("2027年2月", 600)};
    return months;
}

} // namespace

class RandomMonthsTest : public QObject {
    Q_OBJECT

private slots:
    void randomStepsKeepTheFileTrue_data();
    void randomStepsKeepTheFileTrue();

private:
    void editInTheEditor(std::mt19937 &random, QString &action);
    // The user's months as the windows show them and as months.csv holds them agree.
    QString disagreement() const;

    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<Program> m_program;
    TForm1 *m_form = nullptr;
};

void RandomMonthsTest::randomStepsKeepTheFileTrue_data()
{
#ifdef Q_OS_WIN
    // The Windows build's tests run under Wine, where a step takes about a third of a
    // second (a hundred times as long): a seed must end within Qt Test's five minutes.
    constexpr int Steps = 150;
#else
    constexpr int Steps = 5000;
#endif
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("steps");
    QTest::addRow("seed 1") << 1u << Steps;
    QTest::addRow("seed 20261216") << 20261216u << Steps;
    // The slow checks add more seeds, each named so a failure can be replayed.
    const int extraSeeds = qEnvironmentVariableIntValue("KESTROVA_RANDOM_SEEDS");
    for (int seed = 1; seed <= extraSeeds / 8; ++seed)
        QTest::addRow("seed %u", 1000u + unsigned(seed)) << 1000u + unsigned(seed) << 2 * Steps;
}

QString RandomMonthsTest::disagreement() const
{
    const std::vector<kestrova::Month> shown = m_form->workspace().table().userMonths();
    const QString file = m_data->filePath(QStringLiteral("months.csv"));
    if (shown.empty())
        return QFile::exists(file) ? QStringLiteral("no user months, but months.csv is there") : QString();
    // The store's file work runs on a thread of its own, and a save of the store's own may
    // still be settling (on Windows a file being replaced reads as nothing): the file is given
    // time to catch up with what is shown, and must then hold it.
    std::vector<kestrova::Month> stored;
    const bool caughtUp =
        QTest::qWaitFor([&] { return (stored = monthsStoredIn(file)).size() == shown.size(); }, 10000);
    if (!caughtUp)
        return QStringLiteral("%1 months shown, %2 stored").arg(shown.size()).arg(stored.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!stored[i].sameRecordAs(shown[i]))
            return QStringLiteral("month %1 differs").arg(i + 1);
    }
    if (auto *list = m_form->findChild<QTableView *>(QStringLiteral("monthList"));
        list && list->model()->rowCount() != static_cast<int>(shown.size()))
        return QStringLiteral("the months window lists %1").arg(list->model()->rowCount());
    return {};
}

// A few random edits in an open editor, then OK when it can be pressed, else Cancel.
void RandomMonthsTest::editInTheEditor(std::mt19937 &random, QString &action)
{
    auto *editor = m_form->findChild<QDialog *>(QStringLiteral("monthEditor"));
    if (!editor)
        return;
    auto *prices = control<QTableView>(*editor, "priceTable");
    const int edits = int(random() % 6);
    for (int i = 0; i < edits; ++i) {
        const int row = int(random() % kestrova::CloseRow + 1);
        prices->setFocus();
        prices->setCurrentIndex(prices->model()->index(row, 0));
        switch (random() % 5) {
        case 0: {
            const QString text = priceLike(random);
            action += QStringLiteral(" type[%1]'%2'").arg(row).arg(text);
            prices->model()->setData(prices->model()->index(row, 0), text);
            break;
        }
        case 1: {
            QApplication::clipboard()->setText(pastedColumn(random));
            action += QStringLiteral(" paste-column[%1]").arg(row);
            QTest::keyClick(prices, Qt::Key_V, Qt::ControlModifier);
            break;
        }
        case 2: {
            const kestrova::Month &month = someMonths()[random() % someMonths().size()];
            QApplication::clipboard()->setText(copiedFromASpreadsheet({month}, kestrova::TableRowCount));
            action += QStringLiteral(" paste-month");
            QTest::keyClick(prices, Qt::Key_V, Qt::ControlModifier);
            break;
        }
        case 3:
            action += QStringLiteral(" header");
            control<QLineEdit>(*editor, "edtMonthHeader")->setText(QStringLiteral("%1月").arg(random() % 30));
            QMetaObject::invokeMethod(control<QLineEdit>(*editor, "edtMonthHeader"), "textEdited",
                                      Q_ARG(QString, control<QLineEdit>(*editor, "edtMonthHeader")->text()));
            break;
        default:
            action += QStringLiteral(" delete[%1]").arg(row);
            QTest::keyClick(prices, Qt::Key_Delete);
            break;
        }
    }
    if (okButton(editor)->isEnabled() && random() % 3) {
        action += QStringLiteral(" ok");
        okButton(editor)->click();
    } else {
        action += QStringLiteral(" cancel");
        QTest::keyClick(editor, Qt::Key_Escape);
    }
    QCoreApplication::processEvents();
}

void RandomMonthsTest::randomStepsKeepTheFileTrue()
{
    QFETCH(unsigned, seed);
    QFETCH(int, steps);
    std::mt19937 random(seed);
    m_data = std::make_unique<QTemporaryDir>();
    m_program = std::make_unique<Program>(DataFolder(m_data->path()));
    m_form = &m_program->form();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    const auto action = [this](const char *name) { control<QAction>(*m_form, name)->trigger(); };
    MessageBoxCatcher catcher; // answers Yes: every question taken, every message closed

    for (int step = 1; step <= steps; ++step) {
        QString what;
        catcher.run([&] {
            QWidget *months = m_form->findChild<QWidget *>(QStringLiteral("monthsWindow"));
            auto *list = months ? control<QTableView>(*months, "monthList") : nullptr;
            switch (random() % 13) {
            case 0:
                what = QStringLiteral("months window");
                action("actManageMonths");
                break;
            case 1:
            case 2:
                if (!months)
                    break;
                what = QStringLiteral("new");
                control<QPushButton>(*months, "btnNewMonth")->click();
                editInTheEditor(random, what);
                break;
            case 3:
                if (!list || list->model()->rowCount() == 0)
                    break;
                list->selectRow(int(random() % list->model()->rowCount()));
                what = QStringLiteral("edit");
                control<QPushButton>(*months, "btnEditMonth")->click();
                editInTheEditor(random, what);
                break;
            case 4:
                if (!list || list->model()->rowCount() == 0)
                    break;
                what = QStringLiteral("delete");
                list->selectRow(int(random() % list->model()->rowCount()));
                list->setFocus();
                QTest::keyClick(list, Qt::Key_Delete);
                break;
            case 5:
                if (!list || list->model()->rowCount() == 0)
                    break;
                what = QStringLiteral("move");
                list->selectRow(int(random() % list->model()->rowCount()));
                control<QPushButton>(*months, random() % 2 ? "btnMonthUp" : "btnMonthDown")->click();
                break;
            case 6:
                what = QStringLiteral("undo");
                action("actUndoMonths");
                break;
            case 7:
                what = QStringLiteral("redo");
                action("actRedoMonths");
                break;
            case 8: {
                what = QStringLiteral("paste on the grid");
                std::vector<kestrova::Month> months;
                for (const kestrova::Month &month : someMonths()) {
                    if (random() % 2)
                        months.push_back(month);
                }
                QApplication::clipboard()->setText(
                    random() % 4 ? copiedFromASpreadsheet(months, kestrova::TableRowCount) : pastedColumn(random));
                action("actPasteMonths");
                break;
            }
            case 9: {
                what = QStringLiteral("rise table");
                action("actRiseTable");
                auto *table = control<QTableView>(*m_form, "riseTable");
                const QModelIndex cell =
                    table->model()->index(int(random() % std::max(1, table->model()->rowCount())), 0);
                if (cell.isValid())
                    table->setCurrentIndex(cell);
                if (random() % 3 == 0) {
                    what = QStringLiteral("practise the rise table's plan");
                    control<QPushButton>(*m_form, "btnPractisePlan")->click();
                }
                break;
            }
            case 10: {
                what = QStringLiteral("replay");
                action("actReplay");
                QWidget *replay = control<QWidget>(*m_form, "replayWindow");
                switch (random() % 4) {
                case 0: QTest::keyClick(replay, Qt::Key_Space); break;
                case 1: QTest::keyClick(replay, Qt::Key_Escape); break;
                case 2: { // a bid or a code typed into the replay, wherever its focus is
                    QApplication::setActiveWindow(replay);
                    QWidget *typed = replay->focusWidget() ? replay->focusWidget() : replay;
                    QTest::keyClicks(typed, QString::number(random() % 100000));
                    QTest::keyClick(typed, Qt::Key_Return);
                    break;
                }
                default:
                    what = QStringLiteral("practice record");
                    control<QAction>(*replay, "actPracticeLog")->trigger();
                    break;
                }
                break;
            }
            case 11:
                what = QStringLiteral("curves");
                action("actPriceCurves");
                break;
            default:
                what = QStringLiteral("remove the imported months");
                action("actRemoveMonths");
                break;
            }
        });
        const QString where = QStringLiteral("seed %1 step %2: %3").arg(seed).arg(step).arg(what);
        QVERIFY2(!m_form->findChild<QDialog *>(QStringLiteral("monthEditor")) ||
                     !m_form->findChild<QDialog *>(QStringLiteral("monthEditor"))->isVisible(),
                 qPrintable(where + " left the editor open"));
        const QString problem = disagreement();
        QVERIFY2(problem.isEmpty(), qPrintable(where + ": " + problem));
    }
    m_program.reset();
}

QTEST_MAIN(RandomMonthsTest)
#include "random_months_test.moc"
