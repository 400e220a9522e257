// Rounds played to a plan, by keyboard alone, on a clock the test moves; the practice
// record they go into, across a restart and past a damaged file.
#include "app/program.h"
#include "file_size_limit.h"
#include "form_controls.h"
#include "message_box_catcher.h"
#include "model/replay_clock.h"
#include "practice_fixtures.h"
#include "ui/replay/practice_chart.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

using namespace std::chrono_literals;

class PractiseTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aPlannedRoundIsPlayedByKeyboardAlone();
    void theRecordSurvivesARestartAndADamagedFileIsKeptAside();
    void aPlannedRoundGoesOnWhileMinimisedAndAClearedRecordComesBack();
    void aRoundThatCannotBeSavedStaysInTheRecordForTheNextSave();
    void aRoundWithoutABidIsACrossOnTheBottomEdge();
    void aRoundPlayedToArriveIsPlacedByItsArrival();
    void aPasteAPlanOrARoundCannotTakeLeavesWhatWasTyped_data();
    void aPasteAPlanOrARoundCannotTakeLeavesWhatWasTyped();

private:
    void start();
    // A planned round without a code, the bid 89500 typed at 30 s; true once it has ended.
    bool playRound();
    template <typename T>
    T *child(const char *name) const
    {
        return control<T>(*m_replay, name);
    }
    QString text(const char *label) const { return child<QLabel>(label)->text(); }
    void advanceTo(std::chrono::nanoseconds elapsed) { m_now = m_startedAt + elapsed; }
    // Types `keys` where the focus is, then Enter, at `at` into the round.
    void typeAndEnter(const QString &keys, std::chrono::nanoseconds at);
    QString practiceFile() const { return m_data->filePath(QStringLiteral("practice.csv")); }

    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<Program> m_program;
    QWidget *m_replay = nullptr;
    std::chrono::nanoseconds m_now{};
    std::chrono::nanoseconds m_startedAt{};
};

void PractiseTest::init()
{
    m_now = 1000s;
    setReplayClock([this] { return m_now; });
    m_data = std::make_unique<QTemporaryDir>();
    start();
}

void PractiseTest::start()
{
    m_program = std::make_unique<Program>(DataFolder(m_data->path()));
    m_program->form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_program->form()));
    m_replay = windowShownBy(m_program->form(), "actReplay", "replayWindow");
    QVERIFY(m_replay);
}

void PractiseTest::cleanup()
{
    m_program.reset();
    setReplayClock({});
}

void PractiseTest::typeAndEnter(const QString &keys, std::chrono::nanoseconds at)
{
    advanceTo(at);
    QTest::keyClicks(QApplication::focusWidget(), keys);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// March reads 88700 at 48 s and closes at 89300: 88700 + 700 = 89400 covers it. The bid is
// typed at 11:29:53, its code (once wrong) at 11:29:54.6; arriving half a second later it
// meets 88800, 600 below it, and is refused. Typed again (once not in whole hundreds) and
// sent at 11:29:58.6, it meets 89200 and is taken. The plan itself, sent at 55.0 s over the
// delay of 0.5 s set here with the assumed send error, arrives some 3.5 s short of 59 s, where
// alone 89400 is in the window: no chance this month, and the result says under what timing.
void PractiseTest::aPlannedRoundIsPlayedByKeyboardAlone()
{
    child<QComboBox>("cmbReplayMonth")->setCurrentIndex(2);
    child<QGroupBox>("grpReplayPlan")->setChecked(true);
    child<QSpinBox>("spnPlanWatch")->setValue(48);
    child<QSpinBox>("spnPlanAdd")->setValue(700);
    child<QDoubleSpinBox>("spnPlanSubmit")->setValue(55.0);
    child<QDoubleSpinBox>("spnReplayDelayFrom")->setValue(0.5); // a point: every round takes 0.5 s
    child<QDoubleSpinBox>("spnReplayDelayTo")->setValue(0.5);
    QVERIFY(child<QCheckBox>("chkReplayCode")->isChecked());

    m_startedAt = m_now;
    QTest::keyClick(m_replay, Qt::Key_Space);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>("edtReplayBid"));
    QVERIFY(!child<QPushButton>("btnReplayBid")->isEnabled());
    advanceTo(28500ms);
    QTRY_COMPARE(text("lblReplayWatched"), QStringLiteral("48秒价格 88700"));

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8a9"));
    QKeyEvent fullWidth(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, QStringLiteral("４"));
    QApplication::sendEvent(QApplication::focusWidget(), &fullWidth);
    QCOMPARE(child<QLineEdit>("edtReplayBid")->text(), QStringLiteral("89")); // digits only
    child<QLineEdit>("edtReplayBid")->clear();
    typeAndEnter(QStringLiteral("89400"), 33s);
    const QRegularExpressionMatch code = QRegularExpression(QStringLiteral("(\\d{4})$")).match(text("lblReplayCode"));
    QVERIFY2(code.hasMatch(), qPrintable(text("lblReplayCode")));
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>("edtReplayCode"));
    const QString wrong = code.captured(1) == QStringLiteral("0000") ? QStringLiteral("1111") : QStringLiteral("0000");
    typeAndEnter(wrong, 34s);
    QVERIFY(text("lblReplayCode").contains(QStringLiteral("验证码不对")));
    QCOMPARE(child<QLineEdit>("edtReplayCode")->text(), QString());
    typeAndEnter(code.captured(1), 34600ms);
    QVERIFY(text("lblReplayCode").contains(QStringLiteral("11:29:54.6 已发出")));

    advanceTo(35100ms);
    QTRY_COMPARE(text("lblReplayCode"),
                 QStringLiteral("11:29:55.1 到达：超出区间：到达时价格 88800，可出 88500–89100，请重新出价"));
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>("edtReplayBid"));
    QCOMPARE(child<QLineEdit>("edtReplayBid")->text(), QString());
    typeAndEnter(QStringLiteral("89450"), 37s);
    QCOMPARE(text("lblReplayCode"), QStringLiteral("出价须为整百"));
    child<QLineEdit>("edtReplayBid")->clear();
    typeAndEnter(QStringLiteral("89400"), 38s);
    const QRegularExpressionMatch again = QRegularExpression(QStringLiteral("(\\d{4})$")).match(text("lblReplayCode"));
    QVERIFY2(again.hasMatch(), qPrintable(text("lblReplayCode")));
    typeAndEnter(again.captured(1), 38600ms);
    advanceTo(39100ms);
    QTRY_COMPARE(text("lblReplayCode"), QStringLiteral("11:29:59.1 到达：出价有效，等待收盘"));

    advanceTo(40s);
    QTRY_VERIFY(child<QPushButton>("btnReplayStart")->isEnabled());
    QCOMPARE(text("lblReplayResult"), QStringLiteral("3月：48秒价格 88700；出价 89400；发出比计划晚 3.6 秒；到达 "
                                                     "11:29:59.1（延迟 0.5 秒）；收盘 89300；成交；共出价 2 次；"
                                                     "按计划：超出区间 +600（价格 88800）；这个月预计成交机会 "
                                                     "0%（延迟 0.5 秒；出价时刻 中位 准时，标准差 0.3 秒）"));
    const QAbstractItemModel *rounds = child<QTableView>("replayResults")->model();
    QCOMPARE(rounds->index(0, 1).data().toString(), QStringLiteral("11:29:58.6"));
    QCOMPARE(rounds->index(0, 2).data().toString(), QStringLiteral("89000")); // March's price at 58 s
    QCOMPARE(rounds->index(0, 4).data().toString(), QStringLiteral("300"));
    QCOMPARE(text("lblReplayCode"), QString()); // nothing of the round stays but its result

    QWidget *log = windowShownBy(*m_replay, "actPracticeLog", "practiceLogWindow");
    QVERIFY(log);
    QCOMPARE(control<QLabel>(*log, "lblPracticeSummary")->text(),
             QStringLiteral(
                 "共 1 轮，成交 1 轮（100%）；超出区间 1 次；出价时刻 中位 晚 3.6 秒，标准差 0.1 秒；输入失误 0 次"));
    QCOMPARE(control<QTableView>(*log, "practiceLog")->model()->index(0, 9).data().toString(),
             QStringLiteral("成交（出价 2 次）"));

    // scripts/screenshot keeps the finished round and the record for the README.
    if (const QString folder = qEnvironmentVariable("KESTROVA_SCREENSHOTS"); !folder.isEmpty()) {
        QVERIFY(m_replay->grab().save(QDir(folder).filePath(QStringLiteral("practice-round.png"))));
        QVERIFY(log->grab().save(QDir(folder).filePath(QStringLiteral("practice-record.png"))));
    }
}

void PractiseTest::theRecordSurvivesARestartAndADamagedFileIsKeptAside()
{
    child<QGroupBox>("grpReplayPlan")->setChecked(true);
    child<QCheckBox>("chkReplayCode")->setChecked(false);
    for (int round = 0; round < 2; ++round) {
        m_startedAt = m_now;
        QTest::keyClick(m_replay, Qt::Key_Space);
        typeAndEnter(QStringLiteral("89500"), 30s);
        advanceTo(40s);
        QTRY_VERIFY(child<QPushButton>("btnReplayStart")->isEnabled());
        m_now += 1s;
    }
    m_program.reset();
    start();
    QVERIFY2(child<QGroupBox>("grpReplayPlan")->isChecked(), "the plan is remembered");
    QVERIFY(!child<QCheckBox>("chkReplayCode")->isChecked());
    QWidget *log = windowShownBy(*m_replay, "actPracticeLog", "practiceLogWindow");
    QCOMPARE(control<QTableView>(*log, "practiceLog")->model()->rowCount(), 2);

    m_program.reset();
    QFile damaged(practiceFile());
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a practice record\n");
    damaged.close();
    MessageBoxCatcher catcher;
    const auto seen = catcher.run([this] {
        start();
        QTest::qWait(50);
    });
    QCOMPARE(seen.size(), std::size_t{1});
    QVERIFY2(seen.front().text.contains(QStringLiteral("practice.csv.damaged-")), qPrintable(seen.front().text));
    // The next round replaces the file, once the damaged one is kept aside, and says so.
    const auto told = catcher.run([this] {
        m_startedAt = m_now;
        QTest::keyClick(m_replay, Qt::Key_Space);
        typeAndEnter(QStringLiteral("89500"), 30s);
        advanceTo(40s);
        QTRY_VERIFY(child<QPushButton>("btnReplayStart")->isEnabled());
    });
    QCOMPARE(told.size(), std::size_t{1});
    QVERIFY2(told.front().text.contains(QStringLiteral("原来无法载入的练习记录文件已另存为")),
             qPrintable(told.front().text));
    const QStringList aside = QDir(m_data->path()).entryList({QStringLiteral("practice.csv.damaged-*")});
    QCOMPARE(aside.size(), 1);
    QFile kept(QDir(m_data->path()).filePath(aside.front()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("not a practice record\n"));
}

void PractiseTest::aPlannedRoundGoesOnWhileMinimisedAndAClearedRecordComesBack()
{
    child<QGroupBox>("grpReplayPlan")->setChecked(true);
    child<QCheckBox>("chkReplayCode")->setChecked(false);
    m_startedAt = m_now;
    QTest::keyClick(m_replay, Qt::Key_Space);
    m_replay->showMinimized();
    advanceTo(30s);
    m_replay->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(m_replay));
    m_replay->activateWindow();
    child<QLineEdit>("edtReplayBid")->setFocus();
    typeAndEnter(QStringLiteral("89500"), 38s); // January shows 89300 at 58 s
    advanceTo(40s);
    QTRY_VERIFY(child<QPushButton>("btnReplayStart")->isEnabled());
    QVERIFY2(text("lblReplayResult").contains(QStringLiteral("收盘 89500；平价")), qPrintable(text("lblReplayResult")));

    QWidget *log = windowShownBy(*m_replay, "actPracticeLog", "practiceLogWindow");
    auto *record = control<QTableView>(*log, "practiceLog");
    QCOMPARE(record->model()->rowCount(), 1);
    MessageBoxCatcher catcher;
    const auto asked = catcher.run([&] { control<QAction>(*log, "actClearPractice")->trigger(); });
    QCOMPARE(asked.size(), std::size_t{1});
    QCOMPARE(record->model()->rowCount(), 0);
    QFile file(practiceFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count('\n'), 1); // the header alone
    file.close();
    record->setFocus();
    QTest::keyClick(record, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(record->model()->rowCount(), 1);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count('\n'), 2);
    QVERIFY(!control<QAction>(*log, "actUndoClearPractice")->isEnabled());
}

bool PractiseTest::playRound()
{
    QApplication::setActiveWindow(m_replay); // its keys, whichever window was in front
    m_startedAt = m_now;
    QTest::keyClick(m_replay, Qt::Key_Space);
    typeAndEnter(QStringLiteral("89500"), 30s);
    advanceTo(40s);
    m_now += 1s;
    return QTest::qWaitFor([this] { return child<QPushButton>("btnReplayStart")->isEnabled(); });
}

// The disk fills up under the second round: the file stays as the first round left it,
// the user is told, and the round goes with the next save.
// A round without a bid has no moment to place on the scale: its cross sits on the bottom
// edge, and nothing of it where a round one second late would be.
void PractiseTest::aRoundWithoutABidIsACrossOnTheBottomEdge()
{
    const std::vector<kestrova::PracticeRound> rounds = {roundOf("3月", std::nullopt, std::nullopt)};
    PracticeChart chart;
    chart.resize(400, 160);
    chart.setRounds(&rounds);
    const QImage image = chart.grab().toImage();
    // The plot spans x 48 to 388 and y 12 (+1 秒) to 136; the one round is in the middle.
    const QColor cross = image.pixelColor(218, 132);
    QVERIFY2(std::abs(cross.red() - 150) < 30 && cross.red() == cross.blue(), qPrintable(cross.name()));
    QCOMPARE(image.pixelColor(218, 15), QColor(Qt::white));
}

// Rounds recorded when the planned moment was the arrival: one sent on that moment and in
// 0.5 s later is half a second late; one that never arrived has no error, its ring on the
// top edge.
void PractiseTest::aRoundPlayedToArriveIsPlacedByItsArrival()
{
    std::vector<kestrova::PracticeRound> rounds = {roundOf("1月", 89500, 555), roundOf("2月", 89500, std::nullopt)};
    for (kestrova::PracticeRound &round : rounds)
        round.result.submitMeaning = kestrova::PlannedResult::SubmitMeaning::Arrival;
    PracticeChart chart;
    chart.resize(400, 160);
    chart.setRounds(&rounds);
    const QImage image = chart.grab().toImage();
    // Found in the picture, not at fixed pixels (the axis' words move the plot with the
    // fonts): the zero line is the longest dark row, the first round's green dot and the
    // second's red ring are where their colours are, the first in the left half.
    int zero = -1;
    int longest = 0;
    for (int y = 0; y < image.height(); ++y) {
        int dark = 0;
        for (int x = 0; x < image.width(); ++x)
            dark += image.pixelColor(x, y).value() < 60 ? 1 : 0;
        if (dark > longest) {
            longest = dark;
            zero = y;
        }
    }
    const auto rowsWhere = [&image](int fromX, int toX, const auto &is) {
        std::vector<int> rows;
        for (int y = 0; y < image.height(); ++y)
            for (int x = fromX; x < toX; ++x)
                if (is(image.pixelColor(x, y)))
                    rows.push_back(y);
        return rows;
    };
    const std::vector<int> dot = rowsWhere(0, image.width() / 2, [](const QColor &seen) {
        return seen.green() > 120 && seen.red() < 60 && seen.blue() < 100;
    });
    const std::vector<int> ring = rowsWhere(image.width() / 2, image.width(), [](const QColor &seen) {
        return seen.red() > 150 && seen.green() < 100 && seen.blue() < 100;
    });
    QVERIFY2(!dot.empty(), "no green dot for the round that arrived");
    QVERIFY2(!ring.empty(), "no ring for the round that never arrived");
    const double dotAt = std::accumulate(dot.begin(), dot.end(), 0.0) / double(dot.size());
    const int ringAt = *std::min_element(ring.begin(), ring.end());
    // +0.5 s on a scale of ±1 s: halfway from the zero line to the top edge, where the ring
    // sits; nothing on the zero line, where the send (0.0) would put it.
    QVERIFY2(ringAt < dotAt && dotAt < zero,
             qPrintable(QStringLiteral("ring %1, dot %2, zero %3").arg(ringAt).arg(dotAt).arg(zero)));
    const double share = (zero - dotAt) / double(zero - ringAt);
    QVERIFY2(share > 0.35 && share < 0.65, qPrintable(QString::number(share)));
}

void PractiseTest::aRoundThatCannotBeSavedStaysInTheRecordForTheNextSave()
{
#ifdef Q_OS_WIN
    QSKIP("file size limits are the POSIX systems'");
#else
    child<QGroupBox>("grpReplayPlan")->setChecked(true);
    child<QCheckBox>("chkReplayCode")->setChecked(false);
    QVERIFY(playRound());
    QFile file(practiceFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray first = file.readAll();
    file.close();

    MessageBoxCatcher catcher;
    const auto told =
        withFileSizeLimit(first.size() + 16, [&] { return catcher.run([this] { QVERIFY(playRound()); }); });
    QCOMPARE(told.size(), std::size_t{1});
    QVERIFY2(told.front().text.contains(QStringLiteral("磁盘已满")), qPrintable(told.front().text));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), first);
    file.close();
    QWidget *log = windowShownBy(*m_replay, "actPracticeLog", "practiceLogWindow");
    QCOMPARE(control<QTableView>(*log, "practiceLog")->model()->rowCount(), 2);

    QVERIFY(catcher.run([this] { QVERIFY(playRound()); }).empty());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count('\n'), 4); // the header and three rounds
#endif
}

void PractiseTest::aPasteAPlanOrARoundCannotTakeLeavesWhatWasTyped_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("said"); // what the round says of it, when it runs

    const QString megabyteOfLetters(1 << 20, QLatin1Char('a'));
    const QString megabyteOfDigits(1 << 20, QLatin1Char('4'));
    struct Paste {
        const char *name;
        const char *box;
        const char *typed;
        QString pasted;
        const char *kept;
        const char *said;
    };
    const Paste pastes[] = {
        {"bid, 1 MB of letters", "edtReplayBid", "89", megabyteOfLetters, "89", "出价只收数字"},
        {"bid, full-width digits", "edtReplayBid", "89", QStringLiteral("４００"), "89", "出价只收数字"},
        {"bid, 1 MB of digits: up to five", "edtReplayBid", "89", megabyteOfDigits, "89444", ""},
        {"code, 1 MB of letters", "edtReplayCode", "12", megabyteOfLetters, "12", "验证码只收数字："},
        {"watch, 1 MB of digits", "spnPlanWatch", "48", megabyteOfDigits, "48 秒", ""},
        {"add, 1 MB of digits", "spnPlanAdd", "700", megabyteOfDigits, "700", ""},
        {"submit, full-width digits", "spnPlanSubmit", "55.5", QStringLiteral("５５.５"), "55.5 秒", ""},
        {"shortest delay, 1 MB of letters", "spnReplayDelayFrom", "0.7", megabyteOfLetters, "0.7 秒", ""},
        {"longest delay, full-width digits", "spnReplayDelayTo", "0.9", QStringLiteral("１.５"), "0.9 秒", ""},
    };
    for (const Paste &paste : pastes)
        QTest::newRow(paste.name) << paste.box << paste.typed << paste.pasted << paste.kept << paste.said;
}

// Whatever the clipboard holds, a paste that the box cannot take leaves what was typed there.
void PractiseTest::aPasteAPlanOrARoundCannotTakeLeavesWhatWasTyped()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(QString, said);

    child<QGroupBox>("grpReplayPlan")->setChecked(true);
    auto *target = child<QWidget>(qPrintable(box));
    auto *spinBox = qobject_cast<QAbstractSpinBox *>(target);
    if (spinBox) {
        spinBox->setFocus();
        spinBox->selectAll();
    } else {
        m_startedAt = m_now;
        QTest::keyClick(m_replay, Qt::Key_Space); // the round asks for the bid
        if (box == QStringLiteral("edtReplayCode"))
            typeAndEnter(QStringLiteral("89500"), 30s);
    }
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClicks(target, typed);
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    const auto *edit = spinBox ? spinBox->findChild<QLineEdit *>() : qobject_cast<QLineEdit *>(target);
    QCOMPARE(edit->text(), kept);
    if (!said.isEmpty()) {
        QVERIFY2(text("lblReplayCode").startsWith(said), qPrintable(text("lblReplayCode")));
        // Stopped, the round leaves nothing on the screen but that it stopped.
        QTest::keyClick(m_replay, Qt::Key_Escape);
        QCOMPARE(text("lblReplayCode"), QString());
        QCOMPARE(text("lblReplayResult"), QStringLiteral("已停止，没有记录。"));
    }
}

QTEST_MAIN(PractiseTest)
#include "practice_test.moc"
