// Long random sequences of what a user does in 方案回测: watch seconds and delays set by
// the arrows, typed, or pasted as junk (letters, full-width digits, a megabyte of digits);
// the bid rules changed or left in their box; best plans and cells chosen. After each step
// the heat map, the best plan and the plan line are checked against a small model of the
// auction's rules written from the grid's own figures, not with the program's code. A
// failure names its seed and step, so it can be replayed.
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

// The months of the built-in five a bid read at `watch` plus `amount` wins when it arrives
// `arrivalTenths` past 11:29, under `rules`.
int modelWins(int watch, int amount, int arrivalTenths, const Rules &rules)
{
    if (arrivalTenths > 600)
        return 0;
    const int second = std::min(arrivalTenths / 10, 59); // at 11:30:00.0 the last price is shown
    int won = 0;
    for (int month = 0; month < 5; ++month) {
        const int bid = price(month, watch) + amount;
        const bool inWindow = rules.window == 0 || std::abs(bid - price(month, second)) <= rules.window;
        won += bid % rules.step == 0 && inWindow && bid > price(month, 60) ? 1 : 0; // at the close: a tie
    }
    return won;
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
    auto *delay = control<QDoubleSpinBox>(*test, "spnTestDelay");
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
            action = QStringLiteral("delay %1").arg(seconds);
            perform = [=] { delay->setValue(seconds); };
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
            QAbstractSpinBox *box = random() % 2 ? static_cast<QAbstractSpinBox *>(watch) : delay;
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
            const bool kept = random() % 3 != 0;
            action =
                QStringLiteral("rules ±%1 by %2, %3").arg(asked.window).arg(asked.step).arg(kept ? "OK" : "cancel");
            if (kept)
                rules = asked;
            perform = [=] {
                QTimer answer;
                QObject::connect(&answer, &QTimer::timeout, [&] {
                    if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                        control<QSpinBox>(*box, "spnBidWindow")->setValue(asked.window);
                        control<QSpinBox>(*box, "spnBidStep")->setValue(asked.step);
                        kept ? box->accept() : box->reject();
                    }
                });
                answer.start(5);
                control<QAction>(*rise, "actBidRules")->trigger();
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
        const int delayTenths = static_cast<int>(std::lround(delay->value() * 10));
        const QAbstractItemModel *cells = map->model();
        int mostInMap = 0;
        for (int row = 0; row < cells->rowCount(); row += 1 + int(random() % 4)) {
            const int submit = tenthsOf(cells->headerData(row, Qt::Vertical).toString());
            for (int column = 0; column < cells->columnCount(); column += 1 + int(random() % 5)) {
                const int amount = cells->headerData(column, Qt::Horizontal).toString().mid(1).toInt();
                const QString shown = cells->index(row, column).data().toString();
                const QString expected =
                    submit < watch->value() * 10 + 30
                        ? QString()
                        : QString::number(modelWins(watch->value(), amount, submit + delayTenths, rules));
                QVERIFY2(shown == expected, qPrintable(where + QStringLiteral("cell %1 s +%2 shows '%3', not '%4'")
                                                                   .arg(submit / 10.0)
                                                                   .arg(amount)
                                                                   .arg(shown, expected)));
                mostInMap = std::max(mostInMap, shown.toInt());
            }
        }
        // The best plan wins at least as many months as any plan of the map, at the four
        // delays it is shown at.
        const int delayColumn = delayTenths % 5 == 0 && delayTenths <= 15 ? 1 + delayTenths / 5 : 0;
        if (delayColumn > 0 && best->model()->rowCount() > 0) {
            QVERIFY2(best->model()->index(0, delayColumn).data().toInt() >= mostInMap,
                     qPrintable(where + "the best plan wins fewer than one in the map"));
        }
        const QModelIndex current = map->currentIndex();
        if (current.isValid() && !current.data().toString().isEmpty()) {
            QVERIFY2(plan->text().contains(QStringLiteral("：5 个月中成交 %1 个").arg(current.data().toString())),
                     qPrintable(where + plan->text()));
        }
    }
}

QTEST_MAIN(RandomPlanTest)
#include "random_plan_test.moc"
