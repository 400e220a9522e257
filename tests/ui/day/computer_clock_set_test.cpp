// 当天 with no server answering while the computer's clock is set, as a user or the system
// corrects it (faketime's offset file, tests/ui/day/with_clock_file.sh): with no check
// standing, the clock shown is the computer's as it reads now, within a second, after
// 重新校时 and after the window is opened again; never a reading of before.
//
//   KESTROVA_TEST_CLOCK_FILE   faketime's offset file
#include "day/day_clocks.h"
#include "day/day_in_program.h"
#include "form_controls.h"

#include <QLabel>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// The computer's clock set `offset` seconds from the true time, at once.
bool setComputersClock(const QString &file, int offset)
{
    QSaveFile clock(file);
    return clock.open(QIODevice::WriteOnly) &&
           clock.write(QStringLiteral("%1%2s\n").arg(offset < 0 ? "" : "+").arg(offset).toLatin1()) > 0 &&
           clock.commit();
}

// Whether `clock` shows the true time `offset` seconds off, within a second.
bool shows(const QLabel &clock, int offset)
{
    return std::abs(dayDifference(trueSecondsOfBeijingDay() + offset, secondsOfDay(clock.text()))) < 1.0;
}

} // namespace

class ComputerClockSetTest : public QObject {
    Q_OBJECT

private slots:
    void theComputersTimeIsReadAfreshWhileNoCheckStands();
};

void ComputerClockSetTest::theComputersTimeIsReadAfreshWhileNoCheckStands()
{
    const QString clockFile = qEnvironmentVariable("KESTROVA_TEST_CLOCK_FILE");
    if (clockFile.isEmpty())
        QSKIP("run by with_clock_file.sh");
    QVERIFY(setComputersClock(clockFile, -3600)); // an hour slow
    const QTemporaryDir data;
    QVERIFY(setDayServers(data.path(), QStringLiteral("127.0.0.1:%1").arg(closedPort())));
    Program program{DataFolder(data.path())};
    TForm1 &form = program.form();
    QWidget *day = showAndOpenDay(form);
    QVERIFY(day);
    auto *offset = control<QLabel>(*day, "lblDayOffset");
    auto *clock = control<QLabel>(*day, "lblDayClock");
    // Its server's second, waited for ten times over.
    QTRY_VERIFY_WITH_TIMEOUT(offset->text().endsWith(QStringLiteral("显示的是本机时间")), 10000);
    QTRY_VERIFY2_WITH_TIMEOUT(shows(*clock, -3600), qPrintable(clock->text()), 5000);

    QVERIFY(setComputersClock(clockFile, 0)); // corrected while the window is open
    QTRY_VERIFY2_WITH_TIMEOUT(shows(*clock, 0), qPrintable(clock->text()), 5000);
    QVERIFY(!clock->styleSheet().isEmpty()); // grey: the computer's time

    QVERIFY(setComputersClock(clockFile, 3600)); // set on, and checked again
    control<QAction>(*day, "actDayCheck")->trigger();
    offset->clear();
    QTRY_VERIFY_WITH_TIMEOUT(offset->text().endsWith(QStringLiteral("显示的是本机时间")), 10000);
    QTRY_VERIFY2_WITH_TIMEOUT(shows(*clock, 3600), qPrintable(clock->text()), 5000);

    QTest::keyClick(day, Qt::Key_Escape);
    QVERIFY(setComputersClock(clockFile, -1800)); // set back while it is closed
    QCOMPARE(openDayFromGrid(form), day);
    QTRY_VERIFY2_WITH_TIMEOUT(shows(*clock, -1800), qPrintable(clock->text()), 5000);
}

QTEST_MAIN(ComputerClockSetTest)
#include "computer_clock_set_test.moc"
