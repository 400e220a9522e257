// Long random sequences of what a user does in 方案回测: watch seconds and the ends of the
// delay range set by the arrows, typed, or pasted as junk (letters, full-width digits, a
// megabyte of digits); the bid rules changed or left in their box; best plans and cells
// chosen. After each step the heat map, the best plan and the plan line are checked against
// a small model of the auction's rules written from the grid's own figures, not with the
// program's code: a plan's expected months under the assumed timing (sent with a normal error
// of mean 0 and standard deviation 0.3 s, the delay uniform over its range) integrated by the
// midpoint rule over the delay. A failure names its seed and step, so it can be replayed.
#include "app/program.h"
#include "data/price_table.h"
#include "form_controls.h"
#include "message_box_catcher.h"
#include "random_seeds.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <random>

namespace {

struct Rules {
    int window = 300;
    int step = 100;
};

int price(int month, int second) { return std::stoi(kestrova::PriceTable[second - 20][month + 1]); }

// What the built-in month `month` makes of a bid read at `watch` plus `amount` arriving in
// `second` (20 to 59; the last also for 11:30:00.0) under `rules`: a win 1, a tie half.
double share(int month, int watch, int amount, int second, const Rules &rules)
{
    const int bid = price(month, watch) + amount;
    const bool inWindow = rules.window == 0 || std::abs(bid - price(month, second)) <= rules.window;
    if (bid % rules.step != 0 || !inWindow)
        return 0;
    return bid > price(month, 60) ? 1 : bid == price(month, 60) ? 0.5 : 0;
}

double below(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); } // the standard normal's CDF

// The months of the built-in five a plan is expected to win, sent at `submitTenths` past
// 11:29 with the assumed error, over a delay anywhere from `from` to `to` seconds.
double modelExpected(int watch, int amount, int submitTenths, double from, double to, const Rules &rules)
{
    constexpr double Spread = 0.3;
    const double shortest = std::min(from, to);
    const double width = std::abs(to - from);
    const int samples = width > 0 ? 100 : 1;
    double expected = 0;
    for (int sample = 0; sample < samples; ++sample) {
        const double arrival = submitTenths / 10.0 + shortest + width * (sample + 0.5) / samples;
        for (int second = std::max(20, int(arrival) - 2); second <= std::min(59, int(arrival) + 3); ++second) {
            double chance = below((second + 1 - arrival) / Spread) - below((second - arrival) / Spread);
            if (second == 59) // up to 11:30:00.0, then not arrived
                chance = below((60 - arrival) / Spread) - below((59 - arrival) / Spread);
            for (int month = 0; month < 5; ++month)
                expected += chance * share(month, watch, amount, second, rules) / samples;
        }
    }
    return expected;
}

int tenthsOf(const QString &secondsHeader)
{
    return static_cast<int>(std::lround(secondsHeader.chopped(1).toDouble() * 10));
}

} // namespace

class RandomPlanTest : public QObject {
    Q_OBJECT

private slots:
    void randomUseMatchesTheModel_data();
    void randomUseMatchesTheModel();
};

void RandomPlanTest::randomUseMatchesTheModel_data() { addRandomSeeds({1u, 2u, 20261217u}); }

void RandomPlanTest::randomUseMatchesTheModel()
{
    QFETCH(unsigned, seed);
#ifdef Q_OS_WIN
    // Under Wine a step takes about a third of a second: fewer of them, the same kinds.
    constexpr int Steps = 40;
#else
    constexpr int Steps = 150;
#endif
    std::mt19937 random(seed);
    const QTemporaryDir data;
    Program program{DataFolder(data.path())};
    program.form().show();
    QWidget *rise = windowShownBy(program.form(), "actRiseTable", "riseWindow");
    QVERIFY(rise);
    control<QAction>(*rise, "actPlanTest")->trigger();
    auto *test = program.form().findChild<QWidget *>(QStringLiteral("planTest"));
    QVERIFY(test && QTest::qWaitForWindowExposed(test));
    auto *watch = control<QSpinBox>(*test, "spnTestWatch");
    auto *delayFrom = control<QDoubleSpinBox>(*test, "spnTestDelayFrom");
    auto *delayTo = control<QDoubleSpinBox>(*test, "spnTestDelayTo");
    auto *map = control<QTableView>(*test, "planTestMap");
    auto *best = control<QTableView>(*test, "bestPlans");
    auto *plan = control<QLabel>(*test, "lblTestPlan");
    Rules rules;
    MessageBoxCatcher catcher;

    for (int step = 1; step <= Steps; ++step) {
        QString action;
        std::function<void()> perform;
        switch (random() % 6) {
        case 0: {
            const int second = 20 + int(random() % 40);
            action = QStringLiteral("watch %1").arg(second);
            perform = [=] { watch->setValue(second); };
            break;
        }
        case 1: {
            const double seconds = int(random() % 21) / 10.0;
            QDoubleSpinBox *end = random() % 2 ? delayFrom : delayTo;
            action = QStringLiteral("%1 %2").arg(end->objectName()).arg(seconds);
            perform = [=] { end->setValue(seconds); };
            break;
        }
        case 2: { // typed or pasted into a spin box: what it cannot take leaves it as it was
            static const QStringList typed = {QStringLiteral("abc"),
                                              QStringLiteral("４８"),
                                              QStringLiteral("-5"),
                                              QStringLiteral("1.5.5"),
                                              QString(1 << 20, QLatin1Char('7')),
                                              QStringLiteral("33"),
                                              QStringLiteral("0.7")};
            const QString &text = typed[int(random() % typed.size())];
            QAbstractSpinBox *const boxes[] = {watch, delayFrom, delayTo};
            QAbstractSpinBox *box = boxes[random() % 3];
            action = QStringLiteral("type %1 chars into %2").arg(text.size()).arg(box->objectName());
            perform = [=] {
                box->setFocus();
                box->findChild<QLineEdit *>()->selectAll();
                box->findChild<QLineEdit *>()->insert(text);
                QTest::keyClick(box, Qt::Key_Return);
            };
            break;
        }
        case 3: { // the rules box, kept or cancelled
            static const int windows[] = {0, 100, 300, 500};
            static const int steps[] = {50, 100};
            const Rules asked{windows[random() % 4], steps[random() % 2]};
            // The delay's ends set one after the other: the second may push the first.
            const double from = int(random() % 21) / 10.0;
            const double to = int(random() % 21) / 10.0;
            const bool kept = random() % 3 != 0;
            action = QStringLiteral("rules ±%1 by %2, delay %3 then %4, %5")
                         .arg(asked.window)
                         .arg(asked.step)
                         .arg(from)
                         .arg(to)
                         .arg(kept ? "OK" : "cancel");
            if (kept)
                rules = asked;
            const double before[] = {delayFrom->value(), delayTo->value()};
            perform = [=] {
                QTimer answer;
                QObject::connect(&answer, &QTimer::timeout, [&] {
                    if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                        control<QSpinBox>(*box, "spnBidWindow")->setValue(asked.window);
                        control<QSpinBox>(*box, "spnBidStep")->setValue(asked.step);
                        control<QDoubleSpinBox>(*box, "spnRulesDelayFrom")->setValue(from);
                        control<QDoubleSpinBox>(*box, "spnRulesDelayTo")->setValue(to);
                        kept ? box->accept() : box->reject();
                    }
                });
                answer.start(5);
                control<QAction>(*rise, "actBidRules")->trigger();
                // 方案回测 shows the range kept, in order; a range cancelled changes nothing.
                const double shortest = to < from ? to : from;
                const double expected[] = {kept ? shortest : before[0], kept ? to : before[1]};
                QVERIFY2(delayFrom->value() == expected[0] && delayTo->value() == expected[1],
                         qPrintable(QStringLiteral("seed %1 step %2 (%3): 方案回测 shows %4–%5, not %6–%7")
                                        .arg(seed)
                                        .arg(step)
                                        .arg(action)
                                        .arg(delayFrom->value())
                                        .arg(delayTo->value())
                                        .arg(expected[0])
                                        .arg(expected[1])));
            };
            break;
        }
        case 4: {
            const int row = int(random() % 10);
            action = QStringLiteral("best plan %1").arg(row);
            perform = [=] {
                if (row < best->model()->rowCount())
                    best->setCurrentIndex(best->model()->index(row, 0));
            };
            break;
        }
        default: {
            const int row = int(random() % 56);
            const int column = int(random() % 15);
            action = QStringLiteral("cell %1, %2").arg(row).arg(column);
            perform = [=] { map->setCurrentIndex(map->model()->index(row, column)); };
            break;
        }
        }
        QVERIFY2(catcher.run(perform).empty(), qPrintable(action + " showed a message"));
        const QString where = QStringLiteral("seed %1 step %2 (%3): ").arg(seed).arg(step).arg(action);

        // Three seconds of typing (the record is empty) after the watch second.
        const QAbstractItemModel *cells = map->model();
        double mostInMap = 0;
        for (int row = 0; row < cells->rowCount(); row += 1 + int(random() % 4)) {
            const int submit = tenthsOf(cells->headerData(row, Qt::Vertical).toString());
            for (int column = 0; column < cells->columnCount(); column += 1 + int(random() % 5)) {
                const int amount = cells->headerData(column, Qt::Horizontal).toString().mid(1).toInt();
                const QString shown = cells->index(row, column).data().toString();
                if (submit < watch->value() * 10 + 30) {
                    QVERIFY2(shown.isEmpty(), qPrintable(where + QStringLiteral("cell %1 s +%2 shows '%3', not ''")
                                                                     .arg(submit / 10.0)
                                                                     .arg(amount)
                                                                     .arg(shown)));
                    continue;
                }
                const double expected =
                    modelExpected(watch->value(), amount, submit, delayFrom->value(), delayTo->value(), rules);
                // Shown to a tenth: within half of one, and a hair for the integration.
                QVERIFY2(std::abs(shown.toDouble() - expected) <= 0.0501,
                         qPrintable(where + QStringLiteral("cell %1 s +%2 shows '%3', not %4")
                                                .arg(submit / 10.0)
                                                .arg(amount)
                                                .arg(shown)
                                                .arg(expected, 0, 'f', 4)));
                mostInMap = std::max(mostInMap, shown.toDouble());
            }
        }
        // The best plan is expected to win at least as many months as any plan of the map
        // (within a hundredth, and the tenths both are shown to).
        if (best->model()->rowCount() > 0) {
            QVERIFY2(best->model()->index(0, 1).data().toString().toDouble() >= mostInMap - 0.11,
                     qPrintable(where + "the best plan is expected to win fewer than one in the map"));
        }
        const QModelIndex current = map->currentIndex();
        if (current.isValid() && !current.data().toString().isEmpty()) {
            QVERIFY2(plan->text().contains(QStringLiteral("：5 个月中预计成交 %1 个").arg(current.data().toString())),
                     qPrintable(where + plan->text()));
        }
    }
}

QTEST_MAIN(RandomPlanTest)
#include "random_plan_test.moc"
