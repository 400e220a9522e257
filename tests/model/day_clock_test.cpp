// The day window's clock on clocks the test moves: the computer's clock as it reads now until
// a check stands; from a check on, corrected by its offset and carried on by the monotonic
// clock whatever the computer's clock does meanwhile.
#include "model/day_clock.h"

#include <QTest>

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::seconds;

class DayClockTest : public QObject {
    Q_OBJECT

private slots:
    void uncheckedItIsTheComputersClockAsItReadsNow();
    void theComputersClockSetAfterACheckMovesNothing();
    void aCheckCorrectsTheClockFromThen();
};

void DayClockTest::uncheckedItIsTheComputersClockAsItReadsNow()
{
    kestrova::sntp::Clock monotonic = seconds(500);
    kestrova::sntp::Clock system = seconds(1797478000);
    const DayClock clock([&] { return monotonic; }, [&] { return system; });
    monotonic += milliseconds(1500);
    system += milliseconds(1500) - hours(1); // corrected an hour back meanwhile
    QCOMPARE(clock.now(), seconds(1797478000) + milliseconds(1500) - hours(1));
    QVERIFY(!clock.corrected());
}

void DayClockTest::theComputersClockSetAfterACheckMovesNothing()
{
    kestrova::sntp::Clock monotonic = seconds(500);
    kestrova::sntp::Clock system = seconds(1797478000);
    DayClock clock([&] { return monotonic; }, [&] { return system; });
    clock.correct(milliseconds(830));
    monotonic += milliseconds(1500);
    system += milliseconds(1500) + hours(1); // set an hour on meanwhile
    QCOMPARE(clock.now(), seconds(1797478000) + milliseconds(1500) + milliseconds(830));
}

void DayClockTest::aCheckCorrectsTheClockFromThen()
{
    kestrova::sntp::Clock monotonic = seconds(500);
    kestrova::sntp::Clock system = seconds(1797478000);
    DayClock clock([&] { return monotonic; }, [&] { return system; });
    monotonic += seconds(10);
    system += seconds(10) - milliseconds(300); // slewed meanwhile
    clock.correct(milliseconds(830));
    QVERIFY(clock.corrected());
    QCOMPARE(clock.now(), seconds(1797478010) - milliseconds(300) + milliseconds(830));
    monotonic += milliseconds(100);
    QCOMPARE(clock.now(), seconds(1797478010) - milliseconds(200) + milliseconds(830));
}

QTEST_GUILESS_MAIN(DayClockTest)
#include "day_clock_test.moc"
