// Long random sequences of window actions, each step checked against a small model of
// what the user should see: the stars, the remembered months, the count label, the entry
// box and the messages. A second walk goes through every window of the program: opened,
// minimised and restored, closed; the bid rules changed in their box through junk typed
// into it; best plans chosen in 方案回测; rounds practised to random plans in 回放练习 whose
// bids are taken or refused when they arrive, as a model of the rules written from the
// grid's figures says; 当天 and its time servers' box, through junk typed and pasted into it,
// its servers on this machine only. A failure names its seed and step, so it can be replayed.
#include "app/program.h"
#include "auction/practice_file.h"
#include "form_controls.h"
#include "message_box_catcher.h"
#include "model/data_folder.h"
#include "model/day_servers.h"
#include "model/practice_store.h"
#include "model/replay_clock.h"
#include "model/settings_file.h"
#include "random_seeds.h"
#include "ui/main_window/tform1.h"

#include "data/price_table.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>
#include <chrono>
#include <optional>
#include <random>
#include <set>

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

    // The closing figure is in row 40; column 0 is skipped, so month 0 is read from column 1.
    // Under a second button the figure is the rise from that button's row to the close: row 10 is
    // 11:29:30, so it is the close less the price at 11:29:30.
    int figure(int month) const
    {
        const int column = month + 1;
        const int close = std::stoi(kestrova::PriceTable[40][column]);
        return baseRow ? close - std::stoi(kestrova::PriceTable[*baseRow][column]) : close;
    }
};

// Blanks around the text are dropped, but one inside it makes it no number. A decimal may go up to
// 2147483647, so "2147483648" gives none, while "$" takes up to eight hex digits: "$FFFFFFFF" is
// 4294967295, which is why the value is a qint64.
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

// The caller asks for up to 12 digits, so some entries run past the 32-bit range and are expected
// to be refused; leading zeros may occur too.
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

// Two walks of the same shape: a step is drawn and described in `action`, its work is put into
// `perform`, the catcher runs that, and the outcome is checked before the next draw. The first
// walk compares the main window with Expected after each step; the second checks inside the steps
// themselves and collects what went wrong.
class RandomWindowTest : public QObject {
    Q_OBJECT

private slots:
    void randomActionsMatchTheModel_data();
    void randomActionsMatchTheModel();
    void randomVisitsReachEveryWindow_data();
    void randomVisitsReachEveryWindow();
};

void RandomWindowTest::randomActionsMatchTheModel_data() { addRandomSeeds({1u, 2u, 3u, 20261216u, 4242u}); }

void RandomWindowTest::randomActionsMatchTheModel()
{
    QFETCH(unsigned, seed);
    constexpr int Steps = 300;
    // All choices of the walk come from this one generator, and mt19937 gives the same numbers for
    // a seed everywhere. A draw added, removed or moved changes what the known seeds do from that
    // step on.
    std::mt19937 random(seed);
    TForm1 form;
    const FormControls ui(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Expected expected;
    MessageBoxCatcher catcher;

    // The model is moved on while the action is chosen, before `perform` touches the window, so
    // the expected state never depends on what the window did.
    for (int step = 1; step <= Steps; ++step) {
        QString action;
        QStringList expectedMessages;
        std::function<void()> perform;

        switch (random() % 7) {
        case 0: { // a second button
            static const std::vector<TForm1::ControlDesign> buttons = secondButtons();
            const TForm1::ControlDesign &button = buttons[random() % buttons.size()];
            action = QStringLiteral("click %1").arg(button.name);
            // The stars on show are added to the memory before the view changes, and the new view
            // then shows the whole memory. With month 2 remembered and months 1 and 3 starred, a
            // click leaves all three starred and remembered. Setting the stars first would lose
            // months 1 and 3.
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
            // The price view drops the stars but leaves `remembered` alone, so the next second
            // button brings the remembered months back.
            expected.stars = {};
            perform = [&ui] { ui.btn_CostPrice->click(); };
            break;
        case 2:
        // Two of the seven draws come here, as marking has the most kinds of input to try.
        case 3: { // mark a value from the grid, random digits, a hex figure, pasted text or blanks
            QString entry;
            switch (random() % 5) {
            // A figure taken from the model matches at least the month it came from, which random
            // digits would seldom do.
            case 0: entry = QString::number(expected.figure(int(random() % 5))); break;
            case 1: entry = digits(random, 1 + int(random() % 12)); break;
            case 2: entry = QStringLiteral("$") + QString::number(expected.figure(int(random() % 5)), 16); break;
            case 3: entry = pasted(random, 1 + int(random() % 6)); break;
            // Zero, one or two blanks, so the empty box is tried as well.
            default: entry = QString(int(random() % 3), QLatin1Char(' ')); break;
            }
            action = QStringLiteral("mark '%1'").arg(entry);
            // The box keeps the text as it was entered, blanks included, whether or not the mark
            // succeeds.
            expected.entry = entry;
            // A blank entry gives the message and nothing more: the stars and the count label stay
            // as the last mark left them.
            if (entry.trimmed().isEmpty()) {
                expectedMessages << QStringLiteral("不能为空，并且请输入整数");
            } else if (const auto value = entryValue(entry)) {
                int count = 0;
                for (int month = 0; month < 5; ++month) {
                    const bool match = expected.figure(month) == *value;
                    count += match;
                    // Without 打标多选 a mark replaces the stars, so months that do not match lose
                    // theirs; with it, matches are added and the others stay. If month 1 is
                    // starred and the entry matches month 4, the stars are month 4 alone, or
                    // months 1 and 4. The count is 1 either way, since it covers this entry's
                    // matches and not the stars on show.
                    if (match || !expected.multiSelect)
                        expected.stars[month] = match;
                }
                expected.countLabel = QStringLiteral("数量 x%1").arg(count);
            } else {
                // The message quotes the entry without its outer blanks. The label falls to x0
                // although the stars are left as they were.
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
            // Both go, so a later second button brings nothing back; the entry, the count label
            // and the view are not touched.
            expected.stars = {};
            expected.remembered = {};
            perform = [&ui] { ui.btn_clear->click(); };
            break;
        default: { // one key in the entry box
            static const std::array<Qt::Key, 7> keys = {Qt::Key_5,     Qt::Key_0,      Qt::Key_Backspace, Qt::Key_A,
                                                        Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape};
            const Qt::Key key = keys[random() % keys.size()];
            action = QStringLiteral("key %1").arg(key);
            // The Qt key codes of digits are their character codes, so the key itself can be
            // appended as a character.
            if (key == Qt::Key_5 || key == Qt::Key_0)
                expected.entry += QChar(key);
            else if (key == Qt::Key_Backspace)
                expected.entry.chop(1);
            else {
                // A letter, Space, Return and Esc are treated alike: the whole entry goes, not
                // just the last key, and the message is shown.
                expected.entry.clear();
                expectedMessages << QStringLiteral("请输入整数谢谢");
            }
            perform = [&ui, key] {
                ui.edt1->setFocus();
                // The cursor goes to the end with nothing selected, because the model appends and
                // chops at the end.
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
        // The stars' row is the last but one, above the coloured closing row.
        const int markRow = model->rowCount() - 2;
        for (int month = 0; month < 5; ++month) {
            const bool starred = model->index(markRow, month + 1).data().toString() == QStringLiteral("★");
            QVERIFY2(starred == expected.stars[month],
                     qPrintable(where + QStringLiteral(" month %1 star").arg(month + 1)));
            // The memory is not visible in a price view or after a fresh mark, so it is read from
            // the workspace at each step. A wrong memory is then found at the step that caused it
            // rather than at some later second button.
            QVERIFY2(form.workspace().markMemory().isRemembered(month) == expected.remembered[month],
                     qPrintable(where + QStringLiteral(" month %1 memory").arg(month + 1)));
        }
        QVERIFY2(ui.lbl2->text() == expected.countLabel, qPrintable(where + " count label " + ui.lbl2->text()));
        QVERIFY2(ui.edt1->text() == expected.entry, qPrintable(where + " entry " + ui.edt1->text()));
    }
}

namespace {

// A built-in month's price shown at a second past 11:29 (20 to 59), or its close (60).
int shownPrice(int month, int second) { return std::stoi(kestrova::PriceTable[second - 20][month + 1]); }

// How the auction takes `bid`, arriving in `second`, under a window of ±`window` (0: none),
// in the words of the replay and the record.
struct Arrival {
    QString told;       // after "HH:MM:SS.t 到达："
    std::string result; // the record's 结果 once the round is over
};
// The window is judged against the price shown in the second of arrival, the result against the
// close. Take a price of 90000 and a window of 300: 90300 is still taken, while 90400 is told
// 89700–90300 and recorded as "超出区间 +400". A bid that is taken is told the same words whatever its
// result.
Arrival modelArrival(int month, int bid, int second, int window)
{
    const int met = shownPrice(month, second);
    if (window > 0 && std::abs(bid - met) > window) {
        return {QStringLiteral("超出区间：到达时价格 %1，可出 %2–%3，请重新出价")
                    .arg(met)
                    .arg(met - window)
                    .arg(met + window),
                "超出区间 " + std::string(bid > met ? "+" : "-") + std::to_string(std::abs(bid - met))};
    }
    // At the close itself the bids are taken by time until the places run out: 平价.
    const int close = shownPrice(month, 60);
    // With a close of 90000, 90100 is "成交", 90000 is "平价" and 89800 is "差 200".
    const std::string result = bid > close ? "成交" : bid == close ? "平价" : "差 " + std::to_string(close - bid);
    return {QStringLiteral("出价有效，等待收盘"), result};
}

// Brings `window` in front, as a click on it would; false when it never comes. A window
// restored a moment ago may take the front back once more: the program's own is waited for.
bool inFront(QWidget *window)
{
    // raise changes the stacking and activateWindow asks for the focus. The window system answers
    // later, so the active window is waited for instead of being read at once.
    window->raise();
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000);
}

// Answers the modal box the next action opens, once it is shown.
void answerNextBox(const std::function<void(QDialog &)> &answer)
{
    // Call this before the action that opens the box: a modal box holds the caller in its own
    // event loop, and the timers set here fire inside that loop. The polling goes on until some
    // box shows, so a call must be followed by an action that opens one, or a later box would get
    // this answer.
    QTimer::singleShot(0, [answer] {
        QTimer *poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, answer] {
            if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                // The timer is stopped before the answer runs, as the answer may turn the event
                // loop and would then be called again. It is deleted later and not at once,
                // because the function now running belongs to its connection.
                poll->deleteLater();
                poll->stop();
                answer(*box);
            }
        });
        poll->start(5);
    });
}

// Types into the time servers' box what is no server, and pastes a megabyte: each refused and
// said, the box staying open. What was wrong, or nothing.
QString junkRefusedByServersBox(QDialog &box)
{
    auto *text = control<QPlainTextEdit>(box, "edtDayServers");
    auto *problem = control<QLabel>(box, "lblDayServersProblem");
    // In turn: an address in full-width digits, a port above 65535, a word, and no text at all.
    for (const QString &junk : {QStringLiteral("１２７．０．０．１"), QStringLiteral("127.0.0.1:99999"),
                                QStringLiteral("时间服务器"), QString()}) {
        text->setPlainText(junk);
        // The last refusal's words are cleared, so that the text found after accept was written
        // for this junk.
        problem->clear();
        box.accept();
        if (!box.isVisible() || problem->text().isEmpty())
            return QStringLiteral("the servers' box took '%1'").arg(junk);
    }
    // Emptied first, so that any text found after the paste must have come from it.
    text->clear();
    QApplication::clipboard()->setText(QString(1 << 20, QLatin1Char('9')));
    text->paste();
    if (!text->toPlainText().isEmpty() || problem->text().isEmpty())
        return QStringLiteral("the servers' box took a pasted megabyte");
    return {};
}

} // namespace

void RandomWindowTest::randomVisitsReachEveryWindow_data() { addRandomSeeds({1u, 2u, 20261217u}); }

void RandomWindowTest::randomVisitsReachEveryWindow()
{
    // Each row of the data function is one seed, so a failing walk can be run alone.
    QFETCH(unsigned, seed);
#ifdef Q_OS_WIN
    constexpr int Steps = 60; // a step takes longer under Wine: fewer, the same kinds
#else
    constexpr int Steps = 150;
#endif
    std::mt19937 random(seed);
    std::chrono::nanoseconds now = std::chrono::seconds(1000);
    // Replay time stands still except where a step sets `now`. A round's seconds therefore pass at
    // once, and a bid is sent at the exact tenth the model reckons with.
    setReplayClock([&now] { return now; });
    // The installed clock refers to the local `now`, and a failed QVERIFY leaves the function
    // early. The destructor takes the clock out on each way out; being declared after `now`, it
    // runs while `now` still exists.
    const struct ClockBack {
        ~ClockBack() { setReplayClock({}); }
    } clockBack;
    const QTemporaryDir data;
    // 当天 asks this machine alone.
    const QString ownMachine = QStringLiteral("127.0.0.1");
    {
        // The servers are stored before Program is built on the same folder, so it has this
        // machine's address from the start. An empty string back from setText means the text was
        // kept.
        SettingsFile settings(DataFolder(data.path()).settingsFile());
        QCOMPARE(DayServersStore(settings).setText(ownMachine), QString());
    }
    Program program{DataFolder(data.path())};
    TForm1 &form = program.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    MessageBoxCatcher catcher;
    // These are object names, and `reached` is compared with this list by size. A name put into
    // `reached` that is not listed here would end the search for new windows too early.
    static const std::array<const char *, 10> everyWindow = {
        "monthsWindow",   "monthEditor",  "curvesWindow",      "riseWindow", "planTest",
        "bidRulesDialog", "replayWindow", "practiceLogWindow", "dayWindow",  "dayServersDialog"};
    std::set<QString> reached;
    // 300 has to be the window that a fresh data folder starts with, since rounds are judged by it
    // until the box is first closed with OK.
    int window = 300; // the bid window the rules box last kept
    // Rounds finished in this walk; the practice file must hold the same number after each one.
    std::size_t recorded = 0;

    // Null stands both for a window not made yet and for one that is hidden, so callers need not
    // tell them apart.
    const auto shown = [&form](const char *name) -> QWidget * {
        auto *found = form.findChild<QWidget *>(QLatin1String(name));
        return found && found->isVisible() ? found : nullptr;
    };
    // Looks for the window right after the trigger, so the action has to show it before it
    // returns. The name counts as reached once the window is exposed; null comes back when nothing
    // is shown.
    const auto open = [&](QWidget *from, const char *action, const char *name) {
        control<QAction>(*from, action)->trigger();
        QWidget *opened = shown(name);
        if (opened && QTest::qWaitForWindowExposed(opened))
            reached.insert(QLatin1String(name));
        return opened;
    };
    // The month editor and the two dialogs are left out: the steps that open them close them again
    // before they end, so they are not there to be minimised or closed by a later step.
    const std::array<const char *, 7> sideWindows = {"monthsWindow",      "curvesWindow", "riseWindow", "planTest",
                                                     "practiceLogWindow", "replayWindow", "dayWindow"};
    const auto anyShown = [&]() -> QWidget * {
        std::vector<QWidget *> open;
        for (const char *name : sideWindows) {
            if (QWidget *window = shown(name))
                open.push_back(window);
        }
        // With no side window open nothing is drawn, so the run of random numbers depends on which
        // windows are open at that moment.
        return open.empty() ? nullptr : open[random() % open.size()];
    };

    for (int step = 1; step <= Steps; ++step) {
        QString action;
        std::function<void()> perform;
        QString failed; // the first thing a step found wrong on its way
        // A QVERIFY inside `perform` would return from that function alone and the walk would go
        // on. Faults are noted here and checked after the run; the first is kept, as later ones
        // often follow from it.
        const auto fail = [&failed](const QString &what) {
            if (failed.isEmpty())
                failed = what;
        };
        // While some window is not reached yet, every other step opens one (or the rules box).
        const bool somewhereLeft = reached.size() < everyWindow.size();
        // While windows are left, half the steps draw from the first three cases and the rest from
        // all seven: 1/2 + 1/2 · 3/7, or five steps in seven, go to the cases that open something.
        switch (somewhereLeft && random() % 2 ? random() % 3 : random() % 7) {
        case 0: { // a window from the grid's menu
            // Each with the window it leads to; one that leads somewhere not reached yet first,
            // so that each walk goes everywhere.
            struct FromGrid {
                const char *command, *name, *leadsTo;
            };
            static const std::array<FromGrid, 7> fromGrid = {
                {{"actManageMonths", "monthsWindow", "monthEditor"},
                 {"actPriceCurves", "curvesWindow", "curvesWindow"},
                 {"actRiseTable", "riseWindow", "planTest"},
                 {"actPlanTestWindow", "planTest", "planTest"},
                 {"actReplay", "replayWindow", "practiceLogWindow"},
                 {"actPracticeRecord", "practiceLogWindow", "practiceLogWindow"},
                 {"actDayWindow", "dayWindow", "dayServersDialog"}}};
            std::vector<FromGrid> candidates;
            for (const FromGrid &window : fromGrid) {
                // A window stays a candidate until the one behind it is reached as well. With
                // riseWindow reached and planTest not, actRiseTable is still offered, which keeps
                // the rise table likely to be open when the next case looks for a way on.
                if (!reached.count(QLatin1String(window.name)) || !reached.count(QLatin1String(window.leadsTo)))
                    candidates.push_back(window);
            }
            // Once all of them and what they lead to are reached, any may be opened again.
            if (candidates.empty())
                candidates.assign(fromGrid.begin(), fromGrid.end());
            const FromGrid chosen = candidates[random() % candidates.size()];
            // Half the time as the user finds it: the 菜单 button, then the command's letter.
            const bool byMenuButton = random() % 2 == 0;
            action = QStringLiteral("open %1%2").arg(chosen.name, byMenuButton ? " from 菜单" : "");
            // What was drawn for the step is copied into the function; the walk's own state is
            // shared by reference, which holds because the function runs before the step ends.
            perform = [&, chosen, byMenuButton] {
                if (byMenuButton) {
                    if (!inFront(&form)) {
                        fail(QStringLiteral("never in front"));
                        return;
                    }
                    control<QPushButton>(form, "btnMenu")->click();
                    auto *menu = control<QMenu>(form, "mnuCommands");
                    if (!QTest::qWaitForWindowExposed(menu)) {
                        fail(QStringLiteral("no menu"));
                        return;
                    }
                    // The mnemonic reads like "Alt+X", so its last character is the letter. In an
                    // open menu it is typed without Alt.
                    const QString letter =
                        QKeySequence::mnemonic(control<QAction>(form, chosen.command)->text()).toString().right(1);
                    QTest::keyClick(menu, letter.toLower().at(0).toLatin1());
                    QWidget *opened = shown(chosen.name);
                    if (opened && QTest::qWaitForWindowExposed(opened))
                        reached.insert(QLatin1String(chosen.name));
                    else
                        fail(QStringLiteral("not shown"));
                } else if (!open(&form, chosen.command, chosen.name)) {
                    fail(QStringLiteral("not shown"));
                }
            };
            break;
        }
        case 1: { // a window from another: 方案回测, 练习记录, the month editor (closed again by Esc),
                  // the time servers' box
            action = QStringLiteral("open from a side window");
            // The openers are gathered when the step runs, from the windows open at that moment.
            // With none of the four open the step does nothing.
            perform = [&] {
                // Each opener with the window it opens; one not reached yet first.
                std::vector<std::pair<QString, std::function<void()>>> openers;
                if (QWidget *rise = shown("riseWindow"))
                    openers.emplace_back(QStringLiteral("planTest"),
                                         [&, rise] { open(rise, "actPlanTest", "planTest"); });
                if (QWidget *replay = shown("replayWindow")) {
                    openers.emplace_back(QStringLiteral("practiceLogWindow"),
                                         [&, replay] { open(replay, "actPracticeLog", "practiceLogWindow"); });
                }
                if (QWidget *months = shown("monthsWindow")) {
                    openers.emplace_back(QStringLiteral("monthEditor"), [&, months] {
                        control<QPushButton>(*months, "btnNewMonth")->click();
                        QWidget *editor = nullptr;
                        // An editor closed earlier may still be a child of the months window under
                        // the same name, so the visible one is picked.
                        for (QWidget *candidate : months->findChildren<QWidget *>(QStringLiteral("monthEditor")))
                            editor = candidate->isVisible() ? candidate : editor;
                        if (!editor || !QTest::qWaitForWindowExposed(editor)) {
                            fail(QStringLiteral("no editor"));
                            return;
                        }
                        reached.insert(QStringLiteral("monthEditor"));
                        // Closed within the same step, so that no editor is left in front of the
                        // windows later steps use.
                        QTest::keyClick(editor, Qt::Key_Escape);
                        if (editor->isVisible())
                            fail(QStringLiteral("the editor stays open after Esc"));
                    });
                }
                if (QWidget *day = shown("dayWindow")) {
                    openers.emplace_back(QStringLiteral("dayServersDialog"), [&, day] {
                        const bool kept = random() % 2 == 0;
                        // The answer is set up before the trigger, since the box runs inside it.
                        answerNextBox([&, kept](QDialog &box) {
                            reached.insert(box.objectName());
                            if (const QString wrong = junkRefusedByServersBox(box); !wrong.isEmpty())
                                fail(wrong);
                            // The junk is replaced by this machine's address before the box is
                            // closed. OK then stores the same text that was there and Cancel
                            // leaves it, so the check below holds either way.
                            control<QPlainTextEdit>(box, "edtDayServers")->setPlainText(ownMachine);
                            kept ? box.accept() : box.reject();
                        });
                        control<QAction>(*day, "actDayServers")->trigger();
                        // Read anew from the file, to see what was really stored and not what the
                        // window holds.
                        SettingsFile settings(DataFolder(data.path()).settingsFile());
                        if (DayServersStore(settings).text() != ownMachine)
                            fail(QStringLiteral("servers beyond this machine kept"));
                    });
                }
                // Openers whose window has not been reached go first; the others are drawn from
                // when there are none of these.
                std::vector<std::function<void()>> unreached;
                for (const auto &[name, opener] : openers) {
                    if (!reached.count(name))
                        unreached.push_back(opener);
                }
                if (!unreached.empty())
                    unreached[random() % unreached.size()]();
                else if (!openers.empty())
                    openers[random() % openers.size()].second();
            };
            break;
        }
        case 2: { // the bid rules' box, from any window that opens it, junk typed into it first
            // Letters, full-width digits, a negative number and 1048576 nines. The step's
            // description gives the length alone, so a failure message stays readable.
            static const QStringList junk = {QStringLiteral("abc"), QStringLiteral("５００"), QStringLiteral("-1"),
                                             QString(1 << 20, QLatin1Char('9'))};
            // 0 is the rule without a window, under which modelArrival refuses no bid.
            static const std::array<int, 4> windows = {0, 100, 300, 500};
            const int asked = windows[random() % windows.size()];
            const QString &typed = junk[int(random() % junk.size())];
            // Two times in three the box is closed with OK; otherwise the old rule has to stay in
            // force.
            const bool kept = random() % 3 != 0;
            action = QStringLiteral("rules ±%1 after %2 chars of junk, %3")
                         .arg(asked)
                         .arg(typed.size())
                         .arg(kept ? "OK" : "cancel");
            perform = [&, asked, typed, kept] {
                QWidget *rise = shown("riseWindow");
                QWidget *replay = shown("replayWindow");
                QWidget *test = shown("planTest");
                answerNextBox([&, asked, typed, kept](QDialog &box) {
                    reached.insert(box.objectName());
                    auto *field = control<QSpinBox>(box, "spnBidWindow");
                    field->setFocus();
                    // The text goes into the spin box's inner line edit in place of all that was
                    // there, as typing over a selection does; Tab then leaves the field, so that
                    // the spin box has to deal with what it holds.
                    field->findChild<QLineEdit *>()->selectAll();
                    field->findChild<QLineEdit *>()->insert(typed);
                    QTest::keyClick(field, Qt::Key_Tab);
                    // The number follows the junk, so the field must still take a good value after
                    // it.
                    field->setValue(asked);
                    kept ? box.accept() : box.reject();
                });
                // The first of these windows found open is used, in this order; the main window's
                // menu serves when none is.
                if (rise)
                    control<QAction>(*rise, "actBidRules")->trigger();
                else if (replay)
                    control<QPushButton>(*replay, "btnBidRules")->click();
                else if (test)
                    control<QPushButton>(*test, "btnTestRules")->click();
                else // from the main window's menu
                    control<QAction>(form, "actBidRulesBox")->trigger();
                // Changed after the box has closed, and for OK alone. The rounds that follow are
                // judged by this value, so a Cancel that changed the program's rule would show up
                // as a wrong arrival.
                if (kept)
                    window = asked;
            };
            break;
        }
        case 3: { // a best plan chosen in 方案回测
            const int row = int(random() % 10);
            action = QStringLiteral("best plan %1").arg(row);
            perform = [&, row] {
                QWidget *test = shown("planTest");
                if (!test)
                    return;
                auto *best = control<QTableView>(*test, "bestPlans");
                // The list may hold fewer than ten plans; a row past its end makes the step do
                // nothing.
                if (row >= best->model()->rowCount())
                    return;
                best->setCurrentIndex(best->model()->index(row, 0));
                // Choosing a row has to put that plan, in the form "…秒加…", into the line above the
                // test.
                if (!control<QLabel>(*test, "lblTestPlan")->text().contains(QStringLiteral("秒加")))
                    fail(QStringLiteral("the plan line names no plan: ") +
                         control<QLabel>(*test, "lblTestPlan")->text());
            };
            break;
        }
        case 4: // minimised and restored: it comes back as it was
            action = QStringLiteral("minimise and restore");
            perform = [&] {
                QWidget *window = anyShown();
                if (!window)
                    return;
                // Which window it is becomes known during the run. The failure text is put
                // together after the run, so the name added here is in it.
                action += QStringLiteral(" ") + window->objectName();
                window->showMinimized();
                // Gives the event loop a moment to handle the minimising before the window is
                // asked back.
                QTest::qWait(5);
                window->showNormal();
                if (!QTest::qWaitForWindowExposed(window))
                    fail(QStringLiteral("not back"));
            };
            break;
        case 5: // Esc closes a side window
            action = QStringLiteral("Esc");
            perform = [&] {
                QWidget *window = anyShown();
                if (!window)
                    return;
                action += QStringLiteral(" ") + window->objectName();
                // Esc is meant for the window in front, so the key waits until this one is active.
                if (!inFront(window)) {
                    fail(QStringLiteral("never in front"));
                    return;
                }
                QTest::keyClick(window, Qt::Key_Escape);
                if (window->isVisible())
                    fail(QStringLiteral("still shown"));
            };
            break;
        default: { // a round practised to a random plan, its bid typed (junk first) and sent
            const int month = int(random() % 5);
            // The second whose price the plan looks at, 40 to 54; the addition is 100 to 1500 in
            // hundreds and the delay 0, 0.5 or 1 second.
            const int watch = 40 + int(random() % 15);
            const int add = 100 * (1 + int(random() % 15));
            const double delay = 0.5 * int(random() % 3);
            // The bid is sent from one second after the watched one up to 58.4. For a watch of 54
            // the tenths run from 550 to 584. Even with a delay of 1 second it arrives by 59.4,
            // before the close at 60, so the price of its second can be looked up.
            const int sentTenths = watch * 10 + 10 + int(random() % (585 - watch * 10 - 10));
            const bool code = random() % 2 == 0;
            const bool notWhole = random() % 4 == 0;
            const int bid = shownPrice(month, watch) + add;
            action = QStringLiteral("round %1月 %2秒加%3 sent %4 s, delay %5%6")
                         .arg(month + 1)
                         .arg(watch)
                         .arg(add)
                         .arg(sentTenths / 10.0)
                         .arg(delay)
                         .arg(code ? ", code" : "");
            perform = [&, month, watch, add, delay, sentTenths, code, notWhole, bid] {
                QWidget *replay = shown("replayWindow");
                if (!replay)
                    return;
                control<QComboBox>(*replay, "cmbReplayMonth")->setCurrentIndex(month);
                control<QGroupBox>(*replay, "grpReplayPlan")->setChecked(true);
                control<QSpinBox>(*replay, "spnPlanWatch")->setValue(watch);
                control<QSpinBox>(*replay, "spnPlanAdd")->setValue(add);
                // Both ends of the range are set to the same number, so the delay is exactly the
                // one the model uses.
                control<QDoubleSpinBox>(*replay, "spnReplayDelayFrom")->setValue(delay);
                control<QDoubleSpinBox>(*replay, "spnReplayDelayTo")->setValue(delay);
                control<QCheckBox>(*replay, "chkReplayCode")->setChecked(code);
                // The keys of a round (Space, Enter, Esc) are the window's own, as the user's are
                // once it is in front.
                if (!inFront(replay)) {
                    fail(QStringLiteral("never in front"));
                    return;
                }
                const std::chrono::nanoseconds startedAt = now;
                control<QPushButton>(*replay, "btnReplayStart")->click();
                // A round starts at 11:29:20, hence the 20000 ms taken off: a bid sent at 45.3 is
                // 453 tenths, 45300 - 20000 = 25300 ms after the start.
                now = startedAt + std::chrono::milliseconds(sentTenths * 100 - 20000);
                auto *bidBox = control<QLineEdit>(*replay, "edtReplayBid");
                // Neither a letter nor a full-width digit is taken.
                QTest::keyClick(bidBox, Qt::Key_A);
                // Built by hand so that the event carries the full-width character as its text.
                QKeyEvent fullWidth(QEvent::KeyPress, Qt::Key_8, Qt::NoModifier, QStringLiteral("８"));
                QApplication::sendEvent(bidBox, &fullWidth);
                if (!bidBox->text().isEmpty())
                    fail(QStringLiteral("junk typed stays: ") + bidBox->text());
                // The sum of a shown price and the addition is whole hundreds, so 50 more is not.
                // The refusal must leave the round running, as the right bid is typed next.
                if (notWhole) {
                    QTest::keyClicks(bidBox, QString::number(bid + 50));
                    QTest::keyClick(bidBox, Qt::Key_Return);
                    if (control<QLabel>(*replay, "lblReplayCode")->text() != QStringLiteral("出价须为整百"))
                        fail(QStringLiteral("not refused as not whole hundreds"));
                    bidBox->clear();
                }
                QTest::keyClicks(bidBox, QString::number(bid));
                QTest::keyClick(bidBox, Qt::Key_Return);
                if (code) {
                    // The label ends in the four digits asked for, and they are typed back. Were
                    // there none, nothing would be typed and the arrival below would not be told.
                    // The clock stands still meanwhile, so typing the code does not move the
                    // moment of sending.
                    const QRegularExpressionMatch asked = QRegularExpression(QStringLiteral("(\\d{4})$"))
                                                              .match(control<QLabel>(*replay, "lblReplayCode")->text());
                    auto *codeBox = control<QLineEdit>(*replay, "edtReplayCode");
                    QTest::keyClicks(codeBox, asked.captured(1));
                    QTest::keyClick(codeBox, Qt::Key_Return);
                }
                // The delays are halves, which a double holds exactly, so the cast gives 0, 5 or
                // 10 tenths.
                const int arrivalTenths = sentTenths + static_cast<int>(delay * 10);
                now = startedAt + std::chrono::milliseconds(arrivalTenths * 100 - 20000);
                // Whole division gives the second whose price holds: sent at 45.3 with a delay of
                // 0.5, the bid arrives at 458 tenths and meets the price of second 45.
                const Arrival expected = modelArrival(month, bid, arrivalTenths / 10, window);
                const QString told = QString::fromStdString(kestrova::Moment::inTenths(arrivalTenths).clockText()) +
                                     QStringLiteral(" 到达：") + expected.told;
                // The replay clock has already been moved, but the window notices it in its own
                // event loop, so real time is given for that.
                if (!QTest::qWaitFor([&] { return control<QLabel>(*replay, "lblReplayCode")->text() == told; }, 2000))
                    fail(QStringLiteral("told '%1', not '%2'")
                             .arg(control<QLabel>(*replay, "lblReplayCode")->text(), told));
                // 40 seconds after 11:29:20 is the close at 11:30:00. The start button coming back
                // is the sign that the round is over and its result can be read.
                now = startedAt + std::chrono::seconds(40);
                if (!QTest::qWaitFor([&] { return control<QPushButton>(*replay, "btnReplayStart")->isEnabled(); },
                                     2000)) {
                    fail(QStringLiteral("the round did not end"));
                    return;
                }
                ++recorded;
                // Read from the file through a new store. One bid is sent in a round, so a refused
                // one is not made good by another, and its refusal is the result recorded.
                const std::vector<kestrova::PracticeRound> rounds =
                    PracticeStore(DataFolder(data.path()).practiceFile()).rounds();
                if (rounds.size() != recorded || rounds.back().result.outcomeWords() != expected.result) {
                    fail(QStringLiteral("recorded %1 rounds, the last '%2', not '%3' (%4)")
                             .arg(rounds.size())
                             .arg(QString::fromStdString(rounds.empty() ? std::string()
                                                                        : rounds.back().result.outcomeWords()),
                                  QString::fromStdString(expected.result),
                                  QString::fromStdString(rounds.empty() ? std::string()
                                                                        : kestrova::practiceFileLine(rounds.back())) +
                                      control<QLabel>(*replay, "lblReplayResult")->text()));
                }
            };
            break;
        }
        }
        const std::vector<SeenMessageBox> seen = catcher.run(perform);
        const QString where = QStringLiteral("seed %1 step %2: %3").arg(seed).arg(step).arg(action);
        QVERIFY2(failed.isEmpty(), qPrintable(where + ": " + failed));
        // Unlike the first walk, no step here expects a message box: what is refused is said in a
        // label, so any box seen is a failure.
        QVERIFY2(seen.empty(), qPrintable(where + " showed " + (seen.empty() ? QString() : seen.front().text)));
        QVERIFY2(form.isVisible(), qPrintable(where + ": the main window is gone"));
    }
    // Checked at the end as well, because a walk without a fault proves little if a window was
    // never opened.
    for (const char *name : everyWindow) {
        QVERIFY2(reached.count(QLatin1String(name)),
                 qPrintable(QStringLiteral("seed %1 never reached %2").arg(seed).arg(name)));
    }
}

QTEST_MAIN(RandomWindowTest)
#include "random_window_test.moc"
