// 方案回测 on the built-in months, its figures worked out by hand from the grid (see
// tests/plan_tried_test.cpp): 48 s + 700 sent at 55.0 s is refused in every month; 51 s +
// 700 arriving at 59.0 s wins three and ties two. 55 s + 500 sent at 58.5 s with 0.5 s of
// delay wins 2月 (89500 over 89400) and ties the other four when it arrives in second 59;
// arriving in 58, 2月 is refused (+400 over 89100) and the ties stay ties. Sent with the
// assumed error (mean 0, standard deviation 0.3 s) half the bids arrive in each: (3 + 2) / 2
// = 2.5 months, less the 0.04 % arriving after 11:30:00 or before 58.0 s.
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

#include <algorithm>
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
    void theBestPlanForTheNextMonthIsRankedAndPractisedAsShown();
    void everyBestPlanChosenIsTheOneDescribed();
    void theRulesBoxChangesEveryJudgementAndIsRemembered();
    void theRulesBoxSetsTheDelayRangeInOrderOnOkAlone();
    void theBacktestsDelayRangeIsTheOneOfThePlanSettings();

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
    // Opens the rules box from 方案回测 and lets `use` do with it what it will, closing it.
    void inRulesBox(const std::function<void(QDialog &)> &use);
    // The delay range 方案回测 shows, "0.2–0.8".
    QString testDelays() const
    {
        return QStringLiteral("%1–%2")
            .arg(control<QDoubleSpinBox>(*m_test, "spnTestDelayFrom")->value(), 0, 'f', 1)
            .arg(control<QDoubleSpinBox>(*m_test, "spnTestDelayTo")->value(), 0, 'f', 1);
    }

    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<Program> m_program;
    QWidget *m_rise = nullptr;
    QWidget *m_test = nullptr;
    QString m_sendErrorShown; // by the rules box last opened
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
        m_sendErrorShown = control<QLabel>(*dialog, "lblSendError")->text();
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
    QCOMPARE(control<QDoubleSpinBox>(*m_test, "spnTestDelayFrom")->value(), 0.2);
    QCOMPARE(control<QDoubleSpinBox>(*m_test, "spnTestDelayTo")->value(), 0.8);
    QVERIFY(control<QLabel>(*m_test, "lblTestRules")
                ->text()
                .startsWith(QStringLiteral("出价区间 ±300 元，出价单位 100 元；你的输入用时：按 3.0 秒计")));
    QCOMPARE(map()->model()->headerData(rowOf(55.0), Qt::Vertical).toString(), QStringLiteral("55.0秒"));
    QCOMPARE(map()->model()->headerData(columnOf(700), Qt::Horizontal).toString(), QStringLiteral("+700"));
    const QString why = map()->model()->index(rowOf(55.0), columnOf(700)).data(Qt::ToolTipRole).toString();
    QVERIFY2(why.contains(QStringLiteral("48秒加700，55.0秒出价（延迟 0.2–0.8 秒；出价时刻 中位 准时，标准差 0.3 "
                                         "秒）：5 个月中预计成交 ")),
             qPrintable(why));
    QVERIFY2(why.contains(QStringLiteral("准时发出、延迟 0.5 秒到达：成交 0 个，平价 0 个")), qPrintable(why));
    QVERIFY2(why.contains(QStringLiteral("<br>1月：")), qPrintable(why));
    // Three seconds of typing after 48 s: nothing before 51.0 s.
    QCOMPARE(cell(50.5, 700), QString());
    QVERIFY(!cell(51.0, 100).isEmpty());

    control<QDoubleSpinBox>(*m_test, "spnTestDelayFrom")->setValue(0.5);
    control<QDoubleSpinBox>(*m_test, "spnTestDelayTo")->setValue(0.5);
    control<QSpinBox>(*m_test, "spnTestWatch")->setValue(55);
    QCOMPARE(cell(58.5, 500), QStringLiteral("2.5"));
    const QString chances = map()->model()->index(rowOf(58.5), columnOf(500)).data(Qt::ToolTipRole).toString();
    QVERIFY2(chances.contains(QStringLiteral("准时发出、延迟 0.5 秒到达：成交 1 个，平价 4 个")), qPrintable(chances));
    QVERIFY2(chances.contains(QStringLiteral("<br>2月：一半机会：58.0–59.0 秒到达超出区间 +400，59.0 秒后成交")),
             qPrintable(chances));

    control<QSpinBox>(*m_test, "spnTestWatch")->setValue(51);
    const QString late = map()->model()->index(rowOf(58.5), columnOf(700)).data(Qt::ToolTipRole).toString();
    QVERIFY2(late.contains(QStringLiteral("准时发出、延迟 0.5 秒到达：成交 3 个，平价 2 个")), qPrintable(late));
    map()->setCurrentIndex(map()->model()->index(rowOf(58.5), columnOf(700)));
    map()->scrollTo(map()->currentIndex(), QAbstractItemView::PositionAtCenter);
    // The plan's line, long enough to wrap: once laid out it has the height its lines need
    // and stays below the table (the picture is taken then, not before).
    const auto *plan = control<QLabel>(*m_test, "lblTestPlan");
    QTRY_VERIFY2(
        plan->height() >= plan->heightForWidth(plan->width()),
        qPrintable(QStringLiteral("%1 px for %2").arg(plan->height()).arg(plan->heightForWidth(plan->width()))));
    QVERIFY(plan->geometry().top() >= control<QTableView>(*m_test, "bestPlans")->geometry().bottom());
    if (const QString folder = qEnvironmentVariable("KESTROVA_SCREENSHOTS"); !folder.isEmpty())
        QVERIFY(m_test->grab().save(QDir(folder).filePath(QStringLiteral("plan-test.png"))));
    map()->setCurrentIndex(map()->model()->index(rowOf(57.0), columnOf(700)));
    const QString line = control<QLabel>(*m_test, "lblTestPlan")->text();
    QVERIFY2(
        line.startsWith(QStringLiteral("51秒加700，57.0秒出价（延迟 0.5 秒；出价时刻 中位 准时，标准差 0.3 秒）：5 "
                                       "个月中预计成交 %1 个；")
                            .arg(cell(57.0, 700))),
        qPrintable(line));
}

void PlanTestWindowTest::theBestPlanForTheNextMonthIsRankedAndPractisedAsShown()
{
    auto *best = control<QTableView>(*m_test, "bestPlans");
    QCOMPARE(best->model()->rowCount(), 10);
    QCOMPARE(best->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("预计成交"));
    QCOMPARE(best->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("95% 区间"));
    const QString first = best->model()->index(0, 0).data().toString();
    const double expected = best->model()->index(0, 1).data().toString().toDouble();
    for (int row = 1; row < best->model()->rowCount(); ++row)
        QVERIFY(best->model()->index(row, 1).data().toString().toDouble() <= expected);
    // Five months: an interval from Wilson's score, never empty, reaching 100% at five of five.
    QVERIFY(best->model()->index(0, 4).data().toString().contains(QStringLiteral("%–")));
    const QString unseen = control<QLabel>(*m_test, "lblLeaveOneOut")->text();
    QVERIFY2(unseen.startsWith(QStringLiteral("换成没见过的月份：5 个月中预计成交 ")), qPrintable(unseen));
    QVERIFY2(unseen.contains(QStringLiteral("（留一检验）\n只有 5 个月，以上数字还不稳")), qPrintable(unseen));

    best->setCurrentIndex(best->model()->index(0, 0));
    const int watch = control<QSpinBox>(*m_test, "spnTestWatch")->value();
    QVERIFY2(first.startsWith(QStringLiteral("%1秒加").arg(watch)), qPrintable(first));
    if (map()->currentIndex().isValid()) // the same plan under the same timing
        QCOMPARE(map()->currentIndex().data().toString(), best->model()->index(0, 1).data().toString());
    QVERIFY(control<QLabel>(*m_test, "lblTestPlan")->text().startsWith(first));
    // No plan of the map is expected to win more (figures within a hundredth are equal).
    for (int row = 0; row < map()->model()->rowCount(); ++row) {
        for (int column = 0; column < map()->model()->columnCount(); ++column)
            QVERIFY(map()->model()->index(row, column).data().toString().toDouble() <= expected + 0.05);
    }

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
// over closes of 89400, 89300, 89600); 45 s + 700 wins 3月, ties 2月 (89400, its close) and
// is short in 5月, 4月 and 1月 by 100, 200 and 300 (89500, 89500, 89200).
void PlanTestWindowTest::theRulesBoxChangesEveryJudgementAndIsRemembered()
{
    setRuleWindow([this] { control<QPushButton>(*m_test, "btnTestRules")->click(); }, 0);
    QCOMPARE(m_sendErrorShown,
             QStringLiteral("你的出价时刻：按 中位 准时，标准差 0.3 秒计（练习记录中发出的方案练习满 5 轮后按实测）"));
    QCOMPARE(cell(55.0, 700), QStringLiteral("3.0")); // without a window, whenever it arrives
    QVERIFY(control<QLabel>(*m_test, "lblTestRules")->text().startsWith(QStringLiteral("出价区间不限")));
    auto *rise = control<QTableView>(*m_rise, "riseTable");
    rise->setCurrentIndex(rise->model()->index(25, columnOf(700)));
    QCOMPARE(
        control<QLabel>(*m_rise, "lblRisePlan")->text(),
        QStringLiteral(
            "45秒加700，55.0秒出价：覆盖 2 个月，按出价区间成交 1 个（1 个平价、1 个差 100、1 个差 200、1 个差 300）"
            "；按你的出价时刻预计：5 个月中预计成交 1.5 个（延迟 0.2–0.8 秒；出价时刻 中位 准时，标准差 0.3 秒）"));

    m_program.reset(); // the program ends, its settings saved, before it starts again
    m_program = std::make_unique<Program>(DataFolder(m_data->path()));
    openPlanTest();
    QVERIFY(m_test);
    QCOMPARE(cell(55.0, 700), QStringLiteral("3.0"));
    setRuleWindow([this] { control<QAction>(*m_rise, "actBidRules")->trigger(); }, 300);
    QVERIFY(cell(55.0, 700) != QStringLiteral("3.0"));
}

void PlanTestWindowTest::inRulesBox(const std::function<void(QDialog &)> &use)
{
    bool answered = false;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String("bidRulesDialog") || answered)
            return;
        answered = true;
        use(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    answer.start(10);
    control<QPushButton>(*m_test, "btnTestRules")->click();
    QVERIFY(answered);
}

// The rules box sets the delay range beside the rules, its ends kept in order as they move;
// Cancel leaves the range as it was, OK stores it, and every window follows it, after the
// program starts again too.
void PlanTestWindowTest::theRulesBoxSetsTheDelayRangeInOrderOnOkAlone()
{
    QString cancelled;
    inRulesBox([&](QDialog &box) {
        auto *from = control<QDoubleSpinBox>(box, "spnRulesDelayFrom");
        auto *to = control<QDoubleSpinBox>(box, "spnRulesDelayTo");
        QCOMPARE(from->value(), 0.2);
        QCOMPARE(to->value(), 0.8);
        QVERIFY(QTest::qWaitForWindowActive(&box));
        // Under Wine the focus comes into the box a moment after the box is active.
        QTRY_VERIFY(box.isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier); // the label's letter
        QCOMPARE(QApplication::focusWidget(), from);
        const QList<QLabel *> labels = box.findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel *label) {
            return label->text() ==
                   QStringLiteral("出价发出后到达所需的时间，在此范围内均匀取值；两端相等即为固定延迟。");
        }));
        from->setValue(1.0); // past the other end: it follows
        QCOMPARE(to->value(), 1.0);
        to->setValue(0.5);
        QCOMPARE(from->value(), 0.5);
        from->setValue(0.3);
        QCOMPARE(to->value(), 0.5);
        if (const QString folder = qEnvironmentVariable("KESTROVA_SCREENSHOTS"); !folder.isEmpty())
            QVERIFY(box.grab().save(QDir(folder).filePath(QStringLiteral("bid-rules.png"))));
        cancelled = QStringLiteral("%1–%2").arg(from->value(), 0, 'f', 1).arg(to->value(), 0, 'f', 1);
        box.reject();
    });
    QCOMPARE(cancelled, QStringLiteral("0.3–0.5"));
    QCOMPARE(testDelays(), QStringLiteral("0.2–0.8"));

    inRulesBox([](QDialog &box) {
        QCOMPARE(control<QDoubleSpinBox>(box, "spnRulesDelayFrom")->value(), 0.2); // nothing was kept
        control<QDoubleSpinBox>(box, "spnRulesDelayFrom")->setValue(0.3);
        control<QDoubleSpinBox>(box, "spnRulesDelayTo")->setValue(0.6);
        box.accept();
    });
    QCOMPARE(testDelays(), QStringLiteral("0.3–0.6"));
    const QString why = map()->model()->index(rowOf(55.0), columnOf(700)).data(Qt::ToolTipRole).toString();
    QVERIFY2(why.contains(QStringLiteral("（延迟 0.3–0.6 秒；")), qPrintable(why));
    QWidget *replay = windowShownBy(m_program->form(), "actReplay", "replayWindow");
    QVERIFY(replay);
    QCOMPARE(control<QDoubleSpinBox>(*replay, "spnReplayDelayFrom")->value(), 0.3);
    QCOMPARE(control<QDoubleSpinBox>(*replay, "spnReplayDelayTo")->value(), 0.6);

    m_program.reset(); // the program ends, its settings saved, before it starts again
    m_program = std::make_unique<Program>(DataFolder(m_data->path()));
    openPlanTest();
    QVERIFY(m_test);
    QCOMPARE(testDelays(), QStringLiteral("0.3–0.6"));
}

// 方案回测's delay range is the plan settings': set there, 回放练习 shows it; set in 回放练习,
// 方案回测 follows, the cell chosen staying chosen. 回放练习's boxes keep the range in order as
// 方案回测's do: an end moved past the other takes it along, in both windows and in the file.
void PlanTestWindowTest::theBacktestsDelayRangeIsTheOneOfThePlanSettings()
{
    QVERIFY(QTest::qWaitForWindowActive(m_test));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier); // the label's letter
    QCOMPARE(QApplication::focusWidget(), control<QDoubleSpinBox>(*m_test, "spnTestDelayFrom"));
    QWidget *replay = windowShownBy(m_program->form(), "actReplay", "replayWindow");
    QVERIFY(replay);
    auto *replayFrom = control<QDoubleSpinBox>(*replay, "spnReplayDelayFrom");
    auto *replayTo = control<QDoubleSpinBox>(*replay, "spnReplayDelayTo");
    const QModelIndex chosen = map()->model()->index(rowOf(58.5), columnOf(700));
    map()->setCurrentIndex(chosen);

    control<QDoubleSpinBox>(*m_test, "spnTestDelayFrom")->setValue(0.5);
    QCOMPARE(replayFrom->value(), 0.5);
    QCOMPARE(replayTo->value(), 0.8);
    QCOMPARE(map()->currentIndex(), chosen);

    replayTo->setValue(1.2);
    QCOMPARE(testDelays(), QStringLiteral("0.5–1.2"));
    QCOMPARE(map()->currentIndex(), chosen);
    QVERIFY2(control<QLabel>(*m_test, "lblTestPlan")->text().contains(QStringLiteral("（延迟 0.5–1.2 秒；")),
             qPrintable(control<QLabel>(*m_test, "lblTestPlan")->text()));

    replayTo->setValue(1.5);
    replayFrom->setValue(1.8);
    QCOMPARE(replayTo->value(), 1.8);
    QCOMPARE(testDelays(), QStringLiteral("1.8–1.8"));
    replayFrom->setValue(1.2);
    QCOMPARE(testDelays(), QStringLiteral("1.2–1.8"));
    QCOMPARE(map()->currentIndex(), chosen);
    const QString why = chosen.data(Qt::ToolTipRole).toString();
    QVERIFY2(why.contains(QStringLiteral("（延迟 1.2–1.8 秒；")), qPrintable(why));

    m_program.reset();
    m_program = std::make_unique<Program>(DataFolder(m_data->path()));
    openPlanTest();
    QVERIFY(m_test);
    QCOMPARE(testDelays(), QStringLiteral("1.2–1.8"));
}

QTEST_MAIN(PlanTestWindowTest)
#include "plan_test_window_test.moc"
