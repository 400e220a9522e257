// 当天 against a real time server: chronyd on 127.0.0.1 serving this machine's clock, the
// test's own clock shifted by faketime (tests/ui/day/with_time_server.sh). The offset the
// window measures is the shift within 50 ms, and the clock it shows is Beijing's true time
// within 50 ms, the true time read from the kernel past faketime. With KESTROVA_SCREENSHOTS
// set, the window is saved there as day.png, a price typed.
//
//   KESTROVA_TEST_TIME_SERVER   the server, host:port
//   KESTROVA_TEST_CLOCK_SHIFT   the shift in seconds: "+5.0", "-2.5"
#include "day/day_clocks.h"
#include "day/day_in_program.h"
#include "form_controls.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

class RealTimeServerTest : public QObject {
    Q_OBJECT

private slots:
    void theShiftIsMeasuredAndBeijingsTrueTimeShown();
};

void RealTimeServerTest::theShiftIsMeasuredAndBeijingsTrueTimeShown()
{
    const QString server = qEnvironmentVariable("KESTROVA_TEST_TIME_SERVER");
    bool isNumber = false;
    const double shift = qEnvironmentVariable("KESTROVA_TEST_CLOCK_SHIFT").toDouble(&isNumber);
    if (server.isEmpty() || !isNumber)
        QSKIP("run by with_time_server.sh");
    const QTemporaryDir data;
    QVERIFY(setDayServers(data.path(), server));
    Program program{DataFolder(data.path())};
    QWidget *day = showAndOpenDay(program.form());
    QVERIFY(day);

    // "本机时钟快 5.00 秒（…）": a clock shifted ahead is fast.
    auto *offset = control<QLabel>(*day, "lblDayOffset");
    QVERIFY(QTest::qWaitFor([offset] { return offset->text().startsWith(QStringLiteral("本机时钟")); }, 3000));
    const QRegularExpressionMatch said =
        QRegularExpression(QStringLiteral("^本机时钟(快|慢) (\\d+\\.\\d\\d) 秒")).match(offset->text());
    QVERIFY2(said.hasMatch(), qPrintable(offset->text()));
    const double ahead = said.captured(2).toDouble() * (said.captured(1) == QStringLiteral("快") ? 1 : -1);
    QVERIFY2(std::abs(ahead - shift) <= 0.05, qPrintable(offset->text()));

    // Each new tenth shown, against the true time as it appears: never more than 50 ms before
    // it, and, the clock being redrawn every 25 ms, the soonest of them within 50 ms after.
    auto *clock = control<QLabel>(*day, "lblDayClock");
    QVERIFY(clock->styleSheet().isEmpty()); // no longer grey
    QString last = clock->text();
    double soonest = 1.0;
    for (int tenths = 0; tenths < 20;) {
        QTest::qWait(1);
        if (clock->text() == last)
            continue;
        last = clock->text();
        const double late = dayDifference(trueSecondsOfBeijingDay(), secondsOfDay(last));
        QVERIFY2(late >= -0.05, qPrintable(QStringLiteral("%1 shown %2 s early").arg(last).arg(-late)));
        soonest = std::min(soonest, late);
        ++tenths;
    }
    QVERIFY2(soonest <= 0.05, qPrintable(QStringLiteral("each tenth shown at least %1 s late").arg(soonest)));

    if (const QString folder = qEnvironmentVariable("KESTROVA_SCREENSHOTS"); !folder.isEmpty()) {
        QTest::keyClicks(control<QLineEdit>(*day, "edtDayPrice"), QStringLiteral("89300"));
        QVERIFY(day->grab().save(QDir(folder).filePath(QStringLiteral("day.png"))));
    }
}

QTEST_MAIN(RealTimeServerTest)
#include "real_time_server_test.moc"
