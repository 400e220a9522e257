// The program with kestrova.ini not as it should be: whatever stands in its place, the
// window opens with the standard plan and says once what it found; a change of the plan
// that cannot be saved is said once, and stands in the windows.
#include "app/program.h"
#include "form_controls.h"
#include "message_box_catcher.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

class SettingsAtStartTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so settings left by one cannot reach the next.
    // Replacing the old QTemporaryDir also deletes its folder.
    void init() { m_data = std::make_unique<QTemporaryDir>(); }
    void theWindowOpensAndSaysWhatItFound_data();
    void theWindowOpensAndSaysWhatItFound();
    void aPlanChangeThatCannotBeSavedIsSaidOnce();

private:
    // Goes through DataFolder, as the program does with the same folder, so both mean the same
    // file.
    QString settingsPath() const { return DataFolder(m_data->path()).settingsFile(); }

    std::unique_ptr<QTemporaryDir> m_data;
};

void SettingsAtStartTest::theWindowOpensAndSaysWhatItFound_data()
{
    QTest::addColumn<QByteArray>("file"); // "fifo", "folder", or the file's bytes
    QTest::addColumn<QString>("said");
#ifndef Q_OS_WIN
    QTest::newRow("a FIFO") << QByteArray("fifo") << "是命名管道（FIFO）";
#endif
    QTest::newRow("a folder") << QByteArray("folder") << "是文件夹";
    // The length is given because the bytes hold nulls: 4 + 7 = 11. Without it the array would end
    // after the first two bytes.
    QTest::newRow("garbage") << QByteArray("\xff\xfe\0\0garbage", 11) << "内容无法识别";
    // This file is readable text; its values are what is refused, and the message has to quote the
    // watch second.
    QTest::newRow("watch and submit past the close")
        << QByteArray("[plan]\non=true\nwatch=70\nsubmit=75.5\n") << "看价秒 70";
}

void SettingsAtStartTest::theWindowOpensAndSaysWhatItFound()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, said);
    if (file == "folder") {
        QVERIFY(QDir().mkpath(settingsPath()));
#ifndef Q_OS_WIN
    } else if (file == "fifo") {
        QCOMPARE(mkfifo(QFile::encodeName(settingsPath()).constData(), 0600), 0);
#endif
    } else {
        // The QFile closes at the end of this block, so the bytes are written out before the
        // program looks for them.
        QFile written(settingsPath());
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write(file);
    }
    MessageBoxCatcher catcher;
    std::unique_ptr<Program> program;
    // The program is created inside run() so that a box raised as early as its construction is
    // caught. It is owned outside, since its windows are still needed afterwards.
    const std::vector<SeenMessageBox> seen = catcher.run([&] {
        program = std::make_unique<Program>(DataFolder(m_data->path()));
        program->form().show();
        // A check that fails in here leaves just the lambda, so the count is compared again after
        // run().
        QVERIFY(QTest::qWaitForWindowExposed(&program->form()));
        QTRY_COMPARE(catcher.seenSoFar(), std::size_t{1});
        QTest::qWait(100); // no second box
    });
    QCOMPARE(seen.size(), std::size_t{1});
    QVERIFY2(seen[0].text.contains(said), qPrintable(seen[0].text));
    QCOMPARE(seen[0].icon, QMessageBox::Warning);

    QWidget *replay = windowShownBy(program->form(), "actReplay", "replayWindow");
    QVERIFY(replay);
    // The same three values are expected for all rows: the 70 and 75.5 of the last row must not
    // reach the window.
    QCOMPARE(control<QSpinBox>(*replay, "spnPlanWatch")->value(), 48);
    QCOMPARE(control<QSpinBox>(*replay, "spnPlanAdd")->value(), 700);
    QCOMPARE(control<QDoubleSpinBox>(*replay, "spnPlanSubmit")->value(), 55.0);
}

// A folder put in the file's place while the program runs: two changes, one warning.
void SettingsAtStartTest::aPlanChangeThatCannotBeSavedIsSaidOnce()
{
    Program program{DataFolder(m_data->path())};
    program.form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&program.form()));
    QWidget *replay = windowShownBy(program.form(), "actReplay", "replayWindow");
    QVERIFY(replay);
    // The folder goes in after the start, so the warning can come from saving and not from
    // loading.
    QVERIFY(QDir().mkpath(settingsPath()));
    MessageBoxCatcher catcher;
    const std::vector<SeenMessageBox> seen = catcher.run([&] {
        // A spin box signals when its value really changes, so two different numbers are needed to
        // make two plan changes.
        control<QSpinBox>(*replay, "spnPlanWatch")->setValue(50);
        QTRY_COMPARE(catcher.seenSoFar(), std::size_t{1});
        control<QSpinBox>(*replay, "spnPlanWatch")->setValue(51);
        QTest::qWait(200);
    });
    QCOMPARE(seen.size(), std::size_t{1});
    QVERIFY2(seen[0].text.contains(QStringLiteral("未能保存设置：是文件夹")), qPrintable(seen[0].text));
    QCOMPARE(control<QSpinBox>(*replay, "spnPlanWatch")->value(), 51);
}

QTEST_MAIN(SettingsAtStartTest)
#include "settings_at_start_test.moc"
