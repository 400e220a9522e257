// 方案回测 on the built-in months, its figures worked out by hand from the grid (see
// tests/plan_backtest_test.cpp): 48 s + 700 sent at 55.0 s is refused in every month, 51 s
// + 700 sent at 58.5 s wins all five and sent at 57.0 s two.
#include "app/program.h"
#include "form_controls.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The rows of the heat map: every half second from 40.0 s, every tenth from 58.0 s.
int rowOf(double submitSecond)
{
    const int tenths = static_cast<int>(std::lround(submitSecond * 10));
    return tenths < 580 ? (tenths - 400) / 5 : 36 + (tenths - 580);
}

int columnOf(int amount) { return amount / 100 - 1; }

} // namespace

class PlanTestWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_program.reset(); }

    void theHeatMapCountsTheMonthsEachPlanWinsAndTellsWhy();
    void theBestPlanWinsEveryMonthAndIsPractisedAsShown();
    void everyBestPlanChosenIsTheOneDescribed();
    void theRulesBoxChangesEveryJudgementAndIsRemembered();

private:
    void openPlanTest();
    QTableView *map() const { return control<QTableView>(*m_test, "planTestMap"); }
    QString cell(double submit, int amount) const
    {
        return map()->model()->index(rowOf(submit), columnOf(amount)).data().toString();
    }
    // Sets the rules box's window to `window` and presses OK, once `open` has opened it;
    // full-width digits and a megabyte of letters pasted into its fields first change nothing.
    void setRuleWindow(const std::function<void()> &open, int window);

    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<Program> m_program;
    QWidget *m_rise = nullptr;
    QWidget *m_test = nullptr;
};

void PlanTestWindowTest::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    m_program = std::make_unique<Program>(DataFolder(m_data->path()));
    m_program->form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_program->form()));
    openPlanTest();
    QVERIFY(m_test);
}

void PlanTestWindowTest::openPlanTest()
{
    m_rise = windowShownBy(m_program->form(), "actRiseTable", "riseWindow");
    if (!m_rise)
        return;
    control<QAction>(*m_rise, "actPlanTest")->trigger();
    m_test = m_program->form().findChild<QWidget *>(QStringLiteral("planTest"));
    if (m_test && !QTest::qWaitForWindowExposed(m_test))
        m_test = nullptr;
}

void PlanTestWindowTest::setRuleWindow(const std::function<void()> &open, int window)
{
    bool answered = false;
    bool junkTaken = false;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String("bidRulesDialog"))
            return;
        for (const char *name : {"spnBidWindow", "spnBidStep"}) {
            auto *field = control<QSpinBox>(*dialog, name);
            const int before = field->value();
            for (const QString &junk : {QStringLiteral("４００"), QString(1 << 20, QLatin1Char('a'))}) {
                field->findChild<QLineEdit *>()->selectAll();
                field->findChild<QLineEdit *>()->insert(junk);
                field->interpretText();
                junkTaken = junkTaken || field->value() != before;
            }
        }
        control<QSpinBox>(*dialog, "spnBidWindow")->setValue(window);
        answered = true;
        dialog->accept();
    });
    answer.start(10);
    open();
    QVERIFY(answered);
    QVERIFY(!junkTaken);
}

void PlanTestWindowTest::theHeatMapCountsTheMonthsEachPlanWinsAndTellsWhy()
{
    QCOMPARE(m_test->windowTitle(), QStringLiteral("方案回测"));
    QCOMPARE(control<QSpinBox>(*m_test, "spnTestWatch")->value(), 48); // the standard plan's
    QCOMPARE(control<QDoubleSpinBox>(*m_test, "spnTestDelay")->value(), 0.5);
    QVERIFY(control<QLabel>(*m_test, "lblTestRules")
                ->text()
                .startsWith(QStringLiteral("出价区间 ±300 元，出价单位 100 元；你的输入用时：按 3.0 秒计")));
    QCOMPARE(map()->model()->headerData(rowOf(55.0), Qt::Vertical).toString(), QStringLiteral("55.0秒"));
    QCOMPARE(map()->model()->headerData(columnOf(700), Qt::Horizontal).toString(), QStringLiteral("+700"));
    QCOMPARE(cell(55.0, 700), QStringLiteral("0"));
    const QString why = map()->model()->index(rowOf(55.0), columnOf(700)).data(Qt::ToolTipRole).toString();
    QVERIFY2(why.contains(QStringLiteral("48秒加700，55.0秒出价，延迟 0.5 秒：5 个月中成交 0 个")), qPrintable(why));
    QVERIFY2(why.contains(QStringLiteral("1月：出价 89400，超出区间 +400（价格 89000）")), qPrintable(why));
    // Three seconds of typing after 48 s: nothing before 51.0 s.
    QCOMPARE(cell(50.5, 700), QString());
    QCOMPARE(cell(51.0, 100), QStringLiteral("0"));

    control<QSpinBox>(*m_test, "spnTestWatch")->setValue(51);
    // 1月 and 4月 are bid at their close, ties: 成交 is above it.
    QCOMPARE(cell(58.5, 700), QStringLiteral("3"));
    QCOMPARE(cell(57.0, 700), QStringLiteral("0"));
    map()->setCurrentIndex(map()->model()->index(rowOf(58.5), columnOf(700)));
    map()->scrollTo(map()->currentIndex(), QAbstractItemView::PositionAtCenter);
    if (const QString folder = qEnvironmentVariable("KESTROVA_SCREENSHOTS"); !folder.isEmpty())
        QVERIFY(m_test->grab().save(QDir(folder).filePath(QStringLiteral("plan-test.png"))));
    map()->setCurrentIndex(map()->model()->index(rowOf(57.0), columnOf(700)));
    QVERIFY(control<QLabel>(*m_test, "lblTestPlan")
                ->text()
                .startsWith(QStringLiteral("51秒加700，57.0秒出价，延迟 0.5 秒：5 个月中成交 0 个；1月：平价")));
}

void PlanTestWindowTest::theBestPlanWinsEveryMonthAndIsPractisedAsShown()
{
    auto *best = control<QTableView>(*m_test, "bestPlans");
    QCOMPARE(best->model()->rowCount(), 10);
    QCOMPARE(best->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("延迟 0.5 秒"));
    QCOMPARE(best->model()->index(0, 2).data().toString(), QStringLiteral("5"));
    const QString first = best->model()->index(0, 0).data().toString();

    best->setCurrentIndex(best->model()->index(0, 0));
    const int watch = control<QSpinBox>(*m_test, "spnTestWatch")->value();
    QVERIFY2(first.startsWith(QStringLiteral("%1秒加").arg(watch)), qPrintable(first));
    QCOMPARE(map()->currentIndex().data().toString(), QStringLiteral("5"));
    QVERIFY(control<QLabel>(*m_test, "lblTestPlan")->text().startsWith(first));

    control<QPushButton>(*m_test, "btnPractiseTestPlan")->click();
    auto *replay = m_program->form().findChild<QWidget *>(QStringLiteral("replayWindow"));
    QVERIFY(replay && QTest::qWaitForWindowExposed(replay));
    QVERIFY(control<QGroupBox>(*replay, "grpReplayPlan")->isChecked());
    QCOMPARE(control<QSpinBox>(*replay, "spnPlanWatch")->value(), watch);
    const QString practised = QStringLiteral("%1秒加%2，%3秒出价")
                                  .arg(watch)
                                  .arg(control<QSpinBox>(*replay, "spnPlanAdd")->value())
                                  .arg(control<QDoubleSpinBox>(*replay, "spnPlanSubmit")->value(), 0, 'f', 1);
    QCOMPARE(practised, first);
}

// Chosen, each best plan is the one described and practised, whether or not its submit
// moment is a row of the map (without a window, some best plans fall between the rows).
void PlanTestWindowTest::everyBestPlanChosenIsTheOneDescribed()
{
    for (const int window : {300, 0}) {
        setRuleWindow([this] { control<QPushButton>(*m_test, "btnTestRules")->click(); }, window);
        auto *best = control<QTableView>(*m_test, "bestPlans");
        for (int row = 0; row < best->model()->rowCount(); ++row) {
            best->setCurrentIndex(best->model()->index(row, 0));
            const QString plan = best->model()->index(row, 0).data().toString();
            const QString described = control<QLabel>(*m_test, "lblTestPlan")->text();
            QVERIFY2(described.startsWith(plan),
                     qPrintable(QStringLiteral("±%1: %2 / %3").arg(window).arg(plan, described)));
            QVERIFY(control<QPushButton>(*m_test, "btnPractiseTestPlan")->isEnabled());
        }
    }
}

// Without a window, 48 s + 700 sent at 55.0 s wins 2月, 3月 and 5月 (89500, 89400, 89700
// over closes of 89400, 89300, 89600); 45 s + 700 wins 3月 and ties 2月 (89400, its close).
void PlanTestWindowTest::theRulesBoxChangesEveryJudgementAndIsRemembered()
{
    setRuleWindow([this] { control<QPushButton>(*m_test, "btnTestRules")->click(); }, 0);
    QCOMPARE(cell(55.0, 700), QStringLiteral("3"));
    QVERIFY(control<QLabel>(*m_test, "lblTestRules")->text().startsWith(QStringLiteral("出价区间不限")));
    auto *rise = control<QTableView>(*m_rise, "riseTable");
    rise->setCurrentIndex(rise->model()->index(25, columnOf(700)));
    QCOMPARE(control<QLabel>(*m_rise, "lblRisePlan")->text(),
             QStringLiteral("45秒加700，55.0秒出价：覆盖 2 个月，按出价区间成交 1 个（1 个平价、3 个低于收盘）"));

    m_program.reset(); // the program ends, its settings saved, before it starts again
    m_program = std::make_unique<Program>(DataFolder(m_data->path()));
    openPlanTest();
    QVERIFY(m_test);
    QCOMPARE(cell(55.0, 700), QStringLiteral("3"));
    setRuleWindow([this] { control<QAction>(*m_rise, "actBidRules")->trigger(); }, 300);
    QCOMPARE(cell(55.0, 700), QStringLiteral("0"));
}

QTEST_MAIN(PlanTestWindowTest)
#include "plan_test_window_test.moc"
