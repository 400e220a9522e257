// Practising a plan, timed: from a key press to the typed digit drawn in the bid box while a
// round runs on the real clock (its display drawn afresh every 40 ms), and opening the
// practice record with 10,000 rounds, from the click to the window drawn. Prints
// milliseconds; the targets are 16 ms at p99 and 100 ms.
#include "analysis/practice_record.h"
#include "model/data_folder.h"
#include "model/plan_settings.h"
#include "model/practice_store.h"
#include "ui/replay/replay_window.h"

#include <QAction>
#include <QApplication>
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

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QTemporaryDir data;

    // Keys typed into the bid box at uneven moments through real rounds.
    {
        PracticeStore practice(DataFolder(data.path()).practiceFile());
        PlanSettingsStore settings(DataFolder(data.path()).settingsFile());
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

    // The record of 10,000 rounds, opened from the replay window.
    {
        kestrova::replay::PlannedResult result;
        result.header = "3月";
        result.priceRead = 88700;
        result.bid = 89400;
        result.sentAt = 54.6;
        result.arrivedAt = 55.1;
        result.close = 89300;
        std::vector<kestrova::PracticeRound> rounds(10000,
                                                    kestrova::PracticeRound::of(result, "2026-12-17 10:00:00", 1));
        QFile file(data.filePath(QStringLiteral("practice.csv")));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(QByteArray::fromStdString(kestrova::writePracticeFile(rounds)));
        file.close();

        std::vector<double> opened;
        for (int run = 0; run < 11; ++run) {
            QElapsedTimer clock;
            clock.start();
            PracticeStore practice(DataFolder(data.path()).practiceFile());
            PlanSettingsStore settings(DataFolder(data.path()).settingsFile());
            ReplayWindow window(practice, settings);
            window.findChild<QAction *>(QStringLiteral("actPracticeLog"))->trigger();
            auto *log = window.findChild<QWidget *>(QStringLiteral("practiceLogWindow"));
            if (!log || !QTest::qWaitForWindowExposed(log))
                return 1;
            log->repaint();
            opened.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
        std::sort(opened.begin(), opened.end());
        std::cout << "the practice record of 10,000 rounds read and shown: median " << opened[opened.size() / 2]
                  << " ms, max " << opened.back()
                  << " ms (target 100 ms: " << (opened[opened.size() / 2] <= 100 ? "met" : "missed") << ")\n";
    }
    return 0;
}
