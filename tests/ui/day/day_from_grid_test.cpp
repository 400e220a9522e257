// 当天 from the grid's menu of the program as main puts it together: the program starts
// without the time check's module and Qt Network and loads them when the window first opens;
// with its one server a closed port of this machine, the window says 未能校时 after its
// server's second and its clock goes on. Nothing is sent beyond 127.0.0.1. Linux: what is loaded is
// read from /proc.
#include "day/day_clocks.h"
#include "day/day_in_program.h"
#include "form_controls.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool qtNetworkLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Network");
}

} // namespace

class DayFromGridTest : public QObject {
    Q_OBJECT

private slots:
    void theTimeCheckLoadsWhenTheWindowFirstOpens();
};

void DayFromGridTest::theTimeCheckLoadsWhenTheWindowFirstOpens()
{
    const QTemporaryDir data;
    const quint16 port = closedPort();
    QVERIFY(port != 0);
    QVERIFY(setDayServers(data.path(), QStringLiteral("127.0.0.1:%1").arg(port)));
    Program program{DataFolder(data.path())};
    TForm1 &form = program.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY2(!qtNetworkLoaded(), "Qt Network is loaded before 当天 is opened");

    QWidget *day = openDayFromGrid(form);
    QVERIFY(day && day->isVisible());
    QCOMPARE(day->windowTitle(), QStringLiteral("当天"));
    QVERIFY(qtNetworkLoaded());
    auto *offset = control<QLabel>(*day, "lblDayOffset");
    QVERIFY(QTest::qWaitFor([offset] { return offset->text().startsWith(QStringLiteral("未能校时：")); }, 10000));
    QVERIFY2(offset->text().endsWith(QStringLiteral("，显示的是本机时间")), qPrintable(offset->text()));
    QVERIFY2(!offset->text().contains(QStringLiteral("模块")), qPrintable(offset->text()));
    // The window is alive: its clock goes on.
    auto *clock = control<QLabel>(*day, "lblDayClock");
    const QString shown = clock->text();
    QTRY_VERIFY_WITH_TIMEOUT(clock->text() != shown, 1000); // a tenth, ten times over
    // It follows the months in use: the five built in.
    QVERIFY2(control<QLabel>(*day, "lblDayPlan")->text().contains(QStringLiteral("5 个月中")),
             qPrintable(control<QLabel>(*day, "lblDayPlan")->text()));

    // Minimised and restored, it goes on.
    day->showMinimized();
    QTest::qWait(50);
    day->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(day));
    const QString restored = clock->text();
    QTRY_VERIFY_WITH_TIMEOUT(clock->text() != restored, 1000);

    // Closed and opened again: the same window.
    QTest::keyClick(day, Qt::Key_Escape);
    QVERIFY(!day->isVisible());
    QCOMPARE(openDayFromGrid(form), day);
    QVERIFY(day->isVisible());
}

QTEST_MAIN(DayFromGridTest)
#include "day_from_grid_test.moc"
