// Long random sequences of window actions, each step checked against a small model of
// what the user should see: the stars, the remembered months, the count label, the entry
// box and the messages. A failure names its seed and step, so it can be replayed.
#include "form_controls.h"
#include "message_box_catcher.h"
#include "ui/main_window/tform1.h"

#include "data/price_table.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <array>
#include <optional>
#include <random>

namespace {

using Months = std::array<bool, 5>;

// What the user should see, kept without the program's own code: the closing figures
// come straight from the table, entries are only ever plain digits or "$" and hex digits.
struct Expected {
    std::optional<int> baseRow; // none: a price view
    Months stars{};
    Months remembered{};
    QString countLabel;
    QString entry;
    bool multiSelect = false;

    int figure(int month) const
    {
        const int column = month + 1;
        const int close = std::stoi(kestrova::PriceTable[40][column]);
        return baseRow ? close - std::stoi(kestrova::PriceTable[*baseRow][column]) : close;
    }
};

std::optional<qint64> entryValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const qint64 value = trimmed.startsWith('$') ? trimmed.mid(1).toLongLong(&ok, 16) : trimmed.toLongLong(&ok, 10);
    const bool fits = trimmed.startsWith('$') ? trimmed.size() <= 9 : value <= INT32_MAX;
    if (!ok || !fits)
        return std::nullopt;
    return value;
}

QString digits(std::mt19937 &random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar('0' + int(random() % 10));
    return text;
}

// Text pasted past the digits-only filter: digits mixed with letters, points and blanks.
QString pasted(std::mt19937 &random, int count)
{
    static const QString characters = QStringLiteral("0123456789abc. ");
    QString text;
    for (int i = 0; i < count; ++i)
        text += characters[int(random() % characters.size())];
    return text;
}

} // namespace

class RandomWindowTest : public QObject {
    Q_OBJECT

private slots:
    void randomActionsMatchTheModel_data();
    void randomActionsMatchTheModel();
};

void RandomWindowTest::randomActionsMatchTheModel_data()
{
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed : {1u, 2u, 3u, 20261216u, 4242u})
        QTest::addRow("seed %u", seed) << seed;
    // The slow checks add more seeds, each named so a failure can be replayed.
    const int extraSeeds = qEnvironmentVariableIntValue("KESTROVA_RANDOM_SEEDS");
    for (int seed = 1; seed <= extraSeeds; ++seed)
        QTest::addRow("seed %u", 1000u + unsigned(seed)) << 1000u + unsigned(seed);
}

void RandomWindowTest::randomActionsMatchTheModel()
{
    QFETCH(unsigned, seed);
    constexpr int Steps = 300;
    std::mt19937 random(seed);
    TForm1 form;
    const FormControls ui(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Expected expected;
    MessageBoxCatcher catcher;

    for (int step = 1; step <= Steps; ++step) {
        QString action;
        QStringList expectedMessages;
        std::function<void()> perform;

        switch (random() % 7) {
        case 0: { // a second button
            static const std::vector<TForm1::ControlDesign> buttons = secondButtons();
            const TForm1::ControlDesign &button = buttons[random() % buttons.size()];
            action = QStringLiteral("click %1").arg(button.name);
            for (int month = 0; month < 5; ++month)
                expected.remembered[month] = expected.remembered[month] || expected.stars[month];
            expected.baseRow = button.baseRow;
            expected.stars = expected.remembered;
            perform = [&form, button] { form.findChild<QPushButton *>(button.name)->click(); };
            break;
        }
        case 1:
            action = QStringLiteral("click 原价");
            expected.baseRow.reset();
            expected.stars = {};
            perform = [&ui] { ui.btn_CostPrice->click(); };
            break;
        case 2:
        case 3: { // mark a value from the grid, random digits, a hex figure, pasted text or blanks
            QString entry;
            switch (random() % 5) {
            case 0: entry = QString::number(expected.figure(int(random() % 5))); break;
            case 1: entry = digits(random, 1 + int(random() % 12)); break;
            case 2: entry = QStringLiteral("$") + QString::number(expected.figure(int(random() % 5)), 16); break;
            case 3: entry = pasted(random, 1 + int(random() % 6)); break;
            default: entry = QString(int(random() % 3), QLatin1Char(' ')); break;
            }
            action = QStringLiteral("mark '%1'").arg(entry);
            expected.entry = entry;
            if (entry.trimmed().isEmpty()) {
                expectedMessages << QStringLiteral("不能为空，并且请输入整数");
            } else if (const auto value = entryValue(entry)) {
                int count = 0;
                for (int month = 0; month < 5; ++month) {
                    const bool match = expected.figure(month) == *value;
                    count += match;
                    if (match || !expected.multiSelect)
                        expected.stars[month] = match;
                }
                expected.countLabel = QStringLiteral("数量 x%1").arg(count);
            } else {
                expectedMessages << QStringLiteral("'%1' is not a valid integer value.").arg(entry.trimmed());
                expected.countLabel = QStringLiteral("数量 x0");
            }
            perform = [&ui, entry] {
                ui.edt1->setText(entry);
                ui.btn_Tag->click();
            };
            break;
        }
        case 4:
            action = QStringLiteral("toggle 打标多选");
            expected.multiSelect = !expected.multiSelect;
            perform = [&ui] { ui.chk2->click(); };
            break;
        case 5:
            action = QStringLiteral("click 清空标记");
            expected.stars = {};
            expected.remembered = {};
            perform = [&ui] { ui.btn_clear->click(); };
            break;
        default: { // one key in the entry box
            static const std::array<Qt::Key, 7> keys = {Qt::Key_5,     Qt::Key_0,      Qt::Key_Backspace, Qt::Key_A,
                                                        Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape};
            const Qt::Key key = keys[random() % keys.size()];
            action = QStringLiteral("key %1").arg(key);
            if (key == Qt::Key_5 || key == Qt::Key_0)
                expected.entry += QChar(key);
            else if (key == Qt::Key_Backspace)
                expected.entry.chop(1);
            else {
                expected.entry.clear();
                expectedMessages << QStringLiteral("请输入整数谢谢");
            }
            perform = [&ui, key] {
                ui.edt1->setFocus();
                ui.edt1->end(false);
                QTest::keyClick(ui.edt1, key);
            };
            break;
        }
        }

        const auto seen = catcher.run(perform);
        const QString where = QStringLiteral("seed %1 step %2: %3").arg(seed).arg(step).arg(action);
        QStringList messages;
        for (const SeenMessageBox &box : seen)
            messages << box.text;
        QVERIFY2(messages == expectedMessages, qPrintable(where + " showed " + messages.join(" | ")));

        const QAbstractItemModel *model = ui.lv1->model();
        const int markRow = model->rowCount() - 2;
        for (int month = 0; month < 5; ++month) {
            const bool starred = model->index(markRow, month + 1).data().toString() == QStringLiteral("★");
            QVERIFY2(starred == expected.stars[month],
                     qPrintable(where + QStringLiteral(" month %1 star").arg(month + 1)));
            QVERIFY2(form.workspace().markMemory().isRemembered(month) == expected.remembered[month],
                     qPrintable(where + QStringLiteral(" month %1 memory").arg(month + 1)));
        }
        QVERIFY2(ui.lbl2->text() == expected.countLabel, qPrintable(where + " count label " + ui.lbl2->text()));
        QVERIFY2(ui.edt1->text() == expected.entry, qPrintable(where + " entry " + ui.edt1->text()));
    }
}

QTEST_MAIN(RandomWindowTest)
#include "random_window_test.moc"
