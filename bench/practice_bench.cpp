// Practising a plan, timed: from a key press to the typed digit drawn in the bid box while a
// round runs on the real clock (its display drawn afresh every 40 ms), target 16 ms at p99;
// and a practice record of 100,000 rounds (7.8 MB, a long year of daily practice) on the
// window's thread: the replay opened (the record read), 练习记录 opened from it and drawn
// (target 200 ms), a round's end recorded with 练习记录 open (target 50 ms), and a clear
// undone. Prints milliseconds, the median of several runs.
#include "auction/practice_file.h"
#include "model/data_folder.h"
#include "model/plan_settings.h"
#include "model/practice_store.h"
#include "model/settings_file.h"
#include "model/text_encoding.h"
#include "ui/replay/replay_window.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <iostream>
#include <optional>
#include <vector>

namespace {

// Times each paint of the watched widget that follows a key press sent to it.
class KeyToPaint : public QObject {
public:
    explicit KeyToPaint(QWidget *watched) : m_watched(watched) { watched->installEventFilter(this); }

    void press(int key)
    {
        m_pressedAt.start();
        m_waiting = true;
        const QString text = key == Qt::Key_Backspace ? QString() : QString(QChar('0' + (key - Qt::Key_0)));
        QCoreApplication::postEvent(m_watched, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(m_watched, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    }
    std::vector<double> &times() { return m_times; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_watched && event->type() == QEvent::Paint && m_waiting) {
            m_times.push_back(static_cast<double>(m_pressedAt.nsecsElapsed()) / 1e6);
            m_waiting = false;
        }
        return false;
    }

private:
    QWidget *m_watched;
    QElapsedTimer m_pressedAt;
    bool m_waiting = false;
    std::vector<double> m_times;
};

void report(const char *what, std::vector<double> times, double target)
{
    std::sort(times.begin(), times.end());
    const double p99 = times[times.size() * 99 / 100];
    std::cout << what << ": " << times.size() << " times, median " << times[times.size() / 2] << " ms, p99 " << p99
              << " ms, max " << times.back() << " ms (target " << target
              << " ms at p99: " << (p99 <= target ? "met" : "missed") << ")\n";
}

constexpr int RecordRounds = 100000;

// Rounds of a long record, each of its own second.
kestrova::PracticeRound roundNumber(int i)
{
    kestrova::PlannedResult result;
    result.month = i % 3 ? "3月" : "2026年11月";
    result.watchSecond = 48;
    result.add = 700;
    result.submit = kestrova::Moment::inTenths(550);
    result.priceRead = 88700;
    result.bid = 89400 + 100 * (i % 3);
    result.sent = kestrova::Moment::inTenths(546);
    result.arrived = kestrova::Moment::inTenths(551);
    result.close = 89300;
    const QString when = QDateTime(QDate(2026, 1, 1), QTime(10, 0)).addSecs(i).toString(Qt::ISODate).replace('T', ' ');
    return {when.toStdString(), 1, result};
}

double millisecondsOf(const QElapsedTimer &clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

void reportMedian(const char *what, std::vector<double> times, std::optional<double> target)
{
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::cout << what << ": median " << median << " ms, max " << times.back() << " ms";
    if (target)
        std::cout << " (target " << *target << " ms: " << (median <= *target ? "met" : "missed") << ")";
    std::cout << "\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QTemporaryDir data;

    // Keys typed into the bid box at uneven moments through real rounds.
    {
        PracticeStore practice(DataFolder(data.path()).practiceFile());
        SettingsFile settingsFile(DataFolder(data.path()).settingsFile());
        PlanSettingsStore settings(settingsFile);
        ReplayWindow window(practice, settings);
        window.setMonths(kestrova::MonthTable());
        window.findChild<QGroupBox *>(QStringLiteral("grpReplayPlan"))->setChecked(true);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return 1;
        auto *bid = window.findChild<QLineEdit *>(QStringLiteral("edtReplayBid"));
        KeyToPaint keys(bid);
        while (keys.times().size() < 600) {
            if (!bid->isEnabled())
                QTest::keyClick(&window, Qt::Key_Space); // the next round
            const int key =
                bid->text().size() >= 5 ? int(Qt::Key_Backspace) : Qt::Key_0 + QRandomGenerator::global()->bounded(10);
            keys.press(key);
            QTest::qWait(15 + QRandomGenerator::global()->bounded(40));
        }
        report("key press to the digit drawn, during a round", keys.times(), 16);
    }

    // The record of 100,000 rounds.
    {
        std::vector<kestrova::PracticeRound> rounds;
        rounds.reserve(RecordRounds);
        for (int i = 0; i < RecordRounds; ++i)
            rounds.push_back(roundNumber(i));
        QFile file(data.filePath(QStringLiteral("practice.csv")));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(QByteArray::fromStdString(Utf8ByteOrderMark + kestrova::writePracticeFile(rounds)));
        file.close();

        std::vector<double> replayOpened, logOpened, roundEnded, undone;
        for (int run = 0; run < 7; ++run) {
            QElapsedTimer clock;
            clock.start();
            PracticeStore practice(DataFolder(data.path()).practiceFile());
            SettingsFile settingsFile(DataFolder(data.path()).settingsFile());
            PlanSettingsStore settings(settingsFile);
            ReplayWindow window(practice, settings);
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                return 1;
            window.repaint();
            replayOpened.push_back(millisecondsOf(clock));

            clock.restart();
            window.findChild<QAction *>(QStringLiteral("actPracticeLog"))->trigger();
            auto *log = window.findChild<QWidget *>(QStringLiteral("practiceLogWindow"));
            if (!log || !QTest::qWaitForWindowExposed(log))
                return 1;
            log->repaint();
            logOpened.push_back(millisecondsOf(clock));

            clock.restart();
            if (!practice.add(roundNumber(RecordRounds + run)).done)
                return 1;
            log->repaint();
            roundEnded.push_back(millisecondsOf(clock));

            if (!practice.clear().done)
                return 1;
            clock.restart();
            if (!practice.undoClear().done)
                return 1;
            log->repaint();
            undone.push_back(millisecondsOf(clock));
        }
        // Read off the window's thread: the windows are drawn meanwhile.
        reportMedian("回放练习 opened, the record of 100,000 rounds read", replayOpened, {});
        reportMedian("练习记录 of 100,000 rounds opened and drawn", logOpened, 200);
        reportMedian("a round recorded and drawn in 练习记录 of 100,000", roundEnded, 50);
        reportMedian("a clear of 100,000 rounds undone and drawn", undone, {});
    }
    return 0;
}
