// The plan settings as every window gets them: the values of kestrova.ini checked once, on
// reading and on setting, so that the replay, the backtest and the day window play and show
// one plan; a value out of range, no number or letters is the standard one, and said once.
#include "auction/plan_backtest.h"
#include "model/plan_settings.h"
#include "model/settings_file.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

using kestrova::Plan;

// The standard plan: 48 s, +700, sent at 55.0 s, 0.5 s of delay, a code typed.
const Plan Standard{48, 700, kestrova::Moment::inTenths(550), 5, true};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class PlanSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_data = std::make_unique<QTemporaryDir>(); }
    void theFilesValuesAreCheckedTheSameForEveryReader_data();
    void theFilesValuesAreCheckedTheSameForEveryReader();
    void aPlanSetIsKeptAsItIsPlayed();
    void thePlanIsRememberedInTheFormQSettingsReads();
    void theDelayRangeReadsAnOldDelayAsAPointAndIsAddedAfterTheKeysThere();
    void aRangeSetWithThePlanMovesThePlansOwnDelayToItsMiddle();

private:
    QString settingsPath() const { return m_data->filePath(QStringLiteral("kestrova.ini")); }

    std::unique_ptr<QTemporaryDir> m_data;
};

void PlanSettingsTest::theFilesValuesAreCheckedTheSameForEveryReader_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("on");
    QTest::addColumn<Plan>("plan");
    QTest::addColumn<int>("window");
    QTest::addColumn<QStringList>("named"); // in the message said at the start
    QTest::newRow("watch and submit past the close") << QByteArray("[plan]\non=true\nwatch=70\nsubmit=75.5\n") << true
                                                     << Standard << 300 << QStringList{"看价秒 70", "出价秒 75.5"};
    QTest::newRow("absurd values") << QByteArray("[plan]\nwatch=123456789\nadd=123545089\nsubmit=1e230\ndelay=-3\n")
                                   << false << Standard << 300
                                   << QStringList{"看价秒 123456789", "加价 123545089", "出价秒 1e+230", "网络延迟 -3"};
    QTest::newRow("nan and infinity") << QByteArray("[plan]\nsubmit=nan\ndelay=inf\n") << false << Standard << 300
                                      << QStringList{"出价秒", "网络延迟"};
    QTest::newRow("letters") << QByteArray("[plan]\nwatch=abc\nadd=seven\nsubmit=x\ndelay=y\ncode=maybe\non=yes\n")
                             << false << Standard << 300 << QStringList{"看价秒 abc", "加价 seven",   "出价秒 x",
                                                                        "网络延迟 y", "验证码 maybe", "按方案出价 yes"};
    QTest::newRow("an amount between hundreds, as played")
        << QByteArray("[plan]\non=true\nwatch=45\nadd=750\nsubmit=56.25\ndelay=0.7\ncode=false\n") << true
        << Plan{45, 700, kestrova::Moment::inTenths(563), 7, false} << 300 << QStringList{};
    QTest::newRow("the edges of each range")
        << QByteArray("[plan]\nwatch=20\nadd=3000\nsubmit=59.9\ndelay=2\n[rules]\nwindow=5000\nstep=1\n") << false
        << Plan{20, 3000, kestrova::Moment::inTenths(599), 20, true} << 5000 << QStringList{};
    QTest::newRow("just past each range")
        << QByteArray("[plan]\nwatch=60\nadd=99\nsubmit=59.96\ndelay=2.06\n[rules]\nwindow=5001\nstep=0\n") << false
        << Standard << 300
        << QStringList{"看价秒 60", "加价 99", "出价秒 59.96", "网络延迟 2.06", "出价区间 5001", "出价单位 0"};
    QTest::newRow("a file of an older version, written by QSettings")
        << QByteArray("[General]\n\n[plan]\nadd=500\ncode=true\ndelay=0.3\non=true\nsubmit=57\nwatch=50\n\n"
                      "[rules]\nstep=100\nwindow=0\n")
        << true << Plan{50, 500, kestrova::Moment::inTenths(570), 3, true} << 0 << QStringList{};
}

// The replay, the backtest and the day window each take the plan and the rules of the one
// store, made at the start; a second start reads the same.
void PlanSettingsTest::theFilesValuesAreCheckedTheSameForEveryReader()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, on);
    QFETCH(Plan, plan);
    QFETCH(int, window);
    QFETCH(QStringList, named);
    writeFile(settingsPath(), file);
    for (int start = 0; start < 2; ++start) {
        SettingsFile settings(settingsPath());
        const PlanSettingsStore store(settings);
        QCOMPARE(store.playedToPlan(), on);
        QCOMPARE(store.plan(), plan);
        QCOMPARE(store.rules().window, window);
        QCOMPARE(settings.startupProblem(), QString());
        QCOMPARE(store.startupProblem().isEmpty(), named.isEmpty());
        for (const QString &value : named)
            QVERIFY2(store.startupProblem().contains(value), qPrintable(store.startupProblem()));
        // The moments the day window shows and the backtest tries, from the plan kept.
        QCOMPARE(store.plan().submit, plan.submit);
        QCOMPARE(kestrova::arrivalOf(store.plan()).tenths(), plan.submit.tenths() + plan.delayTenths);
        QVERIFY(store.plan().watchSecond <= kestrova::LastSecondBeforeClose);
    }
}

// 1250 typed in the replay's box is kept, shown and played as 1200; a value no window offers
// is the standard one, said once; the windows are told of the plan kept either way.
void PlanSettingsTest::aPlanSetIsKeptAsItIsPlayed()
{
    SettingsFile settings(settingsPath());
    PlanSettingsStore store(settings);
    QSignalSpy changed(&store, &PlanSettingsStore::planChanged);
    QSignalSpy told(&store, &PlanSettingsStore::told);

    store.setPlan({true, {48, 1250, kestrova::Moment::inTenths(550), 5, true}});
    QCOMPARE(store.plan().add, 1200);
    QCOMPARE(changed.count(), 1);
    store.setPlan(
        {true, {48, 1250, kestrova::Moment::inTenths(550), 5, true}}); // the box still shows 1250: it is shown 1200
    QCOMPARE(store.plan().add, 1200);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(told.count(), 0);

    store.setPlan({true, {61, 1200, kestrova::Moment::inTenths(550), 5, true}});
    QCOMPARE(store.plan(), (Plan{48, 1200, kestrova::Moment::inTenths(550), 5, true}));
    QCOMPARE(told.count(), 1);
    QVERIFY(told.at(0).at(0).toString().contains(QStringLiteral("看价秒 61")));
    QCOMPARE(told.at(0).at(1).toBool(), true);

    kestrova::BidRules rules;
    rules.window = -5;
    rules.step = 50;
    store.setRules(rules);
    QCOMPARE(store.rules().window, 300);
    QCOMPARE(store.rules().step, 50);
    QCOMPARE(told.count(), 2);

    QTRY_VERIFY(!settings.writing());
    const QSettings written(settingsPath(), QSettings::IniFormat);
    QCOMPARE(written.value(QStringLiteral("plan/add")).toInt(), 1200);
    QCOMPARE(written.value(QStringLiteral("plan/on")).toBool(), true);
    QVERIFY(!written.contains(QStringLiteral("rules/window"))); // the standard one, never changed
    QCOMPARE(written.value(QStringLiteral("rules/step")).toInt(), 50);
}

// What the program writes, QSettings reads as it wrote it (older versions of the program
// read the file that way), with what else the file held.
void PlanSettingsTest::thePlanIsRememberedInTheFormQSettingsReads()
{
    writeFile(settingsPath(), "[day]\nservers=127.0.0.1:50123, [::1]:123\n[other]\nkey=\"a, b\"\n");
    {
        SettingsFile settings(settingsPath());
        PlanSettingsStore store(settings);
        store.setPlan({true, {42, 1200, kestrova::Moment::inTenths(505), 12, false}});
    } // the file's last write is waited for
    const QSettings written(settingsPath(), QSettings::IniFormat);
    QCOMPARE(written.status(), QSettings::NoError);
    QCOMPARE(written.value(QStringLiteral("plan/on")).toBool(), true);
    QCOMPARE(written.value(QStringLiteral("plan/watch")).toInt(), 42);
    QCOMPARE(written.value(QStringLiteral("plan/add")).toInt(), 1200);
    QCOMPARE(written.value(QStringLiteral("plan/submit")).toDouble(), 50.5);
    QCOMPARE(written.value(QStringLiteral("plan/delay")).toDouble(), 1.2);
    QCOMPARE(written.value(QStringLiteral("plan/code")).toBool(), false);
    QCOMPARE(written.value(QStringLiteral("day/servers")).toStringList(),
             (QStringList{"127.0.0.1:50123", "[::1]:123"}));
    QCOMPARE(written.value(QStringLiteral("other/key")).toString(), QStringLiteral("a, b"));

    SettingsFile again(settingsPath());
    QCOMPARE(PlanSettingsStore(again).settings(),
             (PlanSettings{true, {42, 1200, kestrova::Moment::inTenths(505), 12, false}}));
}

// A file from before the range holds one delay: a point there. The range's ends are checked
// as the delay is, and a range set goes after the lines the file already has.
void PlanSettingsTest::theDelayRangeReadsAnOldDelayAsAPointAndIsAddedAfterTheKeysThere()
{
    const struct {
        const char *file;
        kestrova::DelayRange delays;
        const char *named;
    } cases[] = {
        {"", {2, 8}, ""},
        {"[plan]\ndelay=0.7\n", {7, 7}, ""},
        {"[plan]\ndelay=0.7\ndelayFrom=0.3\ndelayTo=1.1\n", {3, 11}, ""},
        {"[plan]\ndelayFrom=-1\ndelayTo=9\n", {2, 8}, "网络延迟下限 -1"},
        {"[plan]\ndelayFrom=0.4\ndelayTo=nan\n", {4, 8}, "网络延迟上限 nan"},
    };
    for (const auto &c : cases) {
        writeFile(settingsPath(), c.file);
        SettingsFile settings(settingsPath());
        const PlanSettingsStore store(settings);
        QCOMPARE(store.delays(), c.delays);
        QVERIFY2(store.startupProblem().contains(QString::fromUtf8(c.named)), qPrintable(store.startupProblem()));
    }

    writeFile(settingsPath(), "[plan]\ndelay=0.7\nwatch=50\n");
    {
        SettingsFile settings(settingsPath());
        PlanSettingsStore store(settings);
        QSignalSpy told(&store, &PlanSettingsStore::planChanged);
        store.setDelays({4, 6});
        QCOMPARE(told.count(), 1);
        QTRY_VERIFY(!settings.writing());
        store.setDelays({4, 25}); // out of range: the standard end, and said
        QCOMPARE(store.delays(), (kestrova::DelayRange{4, 8}));
    }
    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY2(text.startsWith("[plan]\ndelay=0.7\nwatch=50\n"), text.constData());
    const QSettings written(settingsPath(), QSettings::IniFormat);
    QCOMPARE(written.value(QStringLiteral("plan/delayFrom")).toDouble(), 0.4);
    QCOMPARE(written.value(QStringLiteral("plan/delayTo")).toDouble(), 0.8);
    QCOMPARE(written.value(QStringLiteral("plan/delay")).toDouble(), 0.7);
}

// The windows that set the range alone (the rules box, 方案回测) keep the plan's one delay,
// which its exact-moment figures use, at the range's middle, as 回放练习 does: 0.3–0.6 s is
// 0.45 s, a half tenth taken up to 0.5 s; told once, and a range set again as it is tells
// nothing and leaves the file alone.
void PlanSettingsTest::aRangeSetWithThePlanMovesThePlansOwnDelayToItsMiddle()
{
    writeFile(settingsPath(), "[plan]\ndelay=0.7\nwatch=50\n");
    {
        SettingsFile settings(settingsPath());
        PlanSettingsStore store(settings);
        QSignalSpy told(&store, &PlanSettingsStore::planChanged);
        store.setDelaysCentringPlan({3, 6});
        QCOMPARE(told.count(), 1);
        QCOMPARE(store.delays(), (kestrova::DelayRange{3, 6}));
        QCOMPARE(store.plan().delayTenths, 5);
        QCOMPARE(store.plan().watchSecond, 50); // the rest of the plan as it was
        QTRY_VERIFY(!settings.writing());
        store.setDelaysCentringPlan({3, 6});
        QCOMPARE(told.count(), 1);
        QVERIFY(!settings.writing());
        store.setDelaysCentringPlan({12, 12}); // a point: the plan's delay is it
        QCOMPARE(told.count(), 2);
        QCOMPARE(store.plan().delayTenths, 12);
    }
    const QSettings written(settingsPath(), QSettings::IniFormat);
    QCOMPARE(written.value(QStringLiteral("plan/delayFrom")).toDouble(), 1.2);
    QCOMPARE(written.value(QStringLiteral("plan/delayTo")).toDouble(), 1.2);
    QCOMPARE(written.value(QStringLiteral("plan/delay")).toDouble(), 1.2);
    QCOMPARE(written.value(QStringLiteral("plan/watch")).toInt(), 50);
}

QTEST_GUILESS_MAIN(PlanSettingsTest)
#include "plan_settings_test.moc"
