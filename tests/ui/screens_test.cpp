// Every window on the screen it opens on, run once per screen (see CMakeLists.txt): the main
// grid shows every row and 24 months with two-line headers without a scroll bar; every
// window beside it, and every dialog, opens inside the screen's available area with each of
// its buttons whole and on the screen.
#include "app/program.h"
#include "day/day_in_program.h"
#include "form_controls.h"
#include "model/replay_clock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// 19 months of the user's after the built-in five: 24 in all, each header in two lines.
QByteArray nineteenMonths()
{
    QStringList headers;
    for (int month = 0; month < 19; ++month)
        headers << QStringLiteral("%1年%2月").arg(2026 + (month + 5) / 12).arg((month + 5) % 12 + 1);
    QString text = QStringLiteral("时间,") + headers.join(',') + '\n';
    for (int second = 20; second <= 60; ++second) {
        const QString label = second < 60 ? QStringLiteral("11:29:%1秒").arg(second) : QStringLiteral("11:30:00秒");
        text += label + QString(QStringLiteral(",%1")).arg(90000 + 100 * (second / 10)).repeated(19) + '\n';
    }
    text += QStringLiteral("--打标记---") + QString(19, QLatin1Char(',')) + '\n';
    text += QStringLiteral("提交时间") + QStringLiteral(",56").repeated(19) + '\n';
    return text.toUtf8();
}

// What of `window` lies off its screen's available area or is hidden: the window itself,
// or a button not shown whole; empty when nothing.
QString offTheScreen(const QWidget &window)
{
    const QRect area = window.screen()->availableGeometry();
    if (!area.contains(window.frameGeometry()))
        return QStringLiteral("%1 at %2,%3 %4x%5")
            .arg(window.objectName())
            .arg(window.frameGeometry().x())
            .arg(window.frameGeometry().y())
            .arg(window.frameGeometry().width())
            .arg(window.frameGeometry().height());
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(&window) || button->window() != &window)
            continue;
        const QRect onScreen(button->mapToGlobal(QPoint()), button->size());
        // Whole: neither cut by the window's edge nor by a frame it lies in.
        if (!area.contains(onScreen) || button->visibleRegion().boundingRect() != button->rect())
            return QStringLiteral("%1's %2 '%3'").arg(window.objectName(), button->objectName(), button->text());
    }
    return {};
}

// What of the modal box `open` shows lies off the screen (see offTheScreen); the box is
// cancelled once seen.
QString offTheScreenInBoxOpenedBy(const std::function<void()> &open)
{
    QString seen = QStringLiteral("no box");
    QTimer::singleShot(0, [&seen] {
        auto *poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, &seen] {
            if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                poll->deleteLater();
                poll->stop();
                seen = offTheScreen(*box);
                box->reject();
            }
        });
        poll->start(5);
    });
    open();
    return seen;
}

// With KESTROVA_SCREENSHOTS set, on the laptop's screen, `window` is saved there as `name`.
void saveScreenshot(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("KESTROVA_SCREENSHOTS");
    if (!folder.isEmpty() && window.screen()->size() == QSize(1366, 768))
        QVERIFY(window.grab().save(QDir(folder).filePath(name)));
}

} // namespace

class ScreensTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_program.reset(); }

    void theGridShowsEveryRowAnd24MonthsWithoutAScrollBar();
    void everyWindowOpensInsideTheScreen_data();
    void everyWindowOpensInsideTheScreen();
    void aWindowOpensOnTheScreenOfItsOpener();
    void dialogsOpenInsideTheScreen();
    void theReplayStaysPutThroughARoundWithARefusal();

private:
    QTemporaryDir m_data;
    std::unique_ptr<Program> m_program;
    TForm1 *m_form = nullptr;
};

void ScreensTest::init()
{
    QFile months(m_data.filePath(QStringLiteral("months.csv")));
    QVERIFY(months.open(QIODevice::WriteOnly | QIODevice::Truncate));
    months.write(nineteenMonths());
    months.close();
    // 当天 asks a port of this machine's that nothing answers, never a server's name.
    QVERIFY(setDayServers(m_data.path(), QStringLiteral("127.0.0.1:9")));
    m_program = std::make_unique<Program>(DataFolder(m_data.path()));
    m_form = &m_program->form();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void ScreensTest::theGridShowsEveryRowAnd24MonthsWithoutAScrollBar()
{
    QCOMPARE(m_form->workspace().table().monthCount(), 24);
    QVERIFY(offTheScreen(*m_form).isEmpty());
    QTableView *grid = m_form->grid();
    for (const char *view : {"btn_CostPrice", "btn2_25S", "btn20_56S_"}) {
        control<QPushButton>(*m_form, view)->click();
        QVERIFY2(!grid->horizontalScrollBar()->isVisible(), view);
        QVERIFY2(!grid->verticalScrollBar()->isVisible(), view);
        const QHeaderView *header = grid->horizontalHeader();
        QVERIFY(header->height() >= 2 * header->fontMetrics().lineSpacing());
        const QRect viewport = grid->viewport()->rect();
        const int lastColumn = grid->model()->columnCount() - 1;
        QCOMPARE(lastColumn, 24);
        QVERIFY2(grid->columnViewportPosition(lastColumn) + grid->columnWidth(lastColumn) <= viewport.width(), view);
        const int lastRow = grid->model()->rowCount() - 1;
        QVERIFY2(grid->rowViewportPosition(lastRow) + grid->rowHeight(lastRow) <= viewport.height(), view);
        QVERIFY2(grid->rowViewportPosition(0) == 0, view);
    }
    control<QPushButton>(*m_form, "btn_CostPrice")->click();
    saveScreenshot(*m_form, QStringLiteral("kestrova-1366x768.png"));
}

void ScreensTest::everyWindowOpensInsideTheScreen_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::newRow("我的月份") << "actManageMonths"
                              << "monthsWindow";
    QTest::newRow("价格曲线") << "actPriceCurves"
                              << "curvesWindow";
    QTest::newRow("涨幅分布") << "actRiseTable"
                              << "riseWindow";
    QTest::newRow("方案回测") << "actPlanTestWindow"
                              << "planTest";
    QTest::newRow("回放练习") << "actReplay"
                              << "replayWindow";
    QTest::newRow("练习记录") << "actPracticeRecord"
                              << "practiceLogWindow";
    QTest::newRow("当天") << "actDayWindow"
                          << "dayWindow";
}

void ScreensTest::everyWindowOpensInsideTheScreen()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    // From wherever the main window was put, even part off the screen.
    m_form->move(m_form->screen()->availableGeometry().topRight() - QPoint(200, -100));
    QWidget *shown = windowShownBy(*m_form, qPrintable(command), qPrintable(window));
    QVERIFY(shown);
    QTRY_VERIFY2(offTheScreen(*shown).isEmpty(), qPrintable(offTheScreen(*shown)));
    if (window == QStringLiteral("planTest")) {
        // The map opens on moments a plan can send at, not on blank rows.
        auto *map = control<QTableView>(*shown, "planTestMap");
        const int top = map->rowAt(0);
        bool filled = false;
        for (int column = 0; column < map->model()->columnCount(); ++column)
            filled = filled || !map->model()->index(top, column).data().toString().isEmpty();
        QVERIFY2(filled, qPrintable(map->model()->headerData(top, Qt::Vertical).toString()));
        saveScreenshot(*shown, QStringLiteral("plan-test-1366x768.png"));
    }
}

// With two screens side by side, the main window on the second: the windows beside it open
// there, inside it.
void ScreensTest::aWindowOpensOnTheScreenOfItsOpener()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        QSKIP("one screen");
    m_form->move(screens[1]->availableGeometry().topLeft() + QPoint(20, 20));
    QTRY_COMPARE(m_form->screen(), screens[1]);
    for (const auto &[command, name] : {std::pair{"actPlanTestWindow", "planTest"}, {"actReplay", "replayWindow"}}) {
        QWidget *shown = windowShownBy(*m_form, command, name);
        QVERIFY(shown);
        QVERIFY2(screens[1]->availableGeometry().contains(shown->frameGeometry()), name);
        QVERIFY2(offTheScreen(*shown).isEmpty(), qPrintable(offTheScreen(*shown)));
    }
}

// The month editor over the months window, the bid rules over the main window, the time
// servers over 当天.
void ScreensTest::dialogsOpenInsideTheScreen()
{
    QWidget *months = windowShownBy(*m_form, "actManageMonths", "monthsWindow");
    QVERIFY(months);
    control<QPushButton>(*months, "btnEditMonth")->click();
    QDialog *editor = nullptr;
    for (QDialog *candidate : m_form->findChildren<QDialog *>(QStringLiteral("monthEditor")))
        editor = candidate->isVisible() ? candidate : editor;
    QVERIFY(editor && QTest::qWaitForWindowExposed(editor));
    QVERIFY2(offTheScreen(*editor).isEmpty(), qPrintable(offTheScreen(*editor)));
    editor->done(QDialog::Rejected);

    const QString rules = offTheScreenInBoxOpenedBy([this] { control<QAction>(*m_form, "actBidRulesBox")->trigger(); });
    QVERIFY2(rules.isEmpty(), qPrintable(rules));

    // 当天's time servers, over 当天.
    QWidget *day = windowShownBy(*m_form, "actDayWindow", "dayWindow");
    QVERIFY(day);
    const QString servers = offTheScreenInBoxOpenedBy([day] { control<QAction>(*day, "actDayServers")->trigger(); });
    QVERIFY2(servers.isEmpty(), qPrintable(servers));
}

// A round to a plan whose bid arrives outside the bid window: refused, said, typed again; the
// window keeps its place and size all through, and so does the bid box.
void ScreensTest::theReplayStaysPutThroughARoundWithARefusal()
{
    std::chrono::nanoseconds now = std::chrono::seconds(1000);
    setReplayClock([&now] { return now; });
    const struct ClockBack {
        ~ClockBack() { setReplayClock({}); }
    } clockBack;
    QWidget *replay = windowShownBy(*m_form, "actReplay", "replayWindow");
    QVERIFY(replay);
    replay->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(replay));
    const QRect before = replay->frameGeometry();
    auto *bidBox = control<QLineEdit>(*replay, "edtReplayBid");
    QRect boxBefore;
    QStringList steps;
    const auto same = [&](const QString &step) {
        QApplication::processEvents();
        if (replay->frameGeometry() != before)
            steps << step + QStringLiteral(": the window at %1,%2 %3x%4")
                                .arg(replay->frameGeometry().x())
                                .arg(replay->frameGeometry().y())
                                .arg(replay->frameGeometry().width())
                                .arg(replay->frameGeometry().height());
        if (!boxBefore.isNull() && bidBox->geometry() != boxBefore)
            steps << step + QStringLiteral(": the bid box moved");
    };
    control<QComboBox>(*replay, "cmbReplayMonth")->setCurrentIndex(0);
    control<QGroupBox>(*replay, "grpReplayPlan")->setChecked(true);
    control<QSpinBox>(*replay, "spnPlanWatch")->setValue(40);
    control<QSpinBox>(*replay, "spnPlanAdd")->setValue(100);
    control<QCheckBox>(*replay, "chkReplayCode")->setChecked(false);
    same(QStringLiteral("set up"));
    const std::chrono::nanoseconds startedAt = now;
    control<QPushButton>(*replay, "btnReplayStart")->click();
    boxBefore = bidBox->geometry();
    same(QStringLiteral("started"));
    // Sent at 50 s, far above the price then: refused when it arrives.
    now = startedAt + std::chrono::seconds(30);
    QTest::qWait(50);
    QTest::keyClicks(bidBox, QStringLiteral("99900"));
    QTest::keyClick(bidBox, Qt::Key_Return);
    same(QStringLiteral("sent"));
    now = startedAt + std::chrono::seconds(32);
    QTRY_VERIFY(control<QLabel>(*replay, "lblReplayCode")->text().contains(QStringLiteral("超出区间")));
    same(QStringLiteral("refused"));
    QTest::keyClicks(bidBox, QStringLiteral("1"));
    same(QStringLiteral("typing again"));
    now = startedAt + std::chrono::seconds(45);
    QTRY_VERIFY(control<QPushButton>(*replay, "btnReplayStart")->isEnabled()); // the round is over
    same(QStringLiteral("over"));
    QVERIFY2(steps.isEmpty(), qPrintable(steps.join(QStringLiteral("; "))));

    // Asked for a new plan, it shows nothing of the last one's round.
    QVERIFY(!control<QLabel>(*replay, "lblReplayResult")->text().isEmpty());
    QWidget *rise = windowShownBy(*m_form, "actRiseTable", "riseWindow");
    QVERIFY(rise);
    auto *riseTable = control<QTableView>(*rise, "riseTable");
    riseTable->setCurrentIndex(riseTable->model()->index(25, 6));
    control<QAction>(*rise, "actPractisePlan")->trigger();
    QVERIFY(control<QLabel>(*replay, "lblReplayResult")->text().isEmpty());
    QVERIFY(control<QLabel>(*replay, "lblReplayPrice")->text().isEmpty());
}

QTEST_MAIN(ScreensTest)
#include "screens_test.moc"
