// kestrova.ini on a slow disk (the disk shim preloaded, each sync 500 ms): a change of
// the plan returns before the file is on the disk, the event loop runs while it gets there,
// and changes made meanwhile go in one write after it, the last of them kept, even when
// the settings are put away before it.
#include "model/plan_settings.h"
#include "model/settings_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class SettingsSlowDiskTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { m_data = std::make_unique<QTemporaryDir>(); }
    void aPlanChangeDoesNotWaitForTheDisk();
    void changesMadeDuringAWriteGoInTheNextOne();
    void aChangeMadeDuringAWriteIsWrittenWhenTheSettingsGo_data();
    void aChangeMadeDuringAWriteIsWrittenWhenTheSettingsGo();

private:
    QString settingsPath() const { return m_data->filePath(QStringLiteral("kestrova.ini")); }
    int watchInFile() const
    {
        return QSettings(settingsPath(), QSettings::IniFormat).value(QStringLiteral("plan/watch")).toInt();
    }

    std::unique_ptr<QTemporaryDir> m_data;
    int m_syncMs = 0;
};

void SettingsSlowDiskTest::initTestCase()
{
    m_syncMs = qEnvironmentVariableIntValue("KESTROVA_SHIM_FSYNC_MS");
    if (m_syncMs <= 0)
        QSKIP("run with the disk shim preloaded (KESTROVA_SHIM_FSYNC_MS)");
}

void SettingsSlowDiskTest::aPlanChangeDoesNotWaitForTheDisk()
{
    SettingsFile settings(settingsPath());
    PlanSettingsStore store(settings);
    QSignalSpy written(&settings, &SettingsFile::written);
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(10);
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start();

    QElapsedTimer took;
    took.start();
    store.setPlan({true, {44, 700, kestrova::Moment::inTenths(550), 5, true}});
    // Back from the change, the plan is the program's and the file is still on its way.
    QCOMPARE(store.plan().watchSecond, 44);
    QVERIFY(settings.writing());
    QCOMPARE(watchInFile(), 0);

    QVERIFY(written.wait(60 * m_syncMs));
    QVERIFY2(took.elapsed() >= m_syncMs, "the disk was not slow");
    QVERIFY2(ticks >= 5, qPrintable(QStringLiteral("the event loop ran %1 times while the disk synced").arg(ticks)));
    QCOMPARE(watchInFile(), 44);
}

// Ten steps of a spin box while the first is being written: one more write, with the last.
void SettingsSlowDiskTest::changesMadeDuringAWriteGoInTheNextOne()
{
    SettingsFile settings(settingsPath());
    PlanSettingsStore store(settings);
    QSignalSpy written(&settings, &SettingsFile::written);
    QSignalSpy planChanged(&store, &PlanSettingsStore::planChanged);
    for (int watch = 40; watch < 50; ++watch)
        store.setPlan({true, {watch, 700, kestrova::Moment::inTenths(550), 5, true}});
    QTRY_VERIFY_WITH_TIMEOUT(!settings.writing(), 60 * m_syncMs);
    QCOMPARE(written.count(), 2);
    QCOMPARE(watchInFile(), 49);
    // The first write's 40, found in the file, is not taken for another program's change.
    QCOMPARE(planChanged.count(), 10);
    QCOMPARE(store.plan().watchSecond, 49);
}

// The settings put away (the program quitting) while the first change is on its way: the
// second, made meanwhile, is written after it before they go.
void SettingsSlowDiskTest::aChangeMadeDuringAWriteIsWrittenWhenTheSettingsGo_data()
{
    QTest::addColumn<QString>("secondKey");
    QTest::addColumn<QString>("watchAfter");
    QTest::addColumn<QString>("stepAfter");
    QTest::newRow("another setting") << QStringLiteral("plan/step") << QStringLiteral("44") << QStringLiteral("9");
    QTest::newRow("the same setting") << QStringLiteral("plan/watch") << QStringLiteral("9") << QString();
}

void SettingsSlowDiskTest::aChangeMadeDuringAWriteIsWrittenWhenTheSettingsGo()
{
    QFETCH(QString, secondKey);
    QFETCH(QString, watchAfter);
    QFETCH(QString, stepAfter);
    {
        SettingsFile settings(settingsPath());
        settings.change({{QStringLiteral("plan/watch"), QStringLiteral("44")}});
        QVERIFY(settings.writing());
        // Surely under way: its new file is made beside and waits for the slow sync.
        const auto fileMade = [this] {
            return !QDir(m_data->path(), {}, QDir::NoSort, QDir::Files | QDir::Hidden).isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(fileMade(), 60 * m_syncMs);
        QVERIFY(settings.writing());
        settings.change({{secondKey, QStringLiteral("9")}});
    }
    const QSettings file(settingsPath(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("plan/watch")).toString(), watchAfter);
    QCOMPARE(file.value(QStringLiteral("plan/step")).toString(), stepAfter);
}

QTEST_GUILESS_MAIN(SettingsSlowDiskTest)
#include "settings_slow_disk_test.moc"
